// The round on its own path: the real game system on the demo folder with the round registered for
// scene 3, the round record set up as the course select leaves it, and scene 3 requested; the game
// thread, the job thread and the voice thread run in baton order while the test raises the vertical
// blanks and reads the drawn picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ColourLeads.h"
#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/GameData/GameState.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameMain/GameMain.h"
#include "GameDrawingEnv.h"
#include "GameSystem/GameSystem.h"
#include "Lib/Effect/EFBaseCore.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "ScratchHome.h"
#include "SteppedGame.h"
#include "fixtures/GolferMotion.h"

namespace {

// Stroke play, one player, course 0, hole 0: the round record as the course select leaves it.
void SetUpStrokePlay(CGameState& state) {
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

class RoundScene : public GameDrawingEnv {
 protected:
  void SetUp() override {
    // The game's own vertex shaders, which the drawing set-up reads from the working folder.
    demo::DemoFolder shaders;
    demo::AddVertexShaders(shaders);
    shaders.Write(home_.root() + "/work");
    GameDrawingEnv::SetUp();
    // The adapter's modes are read once a process, here on the test thread: the display library
    // keeps data per thread, and the emulated threads end without handing theirs back.
    D3DDISPLAYMODE mode;
    device->GetDisplayMode(&mode);
  }
  void TearDown() override {
    SetSceneMaker(SCENE_GAME_MAIN, nullptr);
    g_pGameSystem = nullptr;
    GameDrawingEnv::TearDown();
  }

  // Writes the demo folder (changed by `edit`) into the working folder and runs the game system from
  // scene 3 for `frames` vertical blanks; `setUp` runs on the game thread after the system's start.
  void Run(const std::function<void(demo::DemoFolder&)>& edit, const std::function<void(CGameState&)>& setUp,
           int frames) {
    demo::DemoFolder folder = demo::BuildDemoFolder();
    if (edit) edit(folder);
    folder.Write(home_.root() + "/work");
    {
      SteppedGame game([&] {
        EnsureGameHeap();
        g_FileDevice.SetDefaultFlags(16);
        g_FileDevice.m_bHostMode = 1;
        SetSceneMaker(SCENE_GAME_MAIN, MakeGameMain);
        auto* system = GAME_NEW CGameSystem;
        g_pGameSystem = system;
        system->Init();
        setUp(*g_pGameState);
        system->SetNextScene(SCENE_GAME_MAIN);
        system_ = system;
        system->Run();
      });
      game.VBlank(frames);
    }
    log_ = home_.Read(home_.LogPath());
    const std::vector<std::uint32_t> pixels = Pixels();
    for (int y = 0; y < 480; y += 4)
      for (int x = 0; x < 640; x += 4) {
        const std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF;
        if (y < 160) top_ += support::ChannelLeads(rgb, 2, 30);
        if (y >= 340) bottom_ += support::ChannelLeads(rgb, 1, 30);
      }
    if (g_pGameMain) {
      step_ = g_pGameMain->m_nStep;
      holeObjects_ = g_pGameMain->m_pCourse && g_pGameMain->m_pChara && g_pGameMain->m_pBall &&
                     g_pGameMain->m_pClub && g_pGameMain->m_pPin && g_pGameMain->m_pTee;
    }
    if (inspect_) inspect_();
    // The next run starts from nothing: the round still current leaves, the archives are let go.
    if (system_ && system_->m_pForm == system_->GetScene(SCENE_GAME_MAIN)) system_->m_pForm->Term(nullptr);
    g_TaskList.Clear();
    CScene::GetInstance()->Clear();
    g_JobThread.SetJob(nullptr);
    for (auto& arc : g_FileDevice.m_pArc) {
      delete arc;
      arc = nullptr;
    }
    g_FileDevice.m_pCurPack = nullptr;
  }

  ScratchHome home_;
  std::function<void()> inspect_;  // runs after the frames, while the round still stands
  CGameSystem* system_ = nullptr;
  std::string log_;
  int step_ = -1;             // the round's step at the end
  bool holeObjects_ = false;  // course, golfer, ball, club set, pin and tee were all there
  int top_ = 0;               // blue-led samples in the upper third
  int bottom_ = 0;            // green-led samples in the lower part
};

TEST_F(RoundScene, EntersScene3LoadsTheFirstHoleAndFadesItIn) {
  Run(nullptr, SetUpStrokePlay, 220);
  const auto scene = log_.find("scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n");
  ASSERT_NE(scene, std::string::npos) << log_;
  const auto step0 = log_.find("round: step 0\n", scene);
  const auto step3 = log_.find("round: step 3\n", step0);
  const auto step6 = log_.find("round: step 6\n", step3);
  EXPECT_NE(step0, std::string::npos) << log_;
  EXPECT_NE(step3, std::string::npos) << log_;
  EXPECT_NE(step6, std::string::npos) << log_;
  // Nothing was missing on the way.
  EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("is damaged"), std::string::npos) << log_;
  EXPECT_EQ(step_, STEP_SHOT_SETUP);
  EXPECT_TRUE(holeObjects_);
  // The hole's sky over its ground.
  const int samples = 160 * 30;
  EXPECT_GT(top_, samples * 3 / 4) << "sky " << std::hex << Rgb(320, 60);
  EXPECT_GT(bottom_, samples * 3 / 4) << "ground " << std::hex << Rgb(320, 450);
}

TEST_F(RoundScene, WithoutTheGolfersPackItSaysSoOnceAndLeavesForTheMainMenu) {
  Run(
      [](demo::DemoFolder& folder) {
        fixtures::PackDirBuilder chara;
        for (auto& [path, bytes] : fixtures::GolferFiles(demo::kDemoGolferModelId))
          if (path != "maingame/chara/c01.lza") chara.File(path, std::move(bytes));
        folder.Archive("DIMG0/CHARA") = std::move(chara);
      },
      SetUpStrokePlay, 220);
  const std::string missing = "round: \"maingame/chara/c01.lza\" is missing\n";
  const auto line = log_.find(missing);
  ASSERT_NE(line, std::string::npos) << log_;
  EXPECT_EQ(log_.find("c01.lza", line + missing.size()), std::string::npos) << log_;
  const auto leave = log_.find("round: step 41\n", line);
  EXPECT_NE(leave, std::string::npos) << log_;
  EXPECT_EQ(log_.find("round: step 6\n"), std::string::npos) << log_;
  EXPECT_NE(log_.find("scene 2:", leave), std::string::npos) << log_;
  ASSERT_NE(system_, nullptr);
  EXPECT_NE(system_->m_pForm, system_->GetScene(SCENE_GAME_MAIN));
}

// A suspended stroke-play round resumes at aiming with the pins and winds it was saved with.
TEST_F(RoundScene, AResumedRoundGoesFromTheHolesWaitToAimingKeepingPinsAndWinds) {
  HoleInfo saved[18];
  Run(
      nullptr,
      [&](CGameState& state) {
        SetUpStrokePlay(state);
        for (int h = 0; h < 18; ++h) {
          state.m_aHole[h].m_ucPin = static_cast<std::uint8_t>(h % 3);
          state.m_aHole[h].m_ucWindSpeed = static_cast<std::uint8_t>(h % 11);
          state.m_aHole[h].m_fWindDir = 0.1f * static_cast<float>(h);
          state.m_aHole[h].m_nWeather = h % 4;
        }
        state.SuspendRound();
        for (int h = 0; h < 18; ++h) saved[h] = state.m_aHole[h];
        // Other values in the live record, which the resume replaces.
        for (HoleInfo& hole : state.m_aHole) {
          hole.m_ucPin = 2;
          hole.m_ucWindSpeed = 9;
        }
        state.m_Round.m_ucResume = 1;
      },
      160);
  const auto step3 = log_.find("round: step 3\n");
  const auto step9 = log_.find("round: step 9\n", step3);
  EXPECT_NE(step3, std::string::npos) << log_;
  EXPECT_NE(step9, std::string::npos) << log_;
  EXPECT_EQ(log_.find("round: step 6\n"), std::string::npos) << log_;
  for (int h = 0; h < 18; ++h) {
    const HoleInfo& hole = g_pGameState->m_aHole[h];
    EXPECT_EQ(hole.m_ucPin, saved[h].m_ucPin) << h;
    EXPECT_EQ(hole.m_ucWindSpeed, saved[h].m_ucWindSpeed) << h;
    EXPECT_EQ(hole.m_fWindDir, saved[h].m_fWindDir) << h;
    EXPECT_EQ(hole.m_nWeather, saved[h].m_nWeather) << h;
  }
  EXPECT_FALSE(g_pGameState->HasSuspendedRound(0, GAMEMODE_STROKE));
}

// A resumed round that reaches aiming with the fire ball (item 48): the load list made the round's
// effects, and the aim set-up started the ball's fire; the stock ball has none, both have the trail.
TEST_F(RoundScene, AimingWithTheFireBallStartsItsFire) {
  for (int run = 0; run < 2; ++run) {
    const int ballItem = run == 0 ? 48 : demo::kDemoBallItem;
    bool fireShown = false, trailMade = false;
    inspect_ = [&] {
      ASSERT_NE(g_pGameMain, nullptr);
      CEffectMgr* effects = g_pGameMain->m_pEffectMgr;
      ASSERT_NE(effects, nullptr);
      const CEFBaseCore* fire = effects->GetSlot(EFSLOT_BALL);
      fireShown = fire != nullptr && fire->m_nTypeId == 16 && fire->IsVisible();
      trailMade = effects->GetBallLine() != nullptr;
    };
    Run(
        nullptr,
        [&](CGameState& state) {
          SetUpStrokePlay(state);
          state.m_aPlayer[0].m_asItem[1] = static_cast<std::int16_t>(ballItem);
          state.SuspendRound();
          state.m_aPlayer[0].m_asItem[1] = static_cast<std::int16_t>(ballItem);
          state.m_Round.m_ucResume = 1;
        },
        160);
    inspect_ = nullptr;
    EXPECT_NE(log_.find("round: step 9\n"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
    EXPECT_EQ(fireShown, run == 0) << ballItem;
    EXPECT_TRUE(trailMade) << ballItem;
  }
}

}  // namespace
