// STAND-IN: see DrawStandIn.h.
#include "Lib/StandIn/Draw/DrawStandIn.h"

#include "qmk/FrameSkip.h"
#include "qmk/console/ConsoleThread.h"

CHiG g_HiG;

namespace {
std::int32_t g_nBufferIndex = 0;
}  // namespace

void CHiG::Init() {}
void CHiG::NextFrame() { ++m_nFrameCount; }
void CHiG::SwapBuffers() {}
void CHiG::ClearFbpBufAddr() {}
void CHiG::OnVBlank() {}
void CHiG::OnVBlankKeep() {}

void GsState_Finish() {}

int HiDma_Kick() {
  FrameSkipDecide();
  // Channel 1's completion: interrupt 0 with cause 0, the drawing-finished event.
  ConsoleIntcRaiseEvent(1);
  return 0;
}

int HiDma_SwapBuffer() {
  g_nBufferIndex = 1 - g_nBufferIndex;
  return g_nBufferIndex;
}

int sceHiPDMAWait() { return 0; }

CDeferredDeleteList* CDeferredDeleteList::Get() {
  static CDeferredDeleteList list;
  return &list;
}

void CDeferredDeleteList::Update() {}

void Texture_CreateTable(int) {}
