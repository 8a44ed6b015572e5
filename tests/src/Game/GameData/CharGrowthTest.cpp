// The growth model of both growth screens: point bookkeeping, what reaches the save block, the
// count-up, bars, grades, level, distance and the glyph strings.
#include "Game/GameData/CharGrowth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"

namespace {

// An id that is backed by a custom golfer's slot; a stock golfer's id has none and is tested
// separately.
constexpr int kId = 14;

// Sets up a save block with one custom golfer in use and no points spent or stars won. The slot
// pointer points into that block and is valid only as long as the state is.
class Growth : public testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    // The code under test may reach the state through this global, so it must point at the new
    // object; TearDown clears it before the state is freed.
    g_pGameState = state_.get();
    slot_ = Save().GetCustomSlotOfId(kId);
    slot_->m_ucInUse = 1;
    // Each word gets its own value, so a write to the wrong word shows.
    for (int w = 0; w < 7; ++w) slot_->m_ausGrowth[w] = static_cast<std::uint16_t>(10 * w);
    for (int w = 0; w < 7; ++w) slot_->m_ausBase[w] = 100;
    std::memset(slot_->m_aucAchieve, 0, sizeof slot_->m_aucAchieve);
    slot_->m_usPoints = 0;
  }
  void TearDown() override { g_pGameState = nullptr; }
  CSaveData& Save() { return state_->m_SaveData; }
  // Enters the golfer and lets the count-up land on the stored values.
  CharGrowth Enter() {
    CharGrowth g;
    g.Read(Save(), kId);
    // Column c starts counting at frame 20 - c and needs up to eleven calls, so column 0 is the
    // last to finish, at frame 30. Forty frames cover them all.
    for (int f = 0; f < 40; ++f) g.CountUp(f, 0);
    return g;
  }
  // A raw copy of the slot, so that a comparison catches a change in any field, including those a
  // test does not name.
  std::vector<std::uint8_t> SlotBytes() const {
    const auto* p = reinterpret_cast<const std::uint8_t*>(slot_);
    return {p, p + sizeof(CustomCharacter)};
  }
  std::unique_ptr<CGameState> state_;
  CustomCharacter* slot_ = nullptr;
};

// The points available are 10 plus one per star minus those already spent: 3 stars and 13 spent
// leave 0, 2 stars and 4 spent leave 8. Each accepted press then moves the number by one.
TEST_F(Growth, PointBookkeepingOfOneVisit) {
  struct Case {
    const char* name;
    int stars, spent, column, columnValue;
    std::vector<int> presses;  // +1 add, -1 take back
    std::vector<bool> moved;
    int available;
  };
  const Case cases[] = {
      {"a new golfer has 10 points", 0, 0, 0, 0, {}, {}, 10},
      {"earned = spent adds nothing", 3, 13, 0, 0, {+1}, {false}, 0},
      {"a column at 60 refuses", 0, 0, 2, 60, {+1}, {false}, 10},
      {"a column at 59 takes one", 0, 0, 2, 59, {+1, +1}, {true, false}, 9},
      {"nothing added: nothing comes back", 0, 0, 1, 0, {-1}, {false}, 10},
      {"only this visit's points come back",
       2,
       4,
       1,
       0,
       {+1, +1, -1, -1, -1},
       {true, true, true, true, false},
       8},
      {"stars count one point each", 5, 0, 0, 0, {}, {}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called again by hand so that each case starts from a fresh save block instead of the last
    // case's.
    SetUp();
    // Spreads the stars over different cells, since a cell counts once: star 5 sets [5][0][0][1].
    for (int s = 0; s < c.stars; ++s) slot_->m_aucAchieve[s % 7][s / 7][0][s % 2] = 1;
    slot_->m_usPoints = static_cast<std::uint16_t>(c.spent);
    // Screen columns and save words are in different orders; kWord maps the one to the other.
    slot_->m_ausGrowth[CharGrowth::kWord[c.column]] = static_cast<std::uint16_t>(c.columnValue);
    CharGrowth g = Enter();
    for (std::size_t i = 0; i < c.presses.size(); ++i)
      EXPECT_EQ(g.ChangePoint(c.column, c.presses[i] > 0), c.moved[i]) << "press " << i;
    EXPECT_EQ(g.m_nAvailable, c.available);
  }
}

TEST_F(Growth, WhatLeavingWritesToTheSaveBlock) {
  // Three points on column 0, two on column 3 (word 4), one on column 4 (word 3).
  const auto spend = [](CharGrowth& g) {
    for (int i = 0; i < 3; ++i) g.ChangePoint(0, true);
    for (int i = 0; i < 2; ++i) g.ChangePoint(3, true);
    g.ChangePoint(4, true);
  };
  // Two points spent before leave 8 to spend, enough for the six that spend() uses.
  slot_->m_usPoints = 2;
  {
    CharGrowth g = Enter();
    const auto before = SlotBytes();
    spend(g);
    // Undo must also give the points back, or the second spend() would start with two instead of
    // eight.
    g.Undo(Save());
    EXPECT_EQ(SlotBytes(), before) << "undo";
    EXPECT_EQ(g.m_nAvailable, 8);
    spend(g);
    g.Commit(Save(), false);
    // Answering no leaves the slot as it was, which the second block relies on.
    EXPECT_EQ(SlotBytes(), before) << "no";
  }
  {
    CharGrowth g = Enter();
    spend(g);
    g.Commit(Save(), true);
    EXPECT_EQ(slot_->m_usPoints, 2 + 6);
    // Columns 3 and 4 map crosswise: column 3's two points land in word 4 and column 4's one point
    // in word 3.
    const int expected[7] = {0 + 3, 10, 20, 30 + 1, 40 + 2, 50, 60};
    for (int w = 0; w < 7; ++w) EXPECT_EQ(slot_->m_ausGrowth[w], expected[w]) << "word " << w;
    EXPECT_EQ(g.m_anValue[3], 42);
    // After the commit the added count is zero, so these points can no longer be taken back.
    EXPECT_EQ(g.m_anAdded[3], 0);
  }
}

TEST_F(Growth, ShotValuesNeverLeaveTrialWordsBehind) {
  CharGrowth g = Enter();
  const std::int16_t items[4] = {0, 0, 0, 0};
  GrowthShotValues plain{}, with{};
  g.CalcParams(Save(), items, &plain, &with, false);
  // The snapshot is taken before any point is placed: the values may be worked out with the trial
  // points, but the slot must read the same afterwards.
  const auto before = SlotBytes();
  const int power = plain.v[0], control = plain.v[1];
  for (int i = 0; i < 8; ++i) g.ChangePoint(0, true);
  g.CalcParams(Save(), items, &plain, &with, false);
  EXPECT_EQ(SlotBytes(), before);
  // Power growth: a third to power, a quarter off the others.
  EXPECT_EQ(plain.v[0], power + 8 / 3);
  // Eight points take 8 / 4 = 2 off control, while power gains 8 / 3 = 2 in whole numbers.
  EXPECT_EQ(plain.v[1], control - 2);
  EXPECT_EQ(with.v[0], plain.v[0]);
  // The screen after a round lets the points word follow.
  g.CalcParams(Save(), items, &plain, &with, true);
  // With the last argument true the points word is written: 0 spent before plus the 8 placed now.
  EXPECT_EQ(slot_->m_usPoints, 8);
}

TEST_F(Growth, AStockIdWritesNothing) {
  CharGrowth g;
  g.Read(Save(), 3);
  // Copies the whole save block, since a stock id has no slot and a stray write could land
  // anywhere in it.
  const std::vector<std::uint8_t> before(reinterpret_cast<std::uint8_t*>(&Save()),
                                         reinterpret_cast<std::uint8_t*>(&Save()) + sizeof(CSaveData));
  EXPECT_EQ(g.m_nAvailable, 0);
  EXPECT_EQ(g.m_anValue[0], -1);
  EXPECT_FALSE(g.ChangePoint(0, true));
  GrowthShotValues a{}, b{};
  // The item list is null here, which a golfer without a slot must tolerate.
  g.CalcParams(Save(), nullptr, &a, &b, true);
  g.Undo(Save());
  g.Commit(Save(), true);
  const std::vector<std::uint8_t> after(reinterpret_cast<std::uint8_t*>(&Save()),
                                        reinterpret_cast<std::uint8_t*>(&Save()) + sizeof(CSaveData));
  // Compared inside EXPECT_TRUE so that a failure does not print the whole block.
  EXPECT_TRUE(before == after);
}

TEST(GrowthCountUp, ShownValuesByFrame) {
  struct Case {
    int column, value;
    std::vector<int> shown;  // from the column's first counting frame on
  };
  // A tenth of the value, in whole numbers, is added per call, and the eleventh call sets the
  // exact value. So 15 climbs by 1 to 10 and then jumps to 15, 7 stays at 0 until it jumps, and 60
  // climbs by 6 and arrives on the tenth call.
  const Case cases[] = {
      {0, 15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 15}},
      {6, 7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
      {3, 60, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 60}},
  };
  for (const Case& c : cases) {
    CharGrowth g;
    g.ResetCountUp();
    g.m_anValue[c.column] = c.value;
    // The columns start one frame apart, the rightmost first: column 6 at frame 14, column 0 at
    // frame 20.
    const int start = 20 - c.column;
    for (int f = 0; f < start; ++f) g.CountUp(f, 0);
    EXPECT_EQ(g.m_anShown[c.column], 0) << "column " << c.column << " before frame " << start;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      g.CountUp(start + static_cast<int>(i), 0);
      EXPECT_EQ(g.m_anShown[c.column], c.shown[i]) << "column " << c.column << " call " << i;
    }
    // Leaving counts down from frame 0 and rests at 0.
    g.ResetCountUp();
    for (int f = 0; f < 12; ++f) g.CountUp(f, 1);
    EXPECT_EQ(g.m_anShown[c.column], 0);
  }
}

TEST(GrowthDisplay, BarsGradesLevelDistance) {
  struct BarCase {
    int value, shown, added;
    GrowthBar bars[3];
  };
  // Each bar has ten units of two points. 15 with 10 added is 25, or 12 units: 7 blue and 3 orange
  // fill the first bar and 2 orange go to the second. At a total of 60 the bars turn red instead,
  // the later ones only once the shown value has climbed to 20 and 40.
  const BarCase bars[] = {
      {15, 15, 0, {{7, 0, 0}, {0, 0, 0}, {0, 0, 0}}},  {15, 15, 10, {{7, 3, 0}, {0, 2, 0}, {0, 0, 0}}},
      {30, 30, 4, {{10, 0, 0}, {5, 2, 0}, {0, 0, 0}}}, {58, 58, 2, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
      {60, 10, 0, {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}},  {60, 20, 0, {{0, 0, 1}, {0, 0, 1}, {0, 0, 0}}},
      {60, 40, 0, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
  };
  for (const BarCase& c : bars) {
    GrowthBar out[3];
    Growth_ColumnBars(c.value, c.shown, c.added, out);
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(testing::Message() << "value " << c.value << " shown " << c.shown << " bar " << t);
      EXPECT_EQ(out[t].blue, c.bars[t].blue);
      EXPECT_EQ(out[t].orange, c.bars[t].orange);
      EXPECT_EQ(out[t].red, c.bars[t].red);
    }
  }
  // The values sit at the edges of the grades: 75 and 76, 95 and 96, 135 and 136 fall on different
  // sides.
  const std::pair<int, char> grades[] = {{75, 'F'},  {76, 'E'},  {95, 'D'},  {96, 'C'},
                                         {115, 'B'}, {125, 'A'}, {135, 'S'}, {136, 'T'}};
  for (auto [v, letter] : grades) EXPECT_EQ(Growth_GradeLetter(GetParamGrade(v)), letter) << v;
  // The bar grows 1.6 pixels per point above 50: 60 gives 16 and 122 gives 115.2. Below 50 it
  // stays at 0, and it ends at 116.
  const std::pair<int, float> lengths[] = {{40, 0.0f}, {50, 0.0f}, {60, 16.0f}, {122, 115.2f}, {200, 116.0f}};
  for (auto [v, px] : lengths) EXPECT_FLOAT_EQ(Growth_ParamBar(v), px) << v;
  EXPECT_EQ(Growth_LevelShown(0), 1);
  // One level per ten points, counted from 1: 979 / 10 + 1 = 98. The level stops at 99.
  EXPECT_EQ(Growth_LevelShown(979), 98);
  EXPECT_EQ(Growth_LevelShown(5000), 99);
  char text[16];
  // Unit 0 converts metres to yards and cuts the fraction: 250 m is 273.4 yards.
  Growth_DistanceText(250.0f, 0, text, sizeof text);
  EXPECT_STREQ(text, "273Y");
  Growth_DistanceText(250.0f, 1, text, sizeof text);
  EXPECT_STREQ(text, "250M");
}

TEST(GrowthDisplay, GlyphStringsLayOutByTable) {
  GrowthQuad q[8];
  // "12Y" right of 100: 16 + 16 + 15 wide.
  EXPECT_EQ(Growth_PutGlyphString(GrowthValues, q, 8, 100.0f, 10.0f, "12Y", 2, 2, 1.0f, 256.0f, 32.0f), 5);
  // The first 2 in the call is the index of the first quad to fill, and the second aligns the
  // string to the right. The result is the next free index, 2 + 3 = 5.
  EXPECT_FLOAT_EQ(q[2].x0, 100.0f - 47.0f);
  EXPECT_FLOAT_EQ(q[4].x1, 100.0f);
  EXPECT_FLOAT_EQ(q[4].u0, 192.5f / 256.0f);
  EXPECT_FLOAT_EQ(q[4].v1, 24.0f / 32.0f);
  // "T" is the wide rank letter; an unknown character is skipped; the capacity holds.
  EXPECT_EQ(Growth_PutGlyphString(GrowthRanks, q, 8, 0.0f, 0.0f, "T?", 0, 0, 1.0f, 512.0f, 16.0f), 1);
  EXPECT_FLOAT_EQ(q[0].x1, 20.0f);
  EXPECT_EQ(Growth_PutGlyphString(GrowthNumbers, q, 3, 50.0f, 0.0f, "12345", 0, 1, 1.0f, 128.0f, 16.0f), 3);
  // Centring uses the full string, 5 x 11 = 55 wide, although only three of its quads fit.
  EXPECT_FLOAT_EQ(q[0].x0, 50.0f - 27.5f);
}

}  // namespace
