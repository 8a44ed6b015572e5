// The cameras on pixels: a generated hole loaded by the course object and drawn through the scene,
// the packets and the software device from the manager's cameras: the view behind the ball with
// the tree where its geometry puts it, the fly-over coming down along the hole and handing over to
// that view, the course's intro path on course 6, the fade's colour over the picture, and a slope
// grid; and the ground's texture detail following the address view's projection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>

#include "CameraRoundStub.h"
#include "CameraTestMath.h"
#include "CourseRoundStub.h"
#include "Game/Ball/Ball.h"
#include "Game/Camera/CamFlyover.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/RandSlot.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/Overlay/TerrainGrid.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/Scene.h"
#include "Addr32.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiShapeData.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/Projection.h"
#include "Lib/Texture/TexRecord.h"
#include "ModelDrawEnv.h"
#include "ShotRecord.h"
#include "fixtures/CourseHole.h"
#include "fixtures/ModelImage.h"
#include "fixtures/PackDir.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Tim2File.h"
#include "qmk/console/GsPacketLayout.h"

namespace {

using L = fixtures::CourseHoleLayout;
using cameratest::Eye;
using cameratest::Focal;
using cameratest::Project;
using cameratest::V;

// Mostly the given channel (0 red, 1 green, 2 blue): it leads the other two by a margin.
bool Leads(std::uint32_t rgb, int channel, int margin = 40) {
  const int c[3] = {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                    static_cast<int>(rgb & 0xFF)};
  for (int k = 0; k < 3; ++k)
    if (k != channel && c[channel] < c[k] + margin) return false;
  return true;
}

// The course's round, whose game cameras are the manager's.
class ManagedCourseRound : public CourseRoundStub {
 public:
  ManagedCourseRound(CSceneNode* world, GameCameraMgr* mgr)
      : CourseRoundStub(fixtures::CourseMainPack(), world), m_pMgr(mgr) {}
  CCamera* GetGameCamera(int id) override { return m_pMgr->GetCamera(id); }
  bool GetCameraToWorld(Matrix4* matrix) override {
    *matrix = m_pMgr->m_pCamera->m_mCameraToWorld;
    return true;
  }

 private:
  GameCameraMgr* m_pMgr;
};

// Draws the screen fade after the world pass, where the round draws it.
class FadeNode : public CSceneNode {
 public:
  explicit FadeNode(ScreenFade* fade) : m_pFade(fade) { SetPriority(1 << 20); }
  void Draw() override { m_pFade->Update(); }

 private:
  ScreenFade* m_pFade;
};

class CameraDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    // The harness sets up new packet buffers after the graphics object queued its register
    // packets, which are lost: the state cache starts over so that the first drawing to want a
    // blend mode sends it, as in the game.
    GsState_ResetForTest();
    // The node takes the game cameras' views; the harness camera only keeps the eye for drawing.
    env.Camera().SetCameraNode(nullptr);
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
    mgr.reset(GAME_NEW GameCameraMgr);
    ball.reset(GAME_NEW CBall);
  }
  void TearDown() override {
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() /
                  (std::string("camera-draw-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp"));
    cameraRound.reset();
    course.reset();
    courseRound.reset();
    mgr.reset();
    ball.reset();
    g_pGameState = nullptr;
    CLightNode::ForgetCurrent();
  }

  // Loads the hole of the description with the round around it; the ball on the tee, aimed at the pin.
  void LoadHole(const fixtures::CourseHoleDesc& desc) {
    fixtures::WriteCourseHole(env.Folder(), desc);
    courseRound = std::make_unique<ManagedCourseRound>(&env.CameraNode(), mgr.get());
    state->m_Round.m_ucCourse = static_cast<std::uint8_t>(desc.course);
    state->m_Round.m_ucHole = static_cast<std::uint8_t>(desc.hole);
    state->m_aHole[desc.hole].m_ucPar = 4;
    course = std::make_unique<Course>();
    course->m_nCourse = desc.course;
    course->m_nHole = desc.hole;
    ASSERT_TRUE(course->Load());
    course->ApplyWeather(0);
    course->PlaceObjects();
    course->SetupCupCaps();
    cameraRound = std::make_unique<CameraRoundStub>(&env.CameraNode());
    cameraRound->course = course.get();
    cameraRound->ball = ball.get();
    ball->m_vPosition = course->GetTeePosition();
    const Vector4 pin = course->GetPinPosition();
    state->m_Round.m_Shot.m_fAimAngle = std::atan2(pin.x - ball->m_vPosition.x, pin.z - ball->m_vPosition.z);
  }
  // One round frame in the step: the manager, the course, then the picture.
  void Frame(int step) {
    cameraRound->step = step;
    mgr->Update();
    if (course) course->Update();
    const CGameCamera& camera = *static_cast<CGameCamera*>(mgr->m_pCamera);
    const Matrix4& toWorld = camera.m_mCameraToWorld;
    env.Camera().m_vEye = Eye(toWorld);
    env.Camera().m_vTarget = V(toWorld.m[3][0] + toWorld.m[2][0], toWorld.m[3][1] + toWorld.m[2][1],
                               toWorld.m[3][2] + toWorld.m[2][2]);
    env.Clear(0);
    env.DrawFrame();
  }
  // Pixels led by red, green and blue in a band of lines.
  void Count(int y0, int y1, int* counts) {
    const std::vector<std::uint32_t> p = env.Pixels();
    counts[0] = counts[1] = counts[2] = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < env.kWidth; ++x)
        for (int k = 0; k < 3; ++k) counts[k] += Leads(p[static_cast<std::size_t>(y) * env.kWidth + x], k);
  }
  // The screen position (in the 640 x 480 picture) where the current camera puts a point.
  void Expect(const Vector4& p, float* x, float* y) {
    const auto& camera = *static_cast<CGameCamera*>(mgr->m_pCamera);
    const cameratest::Screen s = Project(camera.m_mKeptView, p, camera.Focal());
    *x = 320.0f + s.x;
    *y = 240.0f + s.y;
  }
  std::uint32_t TreeRgb() const {
    return std::uint32_t{L::kTree[0]} << 16 | std::uint32_t{L::kTree[1]} << 8 | L::kTree[2];
  }
  // The behind-the-ball view: sky above, ground below, the tree where the camera puts it.
  void ExpectAddressPicture() {
    int top[3], bottom[3];
    Count(40, 120, top);
    Count(380, 460, bottom);
    EXPECT_GT(top[2], env.kWidth * 80 * 3 / 4);
    EXPECT_GT(bottom[1], env.kWidth * 80 * 9 / 10);
    float x = 0, y = 0, ex = 0, ey = 0;
    int n = 0;
    ASSERT_TRUE(env.Centroid(TreeRgb(), 0x30, &x, &y, &n));
    EXPECT_GT(n, 200);
    Expect(V(L::kTreeX, L::kTreeHeight / 2, L::kTreeZ), &ex, &ey);
    // World +x lies left in a view down +z.
    EXPECT_LT(x, 320.0f);
    EXPECT_NEAR(x, ex, 8.0f);
    EXPECT_NEAR(y, ey, 20.0f);
  }

  support::ModelDrawEnv env;
  std::unique_ptr<CGameState> state;
  std::unique_ptr<GameCameraMgr> mgr;
  std::unique_ptr<CBall> ball;
  std::unique_ptr<ManagedCourseRound> courseRound;
  std::unique_ptr<Course> course;
  std::unique_ptr<CameraRoundStub> cameraRound;
};

TEST_F(CameraDraw, TheAddressViewShowsTheHoleFromBehindTheBall) {
  LoadHole({.course = 0});
  mgr->SetCamera(2);
  for (int i = 0; i < 3; ++i) Frame(10);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
  ExpectAddressPicture();
  // The eye stands 1.0625 up and 5.25 back from the ball on the tee.
  const Vector4 eye = Eye(mgr->GetCamera(2)->m_mKeptView);
  const Vector4 tee = course->GetTeePosition();
  EXPECT_NEAR(eye.y, tee.y + 1.0625f, 1e-3f);
  EXPECT_NEAR(std::hypot(eye.x - tee.x, eye.z - tee.z), 5.25f, 1e-3f);
}

TEST_F(CameraDraw, TheFlyOverComesDownAlongTheHoleAndHandsOverToTheAddressView) {
  LoadHole({.course = 0});
  ASSERT_GT(course->GetPointCount(), 2);
  mgr->SetCamera(2);
  Frame(6);
  mgr->SetCamera(11);
  const auto& fly = static_cast<CCamFlyover&>(*mgr->GetCamera(11));
  float lastHeight = FLT_MAX;
  int frames = 0, early[3] = {}, lower[3] = {}, treeEarly = 0, treeLower = 0;
  while (!mgr->GetCamera(11)->IsDone() && frames < 1000) {
    Frame(7);
    ++frames;
    const float height = Eye(mgr->GetCamera(11)->m_mKeptView).y;
    if (frames < fly.m_nFrames) {
      EXPECT_LE(height, lastHeight + 0.5f) << frames;
    }
    lastHeight = height;
    if (frames == 2 || frames == fly.m_nFrames) {
      int* counts = frames == 2 ? early : lower;
      Count(16, 464, counts);
      float x = 0, y = 0;
      int n = 0;
      env.Centroid(TreeRgb(), 0x30, &x, &y, &n);
      (frames == 2 ? treeEarly : treeLower) = n;
    }
  }
  EXPECT_EQ(frames, fly.m_nFrames + CCamFlyover::kSettleFrames);
  // From high above, beyond the green, the view looks down onto the hole: ground and no sky, the
  // tree seen from above as a sliver. Come down to 30 m the tree stands in the view.
  EXPECT_GT(early[1], env.kWidth * 448 / 3);
  EXPECT_EQ(early[2], 0);
  EXPECT_LT(treeEarly, 50);
  EXPECT_GT(treeLower, 500);
  EXPECT_GT(lower[1], env.kWidth * 448 / 3);
  EXPECT_LT(lastHeight, 20.0f);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();

  // Camera 2 takes over and blends in over 30 frames.
  mgr->SetCamera(2);
  for (int i = 0; i < 31; ++i) Frame(9);
  ExpectAddressPicture();
}

// The cameras of a shot on a drive down the hole (apex 30 m, landing at 140 m, stopping at 150 m):
// in each camera's picture the tree stands where that camera's matrix puts it, or is missing when
// the matrix puts it out of the view.
TEST_F(CameraDraw, EachShotCameraShowsTheHoleWhereItsGeometryPutsIt) {
  LoadHole({.course = 0});
  const Vector4 tee = course->GetTeePosition();
  support::ShotRecord shot(*ball);
  shot.Path(180, [&](int i) {
    const float u = static_cast<float>(std::min(i, 120)) / 120.0f;
    const float z = i <= 120 ? 140.0f * u : 140.0f + 10.0f * static_cast<float>(i - 120) / 60.0f;
    return V(tee.x, tee.y + (i <= 120 ? 120.0f * u * (1 - u) : 0.0f), tee.z + z);
  });
  shot.Bounce(120);
  shot.Cursor(0);
  ball->m_Info.m_vLaunchVelocity = V(0, 20, 50);
  cameraRound->cup = course->GetPinPosition();
  state->m_Round.m_Shot.m_fAimAngle = 0.0f;
  mgr->SetCamera(2);
  Frame(10);
  struct Case {
    int camera, from, to;  // the ticks it runs over
  } cases[] = {{14, 0, 60}, {4, 0, 60}, {15, 0, 40}, {22, 0, 50}, {19, 100, 180}, {20, 180, 180}};
  int checked = 0, shown = 0;
  for (const Case& c : cases) {
    shot.Cursor(c.from);
    g_RandomSeedSlots[5] = 3;
    mgr->SetCamera(c.camera);
    for (int tick = c.from; tick <= c.to + 60; ++tick) {
      shot.Cursor(std::min(tick, c.to));
      ball->m_nState = tick >= 180 ? BALL_STOPPED : BALL_FLIGHT;
      Frame(c.camera == 20 ? 14 : 13);
      if ((tick - c.from) % 20 != 19) continue;
      const auto& camera = *static_cast<CGameCamera*>(mgr->m_pCamera);
      ASSERT_EQ(&camera, mgr->GetCamera(c.camera));
      const cameratest::Screen s =
          Project(camera.m_mKeptView, V(L::kTreeX, L::kTreeHeight / 2, L::kTreeZ), camera.Focal());
      const float ex = 320.0f + s.x, ey = 240.0f + s.y;
      float x = 0, y = 0;
      int n = 0;
      env.Centroid(TreeRgb(), 0x30, &x, &y, &n);
      const bool inside = s.depth > 1.0f && ex > 80 && ex < 560 && ey > 60 && ey < 420;
      const bool outside = s.depth < 0.0f || ex < -200 || ex > 840 || ey < -200 || ey > 680;
      if (inside) {
        // The tree's size on the screen sets how far its centroid may lie from its middle.
        const float size = camera.Focal() * L::kTreeHeight / s.depth;
        EXPECT_GT(n, 0) << c.camera << " tick " << tick;
        if (n > 0) {
          EXPECT_NEAR(x, ex, 6.0f + size * 0.3f) << c.camera << " tick " << tick;
          EXPECT_NEAR(y, ey, 6.0f + size * 0.6f) << c.camera << " tick " << tick;
        }
        ++shown;
      } else if (outside) {
        EXPECT_LT(n, 20) << c.camera << " tick " << tick;
      }
      ++checked;
    }
  }
  EXPECT_GT(shown, 4);
  EXPECT_GT(checked, 20);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
}

TEST_F(CameraDraw, TheCourseIntroPlaysItsPathOnCourseSix) {
  LoadHole({.course = 6, .introFrames = 60});
  CGameCamera& intro = *mgr->GetCamera(12);
  ASSERT_TRUE(intro.HasPlugCamera());
  mgr->SetCamera(12);
  EXPECT_EQ(intro.m_Projection.m_fFar, 4000.0f);
  Frame(7);
  const Vector4 first = Eye(intro.m_mKeptView);
  EXPECT_NEAR(first.x, L::kIntroEye[0], 1e-3f);
  EXPECT_NEAR(first.y, L::kIntroEye[1], 1e-3f);
  // The picture of the intro eye: sky above, ground below, the tree left of the middle.
  int top[3], bottom[3];
  Count(40, 160, top);
  Count(340, 460, bottom);
  EXPECT_GT(top[2], env.kWidth * 120 * 3 / 4);
  EXPECT_GT(bottom[1], env.kWidth * 120 * 9 / 10);
  float x = 0, y = 0;
  ASSERT_TRUE(env.Centroid(TreeRgb(), 0x30, &x, &y));
  EXPECT_LT(x, 310.0f);
  // One unit along z a frame, done two frames before the path's end.
  int frames = 1;
  while (!intro.IsDone() && frames < 200) {
    Frame(7);
    ++frames;
  }
  EXPECT_EQ(frames, 60 - 2 + 1);
  EXPECT_NEAR(Eye(intro.m_mKeptView).z, L::kIntroEye[2] + 58.0f, 0.05f);
  // The far distance comes back when it is left.
  mgr->SetCamera(2);
  EXPECT_EQ(intro.m_Projection.m_fFar, 5000.0f);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
}

TEST_F(CameraDraw, TheFadeCoversThePictureInItsColour) {
  LoadHole({.course = 0});
  ScreenFade fade;
  FadeNode node(&fade);
  env.Scene().Add(&node);
  mgr->SetCamera(2);
  Frame(10);
  const std::uint32_t ground = env.Rgb(480, 430);
  ASSERT_TRUE(Leads(ground, 1));
  // Fading in from black over 4 frames: darker first, the plain picture at the end.
  fade.SetColor(ScreenFade::FADE_BLACK);
  fade.Start(ScreenFade::FADE_TO_CLEAR, 4, 0, 0);
  int greens[5];
  for (int i = 0; i < 5; ++i) {
    Frame(10);
    greens[i] = static_cast<int>(env.Rgb(480, 430) >> 8 & 0xFF);
  }
  EXPECT_LT(greens[0], greens[1]);
  EXPECT_LT(greens[1], greens[2]);
  EXPECT_NEAR(greens[0], (ground >> 8 & 0xFF) / 4, 8);
  EXPECT_EQ(greens[3], static_cast<int>(ground >> 8 & 0xFF));
  EXPECT_EQ(fade.m_bActive, 0);
  // Fading out to white: the whole picture white and held.
  fade.SetColor(ScreenFade::FADE_WHITE);
  fade.Start(ScreenFade::FADE_TO_OPAQUE, 2, 0, 0);
  for (int i = 0; i < 4; ++i) Frame(10);
  int white = 0;
  const std::vector<std::uint32_t> pixels = env.Pixels();
  for (std::size_t i = 16 * env.kWidth; i < 464 * env.kWidth; ++i)
    white += (pixels[i] & 0xF8F8F8) == 0xF8F8F8;
  EXPECT_EQ(white, env.kWidth * 448);
  node.Detach();
}

TEST_F(CameraDraw, AGridOnASlopeShowsRisingGroundRedAndLevelGroundGreen) {
  // No course: the ground rises 0.1 a metre beyond z = 6 and is level before.
  cameraRound = std::make_unique<CameraRoundStub>(&env.CameraNode());
  cameraRound->ball = ball.get();
  cameraRound->ground = [](float, float z) { return z > 6 ? 0.1f * (z - 6) : 0.0f; };
  ball->m_vPosition = V(0, 0, 0);
  TerrainGridA grid;
  mgr->SetCamera(2);
  grid.Rebuild();
  grid.SetVisible(true);
  grid.Update();
  Frame(10);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
  // Near rows (lower on the screen) green, far rows (higher up) red; nothing blue.
  float ex = 0, nearY = 0, farY = 0;
  Expect(V(0, 0.03f, 2), &ex, &nearY);
  Expect(V(0, 0.43f, 10), &ex, &farY);
  int nearCounts[3], farCounts[3];
  Count(static_cast<int>(nearY) - 10, static_cast<int>(nearY) + 10, nearCounts);
  Count(static_cast<int>(farY) - 6, static_cast<int>(farY) + 6, farCounts);
  EXPECT_GT(nearCounts[1], 50);
  EXPECT_EQ(nearCounts[0], 0);
  EXPECT_GT(farCounts[0], 30);
  EXPECT_EQ(farCounts[1] + nearCounts[2] + farCounts[2], 0);
  grid.SetVisible(false);
}

// The ground model's texture detail follows camera 2's projection once the round answers camera 2
// from the manager: a textured ground, seen by two fields of view.
TEST_F(CameraDraw, TheGroundTakesItsTextureDetailFromTheAddressView) {
  fixtures::ShapeDesc shape;
  shape.name = "shape_ground";
  shape.flags = 0;
  fixtures::ShapeGroupDesc strip;
  strip.prim = 0x14;  // textured triangle strip
  strip.count = 4;
  strip.positions = {-10, 0, 0, 10, 0, 0, -10, 0, 20, 10, 0, 20};
  strip.st = {0, 0, 1, 0, 0, 1, 1, 1};
  shape.geometries = {{"ground.tm2", {strip}}};
  fixtures::PackDirBuilder files;
  files.File("ground.gom", fixtures::MakeEditorShapeModel({shape}, {"ground.tm2"}).image.Build())
      .File("ground.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(32, 32)));
  env.WritePack("ground.lza", files);
  ASSERT_TRUE(env.OpenPack("ground.lza"));
  CModelNode* model = env.LoadModel("ground.gom");
  env.ClosePack();
  ASSERT_NE(model, nullptr);
  HiShapeGeometry* geometry = HiShape_GetGeometry(HiShape_GetShape(model->m_Model.GetFirstShapePlug(), 0), 0);
  ASSERT_NE(geometry, nullptr);
  auto* texEnv = static_cast<std::uint8_t*>(addr32::FromAddr(geometry->texEnv));
  GsAdQuad* tex1 = GsPacket_FindReg(
      GsAdPacket{reinterpret_cast<const GifTag*>(texEnv), reinterpret_cast<GsAdQuad*>(texEnv + 16)},
      GS_TEX1_1);
  ASSERT_NE(tex1, nullptr);

  courseRound = std::make_unique<ManagedCourseRound>(&env.CameraNode(), mgr.get());
  course = std::make_unique<Course>();
  course->m_pCourseModel = model;
  std::uint64_t k[2];
  for (int i = 0; i < 2; ++i) {
    const float fov = i == 0 ? 20.0f : 80.0f;
    mgr->GetCamera(2)->m_Projection.SetFov(fov);
    course->Update();
    k[i] = tex1->data >> 32;
    // What the projection of that field of view gives the model directly.
    CProjection view = mgr->GetCamera(2)->m_Projection;
    tex1->data &= 0xFFFFFFFFu;
    model->UpdateMotionWith(&view);
    EXPECT_EQ(tex1->data >> 32, k[i]) << fov;
  }
  EXPECT_NE(k[0], k[1]);
  // The model stays the harness's.
  course->m_pCourseModel = nullptr;
}

}  // namespace

namespace {

TEST_F(CameraDraw, APuttThatDropsIsSeenUpFromTheCup) {
  LoadHole({.course = 0, .lies = true});
  const Vector4 pin = course->GetPinPosition();
  const Vector4 start = V(pin.x, pin.y, pin.z - 3.0f);
  support::ShotRecord shot(*ball);
  shot.Path(90, [&](int i) {
    const float u = static_cast<float>(i) / 90.0f;
    return V(pin.x, pin.y - (i == 90 ? 0.05f : 0.0f), start.z + 3.0f * u);
  });
  shot.Cursor(0);
  state->m_Round.m_nClub = 13;
  state->m_Round.GetCurrentPlayer().m_nLie = 2;
  state->m_Round.m_Shot.m_fAimAngle = 0.0f;
  mgr->SetCamera(2);
  Frame(10);
  mgr->SetCamera(28);  // riding in front of the ball over the green
  int green[3];
  for (int tick = 0; tick <= 90; ++tick) {
    shot.Cursor(tick);
    ball->m_nState = tick == 90 ? BALL_STOPPED : BALL_ROLLING;
    Frame(13);
    if (tick == 20) {
      ASSERT_TRUE(mgr->IsCurrent(28));
      Count(300, 460, green);
    }
  }
  // Within 0.3 of the cup the cup camera has taken over: from the cup's floor straight up through
  // its walls, the green no longer fills the lower half of the picture.
  ASSERT_TRUE(mgr->IsCurrent(26));
  const CGameCamera& cup = *mgr->GetCamera(26);
  EXPECT_GT(cup.m_mCameraToWorld.m[2][1], 0.99f);
  // Just under the cup's floor, which the near plane cuts away.
  EXPECT_NEAR(cup.m_mCameraToWorld.m[3][1], -L::kCupDepth - 0.045f, 0.02f);
  EXPECT_NEAR(cup.m_Projection.m_fFov, 80.0f, 1e-4f);
  int up[3];
  Count(300, 460, up);
  EXPECT_GT(green[1], env.kWidth * 160 / 2);
  EXPECT_LT(up[1], green[1] / 10);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
}

}  // namespace
