// The camera manager: its cameras and selection, the seed of a shot's choice, the rotation of the
// shot and putt cameras, the hand-overs while the ball flies or rolls, and the ball-at-rest camera.
#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "CameraMgrTestEnv.h"
#include "DebugCapture.h"
#include "Game/Camera/GameCamera.h"
#include "Game/GameData/RandSlot.h"
#include "GameRand.h"
#include "Lib/Memory/AllocID.h"

namespace {

using cameratest::V;

TEST_F(CameraMgrTest, ConstructionBuildsEveryCameraWithItsProjectionAndCameraOneCurrent) {
  const std::int32_t tag = GetAllocID();
  std::unique_ptr<GameCameraMgr> other(GAME_NEW GameCameraMgr);
  EXPECT_EQ(GetAllocID(), tag);
  GameCameraMgr& m = *other;
  EXPECT_EQ(m.m_pCamera, m.m_apCamera[1]);
  EXPECT_FALSE(m.m_apCamera[1]->IsDone());  // made current without a Start
  EXPECT_EQ(m.m_pPrevious, nullptr);
  EXPECT_EQ(m.m_nIndex, -1);
  EXPECT_EQ(m.m_bChoose, 0);
  EXPECT_EQ(m.m_bSkip, 0);
  EXPECT_EQ(m.m_nCountdown, -1);
  for (int id = 0; id < GAME_CAMERA_SLOTS; ++id) {
    CGameCamera* camera = m.GetCamera(id);
    if (id == 17 || id == 31 || id == 32) {
      EXPECT_EQ(camera, nullptr) << id;
      continue;
    }
    ASSERT_NE(camera, nullptr) << id;
    const float fov = id == 34 ? 60.0f : id == 26 ? 80.0f : 39.0f;
    EXPECT_EQ(camera->m_Projection.m_fFov, fov) << id;
    EXPECT_FLOAT_EQ(camera->m_Projection.m_fNear, 0.05f) << id;
    EXPECT_EQ(camera->m_Projection.m_fFar, 5000.0f) << id;
    EXPECT_NEAR(camera->m_Projection.m_fFocal, cameratest::Focal(fov), 1e-2f) << id;
  }
  // Every camera is of its own class: its class number is its slot.
  for (int id = 0; id < GAME_CAMERA_SLOTS; ++id)
    if (CGameCamera* camera = m.GetCamera(id)) EXPECT_EQ(camera->GetId(), id) << id;
  EXPECT_EQ(m.GetCamera(-1), nullptr);
  EXPECT_EQ(m.GetCamera(38), nullptr);
}

TEST_F(CameraMgrTest, SelectionHandsTheWorldNodeAndRestartsTheCurrentCamera) {
  RecordingCamera* hold = Record(5);
  mgr->SetCamera(2);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(Previous(), 1);
  EXPECT_EQ(mgr->GetCamera(2)->m_pCameraNode, round->GetCameraNode(0));
  EXPECT_EQ(mgr->GetCamera(2)->GetIdWord(), 2);
  EXPECT_TRUE(mgr->IsCurrent(2));

  mgr->GetCamera(5)->SetSkipped(true);
  mgr->SetCamera(5);
  EXPECT_FALSE(mgr->GetCamera(5)->IsSkipped());
  EXPECT_EQ(hold->starts, 1);
  mgr->SetCamera(5);  // again: stopped and started
  EXPECT_EQ(hold->starts, 2);
  EXPECT_EQ(Previous(), 5);

  const std::string out = CaptureDebug([&] { mgr->SetCamera(17); });
  EXPECT_NE(out.find("GameCameraMgr::SetCamera: no camera 17"), std::string::npos);
  EXPECT_EQ(Current(), 5);
}

TEST_F(CameraMgrTest, TheSeedOfAShotComesFromTheGameGeneratorAndAReplayOfTheSecondKindRestoresIt) {
  static int next = 0;
  next = 12345;
  const GameRandSource previous = GameRandSetSource([] { return next; });
  mgr->m_nIndex = 3;
  mgr->m_bFinished = 1;
  mgr->m_bSkip = 1;
  mgr->SeedControl(0);
  EXPECT_EQ(mgr->m_nSeed, 12345u);
  EXPECT_EQ(g_RandomSeedSlots[RANDSLOT_CAMERA], 12345u);
  EXPECT_EQ(mgr->m_nSavedIndex, 3);
  EXPECT_EQ(mgr->m_bChoose, 1);
  EXPECT_EQ(mgr->m_bSkip, 0);
  EXPECT_EQ(mgr->m_bFinished, 0);

  mgr->m_nIndex = 6;
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 1;
  mgr->m_bChoose = 0;
  mgr->SeedControl(2);
  EXPECT_EQ(mgr->m_nIndex, 3);
  EXPECT_EQ(g_RandomSeedSlots[RANDSLOT_CAMERA], 12345u);
  EXPECT_EQ(mgr->m_bChoose, 1);

  // Other modes only clear the finished byte.
  mgr->m_bChoose = 0;
  mgr->m_bFinished = 1;
  mgr->SeedControl(1);
  EXPECT_EQ(mgr->m_bChoose, 0);
  EXPECT_EQ(mgr->m_bFinished, 0);
  GameRandSetSource(previous);
}

TEST_F(CameraMgrTest, ASecondKindReplayRepeatsTheChoiceOfItsShot) {
  RecordingCamera* orbit = Record(15);
  // Index 5 next: case 6 (a drawn variant of camera 15) after case 5 is skipped for a short shot.
  Shot(V(0, 0, 0), V(0, 0, 10), V(0, 0, 12), 3.0f);
  mgr->m_nIndex = 4;
  std::vector<int> firsts;
  for (int shot = 0; shot < 6; ++shot) {
    mgr->m_nIndex = 4;
    EXPECT_EQ(Choose(0), 15);
    ASSERT_EQ(mgr->m_nIndex, 6);
    const int option = orbit->options.back();
    EXPECT_GE(option, 1);
    EXPECT_LE(option, 3);
    // The replay of the second kind repeats the draw and the index.
    EXPECT_EQ(Choose(2), 15);
    EXPECT_EQ(mgr->m_nIndex, 6);
    EXPECT_EQ(orbit->options.back(), option);
    EXPECT_EQ(g_RandomSeedSlots[RANDSLOT_CAMERA], [&] {
      std::uint32_t seeds[10] = {};
      seeds[5] = mgr->m_nSeed;
      RandSlotStep(seeds, 5);
      return seeds[5];
    }());
    firsts.push_back(option);
  }
  // The seeds differ from shot to shot, and so do the variants.
  EXPECT_GT(std::set<int>(firsts.begin(), firsts.end()).size(), 1u);
}

TEST_F(CameraMgrTest, TheFirstShotTakesCaseZeroAndTheNextOnesRotate) {
  RecordingCamera* chase = Record(4);
  RecordingCamera* orbit = Record(15);
  Drive();
  mgr->SetCamera(2);
  round->step = 10;  // aiming: camera 2 stands behind the ball
  mgr->Update();
  // Case 0: camera 2 made current first, then camera 14.
  EXPECT_EQ(Choose(), 14);
  EXPECT_EQ(mgr->m_nIndex, 0);
  EXPECT_EQ(Previous(), 2);
  // A 150 m drive takes each case in turn: 23, 4 (camera 2's eye within 15 of the start), 15, 21, 22,
  // 15 again and 24.
  const int expect[] = {23, 4, 15, 21, 22, 15, 24, 14};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Choose(), expect[i]) << "case " << i + 1;
    EXPECT_EQ(mgr->m_nIndex, (i + 1) % 8);
  }
  EXPECT_EQ(chase->options, std::vector<int>{1});
  ASSERT_EQ(orbit->options.size(), 2u);
  EXPECT_EQ(orbit->options[0], 0);
  EXPECT_GE(orbit->options[1], 1);
}

TEST_F(CameraMgrTest, AShotAlongTheGroundNeverGetsTheFlightCameras) {
  // 60 m skimming along the ground, touching it at 50 m: the start is its highest point.
  Shot(V(0, 0, 0), V(0, 0, 50), V(0, 0, 60), 0.0f).Bounce(120);
  std::set<int> seen;
  for (int i = 0; i < 24; ++i) seen.insert(Choose());
  for (int id : {21, 23, 24}) EXPECT_EQ(seen.count(id), 0u) << id;
  EXPECT_EQ(seen.count(22), 1u);  // long enough for the landing camera
}

TEST_F(CameraMgrTest, TheApexCameraNeedsTheApexWellAboveTheGroundUnderIt) {
  struct Case {
    float ground;
    int camera;
  } cases[] = {{26.0f, 21}, {27.0f, 22}};
  for (const Case& c : cases) {
    round->ground = [g = c.ground](float, float z) { return z > 60 && z < 80 ? g : 0.0f; };
    Shot(V(0, 0, 0), V(0, 0, 140), V(0, 0, 150), 30.0f);
    mgr->m_nIndex = 3;
    EXPECT_EQ(Choose(), c.camera) << c.ground;
  }
  // Nor over the water it fell into, nor below a high stop.
  round->ground = [](float, float) { return 0.0f; };
  Shot(V(0, 0, 0), V(0, 0, 140), V(0, 0, 150), 30.0f).Flags(BALLRESULT_WATER, V(0, 26, 150));
  mgr->m_nIndex = 3;
  EXPECT_EQ(Choose(), 22);
  Shot(V(0, 0, 0), V(0, 26, 140), V(0, 26, 150), 4.0f);
  mgr->m_nIndex = 3;
  EXPECT_EQ(Choose(), 22);
}

TEST_F(CameraMgrTest, PuttsChooseByDistancesAndShareTheIndexWithShots) {
  round->cup = V(0, 0, 10);
  Putting(true);
  // From 3 m, stopping 2 m short, after case 0: cases 1 and 2 fail, case 3 takes camera 29.
  Putt(V(0, 0, 7), V(0, 0, 8));
  mgr->m_nIndex = 0;
  EXPECT_EQ(Choose(), 29);
  EXPECT_EQ(mgr->m_nIndex, 3);

  // Case 5 is skipped on course 6's hole index 1.
  struct Case {
    int course, hole, camera;
  } cases[] = {{6, 1, 28}, {6, 0, 25}, {5, 1, 25}};
  for (const Case& c : cases) {
    g_pGameState->m_Round.m_ucCourse = static_cast<std::uint8_t>(c.course);
    g_pGameState->m_Round.m_ucHole = static_cast<std::uint8_t>(c.hole);
    Putt(V(0, 0, 4), V(0, 0, 6));  // 6 m away, 4 m short
    mgr->m_nIndex = 4;
    EXPECT_EQ(Choose(), c.camera) << c.course << "/" << c.hole;
  }
  // Shown as an instant replay: case 4.
  g_pGameState->m_Round.m_ucInstantReplay = 1;
  mgr->m_nIndex = 3;
  EXPECT_EQ(Choose(), 30);
  g_pGameState->m_Round.m_ucInstantReplay = 0;

  // One index: a shot, a long putt, a shot.
  RecordingCamera* chase = Record(4);
  mgr->m_nIndex = -1;
  Putting(false);
  Drive();
  EXPECT_EQ(Choose(), 14);
  Putting(true);
  Putt(V(0, 0, 2), V(0, 0, 9.5f));  // 8 m: case 1, camera 4 with option 0 after camera 2
  EXPECT_EQ(Choose(), 4);
  EXPECT_EQ(mgr->m_nIndex, 1);
  EXPECT_EQ(Previous(), 2);
  Putting(false);
  Drive();
  EXPECT_EQ(Choose(), 4);  // shot case 2: camera 4 again, option 1
  EXPECT_EQ(mgr->m_nIndex, 2);
  EXPECT_EQ(chase->options, (std::vector<int>{0, 1}));
}

// Replays the record from its first state in the flight step until camera 19 is current; the
// number of frames run and of those whose state descends.
struct Watched {
  int frames = 0, descending = 0, lastTick = -1;
};
Watched WatchFlight(CBall& ball, GameCameraMgr& mgr, CameraRoundStub& round,
                    const std::function<int()>& current, int limit = 1000) {
  Watched w;
  round.step = 13;
  for (const BallState* s = ball.m_Info.m_States.First(); s && current() != 19 && w.frames < limit;
       s = ball.m_Info.m_States.Next(s)) {
    ball.m_pCursor = const_cast<BallState*>(s);
    if (s->m_vVelocity.y < 0.0f) ++w.descending;
    mgr.Update();
    ++w.frames;
    w.lastTick = s->m_usTick;
  }
  return w;
}

TEST_F(CameraMgrTest, TheShotWatchHandsOverToTheFollowCamera) {
  const auto current = [this] { return Current(); };
  // Ten descending frames after camera 14, two after cameras 15, 22 and 24.
  struct Case {
    int index, camera, descending;
  } cases[] = {{0, 14, 10}, {3, 15, 2}, {5, 22, 2}, {6, 15, 2}, {7, 24, 2}};
  for (const Case& c : cases) {
    Drive();
    mgr->m_nIndex = c.index - 1;
    ASSERT_EQ(Choose(), c.camera) << c.index;
    const Watched w = WatchFlight(*ball, *mgr, *round, current);
    EXPECT_EQ(Current(), 19) << c.index;
    EXPECT_EQ(w.descending, c.descending) << "case " << c.index;
  }
  // Camera 23: on the state two before the apex's (the drive peaks at tick 60).
  Drive();
  mgr->m_nIndex = 0;
  ASSERT_EQ(Choose(), 23);
  Watched w = WatchFlight(*ball, *mgr, *round, current);
  EXPECT_EQ(w.lastTick, 59);
  EXPECT_EQ(mgr->m_nCountdown, 0);
  // Camera 4 runs to the end of the shot.
  Drive();
  mgr->m_nIndex = 1;
  ASSERT_EQ(Choose(), 4);
  WatchFlight(*ball, *mgr, *round, current);
  EXPECT_EQ(Current(), 4);
  // Camera 21: five descending frames; when something else took the view, 21 again after 15 frames.
  Drive();
  mgr->m_nIndex = 3;
  ASSERT_EQ(Choose(), 21);
  w = WatchFlight(*ball, *mgr, *round, current);
  EXPECT_EQ(w.descending, 5);
  Drive();
  mgr->m_nIndex = 3;
  ASSERT_EQ(Choose(), 21);
  mgr->SetCamera(0);
  w = WatchFlight(*ball, *mgr, *round, [this] { return Current() == 21 ? 19 : Current(); });
  EXPECT_EQ(w.lastTick, 15);  // 15 frames from the first replayed tick
  EXPECT_EQ(mgr->m_nCountdown, -1);
}

TEST_F(CameraMgrTest, ASkipGoesToTheFollowCameraOnceAndMarksIt) {
  const auto current = [this] { return Current(); };
  Drive();
  mgr->m_nIndex = -1;
  ASSERT_EQ(Choose(), 14);
  mgr->RequestSkip();
  EXPECT_EQ(mgr->m_bSkip, 1);
  EXPECT_FALSE(mgr->GetCamera(19)->IsSkipped());  // 19 was not current
  round->step = 13;
  mgr->Update();
  EXPECT_EQ(Current(), 19);
  EXPECT_FALSE(mgr->GetCamera(19)->IsSkipped());  // cleared by the selection
  // The second request of the shot changes nothing; a new shot may skip again.
  mgr->RequestSkip();
  EXPECT_FALSE(mgr->GetCamera(19)->IsSkipped());
  mgr->m_nIndex = 0;
  Choose();
  mgr->SetCamera(19);
  mgr->RequestSkip();
  EXPECT_TRUE(mgr->GetCamera(19)->IsSkipped());
  // Camera 4 (case 2) is not left for a skip.
  Drive();
  mgr->m_nIndex = 1;
  ASSERT_EQ(Choose(), 4);
  mgr->RequestSkip();
  WatchFlight(*ball, *mgr, *round, current, 20);
  EXPECT_EQ(Current(), 4);
}

TEST_F(CameraMgrTest, TheCupCameraTakesOverWithinThirtyCentimetresAndGivesTheViewBack) {
  round->cup = V(0, 0, 10);
  Putting(true);
  Putt(V(0, 0, 7), V(0, 0, 8));
  mgr->m_nIndex = 0;
  ASSERT_EQ(Choose(), 29);
  round->step = 13;
  // Camera 29 (like 25 and 26 itself) keeps the view close to the cup.
  ball->m_pCursor = nullptr;
  ball->m_vPosition = V(0, 0, 9.8f);
  mgr->Update();
  EXPECT_EQ(Current(), 29);
  mgr->SetCamera(27);
  struct Step {
    float z;
    int camera;
  } steps[] = {{9.0f, 27}, {9.71f, 26}, {9.9f, 26}, {10.2f, 26}, {10.3f, 27}, {10.29f, 26}};
  for (const Step& s : steps) {
    ball->m_vPosition = V(0, 0, s.z);
    mgr->Update();
    EXPECT_EQ(Current(), s.camera) << s.z;
  }
  // The distance is three-dimensional: a ball 0.3 above the cup is not in it.
  mgr->SetCamera(27);
  ball->m_vPosition = V(0, 0.3f, 10);
  mgr->Update();
  EXPECT_EQ(Current(), 27);
}

TEST_F(CameraMgrTest, TheBallAtRestGetsCameraTwentyUnlessItLeftPlay) {
  RecordingCamera* rest = Record(20);
  Drive();
  struct Case {
    int step;
    int before;
    bool holed;
    std::uint16_t flags;
    bool selected;
    int option;
  } cases[] = {{14, 14, false, 0, true, 0},
               {25, 27, false, 0, true, 1},
               {14, 28, false, 0, true, 1},
               {14, 29, false, 0, true, 1},
               {14, 30, false, 0, true, 1},
               {14, 25, false, 0, true, 0},
               {14, 14, true, 0, false, 0},
               {14, 14, false, BALLRESULT_WATER, false, 0},
               {14, 14, false, BALLRESULT_OB, false, 0},
               {14, 26, false, 0, false, 0},
               {14, 34, false, 0, false, 0},
               {13, 14, false, 0, false, 0}};
  for (const Case& c : cases) {
    mgr->SetCamera(c.before);
    Player().m_ucHoledOut = c.holed ? 1 : 0;
    ball->m_Info.m_usResultFlags = c.flags;
    rest->options.clear();
    round->step = c.step;
    mgr->Update();
    EXPECT_EQ(Current(), c.selected ? 20 : c.before) << c.before;
    if (c.selected) EXPECT_EQ(rest->options, std::vector<int>{c.option}) << c.before;
    // Once it is current it stays.
    const int starts = rest->starts;
    mgr->Update();
    EXPECT_EQ(rest->starts, starts);
  }
}

TEST_F(CameraMgrTest, WithoutARoundOrABallOnlyTheCurrentCameraRuns) {
  mgr->SetCamera(2);
  mgr->SeedControl(0);
  round->ball = nullptr;
  round->step = 12;
  mgr->Update();
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(mgr->m_bChoose, 1);
  CameraRoundStub* stub = round.release();
  delete stub;
  mgr->Update();
  EXPECT_EQ(Current(), 2);
  round = std::make_unique<CameraRoundStub>();
}

}  // namespace
