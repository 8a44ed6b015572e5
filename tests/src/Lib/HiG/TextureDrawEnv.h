#pragma once
// The frame of the texture-residency and node drawing tests: the software device behind the GS
// emulation, the game heap as packet memory, a fresh GS memory manager with the HiG context's
// regions, and texture records made from TIM2 images in the game heap.
#include <cstring>
#include <new>
#include <vector>

#include "GsTestEnv.h"
#include "fixtures/Tim2File.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/Tim2.h"
#include "qmk/console/VBlankService.h"

// A 32-bit picture of w x h texels from a function of (x, y) giving 0xAABBGGRR.
template <class F>
std::vector<std::uint8_t> Pixels32(int w, int h, F texel) {
  std::vector<std::uint8_t> out(4 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = texel(x, y);
      std::memcpy(&out[4 * (y * w + x)], &c, 4);
    }
  return out;
}

class TextureDrawEnv : public GsTestEnv {
 protected:
  void SetUp() override {
    GsTestEnv::SetUp();
    if (!GetMainHeap()) InitMemory();
    // The builder's packets live in the game heap's arena: that is the console memory here.
    ASSERT_TRUE(ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize));
    ResetGsMemory();
    GsState_ResetForTest();
    HiP_RegisterPlugins();
    g_HiG.Init();
    HiSetErrorCallback(&TextureDrawEnv::OnError);
    Errors().clear();
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000000FF, 1.0f, 0), D3D_OK);
  }
  void TearDown() override {
    HiSetErrorCallback(nullptr);
    for (void* block : blocks_) HiMemFree(block);
    CGraphic::m_Texture.Term();
    GsTestEnv::TearDown();
  }

  // A fresh manager without regions (the HiG context adds its own at Init).
  static void ResetGsMemory() {
    g_GsMemoryMgr.~CGsMemoryMgr();
    new (&g_GsMemoryMgr) CGsMemoryMgr();
    g_GsMemoryMgr.Init();
    SetVBlankServiceEnabled(1);
  }

  static std::vector<std::string>& Errors() {
    static std::vector<std::string> errors;
    return errors;
  }
  static void OnError(const char* text) { Errors().emplace_back(text); }

  // A record holding the image, in the game heap (its address goes into 32-bit fields).
  TexRecord* Record(const fixtures::Tim2Picture& desc) {
    const std::vector<std::uint8_t> bytes = fixtures::Tim2File(desc);
    void* image = Keep(HiMemAlloc(static_cast<std::uint32_t>(bytes.size()), __FILE__, __LINE__));
    std::memcpy(image, bytes.data(), bytes.size());
    auto* record = static_cast<TexRecord*>(Keep(HiMemAlloc(sizeof(TexRecord), __FILE__, __LINE__)));
    TexRecord_Init(record);
    record->image = image;
    record->imageSize = static_cast<std::uint32_t>(bytes.size());
    Tim2PictureHeader* picture = Tim2GetPictureHeader(image, 0);
    TexRecord_SetImage(record, Tim2GetImageData(picture, 0), desc.width, desc.height);
    if (desc.clutType != 0 && desc.clutColors != 0) TexRecord_SetClut(record, Tim2GetClutData(picture));
    record->inUse = 1;
    return record;
  }
  static Tim2PictureHeader* Picture(TexRecord* record) { return Tim2GetPictureHeader(record->image, 0); }

  // The engine's part of one game frame: the packets of the previous frame are sent, then the other
  // half is made current for this frame's drawing.
  void Frame() {
    g_HiG.NextFrame();
    g_HiG.SwapBuffers();
    GsState_Finish();
    HiDma_Kick();
    g_HiG.ClearFbpBufAddr();
    HiDma_SwapBuffer();
  }

  void* Keep(void* block) {
    blocks_.push_back(block);
    return block;
  }

 private:
  std::vector<void*> blocks_;
};
