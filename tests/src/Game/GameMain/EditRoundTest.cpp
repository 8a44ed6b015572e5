// A round on an edited hole on its own path: the real game system on the demo folder, the edit
// course's first hole laid out from a course-edit record, the editor's builders registered as the
// program registers them, and a computer golfer playing it: the course loads with its built
// collision, the ball lies on the built ground and comes to rest on it, and the picture shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ColourLeads.h"
#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/Ball/Ball.h"
#include "Game/Course/Course.h"
#include "Game/Course/CourseEditSeam.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "GameDrawingEnv.h"
#include "GameSystem/GameSystem.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/geom/EditGroundHeight.h"
#include "HoleEdit/scene/HoleEdit.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "SceneHome.h"
#include "SteppedGame.h"
#include "fixtures/EditCourse.h"

namespace {

// The edit course's slot 0, hole 0 from the laid-out fixture record; a computer golfer plays it as
// the editor's test play sets the round up.
void SetUpEditRound(CGameState& state) {
  auto* set = GAME_NEW EditCourseSet;
  set->CreateCourses();
  const fixtures::EditHole varied = fixtures::EditHole::Varied();
  std::memcpy(static_cast<void*>(&set->m_pCourse[0]->m_aHole[0]), varied.Bytes().data(),
              sizeof(HoleEditData));
  state.m_pEditCourseSet = set;
  HoleEdit::RegisterBuilders();
  CRoundState& round = state.m_Round;
  round.m_nPlayStyle = 1;
  round.m_nGameMode = 12;
  round.m_ucCourse = 7;
  round.m_ucHole = 0;
  round.m_ucFirstHole = 0;
  round.m_ucCourseVariant = 0;
  round.m_ucHoleCount = 1;
  round.m_ucPlayerCount = 1;
  round.m_ucTurnPos = 0;
  state.m_aPlayer[0].m_sPad = -1;
  state.m_aPlayer[0].m_sMinusOne = 9;
}

// The builder's ground under (x, z) of the played record, shaped as a play build (cup carved).
float BuiltGround(float x, float z) {
  HoleEditData& record = EditCourseSet::Get()->m_pCourse[0]->m_aHole[0];
  WorkCell* grid = NewWorkGrid();
  record.Expand(grid);
  record.AttachWork(grid);
  record.AnalyseRegions();
  const float y = GetEditGroundHeight(record, Vector4{x, 0, z, 1}, true, nullptr, true);
  record.Detach();
  DeleteWorkGrid(grid);
  return y;
}

class EditRound : public GameDrawingEnv {
 protected:
  void SetUp() override {
    GameDrawingEnv::SetUp();
    D3DDISPLAYMODE mode;
    device->GetDisplayMode(&mode);
  }
  void TearDown() override {
    SetSceneMaker(SCENE_GAME_MAIN, nullptr);
    SetCourseEditBuilders(nullptr);
    g_pGameSystem = nullptr;
    GameDrawingEnv::TearDown();
  }

  // The game's own shaders, in place before the drawing set-up reads them.
  SceneHome home_;
  CGameSystem* system_ = nullptr;
};

TEST_F(EditRound, TheEditedHoleLoadsWithItsCollisionAndTheComputersBallComesToRestOnItsGround) {
  demo::DemoFolder folder = demo::BuildDemoFolder();
  folder.Write(home_.root() + "/work");
  bool loaded = false, rested = false;
  float teeGround = 0, teeCollision = 0, restY = 0, restGround = 0;
  int terrainSamples = 0, parts = 0;
  std::string partNames;
  {
    SteppedGame game([&] {
      EnsureGameHeap();
      g_FileDevice.SetDefaultFlags(16);
      g_FileDevice.m_bHostMode = 1;
      SetSceneMaker(SCENE_GAME_MAIN, MakeGameMain);
      auto* system = GAME_NEW CGameSystem;
      g_pGameSystem = system;
      system->Init();
      SetUpEditRound(*g_pGameState);
      system->SetNextScene(SCENE_GAME_MAIN);
      system_ = system;
      system->Run();
    });
    int lastStep = -1;
    for (int frame = 0; frame < 6000 && !rested; ++frame) {
      game.VBlank();
      if (!g_pGameMain) continue;
      CGameMain& round = *g_pGameMain;
      if (!loaded && round.m_nStep == STEP_PRE_SHOT && round.m_pCourse && round.m_pBall) {
        loaded = true;
        CModelNode* model = round.m_pCourse->GetCourseModel();
        if (model && model->m_pCollision) {
          const CCollisionComponent& c = *model->m_pCollision;
          parts = c.m_partCount;
          for (int p = 0; p < c.m_partCount; ++p) partNames += std::string(c.m_parts[p].m_name) + " ";
          Vector4 tee = round.m_pBall->m_vPosition;
          c.GetGroundHeight(tee);
          teeCollision = tee.y;
          teeGround = BuiltGround(round.m_pBall->m_vPosition.x, round.m_pBall->m_vPosition.z);
        }
      }
      if (round.m_nStep == STEP_BALL_STOP && lastStep != STEP_BALL_STOP && round.m_pBall) {
        const Vector4 at = round.m_pBall->m_vPosition;
        restY = at.y;
        restGround = BuiltGround(at.x, at.z);
        const std::vector<std::uint32_t> pixels = Pixels();
        for (int y = 240; y < 464; y += 4)
          for (int x = 0; x < 640; x += 4)
            terrainSamples +=
                support::ChannelLeads(pixels[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF, 1, 30);
        rested = true;
      }
      lastStep = round.m_nStep;
    }
  }
  const std::string log = home_.Read(home_.LogPath());
  if (system_ && system_->m_pForm == system_->GetScene(SCENE_GAME_MAIN)) system_->m_pForm->Term(nullptr);
  ReleaseGameSystemRun();

  EXPECT_EQ(log.find("course: "), std::string::npos) << log;
  EXPECT_EQ(log.find("collision image refused"), std::string::npos) << log;
  ASSERT_TRUE(loaded) << log;
  EXPECT_EQ(partNames, "course cupcap00 water ") << log;
  EXPECT_GE(parts, 2);
  // The collision's ground under the tee is the builder's.
  EXPECT_NEAR(teeCollision, teeGround, 0.02f);
  ASSERT_TRUE(rested) << log;
  EXPECT_NEAR(restY, restGround, 0.1f) << log;
  EXPECT_GT(terrainSamples, 56 * 160 / 4);
}

}  // namespace
