// End to end: a generated hole is loaded from a generated data folder by the course object and drawn
// from its intro camera through the scene, the packet builder, DMA, the micro-program emulation and
// the software device; the picture shows the sky above the ground and the tree on the fairway, and
// the loaded hole answers collision queries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "CourseRoundStub.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Lib/Collision/CollisionHits.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/LightNode.h"
#include "ColourLeads.h"
#include "ModelDrawEnv.h"
#include "fixtures/CourseHole.h"
#include "fixtures/DiskArchive.h"

namespace {

using L = fixtures::CourseHoleLayout;

class CourseDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
    fixtures::WriteCourseHole(env.Folder());
    round = std::make_unique<CourseRoundStub>(fixtures::CourseMainPack(), &env.CameraNode());
  }
  void TearDown() override {
    if (HasFailure()) env.SaveBmp(std::filesystem::temp_directory_path() / "course-draw.bmp");
    course.reset();
    round.reset();
    g_pGameState = nullptr;
    CLightNode::ForgetCurrent();
  }
  // Counts of pixels led by red, green and blue in a rectangle.
  void Count(int x0, int y0, int x1, int y1, int* counts) {
    const std::vector<std::uint32_t> p = env.Pixels();
    counts[0] = counts[1] = counts[2] = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int k = 0; k < 3; ++k)
          counts[k] += support::ChannelLeads(p[static_cast<std::size_t>(y) * env.kWidth + x], k);
  }

  support::ModelDrawEnv env;
  std::unique_ptr<CGameState> state;
  std::unique_ptr<CourseRoundStub> round;
  std::unique_ptr<Course> course;
};

// The harness camera looks from the intro camera of layout 0 along its axis.
void LookFromTheIntroCamera(CourseRoundStub& round, CCamera& view) {
  CCamera& intro = *round.m_intro;
  intro.UpdateFromPlug();
  Matrix4 toWorld;
  MatUnit(toWorld);
  MatInverse(toWorld, intro.m_mView);
  const Vector4 eye{toWorld.m[3][0], toWorld.m[3][1], toWorld.m[3][2], 1.0f};
  view.m_vEye = eye;
  const float along = L::kIntroTarget[2] - L::kIntroEye[2];
  view.m_vTarget = {eye.x + toWorld.m[2][0] * along, eye.y + toWorld.m[2][1] * along,
                    eye.z + toWorld.m[2][2] * along, 1.0f};
}

// A placed object rides its path with the course's frames: the yellow panel that stood left of the
// middle (world +x) at the first frames stands right of it (world -x) forty frames on, at the
// height of the path.
TEST_F(CourseDraw, APlacedObjectMovesAlongItsPath) {
  std::filesystem::remove_all(env.Folder() / "maingame");
  fixtures::CourseHoleDesc desc;
  desc.placedObject = true;
  fixtures::WriteCourseHole(env.Folder(), desc);
  course = std::make_unique<Course>();
  course->m_nCourse = 6;
  ASSERT_TRUE(course->Load());
  ASSERT_NE(course->m_PlacedObjects.GetHead(), nullptr);
  course->ApplyWeather(0);
  course->PlaceObjects();
  LookFromTheIntroCamera(*round, env.Camera());
  const std::uint32_t yellow =
      std::uint32_t{L::kPlaced[0]} << 16 | std::uint32_t{L::kPlaced[1]} << 8 | L::kPlaced[2];
  auto drawAt = [&](int frame, float* x, float* y, int* n) {
    while (course->m_nFrame <= frame) course->Update();
    env.Clear(0);
    env.DrawFrame();
    return env.Centroid(yellow, 0x30, x, y, n);
  };
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int n0 = 0, n1 = 0;
  ASSERT_TRUE(drawAt(2, &x0, &y0, &n0)) << std::hex << env.Rgb(200, 240);
  ASSERT_TRUE(drawAt(42, &x1, &y1, &n1)) << std::hex << env.Rgb(400, 240);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
  EXPECT_GT(n0, 50);
  EXPECT_GT(n1, 50);
  EXPECT_LT(x0, 280.0f);
  EXPECT_GT(x1, 340.0f);
  // Along a level path: the same height on the screen, the same size.
  EXPECT_NEAR(y0, y1, 4.0f);
  EXPECT_NEAR(n0, n1, n0 / 5);
}

// The piles are clones of the pile model, which draws those that stand. Looking along the OB square's
// far side from its middle, the flagged pile at world x -30 stands (left on the screen: world +x lies
// left in a view along +z) and the unflagged one at -50 does not; plain copies at the standing piles'
// places, with the pile model out of the scene, give the same picture. No tree: one frame of a small
// scene keeps the test quick in the sanitizer build.
TEST_F(CourseDraw, FlaggedPilesAreDrawnAndHiddenOnesAreNot) {
  std::filesystem::remove_all(env.Folder() / "maingame");
  fixtures::CourseHoleDesc desc;
  desc.trees = 0;
  fixtures::WriteCourseHole(env.Folder(), desc);
  course = std::make_unique<Course>();
  course->m_nCourse = 6;
  ASSERT_TRUE(course->Load());
  course->ApplyWeather(0);
  course->PlaceObjects();
  CCamera& view = env.Camera();
  view.m_vEye = {-40, 0.75f, 35, 1};
  view.m_vTarget = {-40, 0.75f, 60, 1};
  auto draw = [&]() {
    course->Update();
    env.Clear(0);
    env.DrawFrame();
    return env.Pixels();
  };
  const std::vector<std::uint32_t> cloned = draw();
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
  // Below the cloud, which drifts with the frames.
  constexpr int kTop = 160, kBottom = 440;
  // White pixels there, left and right of the middle.
  auto white = [&](const std::vector<std::uint32_t>& p, int x0, int x1) {
    int n = 0;
    for (int y = kTop; y < kBottom; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t c = p[static_cast<std::size_t>(y) * env.kWidth + x];
        n += (c >> 16 & 0xFF) > 0xD0 && (c >> 8 & 0xFF) > 0xD0 && (c & 0xFF) > 0xD0;
      }
    return n;
  };
  EXPECT_GT(white(cloned, 0, env.kWidth / 2), 40);
  EXPECT_EQ(white(cloned, env.kWidth / 2, env.kWidth), 0);

  // The same view with plain copies in place of the clones.
  CModelNode* base = course->m_pOBPileModel;
  base->Detach();
  env.WriteFile("OBPile.gom", fixtures::CoursePileModel());
  int copies = 0;
  for (CLinkNode* node = course->m_pOBPiles[0].GetHead(); node; node = node->next) {
    auto* pile = static_cast<COBPileNode*>(node);
    if (!pile->m_pModel->m_bVisible) continue;
    CModelNode* copy = env.LoadModel("OBPile.gom");
    ASSERT_NE(copy, nullptr);
    copy->ComputeBounds(true);
    copy->SetAttachA(base->m_pAttachA);
    copy->SetAttachB(base->m_pAttachB);
    *copy->GetMatrix() = *pile->m_pModel->GetMatrix();
    ++copies;
  }
  EXPECT_EQ(copies, 3);
  const std::vector<std::uint32_t> copied = draw();
  int differ = 0;
  for (std::size_t i = std::size_t{kTop} * env.kWidth; i < std::size_t{kBottom} * env.kWidth; ++i)
    differ += cloned[i] != copied[i];
  EXPECT_EQ(differ, 0);
}

TEST_F(CourseDraw, TheIntroViewShowsSkyGroundAndTreeAndTheHoleAnswersCollision) {
  course = std::make_unique<Course>();
  course->m_nCourse = 6;
  ASSERT_TRUE(course->Load());
  course->ApplyWeather(0);
  course->PlaceObjects();

  // The intro camera loaded from the course pack places the view.
  CCamera& intro = *round->m_intro;
  ASSERT_TRUE(intro.HasPlugCamera());
  intro.UpdateFromPlug();
  Matrix4 toWorld;
  MatUnit(toWorld);
  MatInverse(toWorld, intro.m_mView);
  const Vector4 eye{toWorld.m[3][0], toWorld.m[3][1], toWorld.m[3][2], 1.0f};
  EXPECT_NEAR(eye.x, L::kIntroEye[0], 1e-3f);
  EXPECT_NEAR(eye.y, L::kIntroEye[1], 1e-3f);
  EXPECT_NEAR(eye.z, L::kIntroEye[2], 1e-3f);
  // The harness camera looks from the intro camera's eye along its axis.
  CCamera& view = env.Camera();
  view.m_vEye = eye;
  const float along = L::kIntroTarget[2] - L::kIntroEye[2];
  view.m_vTarget = {eye.x + toWorld.m[2][0] * along, eye.y + toWorld.m[2][1] * along,
                    eye.z + toWorld.m[2][2] * along, 1.0f};
  EXPECT_NEAR(view.m_vTarget.y, L::kIntroTarget[1], 0.1f);
  EXPECT_NEAR(view.m_vTarget.z, L::kIntroTarget[2], 0.1f);

  for (int frame = 0; frame < 3; ++frame) {
    course->Update();
    env.Clear(0);
    env.DrawFrame();
  }
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
  // Sky over the upper part of the picture, ground over the lower part (the console's 448 lines lie
  // in the middle of the 480).
  int top[3], bottom[3];
  Count(0, 40, env.kWidth, 160, top);
  Count(0, 340, env.kWidth, 460, bottom);
  EXPECT_GT(top[2], env.kWidth * 120 * 3 / 4);  // the cloud covers a little of it
  EXPECT_GT(bottom[1], env.kWidth * 120 * 9 / 10);
  EXPECT_TRUE(support::ChannelLeads(env.Rgb(320, 60), 2)) << std::hex << env.Rgb(320, 60);
  EXPECT_TRUE(support::ChannelLeads(env.Rgb(320, 450), 1)) << std::hex << env.Rgb(320, 450);
  // The ground is one mesh reaching behind the eye, across the guard band: drawn to both edges.
  for (int x : {1, env.kWidth - 2})
    EXPECT_TRUE(support::ChannelLeads(env.Rgb(x, 450), 1)) << x << " " << std::hex << env.Rgb(x, 450);
  // The red tree stands off the middle on the side of world +x, which lies left in a view along +z.
  float x = 0, y = 0;
  int n = 0;
  const std::uint32_t tree = std::uint32_t{L::kTree[0]} << 16 | std::uint32_t{L::kTree[1]} << 8 | L::kTree[2];
  ASSERT_TRUE(env.Centroid(tree, 0x30, &x, &y, &n)) << std::hex << env.Rgb(340, 240);
  EXPECT_GT(n, 100);
  EXPECT_LT(x, 310.0f);
  EXPECT_GT(x, 160.0f);

  // Collision: the ground under the tee, the tree across the fairway, the pile at a flagged point.
  Vector4 normal{};
  EXPECT_TRUE(course->CastRay({0, 10, 0, 1}, {0, -10, 0, 1}, &normal));
  EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(course->GetGroundHeight(10, 100), 0.0f);
  // The ball shadow's vertical query meets the ground under the fairway.
  CCollisionResult down;
  CollisionHits_Clear(down);
  CollisionResult_Prepare(down);
  ASSERT_TRUE(course->TestFaces(CSegment{{10, 5, 100, 1}, {10, -995, 100, 1}}, down));
  EXPECT_NEAR(down.m_contact.y, 0.0f, 1e-4f);
  EXPECT_FALSE(course->IsLineClear({L::kTreeX, 4, L::kTreeZ - 10, 1}, {L::kTreeX, 4, L::kTreeZ + 10, 1}));
  EXPECT_TRUE(course->IsLineClear({-10, 4, L::kTreeZ - 10, 1}, {-10, 4, L::kTreeZ + 10, 1}));
}

}  // namespace

namespace {

// The hole with its lie areas: straight down onto each area meets its attribute, elsewhere the
// field's; the areas lie flush on the level ground.
TEST_F(CourseDraw, TheLieAreasAnswerTheirAttributes) {
  std::filesystem::remove_all(env.Folder() / "maingame");
  fixtures::CourseHoleDesc desc;
  desc.trees = 0;
  desc.lies = true;
  fixtures::WriteCourseHole(env.Folder(), desc);
  course = std::make_unique<Course>();
  course->m_nCourse = 6;
  ASSERT_TRUE(course->Load());
  auto lieAt = [&](float x, float z) {
    CCollisionResult down;
    CollisionHits_Clear(down);
    CollisionResult_Prepare(down);
    EXPECT_TRUE(course->TestFaces(CSegment{{x, 5, z, 1}, {x, -995, z, 1}}, down)) << x << " " << z;
    EXPECT_NEAR(down.m_contact.y, 0.0f, 2e-3f);
    return down.m_attribute;
  };
  for (const L::LieArea& area : L::kLies)
    EXPECT_EQ(lieAt((area.x0 + area.x1) / 2, (area.z0 + area.z1) / 2), area.attribute) << area.name;
  EXPECT_EQ(lieAt(0, L::kTeeZ), L::kFieldAttribute);
  EXPECT_EQ(lieAt(L::kPinX[0], L::kPinZ - 3), L::kLies[4].attribute);  // the green round the cups
  EXPECT_EQ(lieAt(30, L::kPinZ), L::kFieldAttribute);
  EXPECT_FLOAT_EQ(course->GetGroundHeight(15, 120), 0.0f);
}

}  // namespace
