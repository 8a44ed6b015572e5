// The golfer's inverse kinematics on the fixture golfer and machine: feet and toes on flat and sloped
// ground, the body's tilt, joint limits that leave the motion's pose, the held head, the grip, and a
// model that lacks a bone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CharaIK/CharaIK.h"
#include "CharaIK/CharaIKTables.h"
#include "Lib/Collision/Map/HeightMap.h"
#include "Lib/HiG/HiBaseMatrixData.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "ModelDrawEnv.h"
#include "fixtures/GolferModel.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

// A height map over a square around the origin, from a height function.
class Ground {
 public:
  Ground(const std::function<float(float, float)>& height, float half = 4.0f, float cell = 0.05f) {
    const int n = static_cast<int>(2 * half / cell) + 2;
    grid_.assign(static_cast<std::size_t>(n) * n, CHeightMap::kNoGround);
    map.m_min = Vector4{-half, -8.0f, -half, 1};
    map.m_max = Vector4{half, 8.0f, half, 1};
    map.m_cellSize = cell;
    map.m_width = map.m_depth = n;
    map.m_base = -8.0f;
    map.m_shift = 12;
    map.m_grid = grid_.data();
    map.m_inImage = 1;
    for (int iz = 0; iz < n; ++iz)
      for (int ix = 0; ix < n; ++ix) {
        const float h = height(-half + ix * cell, -half + iz * cell);
        if (h != FLT_MAX) grid_[iz * n + ix] = map.Encode(h);
      }
  }
  float At(float x, float z) const {
    Vector4 p{x, 0, z, 1};
    map.GetHeight(p);
    return p.y;
  }
  CHeightMap map;

 private:
  std::vector<std::uint16_t> grid_;
};

// The fixture golfer named as a model's list names its bones.
fixtures::GolferFigure FigureOf(int model) {
  std::map<int, std::string> names;
  for (int b = 0; b < fixtures::kGolferBoneCount; ++b)
    if (std::string(charaik::BoneName(model, b)) != fixtures::kGolferBoneNames[b])
      names[b] = charaik::BoneName(model, b);
  return fixtures::HumanGolfer(names);
}

class CharaIKTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("PELMO_DEBUG", "1", 1);
    ASSERT_TRUE(env.Start()) << env.Failure();
  }

  // The golfer of a model id loaded, at rest under the unit matrix, its solver bound and its grip
  // that of an iron (the club's far end 0.95 down its -x axis).
  CCharaIK* Load(int modelId, const fixtures::GolferFigure& figure, CHeightMap* ground, int kind = 1) {
    env.WriteFile("c01.tm2", fixtures::GolferTexture(0));
    env.WriteFile("golfer.gom", fixtures::GolferModelFile(figure, "c01.tm2"));
    auto* ik = GAME_NEW CCharaIK;
    if (!ik->LoadByName("golfer.gom")) {
      delete ik;
      return nullptr;
    }
    env.Adopt(ik);
    MatUnit(*ik->GetMatrix());
    ik->SetParentMatrix(ik->GetMatrix());
    ik->UpdateMotion();
    ik->SetModelId(modelId);
    ik->SetHeightMap(ground);
    ik->Init();
    ik->SetGrip(Vector4{-fixtures::kGolferClubLength[kind], 0, 0, 1}, kind);
    ik->CapturePose();
    return ik;
  }
  static Vector4 BonePos(CCharaIK* ik, const char* name) {
    const HiPBaseMatrixRecord* r = ik->FindMatrix(name);
    return r ? Vector4{r->world.m[3][0], r->world.m[3][1], r->world.m[3][2], 1}
             : Vector4{FLT_MAX, FLT_MAX, FLT_MAX, 1};
  }
  // The angle between the model's up axis and the world's, signed by its lean towards +x.
  static float TiltDegrees(CCharaIK* ik) {
    const Matrix4& m = *ik->GetMatrix();
    const float c = std::clamp(m.m[1][1], -1.0f, 1.0f);
    return std::acos(c) / kDeg;
  }

  support::ModelDrawEnv env;
};

TEST(CharaIKTables, GripAndPerModelConstants) {
  // Table of (model, sole, toe).
  const struct {
    int model;
    float sole, toe;
  } rows[] = {
      {0, -0.08f, -0.02f}, {6, -0.12f, -0.012f}, {7, -0.07f, -0.005f}, {8, -0.1f, -0.0201f}, {12, 0, 0}};
  for (const auto& r : rows) {
    EXPECT_FLOAT_EQ(charaik::SoleOffsetY(r.model), r.sole) << r.model;
    EXPECT_FLOAT_EQ(charaik::ToeOffsetY(r.model), r.toe) << r.model;
  }
  EXPECT_STREQ(charaik::BoneName(12, 88), "Layer06");
  EXPECT_STREQ(charaik::BoneName(10, 9), "Left_hand");
  EXPECT_STREQ(charaik::BoneName(3, 9), "hand_L");
  EXPECT_STREQ(charaik::BoneName(3, 23), "Bip01_8ef1");
  EXPECT_EQ(charaik::BoneName(0, 63), nullptr);
  EXPECT_EQ(charaik::BoneCount(12), 99);
}

TEST(CharaIKGrip, ModelZeroIronGripIsOffsetAndScaledAndOneWithoutSolver) {
  CCharaIK ik;
  ik.SetModelId(0);
  EXPECT_FLOAT_EQ(ik.SetGrip(Vector4{-0.9f, 0, 0, 1}, 1), 1.0f);
  EXPECT_NEAR(ik.m_vGrip.x, -0.89822f, 1e-5f);
  EXPECT_NEAR(ik.m_vGrip.y, -0.05044f, 1e-5f);
  EXPECT_NEAR(ik.m_vGrip.z, -0.03104f, 1e-5f);
  ik.SetModelId(7);  // hand scale 1.0
  ik.SetGrip(Vector4{-0.9f, 0, 0, 1}, 0);
  EXPECT_NEAR(ik.m_vGrip.x, -0.942f, 1e-5f);
  EXPECT_EQ(ik.GetMode(), -1) << "no solver";
  EXPECT_FALSE(ik.IsTiltLimited());
}

// Six passes of the descent draw each foot (from 0.10 at rest) and toe (from 0.04) towards its model's
// height above the ground; the descent aligns directions, so it ends within about a centimetre.
TEST_F(CharaIKTest, AFlatLieDrawsFeetAndToesToTheirModelsHeightsWithoutTilt) {
  Ground flat([](float, float) { return 0.0f; });
  const struct {
    int model;
    float foot, toe;
  } rows[] = {{7, 0.07f, 0.005f}, {0, 0.08f, 0.02f}, {8, 0.1f, 0.0201f}, {6, 0.12f, 0.012f}};
  float lastFoot = -1.0f;
  for (const auto& r : rows) {
    CCharaIK* ik = Load(r.model, FigureOf(r.model), &flat.map);
    ASSERT_NE(ik, nullptr);
    ik->Update(Vector4{0.5f, 0.0f, -0.3f, 1}, 0.4f);
    EXPECT_FALSE(ik->IsTiltLimited()) << r.model;
    EXPECT_NEAR(TiltDegrees(ik), 0.0f, 1e-3f) << r.model;
    for (const char* foot : {"Bip01_L_Foot", "Bip01_R_Foot"})
      EXPECT_NEAR(BonePos(ik, foot).y, r.foot, 0.012f) << r.model << " " << foot;
    for (const char* toe : {"Bip01_L_Toe0", "Bip01_R_Toe0"})
      EXPECT_NEAR(BonePos(ik, toe).y, r.toe, 0.014f) << r.model << " " << toe;
    const float foot = BonePos(ik, "Bip01_L_Foot").y;
    EXPECT_GT(foot, lastFoot) << "the models' sole heights keep their order: " << r.model;
    lastFoot = foot;
    env.RemoveModel(ik);
  }
}

TEST_F(CharaIKTest, TheClubReachesTheBall) {
  Ground flat([](float, float) { return 0.0f; });
  CCharaIK* ik = Load(0, fixtures::HumanGolfer(), &flat.map);
  ASSERT_NE(ik, nullptr);
  const Vector4 ball{1.0f, 0.0f, 2.0f, 1};
  ik->Update(ball, 0.0f);
  ASSERT_FALSE(ik->IsTiltLimited());
  // The grip target (the club's far end) carried by the club-link bone lies at the ball.
  const HiPBaseMatrixRecord* link = ik->FindMatrix("clublink");
  ASSERT_NE(link, nullptr);
  const Vector4& g = ik->m_vGrip;
  const Matrix4& m = link->world;
  const float y = g.x * m.m[0][1] + g.y * m.m[1][1] + g.z * m.m[2][1] + m.m[3][1];
  const float z = g.x * m.m[0][2] + g.y * m.m[1][2] + g.z * m.m[2][2] + m.m[3][2];
  EXPECT_NEAR(y, ball.y, 0.01f);
  EXPECT_NEAR(z, ball.z, 0.01f);
}

TEST_F(CharaIKTest, ASlopeTiltsTheBodyByItsShareAndTheMachineFlagsSteepGround) {
  const float slope = 20.0f * kDeg;
  Ground ramp([&](float x, float) { return std::tan(slope) * x; });
  CCharaIK* ik = Load(0, fixtures::HumanGolfer(), &ramp.map);
  ASSERT_NE(ik, nullptr);
  ik->Update(Vector4{0, 0, 0, 1}, 0.0f);
  EXPECT_NEAR(TiltDegrees(ik), 6.0f, 0.1f);
  // It leans with the ground: its up axis turns towards the slope's normal (-x uphill to +x).
  EXPECT_LT(ik->GetMatrix()->m[1][0], 0.0f);
  env.RemoveModel(ik);

  ik = Load(12, fixtures::MachineGolfer(), &ramp.map);
  ASSERT_NE(ik, nullptr);
  ik->Update(Vector4{0, 0, 0, 1}, 0.0f);
  EXPECT_NEAR(TiltDegrees(ik), 16.0f, 0.1f);
  EXPECT_FALSE(ik->IsTiltLimited());
  env.RemoveModel(ik);

  // A normal 87.5 degrees off the vertical: 0.8 of it is past 70.
  Ground wall([&](float x, float) { return std::tan(87.5f * kDeg) * x; });
  ik = Load(12, fixtures::MachineGolfer(), &wall.map);
  ASSERT_NE(ik, nullptr);
  ik->Update(Vector4{0, 0, 0, 1}, 0.0f);
  EXPECT_TRUE(ik->IsTiltLimited());
}

TEST_F(CharaIKTest, TheLowestGroundSetsTheBodyHeightAndMissingGroundNeverWins) {
  Ground low([](float, float) { return -0.2f; });
  CCharaIK* ik = Load(0, fixtures::HumanGolfer(), &low.map);
  ASSERT_NE(ik, nullptr);
  ik->Update(Vector4{0, 0.3f, 0, 1}, 0.0f);
  EXPECT_NEAR(ik->GetMatrix()->m[3][1], -0.2f, 1e-3f) << "the ground below the ball wins";
  ik->Update(Vector4{0, -0.5f, 0, 1}, 0.0f);
  EXPECT_NEAR(ik->GetMatrix()->m[3][1], -0.5f, 1e-3f) << "the ball below the ground wins";

  Ground none([](float, float) { return FLT_MAX; });
  ik->SetHeightMap(&none.map);
  ik->Update(Vector4{0, 0.25f, 0, 1}, 0.0f);
  EXPECT_NEAR(ik->GetMatrix()->m[3][1], 0.25f, 1e-5f) << "no ground: the stance height stays";
  EXPECT_NEAR(TiltDegrees(ik), 0.0f, 1e-3f);
}

TEST_F(CharaIKTest, JointsBeyondTheirLimitsLeaveTheMotionsPose) {
  Ground flat([](float, float) { return 0.0f; });
  CCharaIK* ik = Load(0, fixtures::HumanGolfer(), &flat.map);
  ASSERT_NE(ik, nullptr);
  // The ball half a metre down a hole: the body stands at the ball and the legs would have to fold
  // past their limits to put the feet on the ground.
  const Vector4 ball{0, -0.5f, 0, 1};
  ik->Update(ball, 0.0f);
  EXPECT_TRUE(ik->IsTiltLimited());
  // The pose is the motion's (the rest pose here), placed by the model's matrix.
  ik->UpdateMotion();
  const Vector4 animated = BonePos(ik, "Bip01_L_Foot");
  ik->Update(ball, 0.0f);
  const Vector4 shown = BonePos(ik, "Bip01_L_Foot");
  EXPECT_NEAR(shown.y, animated.y, 1e-4f);
  EXPECT_NEAR(shown.z, animated.z, 1e-4f);
}

TEST_F(CharaIKTest, AHeldPuttKeepsTheHeadOnTheBallUpToFiftyDegrees) {
  Ground flat([](float, float) { return 0.0f; });
  CCharaIK* ik = Load(0, fixtures::HumanGolfer(), &flat.map, 3);
  ASSERT_NE(ik, nullptr);
  ik->Update(Vector4{0, 0, 0, 1}, 0.0f);
  ik->SetMode(8);
  ik->SetHold(true);
  CCharaIKSolverBase* solver = ik->GetSolver();
  ASSERT_NE(solver, nullptr);
  const Vector4 head = BonePos(ik, "Bip01_Head");
  // Straight below the head.
  ik->SetTorsoTarget(Vector4{head.x, 0, head.z, 1});
  ik->Update(Vector4{0, 0, 0, 1}, 0.0f);
  EXPECT_NEAR(solver->m_afAngle[charaik::kHead], 0.0f, 0.02f);
  // Far along the line of the putt, either way.
  for (float side : {1.0f, -1.0f}) {
    ik->SetTorsoTarget(Vector4{head.x + side * 30.0f, 0, head.z, 1});
    ik->Update(Vector4{0, 0, 0, 1}, 0.0f);
    EXPECT_NEAR(solver->m_afAngle[charaik::kHead], side * 50.0f * kDeg, 1e-4f);
  }
  ik->ResetHeadTurn();
  EXPECT_EQ(solver->m_afAngle[charaik::kHead], 0.0f);
}

TEST_F(CharaIKTest, AMissingBoneIsReportedOncePerPairAndTheBindingStops) {
  Ground flat([](float, float) { return 0.0f; });
  // The left calf appears in two pairs: (foot, calf) and (calf, thigh).
  testing::internal::CaptureStderr();
  CCharaIK* ik = Load(0, fixtures::HumanGolfer({}, {2}), &flat.map);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(ik, nullptr);
  const std::string line = reinterpret_cast<const char*>(u8"ボーンを発見できませでした[Bip01_L_Calf]");
  int count = 0;
  for (std::size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++count;
  EXPECT_EQ(count, 2) << err;
  ASSERT_NE(ik->GetSolver(), nullptr);
  EXPECT_FALSE(ik->GetSolver()->IsBound());
  const Vector4 before = BonePos(ik, "Bip01_R_Foot");
  ik->Update(Vector4{0, 0, 0, 1}, 0.0f);
  EXPECT_FALSE(ik->IsTiltLimited());
  ik->UpdateMotion();
  EXPECT_NEAR(BonePos(ik, "Bip01_R_Foot").y, before.y, 1e-4f) << "no solve";
}

TEST_F(CharaIKTest, TheMachineStandsItsFeetOnTheGround) {
  Ground flat([](float, float) { return 0.0f; });
  CCharaIK* ik = Load(12, fixtures::MachineGolfer(), &flat.map);
  ASSERT_NE(ik, nullptr);
  ASSERT_TRUE(ik->GetSolver()->IsBound());
  ik->Update(Vector4{0, 0, 0, 1}, 0.0f);
  EXPECT_FALSE(ik->IsTiltLimited());
  EXPECT_NEAR(TiltDegrees(ik), 0.0f, 1e-3f);
}

// Shoe pixels of the drawn picture: the centroid of those in the picture's left and right halves
// (the golfer's right and left foot seen from the front).
struct Shoes {
  float leftY = 0, rightY = 0;
  int left = 0, right = 0;
};
Shoes FindShoes(support::ModelDrawEnv& env) {
  const std::vector<std::uint32_t> pixels = env.Pixels();
  const std::uint32_t shoe = fixtures::GolferCellColour(fixtures::kCellShoes);
  Shoes s;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 640 + x];
      bool near = true;
      for (int k = 0; k < 3; ++k)
        near = near && std::abs(int((p >> (8 * k)) & 0xFF) - int((shoe >> (8 * k)) & 0xFF)) <= 8;
      if (!near) continue;
      if (x < 320) {
        s.rightY += static_cast<float>(y);
        ++s.right;
      } else {
        s.leftY += static_cast<float>(y);
        ++s.left;
      }
    }
  if (s.left) s.leftY /= static_cast<float>(s.left);
  if (s.right) s.rightY /= static_cast<float>(s.right);
  return s;
}

// Drawn from the front: on flat ground both shoes stand level; on ground rising 15 degrees towards
// the golfer's left the left shoe stands higher, the pose drawn being the solved one.
TEST_F(CharaIKTest, AGolferOnASlopeIsDrawnWithItsFeetOnTheGround) {
  Ground flat([](float, float) { return 0.0f; });
  const float slope = std::tan(15.0f * kDeg);
  Ground ramp([&](float x, float) { return slope * x; });
  CCharaIK* ik = Load(0, fixtures::HumanGolfer(), &flat.map);
  ASSERT_NE(ik, nullptr);
  // The club's head rests at the ball 0.96 in front of the feet: the feet stand at the origin.
  const Vector4 ball{0, 0, 0.96f, 1};
  env.Camera().m_vEye = Vector4{0, 0.6f, 4.0f, 1};
  env.Camera().m_vTarget = Vector4{0, 0.5f, 0, 1};
  ik->Update(ball, 0.0f);
  ASSERT_FALSE(ik->IsTiltLimited());
  env.Clear(0);
  env.DrawFrame();
  const Shoes level = FindShoes(env);
  ASSERT_GT(level.left, 30);
  ASSERT_GT(level.right, 30);
  EXPECT_NEAR(level.leftY, level.rightY, 1.5f);

  ik->SetHeightMap(&ramp.map);
  ik->Update(ball, 0.0f);
  ASSERT_FALSE(ik->IsTiltLimited());
  env.Clear(0);
  env.DrawFrame();
  const Shoes sloped = FindShoes(env);
  ASSERT_GT(sloped.left, 30);
  ASSERT_GT(sloped.right, 30);
  // 0.28 m apart on a 15-degree rise: about 7.5 cm higher, several pixels at this distance.
  EXPECT_LT(sloped.leftY + 4.0f, sloped.rightY) << sloped.leftY << " " << sloped.rightY;
  if (HasFailure()) env.SaveBmp(std::filesystem::temp_directory_path() / "golfer-slope.bmp");
}

}  // namespace
