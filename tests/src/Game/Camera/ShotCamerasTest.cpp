// The cameras of a shot, each through the manager over a stub round and a synthetic shot record:
// the turn camera's rise over cover, the chase's approach, the launch orbit's drawn variants, the
// pass-by standpoint, the finish camera's standpoint and look target, the ball-at-rest swing, the
// golfer-motion path names and framing, the trophy path's last frame, and the hand-over of the
// view from camera 2 and from a flight camera to each of them.
#include <cfloat>
#include <cmath>
#include <array>
#include <cstring>
#include <fstream>

#include "CameraMgrTestEnv.h"
#include "FileDeviceScope.h"
#include "Game/Camera/CamBallRest.h"
#include "Game/Camera/CamChase.h"
#include "Game/Camera/CamFinish.h"
#include "Game/Camera/CamLaunchOrbit.h"
#include "Game/Camera/CamMotion.h"
#include "Game/Camera/CamPassBy.h"
#include "Game/Camera/CamTrophy.h"
#include "Game/Camera/CamTurn.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraShot.h"
#include "Game/Effect/BallLine.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/Character/Character.h"
#include "Game/GameData/RandSlot.h"
#include "Lib/File/PackDir.h"
#include "GameRand.h"
#include "Lib/Effect/FlyingLine.h"
#include "Lib/HiP/HiPRegister.h"
#include "fixtures/CameraData.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"

namespace {

using cameratest::Eye;
using cameratest::Focal;
using cameratest::Project;
using cameratest::V;

class ShotCameras : public CameraMgrTest {
 protected:
  CGameCamera& Camera(int id) { return *mgr->GetCamera(id); }
  template <typename T>
  T& As(int id) {
    return static_cast<T&>(Camera(id));
  }
  const Matrix4& Stored(int id) { return Camera(id).m_mKeptView; }
  void Frames(int frames, int step = 13) {
    round->step = step;
    for (int i = 0; i < frames; ++i) mgr->Update();
  }
  // Camera 0 made current with a view from eye toward target: the view a next camera takes over.
  void ViewFrom(const Vector4& eye, const Vector4& target) {
    mgr->SetCamera(0);
    Matrix4 m;
    Camera_LookAt(&m, eye, target);
    Camera(0).SetCameraToWorld(m);
  }
  static float Horizontal(const Vector4& a, const Vector4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
  }
  // A shot rolling along the ground from the origin to (0, 0, 100).
  support::ShotRecord Rolled() { return Shot(V(0, 0, 0), V(0, 0, 100), V(0, 0, 100), 0.0f, 120, 0); }
};

TEST_F(ShotCameras, TheTurnCameraRisesHalfAMetreForEachBlockedTryAndKeepsItsHeightAfterFive) {
  struct Case {
    float blockedBelow;  // segments from an eye lower than this are blocked
    float rise;
    int tests;
  } cases[] = {{-1.0f, 0.0f, 1}, {0.2f, 0.5f, 2}, {1.2f, 1.5f, 4}, {1.9f, 2.0f, 5}, {2.1f, 0.0f, 5}};
  for (const Case& c : cases) {
    round->segment = [&](const Vector4& from, const Vector4&, CameraHit*) { return from.y < c.blockedBelow; };
    round->hitTests = 0;
    const Vector4 eye = CCamTurn::ClearEye(round.get(), V(3, 0, -4), V(0, 0, 30));
    EXPECT_FLOAT_EQ(eye.y, c.rise) << c.blockedBelow;
    EXPECT_FLOAT_EQ(eye.x, 3.0f);
    EXPECT_EQ(round->hitTests, c.tests) << c.blockedBelow;
  }
}

TEST_F(ShotCameras, TheTurnCameraFollowsTheBallFromWhereTheAddressViewStood) {
  support::ShotRecord shot = Drive();
  Putting(false);
  EXPECT_EQ(Choose(), 14);  // the first shot: camera 2, then 14
  const Vector4 address = Camera(2).Eye();
  EXPECT_NEAR(Horizontal(Camera(14).Eye(), address), 0.0f, 1e-4f);
  for (int tick = 1; tick <= 60; ++tick) {
    shot.Cursor(tick);
    Frames(1);
  }
  // It stayed where camera 2 stood, turned up after the climbing ball.
  EXPECT_NEAR(Horizontal(Camera(14).Eye(), address), 0.0f, 1e-3f);
  const cameratest::Screen s = Project(Stored(14), ball->m_vPosition, Focal(39.0f));
  EXPECT_GT(s.depth, 0.0f);
  EXPECT_LT(std::fabs(s.y), 224.0f);
  EXPECT_LT(Camera_Pitch(Stored(14)), 0.0f);  // looking up
}

TEST_F(ShotCameras, TheChaseClosesInFromItsStartToSixMetresBehindAndOneAndAHalfAbove) {
  support::ShotRecord shot = Rolled();
  ViewFrom(V(0, 3, -10), V(0, 0, 0));
  mgr->GetCamera(4)->SetOption(std::array<std::int32_t, 1>{1}.data());
  mgr->SetCamera(4);
  const CCamChase& chase = As<CCamChase>(4);
  EXPECT_FLOAT_EQ(chase.m_fStartDistance, 10.0f);
  EXPECT_FLOAT_EQ(chase.m_fStartHeight, 3.0f);
  // Before the ball moves the view stays.
  Frames(3);
  EXPECT_NEAR(Camera(4).Eye().z, -10.0f, 1e-4f);
  EXPECT_EQ(chase.m_nApproach, 0);
  struct Step {
    int frames;
    float distance, height;
  } steps[] = {{1, 9.8666667f, 2.95f}, {29, 6.0f, 1.5f}, {10, 6.0f, 1.5f}};
  int tick = 0;
  for (const Step& s : steps) {
    for (int i = 0; i < s.frames; ++i) {
      shot.Cursor(++tick);
      Frames(1);
    }
    const Vector4 b = ball->m_vPosition;
    EXPECT_NEAR(Horizontal(chase.m_vChaseEye, b), s.distance, 1e-4f) << tick;
    EXPECT_NEAR(chase.m_vChaseEye.y - b.y, s.height, 1e-5f) << tick;
    EXPECT_LT(chase.m_vChaseEye.z, b.z);  // behind the ball
  }
}

TEST_F(ShotCameras, TheChaseJoiningAtTickOneTakesTheLastSeenTickZeroAndBlendsLaterOnesAtOnce) {
  struct Case {
    int tick, last, approach, blending;
  } cases[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 1, 30, 0}, {40, 39, 30, 0}};
  for (const Case& c : cases) {
    Rolled().Cursor(c.tick);
    ViewFrom(V(0, 3, -10), V(0, 0, 0));
    mgr->SetCamera(4);
    const CCamChase& chase = As<CCamChase>(4);
    EXPECT_EQ(chase.m_nLastTick, c.last) << c.tick;
    EXPECT_EQ(chase.m_nApproach, c.approach) << c.tick;
    EXPECT_EQ(chase.m_bBlending, c.blending) << c.tick;
    EXPECT_TRUE(Camera(4).IsDone());
  }
}

TEST_F(ShotCameras, TheLaunchOrbitDrawsItsVariantFromTheCameraSeed) {
  Drive();
  const std::pair<std::uint32_t, int> cases[] = {{0, 0}, {3, 3}, {4, 1}, {1, 2}};
  for (const auto& [seed, variant] : cases) {
    g_RandomSeedSlots[RANDSLOT_CAMERA] = seed;
    // The option handed over is kept but does not choose.
    mgr->GetCamera(15)->SetOption(std::array<std::int32_t, 1>{3}.data());
    mgr->SetCamera(15);
    EXPECT_EQ(As<CCamLaunchOrbit>(15).m_nWord, variant) << seed;
    EXPECT_EQ(As<CCamLaunchOrbit>(15).m_nOption, 3);
    Frames(1);
    EXPECT_EQ(As<CCamLaunchOrbit>(15).m_nWord, variant + 4) << seed;  // flat ground everywhere
  }
}

TEST_F(ShotCameras, TheLaunchOrbitWithoutGroundUnderAnyPathRunsTheFirstVariantAfterFourTries) {
  Drive();
  round->ground = [](float, float) { return FLT_MAX; };
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 3;
  mgr->SetCamera(15);
  round->hitTests = 0;
  Frames(1);
  EXPECT_EQ(As<CCamLaunchOrbit>(15).m_nWord, 3 + 4);
  EXPECT_GE(round->hitTests, 4);  // every try tests its start
  // Thirty frames on it stands at its end (the blend settling after), the ball framed.
  Frames(120);
  const CameraOrbit& orbit = As<CCamLaunchOrbit>(15).m_Orbit;
  EXPECT_EQ(orbit.frames, 30);
  EXPECT_NEAR(Eye(Stored(15)).y, orbit.to.height, 0.01f);
}

TEST_F(ShotCameras, ThePassByStandsBesideThePathBetweenStartAndStopForAShotThatNeverRises) {
  round->ground = [](float, float) { return -1.0f; };
  for (std::uint32_t seed : {0u, 1u, 2u, 7u}) {
    Rolled().Cursor(0);
    g_RandomSeedSlots[RANDSLOT_CAMERA] = seed;
    mgr->SetCamera(22);
    const Vector4 eye = Camera(22).Eye();
    EXPECT_NEAR(std::fabs(eye.x), 1.0f, 1e-4f) << seed;  // a metre to the side
    EXPECT_NEAR(eye.z, 50.0f, 0.5f) << seed;             // halfway along
    // The side bit is bit 16 of the stepped seed: set puts it on +1's side, (-dz, 0, dx) x s.
    const float side = As<CCamPassBy>(22).m_fSide;
    EXPECT_FLOAT_EQ(eye.x, -side) << seed;
  }
}

TEST_F(ShotCameras, ThePassByLeavesFiveFramesIntoTheDescentAndTellsTheApproach) {
  support::ShotRecord shot = Drive();
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
  mgr->SetCamera(22);
  int tick = 0;
  while (ball->m_pCursor->m_vVelocity.y >= 0.0f) {
    shot.Cursor(++tick);
    Frames(1);
  }
  // The first descending frame set the countdown; four more, then the fifth asks to leave.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Camera(22).m_bSwitchRequest, 0) << i;
    shot.Cursor(++tick);
    Frames(1);
  }
  EXPECT_EQ(Camera(22).m_bSwitchRequest, 1);
  Frames(1);
  EXPECT_TRUE(mgr->m_bFinished);
  EXPECT_FALSE(round->approach.empty());
}

TEST_F(ShotCameras, TheChaseShortensTheTrailWhileItRunsAndThePassByStreamsSpeedLines) {
  CEffectMgr effects;
  ASSERT_TRUE(effects.Create(EFSLOT_BALL_LINE, 8));
  ASSERT_TRUE(effects.Create(EFSLOT_FLYING_LINE, kEffectTypeFlyingLine));
  round->effects = &effects;
  CEFBallline& trail = *effects.GetBallLine();
  trail.m_nNewLife = trail.m_nInitialLife = 2;
  trail.m_nLifeLimit = trail.m_nInitialLimit = 20;
  support::ShotRecord shot = Drive();
  ViewFrom(V(0, 1, -5), V(0, 0, 0));
  mgr->SetCamera(4);
  EXPECT_EQ(trail.m_nNewLife, 1);
  EXPECT_EQ(trail.m_nInitialLife, 1);
  EXPECT_EQ(trail.m_nLifeLimit, 3);
  EXPECT_EQ(trail.m_nInitialLimit, 3);
  mgr->SetCamera(22);
  EXPECT_EQ(trail.m_nNewLife, 2);
  EXPECT_EQ(trail.m_nInitialLimit, 20);

  // Launched at 30: int(m x 30 x 2/3) streaks a frame, m by the distance to the ball.
  ball->m_Info.m_vLaunchVelocity = V(0, 0, 30);
  CFlyingLine& lines = *effects.GetFlyingLine();
  shot.Cursor(30);
  const float c = Camera_Length(Camera_Sub(ball->m_vPosition, Camera(22).Eye()));
  const int m = c >= 40.0f ? 1 : c >= 20.0f ? 2 : 3;
  Frames(1);
  EXPECT_EQ(lines.GetLiveCount(), m * 20);
  // Half the alpha in the second colour's low byte: the climb's share of the apex, at most 100.
  const float q = ball->m_vPosition.y / ball->m_Info.m_vHighest.y;
  const int alpha = std::min(static_cast<int>(std::min(30.0f * q * 0.6666667f, 1.0f) * 100.0f), 100);
  for (int i = 0; i < CFlyingLine::kPoolSize; ++i) {
    const FlyingLineRecord* r = lines.GetRecord(i);
    if (!r->m_bInUse) continue;
    EXPECT_EQ(r->m_dwColourA, 0x8080FF00u);
    EXPECT_EQ(r->m_dwColourB, 0x8080FF00u | static_cast<std::uint32_t>(alpha / 2));
    EXPECT_FLOAT_EQ(r->m_fLength, 4.0f);
    break;
  }
  mgr->SetCamera(19);
  EXPECT_EQ(lines.GetLiveCount(), 0);
  round->effects = nullptr;
}

TEST_F(ShotCameras, TheFinishCameraFromSeedZeroScalesSpacesAndRaisesAsDrawn) {
  Rolled();
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
  const CCamFinish::Placement p = CCamFinish::Place(round.get(), *ball);
  EXPECT_FLOAT_EQ(p.k, 1.01f);
  EXPECT_NEAR(p.spacing, 7.0124514f, 1e-5f);
  EXPECT_NEAR(p.height, 2.5533761f, 1e-6f);
  EXPECT_EQ(p.round, 0);
  EXPECT_EQ(p.candidate, 1);  // both sides on the stop's level: the second
  // Beside the reference point 1.01 along the shot, looking at the stop (no bounce).
  EXPECT_NEAR(std::fabs(p.standpoint.x), 7.0124514f, 1e-4f);
  EXPECT_NEAR(p.standpoint.z, 101.0f, 1e-3f);
  EXPECT_NEAR(p.target.z, 100.0f, 1e-4f);
}

TEST_F(ShotCameras, TheFinishCamerasFirstCandidateWinsAloneOnlyBelowTen) {
  Rolled();
  struct Case {
    float first;  // ground under the first candidate; the second has none within 15
    int candidate;
  } cases[] = {{-8.0f, 0}, {-9.9f, 0}, {-12.0f, 1}, {-14.0f, 1}};
  for (const Case& c : cases) {
    g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
    // From seed 0 the first candidate lies on +x.
    round->ground = [&](float x, float) { return x > 0.0f ? c.first : -100.0f; };
    const CCamFinish::Placement p = CCamFinish::Place(round.get(), *ball);
    EXPECT_EQ(p.round, 0) << c.first;
    EXPECT_EQ(p.candidate, c.candidate) << c.first;
  }
}

TEST_F(ShotCameras, TheFinishCameraWithNoGroundOnEitherSideStandsOnTheShotLine) {
  Rolled();
  round->ground = [](float, float) { return FLT_MAX; };
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
  const CCamFinish::Placement p = CCamFinish::Place(round.get(), *ball);
  EXPECT_EQ(p.round, -1);
  EXPECT_EQ(p.candidate, -1);
  // S + 0.64 k (E - S), at the highest point's height.
  EXPECT_NEAR(p.standpoint.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.standpoint.z, 0.64f * 1.01f * 100.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p.standpoint.y, ball->m_Info.m_vHighest.y);
}

TEST_F(ShotCameras, TheFinishCameraOverWaterBesideABankTakesItsHeightFromTheFirstDryGroundOnTheRings) {
  // Water (24) at 0 round the stop at (0, 0, 100); a bank (2) 3 m up from z 92 back.
  round->ground = [](float, float z) { return z < 92.0f ? 3.0f : 0.0f; };
  round->attribute = [](float, float z) { return z < 92.0f ? 2 : 24; };
  support::ShotRecord shot = Rolled();
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
  const CCamFinish::Placement dry = CCamFinish::Place(round.get(), *ball);
  shot.Flags(BALLRESULT_WATER, V(0, 0, 100));
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
  const CCamFinish::Placement wet = CCamFinish::Place(round.get(), *ball);
  EXPECT_FLOAT_EQ(wet.standpoint.x, dry.standpoint.x);
  EXPECT_FLOAT_EQ(wet.standpoint.z, dry.standpoint.z);
  // The first ring point on the bank is (0, 90), ring 1: its ground + h + 3.
  EXPECT_NEAR(wet.standpoint.y, 3.0f + 2.5533761f + 3.0f, 1e-4f);
  // Without any bank: five above the drawn height.
  round->ground = [](float, float) { return 0.0f; };
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
  const CCamFinish::Placement open = CCamFinish::Place(round.get(), *ball);
  EXPECT_NEAR(open.standpoint.y, 0.0f + 2.5533761f + 5.0f, 1e-4f);
}

TEST_F(ShotCameras, TheFinishCameraLooksAtTheStopTheBounceOrTheSecondBounce) {
  struct Case {
    int bounces;
    float z;  // of the look target
  } cases[] = {{0, 150.0f}, {1, 140.0f}, {2, 145.0f}};
  for (const Case& c : cases) {
    ball.reset(GAME_NEW CBall);
    round->ball = ball.get();
    support::ShotRecord shot(*ball);
    shot.Path(180, [](int i) {
      const float u = static_cast<float>(std::min(i, 120)) / 120.0f;
      const float z = i <= 120 ? 140.0f * u : 140.0f + 10.0f * static_cast<float>(i - 120) / 60.0f;
      return V(0, i <= 120 ? 120.0f * u * (1 - u) : 0.0f, z);
    });
    if (c.bounces >= 1) shot.Bounce(120);
    if (c.bounces >= 2) shot.Bounce(150);
    shot.Cursor(0);
    g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
    const CCamFinish::Placement p = CCamFinish::Place(round.get(), *ball);
    EXPECT_NEAR(p.target.z, c.z, 1e-3f) << c.bounces;
  }
}

TEST_F(ShotCameras, TheFinishCameraWatchesTheBallInAndAsksToLeaveWhenItStops) {
  support::ShotRecord shot = Drive();
  g_RandomSeedSlots[RANDSLOT_CAMERA] = 0;
  mgr->SetCamera(19);
  const Vector4 eye = Camera(19).Eye();
  for (int tick = 100; tick <= 180; tick += 4) {
    shot.Cursor(tick);
    ball->m_nState = 0;
    Frames(1);
  }
  Frames(60);
  EXPECT_NEAR(Horizontal(Camera(19).Eye(), eye), 0.0f, 1e-3f);  // it stands where it chose
  const cameratest::Screen s = Project(Stored(19), V(0, 0, 150), Focal(39.0f));
  EXPECT_GT(s.depth, 0.0f);
  EXPECT_LT(std::fabs(s.x), 320.0f);
  EXPECT_LT(std::fabs(s.y), 224.0f);
  EXPECT_EQ(Camera(19).m_bSwitchRequest, 0);
  ball->m_nState = BALL_STOPPED;
  Frames(1);
  EXPECT_EQ(Camera(19).m_bSwitchRequest, 1);
}

TEST_F(ShotCameras, TheBallRestCameraSwingsToSixMetresOneAfterAPuttAndPointTwoUnderCover) {
  struct Case {
    std::int32_t option;
    bool cover;
    float distance, height, screenY;
  } cases[] = {{0, false, 6.0f, 1.0f, 150.0f}, {1, false, 1.0f, 0.1f, 150.0f}, {0, true, 0.2f, 0.03f, 50.0f}};
  round->cup = V(0, 0, 50);
  ball->m_vPosition = V(0, 0, 0);
  for (const Case& c : cases) {
    round->segment = [&](const Vector4& from, const Vector4& to, CameraHit* hit) {
      if (to.y > from.y) return c.cover;  // the look upward from the spot behind the ball
      if (from.y < 0.0f || to.y > 0.0f) return false;
      *hit = CameraHit{V(from.x, 0, from.z), 1};
      return true;
    };
    ViewFrom(V(10, 8, 20), V(0, 0, 0));
    mgr->GetCamera(20)->SetOption(&c.option);
    mgr->SetCamera(20);
    const CCamBallRest& rest = As<CCamBallRest>(20);
    EXPECT_FLOAT_EQ(rest.m_Orbit.to.distance, c.distance) << c.option << c.cover;
    EXPECT_FLOAT_EQ(rest.m_Orbit.to.height, c.height) << c.option << c.cover;
    EXPECT_FLOAT_EQ(rest.m_Orbit.to.screenY, c.screenY);
    EXPECT_EQ(rest.m_Orbit.frames, 45);
    // It starts from the old view and ends over the ball looking toward the cup.
    EXPECT_NEAR(Camera(20).Eye().x, 10.0f, 1e-3f);
    Frames(120, 14);
    const Vector4 eye = Camera(20).Eye();
    EXPECT_NEAR(eye.z, -c.distance, 0.02f) << c.option << c.cover;
    EXPECT_NEAR(eye.x, 0.0f, 0.02f);
    EXPECT_GT(Stored(20).m[2][2], 0.0f);  // facing the cup
    const cameratest::Screen s = Project(Stored(20), V(0, 0, 0), Focal(39.0f));
    EXPECT_NEAR(s.y, c.screenY, 2.0f);
  }
}

TEST_F(ShotCameras, TheBallRestCameraJumpsToItsEndWhenTheFlightWasSkipped) {
  round->cup = V(0, 0, 50);
  ball->m_vPosition = V(0, 0, 0);
  ViewFrom(V(10, 8, 20), V(0, 0, 0));
  mgr->SetCamera(20);
  Camera(20).SetSkipped(true);
  Frames(1, 14);
  EXPECT_NEAR(Camera(20).Eye().z, -6.0f, 1e-3f);
  EXPECT_EQ(Camera(20).m_bSwitchRequest, 1);
}

TEST_F(ShotCameras, TheMotionCameraNamesItsPathByGolferFileAndMotion) {
  std::uint8_t* look = g_pGameState->m_SaveData.GetCustomLook(13);
  ASSERT_NE(look, nullptr);
  std::memset(look, 0, 4);
  look[0] = 1;  // body 1, gender 0: model 15
  struct Case {
    int character;
    std::int32_t motion[4];
    const char* name;
  } cases[] = {{0, {9, 1, 5, 0}, "c01_105_0.cam"},
               {13, {0, 1, 5, 0}, "c16_105_0.cam"},
               {6, {0, 0, 9, 0}, "c07_009_0.cam"},
               {12, {0, 0, 10, 1}, "c13_010_1.cam"}};
  for (const Case& c : cases) {
    char name[32];
    CCamMotion::MakePathName(c.character, c.motion, name, sizeof name);
    EXPECT_STREQ(name, c.name);
  }
}

TEST_F(ShotCameras, TheMotionCameraWithoutAPathFramesTheGolferAndPutsBackWhatItChanged) {
  round->hasGolfer = true;
  MatUnit(round->golfer);
  round->golfer.m[3][0] = 5.0f;
  round->golfer.m[3][2] = 7.0f;
  Player().m_sCharaId = 0;
  ViewFrom(V(0, 3, -10), V(0, 0, 0));
  CCamMotion& motion = As<CCamMotion>(34);
  motion.m_anMotion[1] = 1;
  motion.m_anMotion[2] = 5;
  mgr->SetCamera(34);
  EXPECT_STREQ(motion.m_szPath, "c01_105_0.cam");
  EXPECT_EQ(motion.m_anMotion[0], 0);
  EXPECT_EQ(Camera(34).m_Projection.m_fFar, 4000.0f);
  EXPECT_EQ(round->nearHiding, std::vector<bool>{false});
  Frames(10, 14);
  // The golfer's box centre in the middle of the view, from behind along -z.
  const cameratest::Screen s = Project(Stored(34), V(5, 0.9f, 7), Focal(60.0f));
  EXPECT_NEAR(s.x, 0.0f, 1e-3f);
  EXPECT_NEAR(s.y, 0.0f, 1e-3f);
  EXPECT_LT(Camera(34).Eye().z, 7.0f);
  mgr->SetCamera(2);
  EXPECT_EQ(mgr->GetCamera(34)->m_Projection.m_fFar, 5000.0f);
  EXPECT_EQ(round->nearHiding, (std::vector<bool>{false, true}));
}

TEST_F(ShotCameras, TheMotionCameraPlaysThePathOfTheMotionFromTheMotionPackAroundTheGolfer) {
  support::FileDeviceScope files;
  HiP_RegisterPlugins();
  const fixtures::Bytes packImage = fixtures::GolferMotionPack(1, fixtures::HumanGolfer());
  CPackDir pack(packImage.data(), packImage.size());
  ASSERT_TRUE(pack.IsValid());
  CCharacter::SetMotionPack(&pack);
  round->hasGolfer = true;
  MatUnit(round->golfer);
  round->golfer.m[3][0] = 5.0f;
  round->golfer.m[3][2] = 7.0f;
  Player().m_sCharaId = 0;
  CCamMotion& motion = As<CCamMotion>(34);
  motion.m_anMotion[1] = 0;
  motion.m_anMotion[2] = 9;  // the cheer's path, circling the golfer 3 m out at 1.4 m
  motion.m_anMotion[3] = 0;
  mgr->SetCamera(34);
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);  // the pack was current only for the load
  ASSERT_TRUE(Camera(34).HasPlugCamera()) << motion.m_szPath;
  EXPECT_EQ(motion.m_nLength, 120);
  EXPECT_FLOAT_EQ(Camera(34).m_Projection.m_fFov, 60.0f);
  std::vector<Vector4> eyes;
  for (int i = 0; i < 130; ++i) {
    Frames(1, 14);
    eyes.push_back(Camera(34).Eye());
    // Keys 30 degrees apart, the eye straight between them: at least 3 cos 15 out.
    EXPECT_NEAR(Horizontal(eyes.back(), V(5, 0, 7)), 2.95f, 0.055f) << i;
    EXPECT_NEAR(eyes.back().y, 1.4f, 1e-3f) << i;
  }
  // It goes round, and stops two frames before the end of the path.
  EXPECT_GT(Horizontal(eyes[0], eyes[60]), 1.0f);
  EXPECT_NEAR(Horizontal(eyes[125], eyes[129]), 0.0f, 1e-5f);
  // Level, facing the golfer (between keys the turn and the move part a little).
  const cameratest::Screen s = Project(Stored(34), V(5, 1.4f, 7), Focal(60.0f));
  EXPECT_GT(s.depth, 2.8f);
  EXPECT_NEAR(s.x, 0.0f, 15.0f);
  EXPECT_NEAR(s.y, 0.0f, 1.0f);
  mgr->SetCamera(20);
  EXPECT_FALSE(Camera(34).HasPlugCamera());
  EXPECT_EQ(round->nearHiding, (std::vector<bool>{false, true}));
  CCharacter::SetMotionPack(nullptr);
}

// A camera path model whose eye names its frame: (frame, 2, -10) looking along +z.
fixtures::Bytes PathModel(std::uint32_t length) {
  fixtures::CameraDesc camera;
  camera.name = "path";
  camera.projection = {1.0f, 45.0f, 0.0f, 0.0f};
  camera.eye = {0, 2, -10, 1};
  camera.target = {0, 2, 0, 1};
  const float l = static_cast<float>(length);
  camera.tracks = {{2, 0x200, {0, length}, {{0, 2, -10, 1}, {l, 2, -10, 1}}}};
  return fixtures::MakeCameraModel(fixtures::CameraDataPayload({camera})).image.Build();
}

TEST_F(ShotCameras, TheTrophyPathHoldsItsLastFrame) {
  support::FileDeviceScope files;
  HiP_RegisterPlugins();
  const fixtures::Bytes model = PathModel(20);
  std::ofstream(files.Folder() / "t_00.cam", std::ios::binary)
      .write(reinterpret_cast<const char*>(model.data()), static_cast<std::streamsize>(model.size()));
  round->hasGolfer = true;
  MatUnit(round->golfer);
  ASSERT_TRUE(Camera(35).LoadPlug("t_00.cam"));
  ASSERT_TRUE(Camera(35).HasPlugCamera());
  mgr->SetCamera(35);
  std::vector<float> xs;
  for (int i = 0; i < 40; ++i) {
    Frames(1, 36);
    xs.push_back(Camera(35).Eye().x);
  }
  EXPECT_NEAR(xs[0], 0.0f, 1e-3f);
  EXPECT_GT(xs[10], xs[5]);
  // From the frame before the last on, it holds.
  EXPECT_NEAR(xs[39], xs[30], 1e-5f);
  EXPECT_NEAR(xs[39], 18.0f, 1e-3f);
}

// Each camera started after camera 2 and after a flight camera: the old camera leaves its view
// (world to camera) for the Start, the new camera runs with a proper camera-to-world matrix and
// leaves its own view when it stops.
TEST_F(ShotCameras, EveryCameraTakesOverFromTheAddressViewAndFromAFlightCamera) {
  round->hasGolfer = true;
  MatUnit(round->golfer);
  round->cup = V(0, 0, 160);
  Player().m_nLie = 1;
  const int cameras[] = {4, 14, 15, 19, 20, 22, 34, 35};
  for (int before : {2, 4, 15}) {
    for (int id : cameras) {
      if (id == before) continue;
      support::ShotRecord shot = Drive();
      g_RandomSeedSlots[RANDSLOT_CAMERA] = 5;
      mgr->SetCamera(before);
      Frames(3, 10);
      const Vector4 oldEye = Camera(before).Eye();
      mgr->SetCamera(id);
      // The old camera's kept matrix is now its view: its eye goes to the origin.
      Vector4 q;
      MatApply(q, Camera(before).m_mKeptView, oldEye);
      EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z, 0.0f, 1e-4f) << before << " -> " << id;
      // Cameras that begin from the old view stand at its eye.
      if (id == 4 || id == 15 || (id == 14 && before == 2)) {
        EXPECT_NEAR(Camera_Length(Camera_Sub(Eye(Stored(id)), oldEye)), 0.0f, 1e-3f)
            << before << " -> " << id;
      }
      for (int tick = 1; tick <= 8; ++tick) {
        shot.Cursor(tick);
        Frames(1, 13);
      }
      const Matrix4& m = Stored(id);
      for (int r = 0; r < 3; ++r) {
        const float len = std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
        EXPECT_NEAR(len, 1.0f, 1e-3f) << before << " -> " << id << " row " << r;
      }
      const Vector4 eye = Camera(id).Eye();
      EXPECT_NEAR(Camera_Length(Camera_Sub(eye, Eye(m))), 0.0f, 1e-3f) << before << " -> " << id;
      EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z)) << id;
    }
  }
}

}  // namespace
