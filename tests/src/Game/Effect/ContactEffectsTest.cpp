// The contact effects: dust puffs by mode, their lives and fades, the full pool, the splash of streaks
// on wet ground, the water rings, and both drawn where the ball lands.
#include <cmath>
#include <filesystem>
#include <string>

#include "EffectTestEnv.h"
#include "Game/Effect/ContactEffects.h"
#include "Game/GameData/RandSlot.h"
#include "Lib/Effect/FlyingLine.h"
#include "Lib/Scene/Camera.h"
#include "fixtures/EffectFiles.h"

namespace {

// Holds the three effects on their own, without a manager, so a test drives them directly through
// Add, AddRipple and Step.
class ContactEffects : public EffectTestEnv {
 protected:
  void SetUp() override {
    EffectTestEnv::SetUp();
    fixtures::WriteContactAndWeatherTextures(env.Folder());
    lines = GAME_NEW CFlyingLine;
    bound = GAME_NEW CBoundEffect;
    // A splash makes no puff but puts its streaks into this line pool, so the bounce effect needs
    // it before a splash is added.
    bound->m_pFlyingLine = lines;
    ripple = GAME_NEW CRipple;
    for (CEFBaseCore* e : {static_cast<CEFBaseCore*>(bound), static_cast<CEFBaseCore*>(ripple),
                           static_cast<CEFBaseCore*>(lines)})
      e->m_pParentNode = &env.CameraNode();
  }
  void TearDown() override {
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() /
                  (std::string("contact-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   ".bmp"));
    delete ripple;
    // The bounce effect holds a plain pointer to the lines, so it goes before them.
    delete bound;
    delete lines;
    EffectTestEnv::TearDown();
  }
  // Alpha is the lowest byte of the colour: 0x736B5E20 gives 0x20, which is 32.
  static int Alpha(const ContactPuff* puff) { return static_cast<int>(puff->m_dwColour & 0xFF); }

  CFlyingLine* lines = nullptr;
  CBoundEffect* bound = nullptr;
  CRipple* ripple = nullptr;
  const Vector4 at{1, 2, 3, 1};
};

// The velocity (0.3, -0.4, 0) has length 0.5, which gives a life of 60, split into 30 frames of
// fading in and 30 of fading out. The w of the normal carries the starting size, here 3.
TEST_F(ContactEffects, DustPuffsTakeTheirLifeFromTheSpeedAndTheirShadeFromTheMode) {
  struct Case {
    int mode;
    std::uint32_t colour;
  } cases[] = {{0, 0x736B5E20u}, {2, 0x534B3E20u}, {3, 0x433B2E20u}};
  for (const Case& c : cases) {
    bound->Clear();
    bound->Add(at, Vector4{0.3f, -0.4f, 0, 1}, Vector4{0, 1, 0, 3.0f}, c.mode);
    ASSERT_EQ(bound->GetLiveCount(), 1);
    const ContactPuff* puff = bound->GetLive(0);
    EXPECT_EQ(puff->m_nLife, 60) << c.mode;
    EXPECT_EQ(puff->m_nFadeInEnd, 30);
    EXPECT_EQ(puff->m_nFadeLength, 30);
    EXPECT_EQ(puff->m_dwColour, c.colour) << c.mode;
    EXPECT_FLOAT_EQ(puff->m_fSize, 3.0f);
    EXPECT_FLOAT_EQ(puff->m_vPosition.y, 2.0f);
  }
}

TEST_F(ContactEffects, ADustPuffFadesInThenOutAndIsFreedAtTheEndOfItsLife) {
  bound->Add(at, Vector4{0.5f, 0, 0, 1}, Vector4{0, 1, 0, 1}, 0);
  const ContactPuff* puff = bound->GetLive(0);
  // Life 60: up from 0 over the first half, down to 0 over the second.
  int peak = 0;
  for (int age = 0; age < 60; ++age) {
    bound->Step();
    // The first step shows age 0, so alpha starts at 0. Age 15 gives 32 * 15 / 30 = 16, age 30
    // gives the peak of 32, and age 59 gives 1 * 32 / 30 = 1 in whole numbers.
    const int expected = age < 30 ? 32 * age / 30 : (60 - age) * 32 / 30;
    EXPECT_EQ(Alpha(puff), expected) << age;
    peak = std::max(peak, Alpha(puff));
  }
  EXPECT_EQ(peak, 32);
  EXPECT_EQ(bound->GetLiveCount(), 0);
  // The record is read after it was freed: the pool keeps its last values. Each of the 60 steps
  // added 0.14 to the size, ending at 9.4.
  EXPECT_FLOAT_EQ(puff->m_fSize, 1.0f + 60 * 0.14f);
}

TEST_F(ContactEffects, ASlowLandingIsFreedAtOnceAndANinthPuffIsRefused) {
  bound->Add(at, Vector4{0.005f, 0, 0, 1}, Vector4{0, 1, 0, 1}, 0);
  // At speed 0.005 the life comes out as 0, yet the puff still takes a place in the pool until the
  // next step frees it.
  EXPECT_EQ(bound->GetLive(0)->m_nLife, 0);
  bound->Step();
  EXPECT_EQ(bound->GetLiveCount(), 0);
  for (int i = 0; i < 9; ++i) bound->Add(at, Vector4{0.5f, 0, 0, 1}, Vector4{0, 1, 0, 1}, 0);
  // An add to a full pool is dropped and replaces no live puff; Clear makes room again.
  EXPECT_EQ(bound->GetLiveCount(), CBoundEffect::kPuffs);
  bound->Clear();
  EXPECT_EQ(bound->GetLiveCount(), 0);
  bound->Add(at, Vector4{0.5f, 0, 0, 1}, Vector4{0, 1, 0, 1}, 0);
  EXPECT_EQ(bound->GetLiveCount(), 1);
}

TEST_F(ContactEffects, ASplashThrowsSixteenToThirtyTwoStreaksWithinSixtyFiveDegrees) {
  struct Case {
    float speed;
    // The count grows with the landing speed between a floor of 16 and a top of 32.
    int streaks;
  } cases[] = {{0.05f, 16}, {0.15f, 24}, {0.5f, 32}};
  const Vector4 up{0, 1, 0, 1};
  for (const Case& c : cases) {
    lines->Clear();
    bound->Add(at, Vector4{0, -c.speed, 0, 1}, up, BOUND_SPLASH);
    EXPECT_EQ(lines->GetLiveCount(), c.streaks) << c.speed;
    EXPECT_EQ(bound->GetLiveCount(), 0);
    // Speeds 0.05, 0.15 and 0.5 give lives of 4, 12 and 40 frames.
    const int life = static_cast<int>(80 * c.speed);
    // After Clear the pool is handed out from its end, so the new streaks are the last records.
    // The lower bound on y is the cosine of 65 degrees squared, about 0.179.
    for (int i = CFlyingLine::kPoolSize - c.streaks; i < CFlyingLine::kPoolSize; ++i) {
      const FlyingLineRecord* r = lines->GetRecord(i);
      // Turned at most 65 degrees about x, then about y: never further than 65 from straight up
      // about either axis, and never below the ground.
      EXPECT_GE(r->m_vDirection.y,
                std::cos(65.0f * 3.14159265f / 180.0f) * std::cos(65.0f * 3.14159265f / 180.0f) - 1e-4f);
      EXPECT_EQ(r->m_nLife, life);
      EXPECT_EQ(r->m_nFade, life / 2);
      EXPECT_GE(r->m_fSpeed, c.speed / 6 - 1e-6f);
      EXPECT_LE(r->m_fSpeed, c.speed / 3 + 1e-6f);
      // The length follows the streak count: 16 streaks are 0.025 long and 32 are 0.05.
      EXPECT_FLOAT_EQ(r->m_fLength, c.streaks * 0.0015625f);
      EXPECT_FLOAT_EQ(r->m_fDrop, 0.008032787f);
      EXPECT_EQ(r->m_dwColourB, 0x8080FF40u);
    }
  }
}

TEST_F(ContactEffects, RipplesLiveAtLeastEightyFramesAndAFifthIsRefused) {
  struct Case {
    float speed;
    // The life is 360 times the speed but at least 80: 0.1 would give only 36 and is raised to 80,
    // while 0.5 gives 180.
    int life;
  } cases[] = {{0.1f, 80}, {0.5f, 180}, {1.0f, 360}};
  for (const Case& c : cases) {
    ripple->Clear();
    ripple->AddRipple(at, Vector4{0, -c.speed, 0, 1});
    const ContactPuff* puff = ripple->GetLive(0);
    EXPECT_EQ(puff->m_nLife, c.life) << c.speed;
    EXPECT_EQ(puff->m_nFadeInEnd, 0);
    EXPECT_EQ(puff->m_nFadeLength, c.life / 2);
    EXPECT_EQ(puff->m_dwColour, 0x80808040u);
  }
  // Full strength for the first half, then fading.
  ripple->Clear();
  ripple->AddRipple(at, Vector4{0, -0.1f, 0, 1});
  const ContactPuff* puff = ripple->GetLive(0);
  // With life 80 and fade length 40, step 41 shows age 40 with 40 frames left, still the full 64.
  // Step 42 has 39 left and gives 39 * 64 / 40 = 62.
  for (int i = 0; i < 41; ++i) ripple->Step();
  EXPECT_EQ(Alpha(puff), 64);
  ripple->Step();
  EXPECT_EQ(Alpha(puff), 39 * 64 / 40);
  // The first ring is still alive, so these adds fill the pool and the surplus is refused.
  for (int i = 0; i < 5; ++i) ripple->AddRipple(at, Vector4{0, -0.1f, 0, 1});
  EXPECT_EQ(ripple->GetLiveCount(), CRipple::kPuffs);
}

TEST_F(ContactEffects, ThePuffAndTheRingShowWhereTheBallLands) {
  env.Camera().m_vEye = Vector4{0, 1.5f, -3, 1};
  env.Camera().m_vTarget = Vector4{0, 0, 0, 1};
  ASSERT_NE(bound->GetTexture(), nullptr);
  ASSERT_NE(ripple->GetTexture(), nullptr);
  // A dust puff left of the picture's centre (the camera looks along +z: +x is on the left).
  bound->SetVisible(true);
  bound->Add(Vector4{0.6f, 0, 0, 1}, Vector4{0.5f, 0, 0, 1}, Vector4{0, 1, 0, 1}, 0);
  // A puff starts at alpha 0 and would not show at once; after 20 steps it has reached 32 * 19 /
  // 30 = 20.
  for (int i = 0; i < 20; ++i) bound->Step();
  env.Clear(0);
  env.DrawFrame();
  float x = 0, y = 0;
  ASSERT_TRUE(LitCentroid(&x, &y));
  EXPECT_LT(x, 300.0f);
  EXPECT_GT(env.CountNot(0), 100);
  // Hidden so that the next centroid measures the ring alone.
  bound->SetVisible(false);
  // A ring on the water right of the centre, drawn additively in blue.
  ripple->SetVisible(true);
  ripple->AddRipple(Vector4{-0.6f, 0, 0, 1}, Vector4{0, -0.5f, 0, 1});
  for (int i = 0; i < 5; ++i) ripple->Step();
  env.Clear(0);
  env.DrawFrame();
  EXPECT_GT(env.CountNot(0), 100);
  ASSERT_TRUE(LitCentroid(&x, &y));
  EXPECT_GT(x, 340.0f);
  for (const std::uint32_t p : env.Pixels()) {
    // Blue is the low byte of a pixel and red the third, so no lit pixel may be redder than it is
    // blue.
    if (p != 0) EXPECT_GE(p & 0xFF, (p >> 16) & 0xFF);
  }
  ripple->SetVisible(false);
  // The ring still has most of its life left, so the empty picture comes from hiding alone.
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
}

}  // namespace
