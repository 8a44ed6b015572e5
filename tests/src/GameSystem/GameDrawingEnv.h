#pragma once
// The drawing side that the game system drives each frame, as the program has it: a software device
// behind the graphics class and the game heap's arena registered as the console packet memory, so
// the frame's packet kick is walked and drawn.
#include "GsTestEnv.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/Memory/MemoryArena.h"
#include "SteppedGame.h"

class GameDrawingEnv : public GsTestEnv {
 protected:
  void SetUp() override {
    GsTestEnv::SetUp();
    EnsureGameHeap();
    // Every case draws on a new device and vector unit: what the engine remembers having sent to
    // them (the fog row, the GS registers) goes too, or a later case would miss rows it never resends.
    HiPMicro_ForgetFog();
    GsState_ResetForTest();
    ASSERT_TRUE(ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize));
  }
  // The packet buffers, as the HiG context's start-up sets them up (for runs that skip it).
  static void SetUpPacketBuffers() {
    Vu1PacketBufInit(HIDMA_HEAP_SIZE, HIDMA_SCRATCH_SIZE, HIDMA_FRAME_SIZE, 1);
  }
};
