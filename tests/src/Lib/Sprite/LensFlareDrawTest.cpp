// The lens flare drawn through the GS emulation onto the software device: the cone of the view
// axis, the screen whitening, elements behind the camera, the sun drawn from off the screen and the
// element texture's quarters; plus the preset, the tint and the rays from the game's generator; and
// the light set forgotten at the packet kick.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "FileDeviceScope.h"
#include "GameRand.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Sprite/LensFlareNode.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/MathUtil.h"
#include "TextureDrawEnv.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/Tim2File.h"
#include "win32/time.h"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

class LensFlareDraw : public TextureDrawEnv {
 protected:
  void SetUp() override {
    TextureDrawEnv::SetUp();
    files_.emplace();
    Texture_CreateTable(16);
    CCameraNode::ResetCurrentForTest();
    HiPCamera_ResetForTest();
    GameSrand(1);
    Frame();
    // The eye at the origin looking down +z.
    Matrix4 unit;
    MatUnit(unit);
    HiPCamera_SetWorldView(unit);
  }
  void TearDown() override {
    flare_.reset();
    Texture_CreateTable(0);
    files_.reset();
    TextureDrawEnv::TearDown();
  }

  CLensFlareNode& Make(int withPreset) {
    GameSrand(1);  // the rays' lengths: the same in every frame compared
    flare_.emplace(withPreset);
    return *flare_;
  }
  // Draws the flare in one frame and reads the pixels.
  void DrawFrame() {
    flare_->Draw();
    Frame();
    pixels_ = Pixels();
  }
  // The picture's colour at a point of the 640 x 448 screen, 0xRRGGBB.
  std::uint32_t At(float x, float y) const {
    const int px = static_cast<int>(x), py = static_cast<int>(y) + 16;
    if (px < 0 || py < 0 || px >= 640 || py >= 480) return 0;
    return pixels_[static_cast<std::size_t>(py) * 640 + px] & 0xFFFFFF;
  }
  static int Green(std::uint32_t rgb) { return rgb >> 8 & 0xFF; }
  static int Brightest(std::uint32_t rgb) {
    return std::max({static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                     static_cast<int>(rgb & 0xFF)});
  }
  // A sun seen beta off the view axis from Q, 3.8 times as far from the eye as Q (here 10 ahead).
  static Vector4 SunOffAxis(float beta) {
    const float l = 10.0f, c = std::cos(beta);
    const float r = -l * c + std::sqrt(l * l * c * c + 13.44f * l * l);
    return Vector4{r * std::sin(beta), 0.0f, l + r * c, 1.0f};
  }
  // A wide view (120 degrees), so that suns far off the axis lie on the screen.
  void WideView() {
    wide_.Init();
    wide_.SetFov(120.0f);
    camera_.SetProjection(&wide_);
  }
  static float WideFocal() { return 320.0f / std::tan(60.0f * kDegree); }

  std::optional<support::FileDeviceScope> files_;
  std::optional<CLensFlareNode> flare_;
  std::vector<std::uint32_t> pixels_;
  CProjection wide_;
  CCameraNode camera_;
};

TEST_F(LensFlareDraw, PresetElementsAndDefaults) {
  CLensFlareNode& flare = Make(1);
  ASSERT_EQ(flare.m_nCount, 12);
  EXPECT_EQ(flare.m_Element[0].kind, 4u);
  EXPECT_EQ(flare.m_Element[0].colour, 0xFFFFFF00u);
  EXPECT_FLOAT_EQ(flare.m_Element[9].position, 1.1401f);
  EXPECT_EQ(flare.m_Element[9].size, 160.0f);
  EXPECT_EQ(flare.m_Element[11].colour, 0x26302600u);
  EXPECT_EQ(flare.m_nRayCount, 23);
  EXPECT_EQ(flare.m_nWhiteout, 32);
  EXPECT_EQ(flare.m_bEnabled, 1);
  EXPECT_EQ(Make(0).m_nCount, 0);
  // 33 at most.
  for (int i = 0; i < 33; ++i) EXPECT_EQ(flare_->AddElement(0.5f, 1, 10, 0xFFFFFF00u), i);
  EXPECT_EQ(flare_->AddElement(0.5f, 1, 10, 0xFFFFFF00u), -1);
  EXPECT_EQ(flare_->m_nCount, 33);
}

// On the horizon the sun is 300 pixels and the ray ring 180; at one radian 40 and 320. The tint runs
// from B (f = 0) to A (f = 1).
TEST_F(LensFlareDraw, TintFollowsTheSunsElevation) {
  CLensFlareNode& flare = Make(1);
  flare.m_TintA = 0xFF000000u;
  flare.m_TintB = 0x0000FF00u;
  flare.UpdateTint(0.0f);
  EXPECT_EQ(flare.m_Element[0].size, 300.0f);
  EXPECT_EQ(flare.m_fRingSize, 180.0f);
  EXPECT_EQ(flare.m_TintC >> 8, 0x0000FFu);
  flare.UpdateTint(1.0f);
  EXPECT_EQ(flare.m_Element[0].size, 40.0f);
  EXPECT_EQ(flare.m_fRingSize, 320.0f);
  EXPECT_EQ(flare.m_TintC >> 8, 0xFF0000u);
  flare.UpdateTint(0.5f);
  EXPECT_EQ(flare.m_TintC >> 8, 0x7F007Fu) << "truncated";
  EXPECT_EQ(flare.m_Element[1].size, 116.0f) << "only the sun's size follows";

  // Drawn with the sun straight ahead on the horizon.
  Make(1).SetLightPosition({0.0f, 0.0f, 38.0f, 1.0f});
  DrawFrame();
  EXPECT_EQ(flare_->m_fElevation, 0.0f);
  EXPECT_EQ(flare_->m_Element[0].size, 300.0f);
  EXPECT_EQ(flare_->m_fRingSize, 180.0f);
}

// Ray lengths and angles come from the game's generator: one seed, one set of rays; each angle lies
// within a quarter step of its place on the circle.
TEST_F(LensFlareDraw, RaysComeFromTheGamesGenerator) {
  std::vector<float> first;
  for (int run = 0; run < 2; ++run) {
    GameSrand(77);
    CLensFlareNode flare(0);
    std::vector<float> rays(flare.m_fRayLength, flare.m_fRayLength + 23);
    rays.insert(rays.end(), flare.m_fRayAngle, flare.m_fRayAngle + 23);
    if (run == 0) first = rays;
    EXPECT_EQ(rays, first);
    for (int j = 0; j < 23; ++j) {
      EXPECT_GE(flare.m_fRayLength[j], 0.0f);
      EXPECT_LE(flare.m_fRayLength[j], 0.99f);
      const float place = flare.m_fRayAngle[j] / 0.0015339808f;
      const float slot = 4096.0f * (j + 1) / 23;
      EXPECT_GE(place, std::floor(slot) - 44.5f) << j;
      EXPECT_LE(place, std::floor(slot) - 44 + 88) << j;
    }
  }
  // A scripted generator: every draw of 0 puts each ray a quarter step before its place.
  const GameRandSource previous = GameRandSetSource([] { return 0; });
  CLensFlareNode scripted(0);
  GameRandSetSource(previous);
  EXPECT_EQ(scripted.m_fRayLength[0], 0.0f);
  EXPECT_FLOAT_EQ(scripted.m_fRayAngle[0], (178 - 44) * 0.0015339808f);
  EXPECT_FLOAT_EQ(scripted.m_fRayAngle[22], (4096 - 44) * 0.0015339808f);
  // The arrays hold 32 rays; no rays at all is no division by zero.
  scripted.MakeRays(40);
  EXPECT_EQ(scripted.m_nRayCount, 32);
  scripted.MakeRays(0);
  EXPECT_EQ(scripted.m_nRayCount, 0);
  EXPECT_EQ(scripted.m_Rays.m_nPrimCount, 0u);
}

// Seen from Q, a sun 66 degrees off the view axis draws nothing; at 64 degrees the sun's halo shows.
TEST_F(LensFlareDraw, ConeOfSixtyFiveDegrees) {
  win32::TestClock clock;
  WideView();
  for (float degrees : {66.0f, 64.0f}) {
    const Vector4 sun = SunOffAxis(degrees * kDegree);
    Make(1).SetLightPosition(sun);
    DrawFrame();
    const float x = 320.0f + WideFocal() * sun.x / sun.z;
    ASSERT_LT(x, 620.0f);
    if (degrees > 65.0f) {
      EXPECT_EQ(Brightest(At(x, 224)), 0) << "66 degrees: no flare";
    } else {
      EXPECT_GT(Brightest(At(x, 224)), 0x60) << "64 degrees: the halo's middle";
      EXPECT_EQ(At(10, 10), 0u) << "no whitening";
    }
  }
  EXPECT_TRUE(Errors().empty());
}

// The screen whitens only when c x 4096 exceeds 3968 (strength 32); at c = 1 its alpha is 96.
TEST_F(LensFlareDraw, WhiteningAboveTheThreshold) {
  win32::TestClock clock;
  struct Case {
    float degrees;
    int alpha;  // -1: no whitening
  } cases[] = {{0.0f, 96}, {14.0f, 4}, {15.0f, -1}};
  for (const Case& c : cases) {
    // The same flare with whitening switched off (strength 0) gives the picture without it.
    Make(1).SetLightPosition(SunOffAxis(c.degrees * kDegree));
    flare_->m_nWhiteout = 0;
    DrawFrame();
    const std::vector<std::uint32_t> plain = pixels_;
    EXPECT_EQ(flare_->m_TintC & 0xFF, 0u);

    Make(1).SetLightPosition(SunOffAxis(c.degrees * kDegree));
    DrawFrame();
    if (c.alpha < 0) {
      EXPECT_EQ(flare_->m_TintC & 0xFF, 0u) << c.degrees;
      EXPECT_EQ(pixels_, plain) << c.degrees;
      continue;
    }
    EXPECT_EQ(static_cast<int>(flare_->m_TintC & 0xFF), c.alpha) << c.degrees;
    // A corner away from the flare: white at 96/128 of full alpha, added.
    const int corner = Brightest(At(4, 4)), before = Brightest(plain[20 * 640 + 4] & 0xFFFFFF);
    if (c.alpha == 96) {
      EXPECT_EQ(before, 0);
      EXPECT_NEAR(corner, 255 * 48 / 128, 3);
    } else {
      EXPECT_GT(corner, before) << c.degrees;
    }
  }
}

// An element whose point lies behind the camera is not drawn, though its projection lands on the
// screen; the one in front is.
TEST_F(LensFlareDraw, ElementsBehindTheCameraAreNotDrawn) {
  win32::TestClock clock;
  WideView();
  CLensFlareNode& flare = Make(0);
  flare.AddElement(0.5f, 1, 40.0f, 0xFFFFFF00u);
  flare.AddElement(2.0f, 1, 40.0f, 0xFFFFFF00u);
  flare.AddElement(2.0f, 4, 0.0f, 0xFFFFFF00u);
  flare.SetLightPosition({10.0f, 10.0f, 30.0f, 1.0f});
  DrawFrame();
  const CLensFlareElement& front = flare_->m_Element[0];
  const CLensFlareElement& behind = flare_->m_Element[1];
  ASSERT_GT(front.depth, 0.0f);
  ASSERT_LE(behind.depth, 0.0f);
  // The element's point S + 0.5 (Q - S) projected with the view's focal length.
  const Vector4 sun{10, 10, 30, 1};
  const float l = Vec3_Length(sun) / 3.8f;
  const Vector4 p{5.0f, 5.0f, 15.0f + l / 2, 1.0f};
  EXPECT_NEAR(front.screenX, std::trunc(320.0f + WideFocal() * p.x / p.z), 1.0f);
  EXPECT_NEAR(front.screenY, std::trunc(224.0f + WideFocal() * p.y / p.z), 1.0f);
  ASSERT_GT(behind.screenX, 20.0f);
  ASSERT_LT(behind.screenX, 620.0f);
  ASSERT_GT(behind.screenY, 20.0f);
  ASSERT_LT(behind.screenY, 428.0f);
  EXPECT_GT(Brightest(At(front.screenX, front.screenY)), 0x10);
  for (float dx : {-10.0f, 0.0f, 10.0f})
    for (float dy : {-10.0f, 0.0f, 10.0f})
      EXPECT_EQ(At(behind.screenX + dx, behind.screenY + dy), 0u) << dx << " " << dy;
}

// The sun (kind 4) is drawn even when its point lies off the screen: its halo reaches in.
TEST_F(LensFlareDraw, SunOffTheScreenStillShowsItsHalo) {
  win32::TestClock clock;
  CLensFlareNode& flare = Make(1);
  const float alpha = 34.4f * kDegree;
  flare.SetLightPosition({38.0f * std::sin(alpha), 0.0f, 38.0f * std::cos(alpha), 1.0f});
  DrawFrame();
  ASSERT_GT(flare_->m_Element[0].screenX, 660.0f);
  ASSERT_GT(flare_->m_Element[0].depth, 0.0f);
  EXPECT_GT(Brightest(At(630, 224)), 0x20);
}

// Each element kind shows its quarter of the texture: kind 1 the second (green) quarter.
TEST_F(LensFlareDraw, ElementQuadsShowTheirQuarterOfTheTexture) {
  win32::TestClock clock;
  WideView();
  const std::uint32_t quarters[4] = {0x800000FFu, 0x8000FF00u, 0x80FF0000u, 0x80FFFFFFu};
  fixtures::Tim2Picture desc = fixtures::Tim2Direct32(64, 16);
  desc.data = {Pixels32(64, 16, [&](int x, int) { return quarters[x / 16]; })};
  std::filesystem::create_directories(files_->Folder() / "menu");
  fixtures::WriteBytes(files_->Folder() / "menu/lensflare.tm2", fixtures::Tim2File(desc));

  CLensFlareNode& flare = Make(0);
  EXPECT_FALSE(flare.SetTexture("menu/missing.tm2"));
  EXPECT_TRUE(flare.SetTexture("menu/lensflare.tm2"));
  EXPECT_EQ(Texture_Find("menu/lensflare.tm2"), flare.m_pTexture);
  // Set again: the first holder is given back, one remains.
  EXPECT_TRUE(flare.SetTexture("menu/lensflare.tm2"));
  EXPECT_EQ(flare.m_pTexture->refCount, 1);
  flare.AddElement(0.5f, 1, 40.0f, 0xFFFFFF00u);
  flare.SetLightPosition({10.0f, 10.0f, 30.0f, 1.0f});
  DrawFrame();
  const std::uint32_t rgb = At(flare_->m_Element[0].screenX, flare_->m_Element[0].screenY);
  EXPECT_GT(Green(rgb), 0x10) << std::hex << rgb;
  EXPECT_EQ(rgb & 0xFF00FF, 0u) << std::hex << rgb;
  EXPECT_TRUE(Errors().empty());
}

// The GS state the flare changes is put back, also when it stops early.
TEST_F(LensFlareDraw, RestoresDepthAndBlendSettings) {
  GsState_SetZWrite(true);
  GsState_SetZTest(2);
  GsState_SetBlend(GS_BLEND_ALPHA);
  for (const Vector4& sun : {Vector4{0, 0, 38, 1}, Vector4{0, 0, -38, 1}, Vector4{0, 0, 0, 1}}) {
    Make(1).SetLightPosition(sun);
    flare_->Draw();
    EXPECT_TRUE(GsState_IsZWrite());
    EXPECT_EQ(GsState_GetZTest(), 2);
    EXPECT_EQ(GsState_GetBlend(), GS_BLEND_ALPHA);
  }
}

// The packet kick forgets the current light set: the next frame's first draw loads it again.
TEST_F(LensFlareDraw, PacketKickForgetsTheLightSet) {
  CLightNode light;
  light.Draw();
  EXPECT_EQ(CLightNode::GetCurrent(), &light);
  Frame();
  EXPECT_EQ(CLightNode::GetCurrent(), nullptr);
  light.Draw();
  EXPECT_EQ(CLightNode::GetCurrent(), &light);
}

}  // namespace
