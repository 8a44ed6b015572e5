// The movie's life as the game thread sees it: open through the posted window request, play, pause,
// completion, close; failed opens; the window's own pauses and its shutdown.
#include <dsound/Mixer.h>

#include <fstream>

#include "MovieWindow.h"
#include "qmk/qmkSound/Sound.h"

namespace {

using MovieTest = MovieWindow;

TEST_F(MovieTest, OpensThroughTheWindowAndMakesTheTexture) {
  const std::uint32_t free = FreeSlots();
  GsTexDesc* tex = OpenMovie(kClipName);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->nWidth, 64);
  EXPECT_EQ(tex->nHeight, 48);
  EXPECT_EQ((*tex->pTex0 >> 20) & 0x3F, 15u);  // TEX0 names a texture-manager slot
  const TexInfo* info = CGraphic::m_Texture.GetTexInfo(*tex->pTex0 & 0x3FFF);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->pD3DT, g_pMovieTexture);
  EXPECT_EQ(g_nMovieFormat, D3DFMT_A8R8G8B8);
  EXPECT_EQ(FreeSlots(), free - 1);
  EXPECT_NE(g_hMovieEvent, nullptr);
  // Open, stopped: no frame yet, position 0.
  EXPECT_EQ(MovieGetPosition(), 0);
  EXPECT_EQ(MovieWaitEvent(), 0);

  CloseMovie();
  EXPECT_EQ(MovieIsOpen(), nullptr);
  EXPECT_EQ(FreeSlots(), free);  // the slot is given back
  EXPECT_EQ(g_hMovieEvent, nullptr);
  for (void* p : {static_cast<void*>(g_pMC), static_cast<void*>(g_pME), static_cast<void*>(g_pMP),
                  static_cast<void*>(g_pBA)})
    EXPECT_EQ(p, nullptr);
  // Nothing open: every call answers no.
  EXPECT_FALSE(MoviePlay(16383));
  EXPECT_FALSE(MovieStop());
  EXPECT_FALSE(MovieIsBusy());
  EXPECT_EQ(MovieGetPosition(), 0);
  EXPECT_EQ(MovieWaitEvent(), 0);
  CloseMovie();  // closing twice is harmless
}

// Stop plays the sound class's silence buffer once, whether or not a movie is open.
TEST_F(MovieTest, StopPlaysTheSilenceBuffer) {
  dsound::SetManualMode(true);
  ASSERT_TRUE(CSound::Init(g_hWnd));
  DWORD status = 0;
  ASSERT_EQ(CSound::m_pDSB->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  EXPECT_FALSE(MovieStop());  // nothing open
  ASSERT_EQ(CSound::m_pDSB->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING});  // once, not looping
  CSound::Term();
  dsound::SetManualMode(false);
}

// Each step of the clock by one frame brings that frame's event; the position follows the clock in
// frames of 1/30 s, truncated.
TEST_F(MovieTest, PlaysWithFrameEventsAndPositionToCompletion) {
  ASSERT_NE(OpenMovie(kClipName), nullptr);
  ASSERT_TRUE(PlayFirstFrame());
  EXPECT_TRUE(MovieIsBusy());
  const int positions[] = {0, 1, 2, 3, 4, 6, 7, 8};  // at 0.005 s + 0.04 s per frame
  EXPECT_EQ(MovieGetPosition(), positions[0]);
  for (std::size_t frame = 1; frame < kClipFrames.size(); ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(NextFrame());
    EXPECT_EQ(MovieGetPosition(), positions[frame]);
    EXPECT_TRUE(MovieIsBusy());
  }
  EXPECT_EQ(MovieWaitEvent(), 0);  // nothing falls due until the clock moves
  clock.AdvanceMs(kFrameMs);       // 0.325 s: past the end of the last frame
  ASSERT_TRUE(PumpUntil([] { return !MovieIsBusy(); }));
  EXPECT_EQ(MovieGetPosition(), 9);  // held at the end, 0.32 s
  EXPECT_FALSE(MovieIsBusy());       // completion stays reported
  EXPECT_EQ(MovieWaitEvent(), 0);
  taken += log.TakeText();
  EXPECT_EQ(taken.find("DXLOG"), std::string::npos) << taken;
  CloseMovie();
}

TEST_F(MovieTest, StopPausesAndPlayGoesOn) {
  ASSERT_NE(OpenMovie(kClipName), nullptr);
  EXPECT_FALSE(MovieIsBusy());  // not running yet: the wrong state is logged
  EXPECT_TRUE(LogHas(
      "func = (g_pME->WaitForCompletion(0, &lEventCode) == VFW_E_WRONG_STATE) ? VFW_E_WRONG_STATE : S_OK"));
  ASSERT_TRUE(MoviePlay(16383));
  clock.AdvanceMs(110);
  EXPECT_EQ(MovieGetPosition(), 3);
  ASSERT_TRUE(MovieStop());
  // A frame already being copied when the stop came may still signal (late on a loaded machine);
  // nothing comes after it.
  for (int i = 0; i < 3 && MovieWaitEvent(); ++i) {
  }
  clock.AdvanceMs(150);
  EXPECT_EQ(MovieGetPosition(), 3);
  EXPECT_EQ(MovieWaitEvent(), 0);
  EXPECT_FALSE(MovieIsBusy());
  ASSERT_TRUE(MoviePlay(16383));
  ASSERT_TRUE(PlayToTheEnd());
  EXPECT_EQ(MovieGetPosition(), 9);
  CloseMovie();
}

TEST_F(MovieTest, VolumeOnTheConsoleScale) {
  ASSERT_NE(OpenMovie(kClipName), nullptr);
  const struct {
    int volume;
    LONG hundredthsOfDecibel;
  } rows[] = {{16383, 0}, {20000, 0}, {8192, -602}, {1, -8428}, {0, -10000}, {-5, -10000}};
  for (const auto& row : rows) {
    ASSERT_TRUE(CMovie::SetVolume(row.volume));
    LONG v = 1;
    ASSERT_EQ(g_pBA->get_Volume(&v), S_OK);
    EXPECT_EQ(v, row.hundredthsOfDecibel) << row.volume;
  }
  CloseMovie();
  EXPECT_FALSE(CMovie::SetVolume(8192));
}

// A failed open holds nothing: no graph, no texture slot, no event; the request still completes.
TEST_F(MovieTest, OpenThatFailsLeavesNothingOpen) {
  {
    std::ofstream out(home.root() + "/work/PSS/BROKEN.PSS", std::ios::binary);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) >> 3));
  }
  const std::string longName = "PSS/" + std::string(300, 'a') + ".PSS";
  struct Case {
    const char* what;
    std::string name;
    const char* logged;
  };
  const Case cases[] = {
      {"missing file", "PSS/MISSING.PSS", "func = g_pGB->RenderFile(wFileName, NULL)"},
      {"undecodable file", "PSS/BROKEN.PSS", "func = g_pGB->RenderFile(wFileName, NULL)"},
      {"name longer than the buffer", longName, "InitDShowTextureRenderer: file name does not fit"},
  };
  const std::uint32_t free = FreeSlots();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OpenMovie(c.name.c_str()), nullptr);
    EXPECT_TRUE(LogHas(c.logged)) << taken;
    EXPECT_EQ(g_pGB, nullptr);
    EXPECT_EQ(g_pMC, nullptr);
    EXPECT_EQ(g_hMovieEvent, nullptr);
    EXPECT_EQ(FreeSlots(), free);
    EXPECT_FALSE(MoviePlay(16383));
    EXPECT_EQ(MovieWaitEvent(), 0);
  }
  // And the next movie opens as usual.
  EXPECT_NE(OpenMovie(kClipName), nullptr);
  CloseMovie();
}

// The renderer takes only the formats it can fill; any other texture is given back and the open fails.
TEST_F(MovieTest, TextureTheRendererCannotFillIsRefused) {
  struct Case {
    const char* what;
    std::vector<D3DFORMAT> refused;
    bool failCreate;
    const char* logged;
  };
  const Case cases[] = {
      {"A4R4G4B4", {D3DFMT_A8R8G8B8}, false, "Texture is format we can't handle! Format = 0x1a\n"},
      {"no texture",
       {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4},
       true,
       "Could not create the D3DX texture!  hr=0x8876086c\n"},
  };
  const std::uint32_t free = FreeSlots();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (D3DFORMAT f : c.refused) d3d8seam::SetFormatAnswer(0, D3DRTYPE_TEXTURE, f, D3DERR_NOTAVAILABLE);
    if (c.failCreate) d3d8seam::FailCall("CreateTexture", E_OUTOFMEMORY);
    EXPECT_EQ(OpenMovie(kClipName), nullptr);
    EXPECT_TRUE(LogHas(c.logged)) << taken;
    EXPECT_TRUE(LogHas("func = g_pGB->RenderFile(wFileName, NULL)"));
    EXPECT_EQ(FreeSlots(), free);
    EXPECT_EQ(g_pGB, nullptr);
    for (D3DFORMAT f : c.refused) d3d8seam::SetFormatAnswer(0, D3DRTYPE_TEXTURE, f, D3D_OK);
  }
}

// The window pauses a playing movie when it loses activation or the system asks to suspend, and
// runs it again when activation returns or the suspension is refused.
TEST_F(MovieTest, WindowPausesAndRunsTheMovie) {
  ASSERT_NE(OpenMovie(kClipName), nullptr);
  ASSERT_TRUE(MoviePlay(16383));
  auto paused = [] {
    LONG code = 0;
    return g_pME->WaitForCompletion(0, &code) == VFW_E_WRONG_STATE;
  };
  ASSERT_FALSE(paused());
  struct Step {
    UINT message;
    WPARAM wParam;
    bool pausedAfter;
  };
  const Step steps[] = {{WM_ACTIVATE, WA_INACTIVE, true},
                        {WM_ACTIVATE, WA_ACTIVE, false},
                        {WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, true},
                        {WM_POWERBROADCAST, PBT_APMQUERYSUSPENDFAILED, false}};
  for (const Step& s : steps) {
    SendMessageA(g_hWnd, s.message, s.wParam, 0);
    EXPECT_EQ(paused(), s.pausedAfter) << s.message << " " << s.wParam;
  }
  ASSERT_TRUE(PlayToTheEnd());
  CloseMovie();
}

// The graph stops before the frame event closes: frames keep coming up to the close.
TEST_F(MovieTest, CloseWhilePlayingGivesEverythingBack) {
  const std::uint32_t free = FreeSlots();
  ASSERT_NE(OpenMovie(kClipName), nullptr);
  ASSERT_TRUE(MoviePlay(16383));
  ASSERT_TRUE(PumpUntil([] { return MovieWaitEvent() == 1; }));
  CloseMovie();
  EXPECT_EQ(g_hMovieEvent, nullptr);
  EXPECT_EQ(FreeSlots(), free);
  EXPECT_EQ(MovieWaitEvent(), 0);
}

// Closing the window stops the playing movie and gives its texture back before the graphics end.
TEST_F(MovieTest, ClosingTheWindowStopsAPlayingMovie) {
  ASSERT_NE(OpenMovie(kClipName), nullptr);
  ASSERT_TRUE(MoviePlay(16383));
  ASSERT_TRUE(PumpUntil([] { return MovieWaitEvent() == 1; }));
  EXPECT_EQ(SendMessageA(g_hWnd, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(g_hWnd));
  EXPECT_EQ(g_pGB, nullptr);
  EXPECT_EQ(MovieIsOpen(), nullptr);
  EXPECT_EQ(g_hMovieEvent, nullptr);
  EXPECT_EQ(CGraphic::m_pD3DD, nullptr);
}

}  // namespace
