// How a hole is presented: the cup marker's fade with distance, the players' weather charms, where
// the lens flare may show, the background colour without the sky, the edit course's sky, and the
// training equipment test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Game/GameData/RandSlot.h"
#include "HoleEdit/EditCourseSet.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "RoundTestEnv.h"

namespace {

// The tests below that need a running round use state_ and round_ from RoundTestEnv. They call one
// round method at a time, so each test first plants the fields that method depends on.
class RoundPresentation : public RoundTestEnv {};

// The expected alphas fit (d2 - 25) / 345 on the squared distance: 64 gives 39 / 345 = 0.1130 and
// 254.9 gives 229.9 / 345 = 0.6664. From 255 on the alpha jumps to 1 instead of continuing the
// slope.
TEST_F(RoundPresentation, TheCupMarkerHidesWithin8MetresAndFadesInBeyond) {
  CLightNode light;
  CCupMarker marker;
  marker.m_pLight = &light;
  marker.m_vCup = Vector4{10.0f, 2.0f, 30.0f, 1.0f};
  const struct {
    float d2;
    bool visible;
    float alpha;
  } cases[] = {
      {63.9f, false, 0.0f},       {64.0f, true, 0.1130435f}, {100.0f, true, 0.2173913f},
      {254.9f, true, 0.6663768f}, {255.0f, true, 1.0f},      {10000.0f, true, 1.0f},
  };
  for (const auto& c : cases) {
    // The eye straight above the marker, which sits 0.01 below the cup.
    marker.m_vEye = Vector4{10.0f, 2.0f - 0.01f + std::sqrt(c.d2), 30.0f, 1.0f};
    // An alpha Update cannot produce, so the hidden case can tell that the light was left alone
    // from a written 0.
    light.m_vAmbient.w = -1.0f;
    marker.Update();
    EXPECT_EQ(marker.m_Model.m_bVisible != 0, c.visible) << c.d2;
    if (c.visible) {
      // The tolerance absorbs the rounding of taking the square root for the eye height and
      // squaring the distance again.
      EXPECT_NEAR(light.m_vAmbient.w, c.alpha, 2e-4f) << c.d2;
      EXPECT_FLOAT_EQ(light.m_vAmbient.x, 1.0f);
    } else {
      EXPECT_EQ(light.m_vAmbient.w, -1.0f) << c.d2;
    }
  }
  // Row 3 of the matrix holds the translation, so this is the marker's height: 2.0 - 0.01.
  EXPECT_FLOAT_EQ(marker.m_Model.GetMatrix()->m[3][1], 1.99f);
  // The alpha function alone reaches 0 at 25 and stays there below it. Update hides the marker
  // earlier, under 64, so these values are only seen by calling it directly.
  EXPECT_EQ(CupMarker_Alpha(24.9f), 0.0f);
  EXPECT_EQ(CupMarker_Alpha(25.0f), 0.0f);
}

// The item generator's next draw, as ApplyWeatherItems takes it (value mod 100).
int NextDraw(std::uint32_t seed) {
  // The draw is made on a local seed table. The global table keeps the seed the test planted, so
  // ApplyWeatherItems then makes the same draw itself.
  std::uint32_t seeds[kRandomSeedSlotCount] = {};
  seeds[RANDSLOT_GROWTH] = seed;
  return RandSlot(seeds, RANDSLOT_GROWTH) % 100;
}

TEST_F(RoundPresentation, ALoneRainCharmOfMastery0ClearsTheSkyForDrawsBelow30) {
  state_->m_Round.m_ucPlayerCount = 1;
  state_->m_aPlayer[0].m_asItem[2] = 72;
  // The limit of 30 used below belongs to mastery 0, so the test stops here if the item has
  // another mastery.
  ASSERT_EQ(state_->m_aPlayer[0].GetEquippedItemMastery(2), 0);
  int cleared = 0;
  for (std::uint32_t seed = 1; seed < 3000; seed += 7) {
    // Weather and seed are planted again on each pass, because the call may change both. A draw of
    // 29 must turn 3 into 0, and a draw of 30 must leave 3.
    state_->m_aHole[0].m_nWeather = 3;
    g_RandomSeedSlots[RANDSLOT_GROWTH] = seed;
    const int r = NextDraw(seed);
    round_->ApplyWeatherItems(0, false);
    EXPECT_EQ(state_->m_aHole[0].m_nWeather == 0, r < 30) << seed << " draw " << r;
    if (r >= 30) EXPECT_EQ(state_->m_aHole[0].m_nWeather, 3) << seed;
    cleared += state_->m_aHole[0].m_nWeather == 0;
  }
  // If no seed drew below 30 the loop would pass without a single cleared sky, so at least one is
  // required.
  EXPECT_GT(cleared, 0);
}

// Items 71 and 72 pull the weather in opposite directions and cancel out here, though they sit in
// different slots of different players. The unchanged seed shows that the tie is found before a
// number is drawn, which keeps later draws of this slot in step.
TEST_F(RoundPresentation, ChargesOfEqualStrengthChangeNothingAndDrawNothing) {
  state_->m_Round.m_ucPlayerCount = 2;
  state_->m_aPlayer[0].m_asItem[2] = 71;
  state_->m_aPlayer[1].m_asItem[3] = 72;
  state_->m_aHole[4].m_nWeather = 1;
  state_->m_aHole[4].m_ucWindSpeed = 2;
  g_RandomSeedSlots[RANDSLOT_GROWTH] = 12345;
  round_->ApplyWeatherItems(4, false);
  EXPECT_EQ(state_->m_aHole[4].m_nWeather, 1);
  EXPECT_EQ(state_->m_aHole[4].m_ucWindSpeed, 2);
  EXPECT_EQ(g_RandomSeedSlots[RANDSLOT_GROWTH], 12345u);
}

// A charm that darkens the sky moves a later hole at most one class from the hole before, unless kept.
TEST_F(RoundPresentation, ACharmedWeatherStaysWithinOneClassOfThePreviousHole) {
  state_->m_Round.m_ucPlayerCount = 1;
  state_->m_aPlayer[0].m_asItem[2] = 71;
  state_->m_aPlayer[0].m_asItem[3] = 71;  // strength 60 against 0
  for (bool keep : {false, true}) {
    for (std::uint32_t seed = 1; seed < 400; seed += 3) {
      const int r = NextDraw(seed);
      // Draws of 60 and more lie outside the charm's strength, and this test looks at those that
      // take effect.
      if (r >= 60) continue;
      // The hole before is clear, so without keep the new weather is capped at 0 + 1 = 1. With
      // keep the draw decides alone: 40 gives 2 + 0 = 2 and 41 gives 2 + 1 = 3.
      state_->m_aHole[5].m_nWeather = 0;
      state_->m_aHole[6].m_nWeather = 0;
      g_RandomSeedSlots[RANDSLOT_GROWTH] = seed;
      round_->ApplyWeatherItems(6, keep);
      EXPECT_EQ(state_->m_aHole[6].m_nWeather, keep ? 2 + r % 2 : 1) << seed;
    }
  }
  // The first hole has no hole before it.
  g_RandomSeedSlots[RANDSLOT_GROWTH] = 1;
  const int r = NextDraw(1);
  state_->m_aHole[0].m_nWeather = 0;
  round_->ApplyWeatherItems(0, false);
  // Even without keep the cap does not apply at hole 0, so the result is the uncapped 2 or 3.
  if (r < 60) EXPECT_EQ(state_->m_aHole[0].m_nWeather, 2 + r % 2);
}

TEST_F(RoundPresentation, AWindCharmRaisesTheWindTo5To10) {
  state_->m_Round.m_ucPlayerCount = 1;
  state_->m_aPlayer[0].m_asItem[2] = 73;
  for (std::uint32_t seed = 1; seed < 600; seed += 5) {
    // A speed of 1 lies outside 5 to 10, so a raised wind and an untouched one cannot be confused.
    state_->m_aHole[2].m_ucWindSpeed = 1;
    g_RandomSeedSlots[RANDSLOT_GROWTH] = seed;
    const int r = NextDraw(seed);
    round_->ApplyWeatherItems(2, false);
    const int speed = state_->m_aHole[2].m_ucWindSpeed;
    if (r < 30) {
      EXPECT_GE(speed, 5) << seed;
      EXPECT_LE(speed, 10) << seed;
    } else {
      EXPECT_EQ(speed, 1) << seed;
    }
  }
}

// Neighbouring cases mark the borders. With weather 0, course 3 layout 0 shows the flare at hole 8
// but not at 9, and course 6 layout 0 at 9 but not at 10, while course 6 layout 1 still shows it
// at 11. Holes count from 0.
TEST(RoundLensFlare, WhereTheSunsFlareMayShow) {
  const struct {
    int course, layout, hole, weather;
    bool shown;
  } cases[] = {
      {0, 0, 0, 0, true},   {0, 0, 0, 1, false}, {5, 1, 4, 3, false}, {2, 0, 0, 0, false},
      {2, 1, 17, 0, false}, {1, 0, 3, 0, true},  {1, 1, 3, 0, false}, {4, 1, 0, 0, false},
      {4, 0, 0, 0, true},   {3, 0, 8, 0, true},  {3, 0, 9, 0, false}, {3, 1, 0, 0, false},
      {6, 0, 10, 0, false}, {6, 0, 9, 0, true},  {6, 1, 11, 0, true}, {7, 0, 0, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameMain_LensFlareAllowed(c.course, c.layout, c.hole, c.weather), c.shown)
        << c.course << "/" << c.layout << " hole " << c.hole << " weather " << c.weather;
}

// Changing one argument at a time shows what matters: course 3 layout 0 changes colour between
// holes 8 and 9, hole 9 changes again with weather 1, and course 7 changes with the sky argument.
TEST(RoundBackground, TheColourWhereTheSkyIsHidden) {
  const struct {
    int course, layout, hole, weather, sky;
    Rgb4 colour;
  } cases[] = {
      {0, 0, 0, 0, 0, {80, 80, 128, 255}},   {1, 0, 0, 0, 0, {255, 217, 136, 255}},
      {1, 1, 0, 2, 0, {110, 100, 74, 255}},  {2, 1, 0, 3, 0, {60, 55, 50, 255}},
      {3, 0, 8, 0, 0, {165, 188, 100, 255}}, {3, 0, 9, 0, 0, {180, 128, 118, 255}},
      {3, 1, 9, 0, 0, {170, 170, 175, 255}}, {3, 0, 9, 1, 0, {150, 150, 150, 255}},
      {6, 1, 0, 3, 2, {100, 100, 90, 255}},  {7, 0, 0, 0, 0, {80, 172, 48, 255}},
      {7, 1, 5, 2, 0, {120, 130, 120, 255}}, {7, 0, 0, 0, 1, {128, 224, 224, 255}},
      {7, 0, 9, 1, 2, {170, 155, 140, 255}}, {7, 1, 0, 3, 3, {145, 150, 140, 255}},
  };
  for (const auto& c : cases) {
    const Rgb4 got = GameMain_BackgroundColour(c.course, c.layout, c.hole, c.weather, c.sky);
    // The byte comparison covers alpha too. The message casts the channels to int so that they
    // print as numbers.
    EXPECT_EQ(std::memcmp(&got, &c.colour, sizeof got), 0)
        << c.course << "/" << c.layout << " hole " << c.hole << " weather " << c.weather << " sky " << c.sky
        << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
  }
}

// The edit course is lit by the sky its header holds, of the slot the round plays, within 0-3: the
// background colour and both fogs' far distances.
TEST_F(RoundPresentation, TheEditCourseIsLitAndFoggedByItsOwnSky) {
  auto set = std::make_unique<EditCourseSet>();
  set->CreateCourses();
  // The state gets a raw pointer while the set stays owned by this test, so the pointer has to be
  // cleared before the test returns.
  state_->m_pEditCourseSet = set.get();
  CFogNode fogs[2];
  round_->m_pFogNodes[0] = &fogs[0];
  round_->m_pFogNodes[1] = &fogs[1];
  CRoundState& round = state_->m_Round;
  round.m_ucCourse = 7;
  const struct {
    int variant, sky0, sky1;
    std::uint8_t r, g, b;
    float far0, far1;
  } cases[] = {
      {0, 2, 0, 255, 217, 136, 15000.0f, 4000.0f}, {1, 2, 1, 128, 224, 224, 20000.0f, 17500.0f},
      {0, 0, 3, 80, 172, 48, 95500.0f, 56500.0f},  {0, 3, 0, 165, 188, 100, 3000.0f, 3000.0f},
      {0, 9, 0, 165, 188, 100, 3000.0f, 3000.0f},  {1, 0, -4, 80, 172, 48, 95500.0f, 56500.0f},
  };
  for (const auto& c : cases) {
    round.m_ucCourseVariant = static_cast<std::uint8_t>(c.variant);
    // Both slots are filled, and the variant picks one: variant 1 with skies 2 and 1 must give sky
    // 1. Out of range values are clamped, so 9 gives the result of sky 3 and -4 that of sky 0.
    set->m_pCourse[0]->m_nSky = c.sky0;
    set->m_pCourse[1]->m_nSky = c.sky1;
    round_->SetupLighting(true);
    EXPECT_EQ(g_HiG.m_BgColor[0], c.r) << c.variant << " " << c.sky0 << " " << c.sky1;
    EXPECT_EQ(g_HiG.m_BgColor[1], c.g) << c.variant << " " << c.sky0 << " " << c.sky1;
    EXPECT_EQ(g_HiG.m_BgColor[2], c.b) << c.variant << " " << c.sky0 << " " << c.sky1;
    EXPECT_EQ(g_HiG.m_BgColor[3], 255);
    EXPECT_EQ(fogs[0].m_fFar, c.far0) << c.variant << " " << c.sky0 << " " << c.sky1;
    EXPECT_EQ(fogs[1].m_fFar, c.far1) << c.variant << " " << c.sky0 << " " << c.sky1;
  }
  // Without the edit courses the edit course is sky 0.
  state_->m_pEditCourseSet = nullptr;
  round_->SetupLighting(true);
  EXPECT_EQ(fogs[0].m_fFar, 95500.0f);
  // The fog nodes are locals of this test, so the round must let go of them before they are
  // destroyed.
  round_->m_pFogNodes[0] = round_->m_pFogNodes[1] = nullptr;
}

TEST_F(RoundPresentation, EquipmentChangesCountOnlyWithTrainingBalls) {
  CPlayerState& player = state_->m_aPlayer[0];
  // The round remembers the club set and ball it was set up with. Starting from the player's own
  // items makes the first comparison equal.
  round_->m_nClubSetId = player.m_asItem[0];
  round_->m_nBallId = player.m_asItem[1];
  round_->m_bTrainingBall = true;
  EXPECT_FALSE(round_->IsEquipmentChanged());
  player.m_asItem[1] = 44;
  EXPECT_TRUE(round_->IsEquipmentChanged());
  // The ball is put back first, so that the club set is the sole difference in the next check.
  player.m_asItem[1] = static_cast<std::int16_t>(round_->m_nBallId);
  player.m_asItem[0] = 7;
  EXPECT_TRUE(round_->IsEquipmentChanged());
  // The club set still differs here, which shows that the flag alone turns the answer to false.
  round_->m_bTrainingBall = false;
  EXPECT_FALSE(round_->IsEquipmentChanged());
}

}  // namespace
