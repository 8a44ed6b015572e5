#pragma once
// STAND-IN for the engine drawing context (HiG context, GS state cache, VU1 packet buffers, scene
// graph's pending-delete list) and the texture table, with only the calls the game system makes each
// frame, under the names the engine gives them. The engine's own sources replace this library
// (pelmo_draw_standin) as a whole: nothing is drawn here, but each frame's packet kick still asks
// the frame pacing whether the frame is drawn and raises the drawing-finished interrupt, as the
// emulated drawing channel does.
#include <cstdint>

class CHiG {
 public:
  void Init();
  void NextFrame();
  void SwapBuffers();
  void ClearFbpBufAddr();
  // Vertical blank: show the newest finished picture, or keep the one shown.
  void OnVBlank();
  void OnVBlankKeep();

  std::uint32_t m_nFrameCount = 0;
};

// The one HiG context.
extern CHiG g_HiG;

void GsState_Finish();
// Sends the frame's packets on the drawing channel: the pacing decides, then the drawing-finished
// event is raised.
int HiDma_Kick();
int HiDma_SwapBuffer();
int sceHiPDMAWait();

class CDeferredDeleteList {
 public:
  static CDeferredDeleteList* Get();
  void Update();
};

void Texture_CreateTable(int count);
