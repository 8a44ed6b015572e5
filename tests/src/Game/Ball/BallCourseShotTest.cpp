// End to end on the demo hole: the hole is loaded by the course object, a ball on its tee is shot down
// the fairway against the hole's own collision, the record rests on the hole's ground, the shot is
// replayed frame by frame, and at a frame in flight the course, the ball and its shadow are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "CourseRoundStub.h"
#include "Game/Ball/Ball.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/LightNode.h"
#include "ModelDrawEnv.h"
#include "fixtures/BallPack.h"
#include "fixtures/CourseHole.h"

namespace {

using L = fixtures::CourseHoleLayout;

constexpr int kPlainBall = 50;  // a ball item that wears the stock ball's models
constexpr std::uint32_t kRedTexel = 0x800000FFu, kGreenTexel = 0x8000FF00u, kWhiteTexel = 0x80FFFFFFu;
constexpr std::uint32_t kYellowTexel = 0x8000FFFFu;

Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

// The ball's camera node is the round's world camera; its lights are its own.
class BallScene : public IBallScene {
 public:
  CCameraNode* GetCameraNode(int i) override { return i == 0 ? world : nullptr; }
  CLightNode* GetLightNode(int i) override { return i >= 0 && i < 12 ? &lights[i] : nullptr; }
  CCameraNode* world = nullptr;
  CLightNode lights[12];
};

class BallCourseShot : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    g_pGameState = state.get();
    state->m_aHole[state->m_Round.m_ucHole].m_ucWindSpeed = 0;
    fixtures::WriteCourseHole(env.Folder());
    round = std::make_unique<CourseRoundStub>(fixtures::CourseMainPack(), &env.CameraNode());
    course = std::make_unique<Course>();
    course->m_nCourse = 6;  // course 7, hole 1: the demo hole
    course->m_nHole = 0;
    course->m_nLayout = 0;
    ASSERT_TRUE(course->Load());
    course->ApplyWeather(0);
    course->PlaceObjects();
    course->SetupCupCaps();

    scene.world = &env.CameraNode();
    scene.lights[11].m_vAmbient = Vector4{1, 1, 1, 1};
    scene.lights[2].m_vAmbient = Vector4{1, 1, 1, 1};
    ball = std::make_unique<CBall>();
    ball->SetScene(&scene);
    ball->SetSeams(course.get(), nullptr, nullptr, nullptr);
    // The round pack's ball, shadow and coin; models large enough to count on the pixels.
    const float half = 0.3f;
    fixtures::PackDirBuilder pack;
    pack.File("b_shadow.gom", fixtures::BallFlatModelFile("shadow.tm2", half * 1.5f))
        .File("shadow.tm2", fixtures::BallSolidTexture(kWhiteTexel))
        .File("coin.gom", fixtures::BallFlatModelFile("coin.tm2", half))
        .File("coin.tm2", fixtures::BallSolidTexture(kYellowTexel));
    fixtures::AddStockBallFiles(pack, kRedTexel, kGreenTexel, half);
    env.WritePack("round.lza", pack);
    ASSERT_TRUE(env.OpenPack("round.lza"));
    ASSERT_TRUE(ball->LoadShadow());
    ASSERT_TRUE(ball->LoadCoin());
    ball->m_nBallItem = kPlainBall;
    ASSERT_TRUE(ball->LoadModel());
    env.ClosePack();
  }
  void TearDown() override {
    ball.reset();
    course.reset();
    round.reset();
    g_pGameState = nullptr;
    CLightNode::ForgetCurrent();
  }
  // The camera at eye looking at target, the world's up on the screen's top.
  void Look(const Vector4& eye, const Vector4& target) {
    env.Camera().m_vEye = eye;
    env.Camera().m_vTarget = target;
    env.Camera().m_vUp = V(0, -1, 0);  // the engine's cameras take the up vector pointing down
    env.Camera().Update();
  }
  const Matrix4& Shadow() { return *ball->m_pShadow->GetMatrix(); }

  support::ModelDrawEnv env;
  std::unique_ptr<CGameState> state = std::make_unique<CGameState>();
  std::unique_ptr<CourseRoundStub> round;
  std::unique_ptr<Course> course;
  BallScene scene;
  std::unique_ptr<CBall> ball;
};

TEST_F(BallCourseShot, AShotFromTheTeeLandsOnTheHoleAndIsReplayedAndDrawnWithItsShadow) {
  // The ball on the hole's tee, on the ground the course reports there.
  const Vector4 tee = course->GetTeePosition();
  EXPECT_NEAR(tee.z, L::kTeeZ, 1e-3f);
  const float teeGround = course->GetGroundHeight(tee.x, tee.z);
  ball->SetPosition(V(tee.x, teeGround + kBallRadius, tee.z));
  ball->m_nSurfaceAttribute = 1;

  // Simulated against the hole's collision and recorded.
  const Vector4 launch = V(0, 0.15f, 0.45f);
  ball->Simulate(launch, 0.0f, 0.0f, 0.0f);
  ASSERT_GT(ball->m_Info.m_States.Count(), 60);
  ASSERT_TRUE(ball->m_Info.m_bStopSet);
  ASSERT_TRUE(ball->m_Info.m_bFirstLandingSet);
  const Vector4 rest = ball->m_Info.m_vStop;
  const Vector4 landing = ball->m_Info.m_vFirstLanding;
  // It first came down on the hole's ground well down the fairway, short of where it stopped.
  EXPECT_GT(landing.z, tee.z + 10.0f);
  EXPECT_LE(landing.z, rest.z);
  EXPECT_NEAR(landing.y, course->GetGroundHeight(landing.x, landing.z) + kBallRadius, 0.05f);
  // It went down the fairway and came to rest on the hole's ground, inside the hole's box.
  EXPECT_GT(rest.z, tee.z + 10.0f);
  EXPECT_LT(rest.z, L::kGroundMaxZ);
  EXPECT_NEAR(rest.x, tee.x, 0.5f);
  EXPECT_NEAR(rest.y, course->GetGroundHeight(rest.x, rest.z) + kBallRadius, 0.01f);
  Vector4 boxMin{}, boxMax{};
  ASSERT_TRUE(course->GetModelBox(boxMin, boxMax));
  EXPECT_GE(rest.x, boxMin.x);
  EXPECT_LE(rest.x, boxMax.x);
  EXPECT_GE(rest.z, boxMin.z);
  EXPECT_LE(rest.z, boxMax.z);
  EXPECT_FALSE(course->IsOB(rest));

  // Replayed frame by frame from the impact, up to a frame high in flight.
  ball->SetShot(launch, 0.0f, 0.0f, 0.0f, false);
  ball->Show();
  float lastZ = tee.z;
  int frame = 0;
  for (; frame < kBallTickLimit && !(ball->m_nState == BALL_FLIGHT && ball->m_vPosition.y > 1.5f); ++frame) {
    ball->Update();
    course->Update();
    EXPECT_GE(ball->m_vPosition.z, lastZ);
    lastZ = ball->m_vPosition.z;
  }
  ASSERT_EQ(ball->m_nState, BALL_FLIGHT);
  ball->Update();
  course->Update();
  const Vector4 q = ball->m_vPosition;
  ASSERT_GT(q.y, 1.5f);
  // The shadow lies on the hole's ground right below the ball.
  EXPECT_EQ(Shadow().m[3][0], q.x);
  EXPECT_EQ(Shadow().m[3][2], q.z);
  EXPECT_NEAR(Shadow().m[3][1], course->GetGroundHeight(q.x, q.z), 0.01f);

  // Looking down at the middle between them from behind and above: only the ground behind them.
  const Vector4 middle = V(q.x, q.y / 2, q.z);
  Look(V(middle.x, middle.y + 3.0f, middle.z - 2.0f), middle);
  env.Clear(0);
  env.DrawFrame();
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  float bx = 0, by = 0, sx = 0, sy = 0, gx = 0, gy = 0;
  int ballPixels = 0, shadowPixels = 0, groundPixels = 0;
  const std::uint32_t ground =
      std::uint32_t{L::kGround[0]} << 16 | std::uint32_t{L::kGround[1]} << 8 | L::kGround[2];
  const bool seenBall = env.Centroid(0xFF0000, 0x50, &bx, &by, &ballPixels);
  const bool seenShadow = env.Centroid(0xFFFFFF, 0x50, &sx, &sy, &shadowPixels);
  const bool seenGround = env.Centroid(ground, 0x30, &gx, &gy, &groundPixels);
  if (!seenBall || !seenShadow || !seenGround)
    env.SaveBmp(std::filesystem::temp_directory_path() / "ball-course-shot.bmp");
  ASSERT_TRUE(seenBall) << std::hex << env.Rgb(320, 240);
  ASSERT_TRUE(seenShadow);
  ASSERT_TRUE(seenGround);
  EXPECT_GT(ballPixels, 2000);
  EXPECT_GT(shadowPixels, 2000);
  EXPECT_GT(groundPixels, env.kWidth * env.kHeight / 2);
  EXPECT_NEAR(bx, 320.0f, 20.0f);
  EXPECT_NEAR(sx, 320.0f, 20.0f);
  EXPECT_GT(sy, by + 100.0f);

  // Replayed to the end, the ball rests at the recorded rest point with its shadow under it.
  for (; frame < kBallTickLimit && ball->m_nState != BALL_STOPPED; ++frame) ball->Update();
  ASSERT_EQ(ball->m_nState, BALL_STOPPED);
  ball->Update();
  EXPECT_NEAR(ball->m_vPosition.x, rest.x, 1e-4f);
  EXPECT_NEAR(ball->m_vPosition.z, rest.z, 1e-4f);
  EXPECT_EQ(Shadow().m[3][2], ball->m_vPosition.z);
}

// Putts on the hole's green straight at a pin: the cup of the hole's pin takes a ball rolled in at a
// modest pace, the capped cups of the other pins let it roll over.
TEST_F(BallCourseShot, APuttDropsIntoTheOpenCupAndRollsOverTheCappedOnes) {
  const auto putt = [&](int pin, float pace) {
    ball->SetPosition(V(L::kPinX[pin], L::kLieY + kBallRadius, L::kPinZ - 3.0f));
    ball->m_nSurfaceAttribute = 2;
    ball->Simulate(V(0, 0, pace), 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(ball->m_Info.m_bStopSet);
    return ball->m_Info.m_vStop;
  };
  int holed = 0;
  for (float pace = 0.02f; pace < 0.2f; pace += 0.01f) {
    const Vector4 rest = putt(0, pace);
    const bool in = ball->m_nLastAttribute == 16 || ball->m_nLastAttribute == 17;
    holed += in;
    if (in) {
      // Down in the cup, inside its walls.
      EXPECT_LT(rest.y, 0.0f) << pace;
      EXPECT_LE(std::fabs(rest.x - L::kPinX[0]), L::kCupHalf) << pace;
      EXPECT_LE(std::fabs(rest.z - L::kPinZ), L::kCupHalf) << pace;
    } else {
      EXPECT_GT(rest.y, 0.0f) << pace;
    }
    // The pins of the other layouts keep their caps on.
    putt(1, pace);
    EXPECT_NE(ball->m_nLastAttribute, 17) << pace;
    EXPECT_NE(ball->m_nLastAttribute, 16) << pace;
  }
  EXPECT_GT(holed, 0);
}

}  // namespace
