// The character status panel on its own: grades, bar lengths and their ten steps, the distance in
// either unit, the over-capacity colours, the unavailable golfer and the number change that a second
// change continues, and the numbers' scale.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/OtherTask/CharStatus.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "PrimVertex.h"

namespace {

TEST(CharStatusValues, GradesBarTargetsAndDistanceUnits) {
  const int grades[][2] = {{0, 0}, {75, 0}, {76, 1}, {85, 1}, {86, 2}, {135, 6}, {136, 7}, {400, 7}};
  for (const auto& g : grades) EXPECT_EQ(GetParamGrade(g[0]), g[1]) << g[0];
  EXPECT_FLOAT_EQ(CharState_BarTarget(130.0f), 116.0f);
  EXPECT_FLOAT_EQ(CharState_BarTarget(50.0f), 20.0f);
  EXPECT_FLOAT_EQ(CharState_BarTarget(200.0f), 116.0f);
  EXPECT_FLOAT_EQ(CharState_BarTarget(10.0f), 0.0f);
  EXPECT_EQ(CharState_DistanceShown(200.7f, 1), 200);
  EXPECT_EQ(CharState_DistanceShown(200.7f, 0), 219);
}

class StatusPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool heap = [] {
      InitMemory();
      return true;
    }();
    (void)heap;
    Texture_CreateTable(256);
    savedState_ = g_pGameState;
    savedShared_ = g_pMenuSharedState;
    savedGuide_ = g_pMenuGuideState;
    state_ = std::make_unique<CGameState>();
    shared_ = std::make_unique<MenuSharedState>();
    guide_ = std::make_unique<CMenuGuideState>();
    g_pGameState = state_.get();
    g_pMenuSharedState = shared_.get();
    g_pMenuGuideState = guide_.get();
    panel_ = std::make_unique<CCharState>();
    // Shown, at rest, for player 0.
    guide_->SetEnd(1, 2, 0);
    guide_->m_nShownPlayer = 0;
    panel_->Exec();
  }
  void TearDown() override {
    panel_.reset();
    g_pGameState = savedState_;
    g_pMenuSharedState = savedShared_;
    g_pMenuGuideState = savedGuide_;
  }
  void Show(int chara) {
    guide_->m_nPreviousChara = guide_->m_nShownChara;
    guide_->m_nShownChara = static_cast<std::int16_t>(chara);
  }
  void Unlock(int chara) { state_->m_SaveData.SetBit(chara, 1); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) panel_->Exec();
  }
  void Values(int chara, bool equip, float v[CHARSTATE_VALUES]) {
    CharState_CalcValues(*guide_, 0, chara, equip, false, v);
  }

  CGameState* savedState_ = nullptr;
  MenuSharedState* savedShared_ = nullptr;
  CMenuGuideState* savedGuide_ = nullptr;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<MenuSharedState> shared_;
  std::unique_ptr<CMenuGuideState> guide_;
  std::unique_ptr<CCharState> panel_;
};

TEST_F(StatusPanel, BarsMoveInTenEqualStepsToTheirLengths) {
  Unlock(0);
  Show(0);
  guide_->m_bRefresh = 1;
  float plain[CHARSTATE_VALUES], equip[CHARSTATE_VALUES];
  Values(0, false, plain);
  Values(0, true, equip);
  for (int step = 1; step <= 12; ++step) {
    Frames(1);
    const float k = static_cast<float>(std::min(step, 10));
    for (int b = 0; b < 6; ++b) {
      // From 0, each step adds a tenth of the way; the clamp holds it within 0..116.
      const float rawPlain = (plain[b] * 1.2f - 40.0f) * k / 10.0f;
      const float rawEquip = (equip[b] * 1.2f - 40.0f) * k / 10.0f;
      ASSERT_NEAR(panel_->m_afBarPlain[b], std::clamp(rawPlain, 0.0f, 116.0f), 0.01f) << step << " " << b;
      ASSERT_NEAR(panel_->m_afBarEquip[b], std::clamp(rawEquip, 0.0f, 116.0f), 0.01f) << step << " " << b;
    }
  }
  for (int b = 0; b < 6; ++b) EXPECT_NEAR(panel_->m_afBarEquip[b], CharState_BarTarget(equip[b]), 0.01f);
}

TEST_F(StatusPanel, ALockedGolferShowsNothingUnlessEveryGolferIsShown) {
  Show(3);  // locked: its save flag is clear
  guide_->m_bRefresh = 1;
  Frames(25);
  for (int b = 0; b < 6; ++b) EXPECT_EQ(panel_->m_afBarEquip[b], 0.0f);
  for (float v : panel_->m_afValue) EXPECT_EQ(v, 0.0f);
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(panel_->m_aSprite[CCharState::kGrades + k].IsVisible());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(panel_->m_aString[i].IsVisible());
  for (int i = 3; i < 7; ++i) EXPECT_EQ(panel_->m_aString[i].m_nGlyphs, 0u);
  // An empty custom slot likewise; with the show-all flag every golfer counts.
  float v[CHARSTATE_VALUES];
  Values(14, true, v);
  EXPECT_EQ(v[CHARSTATE_POINTS], 0.0f);
  guide_->m_bShowAll = 1;
  Frames(1);
  EXPECT_GT(panel_->m_afValue[CHARSTATE_POINTS], 0.0f);
  EXPECT_TRUE(panel_->m_aSprite[CCharState::kGrades].IsVisible());
}

// The distance, capacity and item points are drawn 1.25 times their glyphs at load and 1.1 times
// from the first draw on; the item points of the equipment rows keep their size.
TEST_F(StatusPanel, TheThreeNumbersTakeTheirScale) {
  const auto scale = [&](int s) {
    const Matrix4& m = panel_->m_aString[s].m_Matrix;
    EXPECT_EQ(m.m[0][0], m.m[1][1]) << s;
    return m.m[0][0];
  };
  CCharState loaded;
  for (int s = 0; s < 7; ++s)
    EXPECT_FLOAT_EQ(loaded.m_aString[s].m_Matrix.m[0][0], s < 3 ? 1.25f : 1.0f) << s;
  Unlock(0);
  Show(0);
  Frames(25);
  for (int s = 0; s < 7; ++s) EXPECT_FLOAT_EQ(scale(s), s < 3 ? 1.1f : 1.0f) << s;
  // A glyph of the distance drawn 1.1 times as wide as the string lays it out.
  CMenuFontOut& distance = panel_->m_aString[0];
  ASSERT_GT(distance.m_nGlyphs, 0u);
  distance.Transform(distance.m_Matrix);
  const support::PrimVertexValue a = support::PrimVertex(distance.m_Prim, 0),
                                 b = support::PrimVertex(distance.m_Prim, 1);
  EXPECT_NEAR(b.x - a.x, 1.1f * (distance.m_aPos[1].x - distance.m_aPos[0].x), 0.1f);
}

TEST_F(StatusPanel, ItemsOverCapacityTurnTheNumbersRedAndTheNamesGrey) {
  Unlock(0);
  Show(0);
  Frames(25);
  auto red = [&](int s) {
    std::uint8_t r, g, b, a;
    panel_->m_aString[s].m_Prim.GetRGBA(0, &r, &g, &b, &a);
    return r > g;
  };
  EXPECT_FALSE(red(1));
  EXPECT_NE(panel_->m_nTextColor, 0x808080FFu);
  // The heaviest club, ball and accessories are more than any golfer carries.
  int heaviest[3] = {1, 40, 71};
  for (int id = 1; id <= 99; ++id) {
    const int kind = id < 40 ? 0 : id < 71 ? 1 : 2;
    if (MenuItemPoints(id) > MenuItemPoints(heaviest[kind])) heaviest[kind] = id;
  }
  CPlayerState& p = state_->m_aPlayer[0];
  p.m_asItem[0] = static_cast<std::int16_t>(heaviest[0]);
  p.m_asItem[1] = static_cast<std::int16_t>(heaviest[1]);
  p.m_asItem[2] = p.m_asItem[3] = static_cast<std::int16_t>(heaviest[2]);
  Frames(1);
  ASSERT_GT(panel_->m_afValue[CHARSTATE_POINTS], panel_->m_afValue[CHARSTATE_CAPACITY]);
  EXPECT_TRUE(red(1));
  EXPECT_TRUE(red(2));
  EXPECT_FALSE(red(0));
  EXPECT_EQ(panel_->m_nTextColor, 0x808080FFu);
}

TEST_F(StatusPanel, ASecondChangeWithinTwentyFramesContinuesFromTheShownNumbers) {
  Unlock(0);
  Unlock(1);
  state_->m_SaveData.m_Options.m_ucShotUnit = 1;
  float a[CHARSTATE_VALUES], b[CHARSTATE_VALUES];
  CharState_CalcValues(*guide_, 0, 0, true, false, a);
  CharState_CalcValues(*guide_, 0, 1, true, false, b);
  ASSERT_NE(a[CHARSTATE_DISTANCE], b[CHARSTATE_DISTANCE]);
  guide_->m_bResetComparison = 1;
  Frames(1);
  Show(0);
  Frames(25);
  EXPECT_NEAR(panel_->m_afShown[0], a[CHARSTATE_DISTANCE], 0.01f);
  Show(1);
  Frames(8);
  const float midway = panel_->m_afShown[0];
  EXPECT_NEAR(midway, a[CHARSTATE_DISTANCE] + 0.4f * (b[CHARSTATE_DISTANCE] - a[CHARSTATE_DISTANCE]), 0.05f);
  // Back to the first golfer before the count ends: the numbers turn round where they stand.
  Show(0);
  Frames(1);
  EXPECT_NEAR(panel_->m_afShown[0], midway + 0.05f * (a[CHARSTATE_DISTANCE] - midway), 0.05f);
  Frames(19);
  EXPECT_NEAR(panel_->m_afShown[0], a[CHARSTATE_DISTANCE], 0.01f);
  EXPECT_NEAR(panel_->m_afShown[1], a[CHARSTATE_CAPACITY], 0.01f);
}

}  // namespace
