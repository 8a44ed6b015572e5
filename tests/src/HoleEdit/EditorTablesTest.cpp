// The editor's tables and the cameras' arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "HoleEdit/camera/HoleEditCamera.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// A table name has to begin the given name. "banker_fair_edge" thus gives 2 and not the 11 of
// "fair_edge", as "fair" stands in its middle, and "sand" gives -1 because no table name begins
// it.
TEST(EditorTables, FindMaterialAnswersTheFirstNameThatIsAPrefix) {
  const struct {
    const char* name;
    int material;
  } cases[] = {{"fair_edge", 11}, {"hard_rough_edge", 6}, {"banker_fair_edge", 2},
               {"green", 3},      {"cupcap", 10},         {"sand", -1}};
  for (const auto& c : cases) EXPECT_EQ(HoleEditResource::FindMaterial(c.name), c.material) << c.name;
}

// A pair of two different surfaces changes sign with its order, as -11 for (0, 1) and 11 for (1,
// 0). Equal kinds, and a kind of 9, which is past the last, give -99.
TEST(EditorTables, SurfacePairsAndObjectValues) {
  for (int k = 0; k < 9; ++k) EXPECT_EQ(HoleEditResource::GetSurfacePair(k, k), -99);
  EXPECT_EQ(HoleEditResource::GetSurfacePair(0, 1), -11);
  EXPECT_EQ(HoleEditResource::GetSurfacePair(1, 0), 11);
  EXPECT_EQ(HoleEditResource::GetSurfacePair(9, 0), -99);
  for (int kind = 0; kind < 26; ++kind) {
    float largest = 0, smallest = 0;
    HoleEditResource::GetObjectValues(kind, &largest, &smallest);
    // Comparing two truth values checks both ways: kind 22 must have 100, and no other kind may.
    EXPECT_EQ(largest == 100.0f, kind == 22) << kind;
    EXPECT_EQ(smallest == 30.0f, kind == 0 || kind == 6 || kind == 9 || kind == 11) << kind;
  }
  EXPECT_STREQ(HoleEditResource::GetMenuTextureName(238), "99/logo00");
  EXPECT_STREQ(HoleEditResource::GetMenuTextureName(0), "04/04_000_courseediting");
}

// A flat hole 10 m high inside |x|, |z| < 100.
class FlatWorld : public HoleEditViewWorld {
 public:
  bool ModelsShown() const override { return shown; }
  Vector4 TerrainCentre() const override { return {10, 5, 20, 1}; }
  // The height of p is ignored. Outside the square the answer is 0 with inside set to false, and
  // inside may be null when the caller does not ask.
  float GroundHeight(const Vector4& p, bool, bool* inside) const override {
    const bool in = std::fabs(p.x) < 100 && std::fabs(p.z) < 100;
    if (inside) *inside = in;
    return in ? 10.0f : 0.0f;
  }
  const CPad* Pad() const override { return &pad; }
  bool shown = true;
  CPad pad;
};

TEST(EditorCameras, FreeCameraSpeedPitchAndBlendFollowTheDistance) {
  EXPECT_NEAR(HoleEditFreeCamera::Speed(5.0f), 0.047f, 0.001f);
  EXPECT_NEAR(HoleEditFreeCamera::Speed(250.0f), 2.12f, 0.01f);
  EXPECT_FLOAT_EQ(HoleEditFreeCamera::BasePitch(5.0f), -15.0f);
  EXPECT_FLOAT_EQ(HoleEditFreeCamera::BasePitch(250.0f), -30.0f);
  EXPECT_FLOAT_EQ(HoleEditFreeCamera::BlendWeight(0), 0.1f);
  EXPECT_FLOAT_EQ(HoleEditFreeCamera::BlendWeight(59), 0.1f);
  // The weight stays at 0.1 through step 59 and then climbs evenly over 60 steps: step 60 gives
  // 0.1 + 0.9 / 60 = 0.115 and step 119 reaches 1.
  EXPECT_NEAR(HoleEditFreeCamera::BlendWeight(60), 0.115f, 1e-4f);
  EXPECT_FLOAT_EQ(HoleEditFreeCamera::BlendWeight(119), 1.0f);
}

// The stages share one camera and build on each other, so their order matters. Each holds the
// stick far longer than needed, so the value read afterwards is the limit itself.
TEST(EditorCameras, FreeCameraKeepsItsLimitsTargetAndEyeHeight) {
  FlatWorld world;
  for (int& b : world.pad.buttons) b = -1;
  HoleEditViewCtrl view(&world);
  EXPECT_EQ(view.m_nCurrent, 1) << "the turntable first";
  view.Update();
  EXPECT_FLOAT_EQ(view.Turn()->m_fYaw, 0.5f);
  view.SelectCamera(0);
  HoleEditFreeCamera& free = *view.Free();
  EXPECT_EQ(free.m_nBlend, 0) << "shown models blend in from the turntable's view";
  // Zoom out past the limit with the right stick down.
  world.pad.analog[1] = 1.0f;
  for (int i = 0; i < 200; ++i) view.Update();
  EXPECT_FLOAT_EQ(free.m_fDistance, 250.0f);
  // The blend counter rises from 0 and stops at 120, one step past the full weight.
  EXPECT_EQ(free.m_nBlend, 120);
  // R2 held: the stick turns into pitch, which stops at -89.5 looking down and -5.5 looking up.
  world.pad.buttons[PAD_R2] = 5;
  for (int i = 0; i < 200; ++i) view.Update();
  EXPECT_FLOAT_EQ(free.m_fPitch, -5.5f);
  world.pad.analog[1] = -1.0f;
  for (int i = 0; i < 200; ++i) view.Update();
  EXPECT_FLOAT_EQ(free.m_fPitch, -89.5f);
  // With R2 held the stick pitches and does not zoom, so the distance is still at its upper limit.
  EXPECT_FLOAT_EQ(free.m_fDistance, 250.0f);
  // Flat and far down, the eye stays at least 0.5 m over the ground.
  world.pad.analog[1] = -1.0f;
  world.pad.buttons[PAD_R2] = -1;
  for (int i = 0; i < 400; ++i) view.Update();
  EXPECT_FLOAT_EQ(free.m_fDistance, 5.0f);
  // The ground is 10 m high, so the eye may not go below 10.5, less a small tolerance for
  // rounding.
  EXPECT_GE(free.m_vEye.y, 10.5f - 1e-3f);
  // The left stick cannot carry the target off the hole.
  world.pad.analog[1] = 0.0f;
  world.pad.analog[2] = 1.0f;
  world.pad.buttons[PAD_L2] = 5;
  for (int i = 0; i < 2000; ++i) view.Update();
  // Strictly below 100, the same bound by which FlatWorld calls a point inside. Beyond it the
  // ground height would read 0, not 10.
  EXPECT_LT(std::fabs(free.m_vTarget.x), 100.0f);
  EXPECT_LT(std::fabs(free.m_vTarget.z), 100.0f);
  EXPECT_FLOAT_EQ(free.m_vGround.y, 10.0f);
  // Selecting the current camera again does not enter it.
  free.m_fDistance = 77.0f;
  view.SelectCamera(0);
  EXPECT_FLOAT_EQ(free.m_fDistance, 77.0f);
}

}  // namespace
