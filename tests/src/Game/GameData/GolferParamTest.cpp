/*
 * Checks how a golfer's power, control, timing and other parameters come out of base values,
 * equipped items, item experience and the conditions of the shot. The fixture fills one custom
 * golfer's slot in the save data, and the tests then write golfer, round and hole state directly
 * before calling the calculations. Static calls take golfer, items and lie as arguments, while
 * calls on a player record read them from that record, so both routes are compared with fixed
 * numbers. Later tests cover item mastery, birdie achievements, custom flags, names and two small
 * classifiers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/RandSlot.h"
#include "ScriptedRand.h"

namespace {

// Golfer id of the custom character that the fixture prepares. The other golfers used in these
// tests have ids from 0 to 12 and count as stock golfers.
constexpr int kCustom = 13;

// The conditions of the hole and shot a parameter case runs under.
struct Conditions {
  // Zero in every field is the neutral setting, so a case written with {} runs without rain, wind
  // or a missed swing.
  int weather = 0;
  int wind = 0;
  int clubKind = 0;
  int course = 0;
  int accuracy = 0;
};

// One row of the parameter table. Rows are filled by position, and inPlay and lie are neighbouring
// ints, so swapping them would still compile.
struct ParamCase {
  const char* name;
  GolferParamKind kind;
  int chara;
  std::vector<int16_t> items;
  // 1 for a shot during a round, 0 for a menu. Golfer preferences and chains count only with 1:
  // golfer 0 on lie 8 has power 105 in play but 100 in the menu.
  int inPlay;
  int lie;
  Conditions cond;
  std::vector<std::pair<int, int>> exp;  // (item, experience) of the golfer
  int expected;
};

class GolferParamTest : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    CustomCharacter* c = Save().GetCustomSlotOfId(kCustom);
    c->m_ucInUse = 1;
    // Seven 16-bit words, matching the byte count copied below. The custom rows of the table
    // depend on these words and on the two values after them, so changing any of them can shift
    // those expected results.
    const uint16_t growth[7] = {30, 10, 20, 0, 0, 0, 10};
    std::memcpy(c->m_ausGrowth, growth, sizeof(growth));
    c->m_cBase = 2;
    c->m_cGrowth = -1;
    // Copies five bytes: the four of the name and the terminating zero, which the string
    // comparisons in the last test need.
    std::memcpy(c->m_szName, "\x83\x5E\x83\x8D", 5);
  }

  // Writes all five conditions on each call, so a neutral case also clears what the case before it
  // left in the shared round and hole.
  void Apply(const Conditions& cond) {
    HoleInfo* hole = State().GetCurrentHoleInfo();
    hole->m_nWeather = cond.weather;
    hole->m_ucWindSpeed = static_cast<uint8_t>(cond.wind);
    Round().m_nClubKind = cond.clubKind;
    Round().m_ucCourse = static_cast<uint8_t>(cond.course);
    Round().m_nAccuracyClass = cond.accuracy;
  }
};

TEST_F(GolferParamTest, ParametersOfStockAndCustomGolfers) {
  const Conditions rain{3, 0, 0, 0, 0};
  // Wind 5 is enough to raise the bonus of item 80, from 106 to 107 in the rows below.
  const Conditions windy{0, 5, 0, 0, 0};
  const Conditions approach{0, 0, 2, 0, 0};
  // Accuracy class 1 lowers the power with item 27 from 111 to 109, but only in play; the menu row
  // stays at 111.
  const Conditions missed{0, 0, 0, 0, 1};
  // Item bonuses are in tenths of a point and the fraction is dropped. Item 16 with 56 experience
  // is at level 56 / 28 = 2, so its bonus is 60 + 2 * 5 = 70 and power is 100 + 7 = 107. With 90
  // experience it is at level 3, and the bonus of 75 still gives 107.
  const ParamCase cases[] = {
      // Base values with the default club set and ball.
      {"stock power", PARAM_POWER, 0, {1, 40, 0, 0}, 0, 0, {}, {}, 100},
      {"stock control", PARAM_CONTROL, 0, {1, 40, 0, 0}, 0, 0, {}, {}, 86},
      {"stock timing", PARAM_TIMING, 0, {1, 40, 0, 0}, 0, 0, {}, {}, 118},
      {"no items", PARAM_TIMING, 0, {0, 0, 0, 0}, 0, 0, {}, {}, 105},
      // Bonus per level from the golfer's experience (item 16: 28 per level, power 60 + 5 per level).
      {"level 0", PARAM_POWER, 0, {16, 0, 0, 0}, 0, 0, {}, {}, 106},
      {"level 2", PARAM_POWER, 0, {16, 0, 0, 0}, 0, 0, {}, {{16, 56}}, 107},
      // Two beginner items: 10 percent off the base.
      {"beginner power", PARAM_POWER, 0, {2, 41, 0, 0}, 0, 0, {}, {}, 90},
      {"beginner control", PARAM_CONTROL, 0, {2, 41, 0, 0}, 0, 0, {}, {}, 76},
      {"one beginner item", PARAM_TIMING, 0, {2, 0, 0, 0}, 0, 0, {}, {}, 99},
      // The stock golfers' own preferences, in play only.
      {"rough power golfer 0", PARAM_POWER, 0, {0, 0, 0, 0}, 1, 8, {}, {}, 105},
      {"rough power menu", PARAM_POWER, 0, {0, 0, 0, 0}, 0, 8, {}, {}, 100},
      {"sand power golfer 0", PARAM_POWER, 0, {0, 0, 0, 0}, 1, 12, {}, {}, 105},
      {"rain power golfer 12", PARAM_POWER, 12, {0, 0, 0, 0}, 1, 0, rain, {}, 101},
      {"rough control golfer 7", PARAM_CONTROL, 7, {0, 0, 0, 0}, 1, 9, {}, {}, 121},
      {"rough control golfer 12", PARAM_CONTROL, 12, {0, 0, 0, 0}, 1, 9, {}, {}, 76},
      {"approach control golfer 1", PARAM_CONTROL, 1, {0, 0, 0, 0}, 1, 0, approach, {}, 126},
      {"approach control golfer 4", PARAM_CONTROL, 4, {0, 0, 0, 0}, 1, 0, approach, {}, 61},
      {"approach sand golfer 4", PARAM_CONTROL, 4, {0, 0, 0, 0}, 1, 12, approach, {}, 65},
      {"wind control golfer 8", PARAM_CONTROL, 8, {0, 0, 0, 0}, 1, 0, windy, {}, 95},
      {"rain control golfer 2", PARAM_CONTROL, 2, {0, 0, 0, 0}, 1, 16, rain, {}, 95},
      {"timing golfer 9 sand", PARAM_TIMING, 9, {0, 0, 0, 0}, 1, 13, {}, {}, 94},
      {"trouble golfer 12 sand", PARAM_TROUBLE, 12, {0, 0, 0, 0}, 1, 11, {}, {}, 71},
      // Custom golfer: base and growth words of the slot, no golfer preferences.
      {"custom power", PARAM_POWER, kCustom, {0, 0, 0, 0}, 1, 8, {}, {}, 100},
      {"custom control", PARAM_CONTROL, kCustom, {0, 0, 0, 0}, 0, 0, {}, {}, 88},
      {"custom timing", PARAM_TIMING, kCustom, {0, 0, 0, 0}, 0, 0, {}, {}, 93},
      {"custom capacity", PARAM_CAPACITY, kCustom, {0, 0, 0, 0}, 0, 0, {}, {}, 35},
      {"custom beginner", PARAM_POWER, kCustom, {2, 41, 0, 0}, 0, 0, {}, {}, 90},
      {"custom item level", PARAM_POWER, kCustom, {16, 0, 0, 0}, 0, 0, {}, {{16, 90}}, 107},
      {"stock capacity", PARAM_CAPACITY, 6, {1, 40, 0, 0}, 1, 0, {}, {}, 38},
      // Special effects of items on the item bonus.
      {"golfer 6 with item 36", PARAM_POWER, 6, {36, 0, 0, 0}, 0, 0, {}, {}, 129},
      {"golfer 0 with item 36", PARAM_POWER, 0, {36, 0, 0, 0}, 0, 0, {}, {}, 116},
      {"items 29 and 61", PARAM_POWER, 0, {29, 61, 0, 0}, 0, 0, {}, {}, 108},
      {"item 61 alone", PARAM_POWER, 0, {0, 61, 0, 0}, 0, 0, {}, {}, 107},
      {"item 93 level 5", PARAM_POWER, 0, {19, 0, 93, 0}, 0, 0, {}, {{93, 200}}, 115},
      {"item 27 clean swing", PARAM_POWER, 0, {27, 0, 0, 0}, 1, 0, {}, {}, 111},
      {"item 27 missed swing", PARAM_POWER, 0, {27, 0, 0, 0}, 1, 0, missed, {}, 109},
      {"item 27 missed in menu", PARAM_POWER, 0, {27, 0, 0, 0}, 0, 0, missed, {}, 111},
      {"item 80 windy", PARAM_POWER, 0, {0, 0, 80, 0}, 1, 0, windy, {{80, 100}}, 107},
      {"item 80 calm", PARAM_POWER, 0, {0, 0, 80, 0}, 1, 0, {}, {{80, 100}}, 106},
      // Chains: the natural curve and the height.
      {"curve golfer 12", PARAM_NATURAL_CURVE, 12, {0, 0, 0, 0}, 1, 0, {}, {}, -5},
      {"draw and straight chains", PARAM_NATURAL_CURVE, 12, {0, 0, 94, 96}, 1, 0, {}, {}, -3},
      {"fade chain", PARAM_NATURAL_CURVE, 3, {0, 0, 95, 0}, 1, 0, {}, {}, 3},
      {"chain in menu", PARAM_NATURAL_CURVE, 12, {0, 0, 94, 0}, 0, 0, {}, {}, -5},
      {"custom curve", PARAM_NATURAL_CURVE, kCustom, {0, 0, 0, 0}, 1, 0, {}, {}, 1},
  };
  for (const ParamCase& c : cases) {
    SCOPED_TRACE(c.name);
    Apply(c.cond);
    // Experience is stored per golfer and item, outside the arguments of the calculation, so it
    // has to be in place before the call.
    for (const auto& [item, exp] : c.exp) State().SetItemExp(c.chara, item, exp);
    EXPECT_EQ(CPlayerState::CalcParam(c.kind, c.chara, c.items.data(), static_cast<int>(c.items.size()),
                                      c.inPlay, c.lie),
              c.expected);
    // Back to zero, because all rows share one fixture and a later row with the same golfer and
    // item would otherwise start at a higher level. EXPECT_EQ does not leave the loop, so this
    // also runs after a mismatch.
    for (const auto& [item, exp] : c.exp) State().SetItemExp(c.chara, item, 0);
  }
}

TEST_F(GolferParamTest, BreakdownRecordsBaseItemsAndTotal) {
  const int16_t items[4] = {1, 40, 0, 0};
  ParamBreakdown parts{};
  // The optional last argument receives the parts of the sum: 105 + (80 + 50) / 10 = 118. The
  // total is the same as in the table row without it.
  EXPECT_EQ(CPlayerState::CalcParam(PARAM_TIMING, 0, items, 4, 0, 0, &parts), 118);
  EXPECT_EQ(parts.m_sBase, 105);
  EXPECT_EQ(parts.m_asItemBonus[0], 80);
  EXPECT_EQ(parts.m_asItemBonus[1], 50);
  EXPECT_EQ(parts.m_asItemBonus[2], 0);
  EXPECT_EQ(parts.m_sTotal, 118);
}

// Height chains work in play only: item 97 lifts golfer 6 from 98 to 103, yet leaves 98 in the
// menu. Items 98 and 99 worn together bring the same golfer to 97.
TEST_F(GolferParamTest, HeightChains) {
  struct {
    std::vector<int16_t> items;
    int chara;
    int inPlay;
    int expected;
  } cases[] = {
      {{0, 0, 0, 0}, 6, 1, 98},    {{0, 0, 97, 0}, 6, 1, 103}, {{0, 0, 98, 99}, 6, 1, 97},
      {{0, 0, 99, 0}, 10, 1, 100}, {{0, 0, 97, 0}, 6, 0, 98},  {{0, 0, 0, 0}, kCustom, 1, 100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CPlayerState::CalcHeight(c.chara, c.items.data(), 4, c.inPlay), c.expected);
}

TEST_F(GolferParamTest, PlayerRecordUsesItsOwnGolferItemsAndLie) {
  CPlayerState& p = State().m_aPlayer[0];
  p.m_sCharaId = 0;
  // The lie comes from the record here, not from an argument. The result of 105 matches the table
  // row for golfer 0 in play on lie 8 with no items.
  p.m_nLie = 8;
  EXPECT_EQ(p.CalcParamWithItems(PARAM_POWER), 105);  // in play on the rough
  EXPECT_EQ(p.CalcHeightParam(), 100);
  EXPECT_EQ(p.CalcCapacity(), 50);
  // Power acts as a percentage of the club's carry, so a power of 100 gives the full carry.
  EXPECT_FLOAT_EQ(CPlayerState::CalcPowerDistance(0, p.m_asItem, 4, 0),
                  100 * MasterData::GetClubCarry(0) * 0.01f);
}

TEST_F(GolferParamTest, MasteryWeightsAndLevels) {
  CPlayerState& p = State().m_aPlayer[0];
  p.m_sCharaId = 0;
  p.m_asItem[0] = 16;  // 28 per level, 7 levels, weight 15
  // One point short of level 3: 83 / 28 rounds down to 2, and 84 would be needed for the next
  // level.
  State().SetItemExp(0, 16, 83);
  EXPECT_EQ(p.GetItemMastery(16), 2);
  EXPECT_EQ(p.GetEquippedItemMastery(0), 2);
  EXPECT_EQ(p.GetEquippedItemWeight(0), 15);
  EXPECT_EQ(p.GetEquippedItemLevels(0), 7);
  // No experience per level: no level, whatever the (custom, unclamped) experience.
  p.m_sCharaId = kCustom;
  State().SetItemExp(kCustom, 87, 500);
  EXPECT_EQ(p.GetItemMastery(87), 0);
  // Stock experience is clamped at the item's maximum.
  p.m_sCharaId = 0;
  // Adds to the 83 already stored; the sum of 1083 is cut to 7 levels of 28, which is 196.
  p.AddItemExp(16, 1000);
  EXPECT_EQ(State().GetItemExp(0, 16), 28 * 7);
}

TEST_F(GolferParamTest, BirdieAchievementsAndCustomFlags) {
  CPlayerState& p = State().m_aPlayer[0];
  p.m_sCharaId = kCustom;
  const int par = MasterData::GetHolePar(0, 3);
  // One stroke under par sets the grid entry whose last index is 1; two under sets the one with
  // index 0. They are separate, so the better score still counts as new after the first has been
  // recorded.
  p.m_asStrokes[3] = static_cast<int16_t>(par - 1);
  EXPECT_TRUE(p.RecordBirdie(kCustom, 0, 3, 1));
  // Same score on the same hole again: the achievement is already stored, so nothing new is
  // reported.
  EXPECT_FALSE(p.RecordBirdie(kCustom, 0, 3, 1));
  EXPECT_EQ(Save().GetCustomGrid(kCustom, 0, 3, 1, 1), 1);
  p.m_asStrokes[3] = static_cast<int16_t>(par - 2);
  EXPECT_TRUE(p.RecordBirdie(kCustom, 0, 3, 1));
  EXPECT_EQ(Save().GetCustomGrid(kCustom, 0, 3, 1, 0), 1);
  p.m_asStrokes[4] = static_cast<int16_t>(MasterData::GetHolePar(0, 4));
  EXPECT_FALSE(p.RecordBirdie(kCustom, 0, 4, 0));
  EXPECT_FALSE(p.RecordBirdie(5, 0, 3, 0));  // stock golfers keep no achievements

  p.SetCustomFlag(22, 1);
  EXPECT_EQ(p.GetCustomFlag(22), 1);
  EXPECT_EQ(Save().GetCustomSlotOfId(kCustom)->m_aucGrowthFlag[22], 1);
  p.SetCustomFlag(40, 1);  // outside the 32 flag bytes: ignored
  EXPECT_EQ(p.GetCustomFlag(40), 0);
  // With a stock golfer on the record the flag is not kept, even though index 1 lies within the
  // valid range.
  p.m_sCharaId = 3;
  p.SetCustomFlag(1, 1);
  EXPECT_EQ(p.GetCustomFlag(1), 0);
}

TEST_F(GolferParamTest, UnderParNamesAndClassifiers) {
  // Player, course and hole must agree with the record filled below, since the call for the
  // current hole takes no arguments and finds them through the round.
  Round().m_cCurPlayer = 1;
  Round().m_ucCourse = 0;
  Round().m_ucHole = 2;
  State().m_aPlayer[1].m_asStrokes[2] = 2;
  EXPECT_EQ(State().GetCurrentHoleUnderPar(), MasterData::GetHolePar(0, 2) - 2);
  // No strokes have been entered for this hole, so the full par comes back.
  EXPECT_EQ(State().GetHoleUnderPar(0, 5), MasterData::GetHolePar(0, 5));

  // A custom golfer has one name for both the short and the full form, while stock golfers have a
  // separate lookup for each.
  EXPECT_STREQ(MasterData::GetCharacterName(kCustom), "\x83\x5E\x83\x8D");
  EXPECT_STREQ(MasterData::GetCharacterFullNameAny(kCustom), "\x83\x5E\x83\x8D");
  EXPECT_STREQ(MasterData::GetCharacterName(3), MasterData::GetCharacterShortName(3));
  EXPECT_STREQ(MasterData::GetCharacterFullNameAny(3), MasterData::GetCharacterFullName(3));

  // The two classifiers run in opposite directions: a positive sign gives 0 and a negative one 2,
  // whereas a low percentage gives 0 and a high one 2. For percentages the middle class covers 99
  // to 101 inclusive.
  EXPECT_EQ(ClassifySign(5), 0);
  EXPECT_EQ(ClassifySign(0), 1);
  EXPECT_EQ(ClassifySign(-1), 2);
  EXPECT_EQ(ClassifyPercent(98), 0);
  EXPECT_EQ(ClassifyPercent(99), 1);
  EXPECT_EQ(ClassifyPercent(101), 1);
  EXPECT_EQ(ClassifyPercent(102), 2);
}

}  // namespace
