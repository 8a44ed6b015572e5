// Scene 4 in the real game system on the demo folder: a custom golfer's tournament 0 starts episode
// 22, which fades in on its stage, follows its camera path, types a page with the golfer's name and
// a page that tells the round starts, and leads to the round; an episode that asks a question shows
// it in a choice window.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/GameData/GameState.h"
#include "GameSystemScene.h"
#include "Game/GameMain/GameMain.h"
#include "GameSystem/GameSystem.h"
#include "MainMenu/Main/MainMenu.h"
#include "Lib/Memory/MainHeap.h"
#include "Game/GameData/MasterData.h"
#include "MainMenu/Main/TournamentList.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/DiskArc.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/FogNode.h"
#include "Scenario/ScenarioWorld.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "Scenario/Episode/ScenarioCore.h"
#include "Scenario/ScenarioForm.h"
#include "fixtures/CourseHole.h"
#include "fixtures/StoryFiles.h"
#include "qmk/console/Pad.h"

namespace {

using scene_picture::At;
using scene_picture::Near;
using scene_picture::Picture;

int CountNear(const Picture& p, int x0, int y0, int x1, int y1, std::uint32_t rgb, int within) {
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) n += Near(At(p, x, y), rgb, within);
  return n;
}

// A fixture colour as the pictures hold it (0xRRGGBB).
std::uint32_t Colour(const std::uint8_t (&c)[3]) {
  return static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
}

// The red channel's sum over a box: the selected choice row is tinted red.
int Red(const Picture& p, int x0, int y0, int x1, int y1) {
  int sum = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) sum += static_cast<int>(At(p, x, y) & 0xFF);
  return sum;
}

std::atomic<bool> g_circle{false}, g_down{false};
const PadSource kPad = {
    [](std::uint8_t* report) {
      report[0] = 0;
      report[1] = 0x73;
      report[2] = g_down.load() ? static_cast<std::uint8_t>(~0x40) : 0xFF;
      report[3] = g_circle.load() ? static_cast<std::uint8_t>(~0x20) : 0xFF;
      report[4] = report[5] = report[6] = report[7] = 128;
      return 32;
    },
    [] { return 7; },
    [] { return 6; },
    [](const std::uint8_t*) { return 1; },
    [](int) {},
};

class StoryScene : public GameSystemScene {
 protected:
  StoryScene() : GameSystemScene(&kPad) {}
  void SetUp() override {
    // After the drawing set-up, which runs the tear-down first.
    GameSystemScene::SetUp();
    SetSceneMaker(SCENE_SCENARIO, MakeScenarioForm);
    SetSceneMaker(SCENE_GAME_MAIN, MakeGameMain);
    g_circle = g_down = false;
  }
  void TearDown() override {
    GameSystemScene::TearDown();
    SetSceneMaker(SCENE_SCENARIO, nullptr);
    SetSceneMaker(SCENE_GAME_MAIN, nullptr);
  }
};

// What the stage built of its trees, and where it hung them.
struct StageTreesSeen {
  bool seen = false;
  int obstacles = 0, trees = 0;
  bool underLayer1 = false, light4 = false, fog0 = false, treeLight4 = false;
};

StageTreesSeen StageTrees(CScenarioForm& form, const CScenarioWorld& world) {
  StageTreesSeen s;
  s.seen = true;
  s.obstacles = world.m_nObstacleCount;
  s.trees = world.m_TreeList.GetCount();
  CModelNode* model = world.m_nObstacleCount > 0 ? world.m_ppObstacles[0]->m_pModel : nullptr;
  if (model) {
    s.underLayer1 = model->GetParent() == form.GetLayer(1);
    s.light4 = model->m_pAttachA == form.GetLight(4);
    s.fog0 = model->m_pAttachB == form.GetFog(0);
  }
  if (auto* tree = static_cast<CCourseModelHolder*>(world.m_TreeList.GetHead()))
    s.treeLight4 = tree->m_Model.m_pAttachA == form.GetLight(4);
  return s;
}

// A custom golfer's first tournament, which the club house tells as episode 22 first.
int FirstTournamentOfCustomGolfer(CGameState& state) {
  CustomCharacter* custom = state.m_SaveData.GetCustomCharacter(0);
  std::strcpy(custom->m_szName, "Kay");
  custom->m_ucInUse = 1;
  state.m_aPlayer[0].m_sCharaId = 13;
  state.m_Round.m_nGameMode = GAMEMODE_TOURNAMENT;
  state.m_Round.m_ucTournament = 0;
  return MenuRoundScene(state);
}

// What a run of episode 22 showed: pictures at its moments, its states, and the answer of a choice.
struct EpisodeSeen {
  Picture early, late, typing, page, second, choice;
  StageTreesSeen stage;
  bool soundRequested = false, soundServed = false, soundLoaded = false, asked = false;
  std::string line0, secondLine0;
  int cameraFrames[2] = {-1, -1}, lastCameraFrame = -1;
  // Camera 1's view and eye on the 60 frames from the one on which its path first shows its last frame.
  std::vector<Matrix4> heldViews;
  std::vector<float> heldEyeZ;
  // The lowest frame camera 1 shows after its path first reached its end (-1 for none).
  int lowestAfterEnd = -1;
  int answer = -1;
};

class StoryEpisode : public StoryScene {
 protected:
  // Runs the custom golfer's first tournament with the episode as episode 22 (the demo's own when
  // none is given); the pad reads each page and, when a choice is asked, moves down to its second
  // row and takes it.
  EpisodeSeen RunEpisode(const fixtures::EpisodeDesc* episode = nullptr) {
    EpisodeSeen seen;
    int pressWait = 0, afterDown = 0, afterStory = 0, pages = 0;
    bool pressedDown = false, seenStory = false, pageDone = false;
    auto watch = [&](int) {
      if (!system_ || system_->m_pForm != system_->GetScene(SCENE_SCENARIO)) {
        // Once the story has handed over, the round gets some frames to start.
        return !seenStory || ++afterStory < 120;
      }
      seenStory = true;
      CScenarioForm* form = g_pScenarioForm;
      if (!form || !form->m_pCore) return true;
      CScenarioEpisode& core = *form->m_pCore;
      const CMessageWindow& w0 = core.m_Window[0];
      const CMessageWindow& w1 = core.m_Window[1];
      CCamera* camera = form->GetCamera(1);
      const int camFrame = camera && camera->HasPlugCamera() ? static_cast<int>(camera->GetPlugFrame()) : -1;
      seen.lastCameraFrame = camFrame > seen.lastCameraFrame ? camFrame : seen.lastCameraFrame;
      if (!seen.heldViews.empty() && camFrame >= 0 &&
          (seen.lowestAfterEnd < 0 || camFrame < seen.lowestAfterEnd))
        seen.lowestAfterEnd = camFrame;
      if (camera && (camFrame >= fixtures::kStoryCameraFrames - 1 || !seen.heldViews.empty()) &&
          seen.heldViews.size() < 60) {
        seen.heldViews.push_back(camera->m_mView);
        seen.heldEyeZ.push_back(camera->m_vEye.z);
      }
      if (CScenarioWorld* world = core.GetWorld(); world && !seen.stage.seen)
        seen.stage = StageTrees(*form, *world);
      // The episode's sound set: requested by the script, then loaded into the episode bank and played.
      seen.soundRequested = seen.soundRequested || form->m_nSeRequest == 0;
      if (seen.soundRequested && !seen.soundServed && form->m_nSeRequest == -1) {
        const SeqBankData& bank = system_->m_Seq.m_Data[2 + form->m_nSeBank];
        seen.soundServed = true;
        seen.soundLoaded = bank.pSq && bank.pWhd && bank.pWbd;
      }
      if (camFrame >= 30 && camFrame < 40 && seen.early.empty()) {
        seen.early = Pixels();
        seen.cameraFrames[0] = camFrame;
      }
      if (camFrame >= 55 && seen.late.empty()) {
        seen.late = Pixels();
        seen.cameraFrames[1] = camFrame;
      }
      if (w0.m_nState == CMessageWindow::kOpen && w0.m_nLine == 1 && w0.m_nShown > 8 && seen.typing.empty()) {
        seen.typing = Pixels();
        if (w0.m_pLine[0]) seen.line0 = w0.m_pLine[0];
      }
      g_circle = false;
      g_down = false;
      // Each page is kept once it stands whole with its cursor, then read on.
      if (core.m_nRunState == CScenarioEpisode::kRunRead && w0.IsTextDone() && w0.m_bCursor) {
        if (!pageDone) {
          ++pages;
          pageDone = true;
          if (pages == 1) seen.page = Pixels();
          if (pages == 2) {
            seen.second = Pixels();
            if (w0.m_pLine[0]) seen.secondLine0 = w0.m_pLine[0];
          }
        }
        g_circle = (++pressWait % 8) < 3;
      } else if (core.m_nRunState != CScenarioEpisode::kRunRead) {
        pageDone = false;
      }
      if (core.m_nRunState == CScenarioEpisode::kRunChoice && w1.m_nState == CMessageWindow::kOpen) {
        seen.asked = true;
        if (!pressedDown) {
          g_down = (++pressWait % 8) < 3;
          pressedDown = w1.m_nSelected == 1;
        } else if (seen.choice.empty()) {
          // A picture on show may be a frame older: taken a few frames after the selection moved.
          if (++afterDown == 6) seen.choice = Pixels();
        } else {
          g_circle = (++pressWait % 8) < 3;
        }
      }
      if (core.m_nRunState != CScenarioEpisode::kRunChoice && pressedDown && seen.answer < 0)
        seen.answer = core.m_nVar[0];
      pressWait = pressWait > 1000 ? 0 : pressWait;
      return true;
    };
    Run(FirstTournamentOfCustomGolfer, 2000, watch, [&](demo::DemoFolder& folder) {
      if (!episode) return;
      fixtures::PackDirBuilder& archive = folder.Archive("DIMG0/SCENARIO") = fixtures::PackDirBuilder();
      for (auto& [path, bytes] : fixtures::StoryDemoFiles(*episode)) archive.File(path, std::move(bytes));
    });
    return seen;
  }
  // The log shows episode 22 handing over to the tournament's round, every file of it found.
  void ExpectTheRoundFollows() {
    const auto four = log_.find("scene 4: story episode 22, result 0\n");
    ASSERT_NE(four, std::string::npos) << log_;
    const auto ends = log_.find("scene 4: episode 22 ends, next scene 3\n", four);
    ASSERT_NE(ends, std::string::npos) << log_;
    EXPECT_NE(log_.find("scene 3: round of game mode 6, course ", ends), std::string::npos) << log_;
    EXPECT_EQ(log_.find("scenario: "), std::string::npos) << log_;
  }
};

// The stage is on show behind the windows: its sky above the horizon and its ground below.
void ExpectStageShown(const Picture& p) {
  using L = fixtures::CourseHoleLayout;
  EXPECT_GT(CountNear(p, 0, 20, 640, 200, Colour(L::kSky), 0x10), 20000);
  EXPECT_GT(CountNear(p, 0, 300, 100, 440, Colour(L::kGround), 0x10), 2500);
}

TEST_F(StoryEpisode, TheDemoEpisodePlaysToItsEndAndLeadsToTheRound) {
  const EpisodeSeen seen = RunEpisode();
  ASSERT_NO_FATAL_FAILURE(ExpectTheRoundFollows());
  EXPECT_EQ(seen.line0, "Welcome, Kay.\n");
  ASSERT_FALSE(seen.early.empty());
  ASSERT_FALSE(seen.late.empty());
  ASSERT_FALSE(seen.typing.empty());
  ASSERT_FALSE(seen.page.empty());
  // The round always follows: the second page tells so, and nothing is asked.
  ASSERT_FALSE(seen.second.empty());
  EXPECT_EQ(seen.secondLine0, fixtures::StoryDemoTexts()[2]);
  EXPECT_FALSE(seen.asked);
  // The camera path runs and stays on its last frame.
  EXPECT_GE(seen.cameraFrames[0], 30);
  EXPECT_GE(seen.cameraFrames[1], 55);
  EXPECT_LE(seen.lastCameraFrame, fixtures::kStoryCameraFrames - 1);
  // Once at its end the path holds its last frame (the eye 59 of its 60 units up the fairway).
  ASSERT_EQ(seen.heldViews.size(), 60u);
  for (std::size_t i = 0; i < seen.heldViews.size(); ++i) {
    EXPECT_EQ(std::memcmp(&seen.heldViews[i], &seen.heldViews[0], sizeof(Matrix4)), 0) << "frame " << i;
    EXPECT_NEAR(seen.heldEyeZ[i], 47.0f, 1e-3f) << "frame " << i;
  }
  // Beside the page's window and once the windows are open.
  for (const Picture* p : {&seen.late, &seen.typing, &seen.second}) ExpectStageShown(*p);
  EXPECT_TRUE(seen.soundServed);
  EXPECT_TRUE(seen.soundLoaded);
  // The stage's one tree kind and its tree, drawn by the kind's model on layer 1 in the tree light.
  EXPECT_TRUE(seen.stage.seen);
  EXPECT_EQ(seen.stage.obstacles, 1);
  EXPECT_EQ(seen.stage.trees, 1);
  EXPECT_TRUE(seen.stage.underLayer1);
  EXPECT_TRUE(seen.stage.light4);
  EXPECT_TRUE(seen.stage.fog0);
  EXPECT_TRUE(seen.stage.treeLight4);
  // Halfway along the path the tree stands a few units ahead, hiding much of the sky and the ground.
  using L = fixtures::CourseHoleLayout;
  EXPECT_GT(CountNear(seen.early, 0, 0, 640, 480, Colour(L::kTree), 0x18), 10000);
  EXPECT_GT(CountNear(seen.early, 0, 20, 640, 200, Colour(L::kSky), 0x10), 10000);
  // The page's text in the window's light grey, low on the screen, and none before the window.
  const int textTyping = CountNear(seen.typing, 120, 318, 600, 366, 0xD9D9D9, 0x28);
  const int textPage = CountNear(seen.page, 120, 318, 600, 366, 0xD9D9D9, 0x28);
  EXPECT_EQ(CountNear(seen.early, 120, 318, 600, 366, 0xD9D9D9, 0x28), 0);
  EXPECT_GT(textTyping, 10);
  EXPECT_GT(textPage, textTyping);
  EXPECT_GT(CountNear(seen.second, 120, 318, 600, 366, 0xD9D9D9, 0x28), 10);
}

TEST_F(StoryEpisode, AChoiceIsAskedInItsWindowAndTheChosenRowIsKeptAndAPathPlaysAgainFromItsStart) {
  fixtures::EpisodeDesc episode = fixtures::StoryChoiceEpisode();
  // After the choice, once the path has ended, the script starts the same path again before the
  // episode's farewell (which waits for its end once more).
  const auto farewell = std::find_if(episode.commands.rbegin(), episode.commands.rend(),
                                     [](const fixtures::EpisodeCommandDesc& c) { return c.id == 19; });
  ASSERT_NE(farewell, episode.commands.rend());
  episode.commands.insert(std::prev(farewell.base()), {fixtures::EpCmd(19), fixtures::EpCmd(18, "0")});
  const EpisodeSeen seen = RunEpisode(&episode);
  ASSERT_NO_FATAL_FAILURE(ExpectTheRoundFollows());
  // The path held at its end plays again from its first frame.
  EXPECT_GE(seen.lowestAfterEnd, 0);
  EXPECT_LT(seen.lowestAfterEnd, 3);
  EXPECT_TRUE(seen.asked);
  EXPECT_EQ(seen.answer, 1);
  ASSERT_FALSE(seen.choice.empty());
  ExpectStageShown(seen.choice);
  // The choice window: its background, and its second row (the selected one) tinted red.
  EXPECT_GT(CountNear(seen.choice, 244, 162, 388, 184, fixtures::kStoryChoiceColour, 0x30), 100);
  EXPECT_GT(Red(seen.choice, 244, 212, 388, 232), Red(seen.choice, 244, 188, 388, 208));
}

TEST_F(StoryScene, TheStageTreeStandsStillWithoutWindAndSwaysWithIt) {
  struct Step {
    int state;
    float before, after;
    int swayFrame;
  };
  std::vector<Step> seen;
  const int winds[5] = {0, 0, 6, 6, 0};
  Run(FirstTournamentOfCustomGolfer, 600, [&](int) {
    CScenarioForm* form = g_pScenarioForm;
    CScenarioWorld* world = form && form->m_pCore ? form->m_pCore->GetWorld() : nullptr;
    if (!world || world->m_nObstacleCount == 0 || !world->m_ppObstacles[0]->m_pModel) return true;
    // Between two frames of the game: the stage's update with each wind.
    CModelNode* model = world->m_ppObstacles[0]->m_pModel;
    HoleInfo* hole = g_pGameState->GetCurrentHoleInfo();
    for (int wind : winds) {
      hole->m_ucWindSpeed = static_cast<std::uint8_t>(wind);
      // Running when the wind drops: the update is what stops it.
      if (wind == 0) model->m_Frame.m_nState = CFrameCounter::kPlaying;
      const float before = model->m_Frame.m_fCurrent;
      world->Update();
      seen.push_back({model->m_Frame.m_nState, before, model->m_Frame.m_fCurrent, world->m_nSwayFrame});
    }
    return false;
  });
  ASSERT_EQ(seen.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    if (winds[i] == 0) {
      EXPECT_EQ(seen[i].state, CFrameCounter::kHeld) << i;
      EXPECT_EQ(seen[i].after, seen[i].before) << i;
    } else {
      EXPECT_EQ(seen[i].after, static_cast<float>(seen[i].swayFrame)) << i;
    }
  }
  // With wind the sway frame moves on within a frame or two.
  EXPECT_GT(seen[3].swayFrame, seen[1].swayFrame);
}

// Tournament 2 chosen in the club house by a custom golfer without its story flag: the round record
// keeps tournament 2 with its own field, and the story tells that tournament's episode, 23.
TEST(StoryFromClubHouse, TournamentTwoChosenInTheClubHouseTellsItsOwnEpisode) {
  if (!GetMainHeap()) InitMemory();
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  CustomCharacter* custom = state->m_SaveData.GetCustomCharacter(0);
  custom->m_ucInUse = 1;
  state->m_aPlayer[0].m_sCharaId = 13;
  CRoundState& round = state->m_Round;
  round.m_nGameMode = GAMEMODE_TOURNAMENT;
  Tournament_Commit(&round, 2);
  ASSERT_EQ(MenuRoundScene(*state), SCENE_SCENARIO);
  EXPECT_EQ(round.m_ucTournament, 2);
  EXPECT_EQ(round.GetFieldSize(), MasterData::GetTournamentFieldSize(2));
  std::int32_t episode = -1, result = -1;
  CScenarioForm::ChooseEpisode(*state, &episode, &result);
  EXPECT_EQ(episode, 23);
  EXPECT_EQ(result, 0);
  g_pGameState = nullptr;
}

}  // namespace
