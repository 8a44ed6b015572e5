// The round's loading screen on the round's own path: the real game system on the demo folder enters
// scene 3 and loads the first hole while the test raises the vertical blanks; the frames of the
// loading steps show the loading picture, the logo and the pulsing letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/LoadingScreen.h"
#include "GameDrawingEnv.h"
#include "GameSystem/GameSystem.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "SceneHome.h"
#include "SteppedGame.h"
#include "fixtures/InpanePictures.h"

namespace {

// What one presented frame showed.
struct FrameSeen {
  int step = -1;
  float alpha = -1.0f;  // the letters' alpha; -1 without a loading screen or once it is done
  std::uint32_t background = 0, logo = 0;
  int letterLight = 0;  // summed brightness over the letters' box
  int fillLight = 0;    // the same over a box of the loading picture's plain fill
};

class LoadingScreenRound : public GameDrawingEnv {
 protected:
  void SetUp() override {
    GameDrawingEnv::SetUp();
    D3DDISPLAYMODE mode;
    device->GetDisplayMode(&mode);
  }
  void TearDown() override {
    SetSceneMaker(SCENE_GAME_MAIN, nullptr);
    g_pGameSystem = nullptr;
    GameDrawingEnv::TearDown();
  }

  FrameSeen Look() {
    FrameSeen seen;
    if (g_pGameMain) {
      seen.step = g_pGameMain->m_nStep;
      const CLoadingScreen* screen = g_pGameMain->m_pLoadingScreen;
      if (screen && !screen->m_bDone) seen.alpha = screen->m_Fader.GetColor().a;
    }
    // The picture is read once, and only while the round loads.
    if (!GameStep_IsLoading(seen.step)) return seen;
    const std::vector<std::uint32_t> pixels = Pixels();
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF; };
    seen.background = at(100, 300);
    seen.logo = at(148, 100);
    // The letters: x 38..262 and y 169..191 from the screen's centre.
    const auto light = [&](int left, int top) {
      int sum = 0;
      for (int y = top; y < top + 16; y += 2)
        for (int x = left; x < left + 220; x += 2) {
          const std::uint32_t c = at(x, y);
          sum += static_cast<int>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF));
        }
      return sum;
    };
    // The letters' lower rows, where every capital has its strokes; the screen's centre is the
    // picture's row 240 (its 448 rows stand between black bands of 16).
    seen.letterLight = light(320 + 40, 240 + 172);
    // Below the logo and left of the letters only the fill shows.
    seen.fillLight = light(40, 260);
    return seen;
  }

  // The game's own shaders, in place before the drawing set-up reads them.
  SceneHome home_;
};

// Within a few steps of a 0xRRGGBB colour in every channel.
bool Near(std::uint32_t rgb, std::uint32_t expected) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(rgb >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 6)
      return false;
  return true;
}

void StrokePlayOnCourse0(CGameState& state) {
  CRoundState& round = state.m_Round;
  round.m_nPlayStyle = 0;
  round.m_nGameMode = GAMEMODE_STROKE;
  round.m_ucPlayerCount = 1;
  round.m_ucCourse = 0;
  round.m_ucHole = 0;
  round.m_ucCourseVariant = 0;
  round.SetFirstHole(0);
  round.m_ucHoleCount = 3;
}

}  // namespace

TEST_F(LoadingScreenRound, TheFirstHolesLoadShowsThePicturesAndThePulsingLetters) {
  demo::DemoFolder folder = demo::BuildDemoFolder();
  folder.Write(home_.root() + "/work");
  std::vector<FrameSeen> frames;
  CGameSystem* system = nullptr;
  {
    SteppedGame game([&] {
      EnsureGameHeap();
      g_FileDevice.SetDefaultFlags(16);
      g_FileDevice.m_bHostMode = 1;
      SetSceneMaker(SCENE_GAME_MAIN, MakeGameMain);
      system = GAME_NEW CGameSystem;
      g_pGameSystem = system;
      system->Init();
      StrokePlayOnCourse0(*g_pGameState);
      system->SetNextScene(SCENE_GAME_MAIN);
      system->Run();
    });
    // Up to the hole's first step after its load.
    for (int i = 0; i < 220; ++i) {
      game.VBlank(1);
      frames.push_back(Look());
      if (frames.back().step == STEP_SHOT_SETUP) break;
    }
  }
  const std::string log = home_.Read(home_.LogPath());
  // The letters pulse: the loading steps' alpha goes from faint to strong, and on the frames that show the
  // pictures the letters' light over the fill's goes with it. The screen fades the fill and the letters
  // alike, so the ratio stays; which alpha a presented frame was drawn with is not known (a slow frame
  // presents an older drawing), so the least and the most are compared.
  float faintAlpha = 2.0f, strongAlpha = -1.0f;
  double leastExcess = 1.0, mostExcess = -1.0;
  bool pictures = false;
  for (const FrameSeen& f : frames) {
    if (!GameStep_IsLoading(f.step) || f.alpha < 0.0f) continue;
    faintAlpha = std::min(faintAlpha, f.alpha);
    strongAlpha = std::max(strongAlpha, f.alpha);
    pictures = pictures ||
               (Near(f.background, fixtures::kLoadingBackground) && Near(f.logo, fixtures::kLoadingLogo));
    // Below a tenth of the fill's light the ratio is mostly rounding.
    if (f.fillLight < 880 * 30) continue;
    const double excess = static_cast<double>(f.letterLight) / f.fillLight - 1.0;
    leastExcess = std::min(leastExcess, excess);
    mostExcess = std::max(mostExcess, excess);
  }
  EXPECT_LT(faintAlpha, 0.3f) << log;
  EXPECT_GT(strongAlpha, 0.7f) << log;
  EXPECT_TRUE(pictures) << "no loading frame showed the picture and the logo\n" << log;
  // Fully drawn the letters add some 30% to the fill's light over their box; faint, under a third of it.
  EXPECT_LT(leastExcess, 0.1) << log;
  EXPECT_GT(mostExcess, 0.2) << log;
  // The round went on into its hole.
  EXPECT_EQ(frames.back().step, STEP_SHOT_SETUP) << log;
  EXPECT_EQ(log.find("This File isn't SLZ."), std::string::npos) << log;
  EXPECT_EQ(log.find("Decode miss."), std::string::npos) << log;
  if (system && system->m_pForm == system->GetScene(SCENE_GAME_MAIN)) system->m_pForm->Term(nullptr);
  ReleaseGameSystemRun();
}
