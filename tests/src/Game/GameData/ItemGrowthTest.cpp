/*
 * Checks how much experience an equipped item gains after a swing, after the ball stops and at the
 * end of a hole. A table of cases prepares the round and player in a fresh CGameState, seeds the
 * growth slot so that the draw is known, runs one check and compares both the gain and the
 * generator's next state. Further tests cover level-up reporting, items that cannot grow and a
 * custom golfer's own experience. The seed slots are global, so the fixture saves and restores the
 * growth seed around each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/RandSlot.h"
#include "ScriptedRand.h"

namespace {

// Values of the growth generator's first draws from seed 0.
constexpr uint32_t kSeed0 = 0;  // draws 0
// Each constant is the state before the draw it is named after. 12345 steps to 3554416254, whose
// upper 16 bits are 54236; masked with 0x7FFF that is 21468. The new state is also the next
// constant, so the 9988 draw follows directly.
constexpr uint32_t kSeedDraw21468 = 12345;
constexpr uint32_t kSeedDraw9988 = 3554416254u;   // 9988 % 3 == 1
constexpr uint32_t kSeedDraw22117 = 2802067423u;  // odd

enum Check { SWING, STOP, HOLE_END };

// The cases fill this by position, so the order of the fields matters. setup runs after the item
// is equipped and before the seed is written, so a seed set inside it would be overwritten.
struct GrowthCase {
  const char* name;
  Check check;
  int item;
  std::function<void(CGameState&)> setup;
  uint32_t seed;
  int gain;  // expected experience gained
};

class ItemGrowthTest : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    // The slot outlives the game state. Without the restore in TearDown, a later test would start
    // from whatever seed this one left.
    m_savedSeed = g_RandomSeedSlots[RANDSLOT_GROWTH];
    Round().m_ucCourse = 0;
    Round().m_ucHole = 0;
    Round().m_nClub = 0;
    Player().m_sCharaId = 0;
  }
  void TearDown() override {
    g_RandomSeedSlots[RANDSLOT_GROWTH] = m_savedSeed;
    GameStateTest::TearDown();
  }
  CPlayerState& Player() { return State().m_aPlayer[0]; }
  // slot indexes m_asItem; it is not an item number. The result tells whether the gain completed a
  // level, which LevelUpIsReported checks and the case table ignores.
  bool Run(Check check, int slot) {
    switch (check) {
      case SWING:
        return Player().TryGainItemExpAfterSwing(slot);
      case STOP:
        return Player().TryGainItemExpAfterStop(slot);
      case HOLE_END:
        return Player().TryGainItemExpAtHoleEnd(slot);
    }
    // Each Check value returns inside the switch, so this is reached just for a value outside the
    // enum.
    return false;
  }

  uint32_t m_savedSeed = 0;
};

// Course 0, hole 0 is a par 4: underPar 2 stores 2 strokes, 0 stores 4 and -1 stores 5. Par and
// stroke entry are both those of hole 0, so the round must be on that hole too.
void HoleStrokes(CGameState& s, int underPar) {
  s.m_aPlayer[0].m_asStrokes[0] = static_cast<int16_t>(MasterData::GetHolePar(0, 0) - underPar);
  s.m_aPlayer[0].m_ucHoledOut = 1;
}

TEST_F(ItemGrowthTest, ChecksDrawOnceAndGainByTheirTables) {
  const auto none = [](CGameState&) {};
  const GrowthCase cases[] = {
      {"driver clean", SWING, 1, none, kSeed0, 1},
      {"driver clean odd draw", SWING, 1, none, kSeedDraw22117, 2},
      {"item 1 with an iron", SWING, 1, [](CGameState& s) { s.m_Round.m_nClub = 5; }, kSeed0, 0},
      {"item 1 big miss", SWING, 1, [](CGameState& s) { s.m_Round.m_nAccuracyClass = 3; }, kSeed0, 0},
      {"item 10 gains 1-3", SWING, 10,
       [](CGameState& s) {
         // The draw picks from three gains here: 9988 % 3 is 1, and on top of the minimum of 1
         // that makes the expected 2.
         s.m_Round.m_nClubKind = 1;
         s.m_Round.m_Shot.m_fPowerRatio = 0.9f;
       },
       kSeedDraw9988, 2},
      {"item 12 straight gesture", SWING, 12, [](CGameState& s) { s.m_Round.m_Shot.m_fGestureAngle = 0.08f; },
       kSeedDraw22117, 2},
      {"item 12 wide gesture", SWING, 12, [](CGameState& s) { s.m_Round.m_Shot.m_fGestureAngle = -0.1f; },
       kSeedDraw22117, 0},
      {"item 12 putter counts as 90 degrees", SWING, 12, [](CGameState& s) { s.m_Round.m_nClub = 13; },
       kSeedDraw22117, 0},
      {"item 34 putter accuracy 5", SWING, 34, [](CGameState& s) { s.m_Round.m_nClub = 13; }, kSeed0, 0},
      {"item 34 clean", SWING, 34, none, kSeed0, 1},
      {"item 36 good-shot run", SWING, 36, [](CGameState& s) { s.m_aPlayer[0].m_nGoodShotRun = 3; }, kSeed0,
       1},
      {"item 36 short run", SWING, 36, [](CGameState& s) { s.m_aPlayer[0].m_nGoodShotRun = 2; }, kSeed0, 0},
      {"item 31 side spin", SWING, 31,
       [](CGameState& s) {
         s.m_Round.m_Shot.m_fSideSpin = -0.3f;
         s.m_Round.m_Shot.m_fPowerRatio = 1.0f;
       },
       kSeed0, 1},
      {"item 14 from the rough", SWING, 14, [](CGameState& s) { s.m_aPlayer[0].m_nShotStartAttribute = 8; },
       kSeed0, 1},
      {"item 44 stop with top spin", STOP, 44,
       [](CGameState& s) {
         // Both item 44 stop cases use the same wind, end attribute and seed. Top spin is the one
         // difference, so it accounts for a gain of 2 instead of 1.
         s.GetCurrentHoleInfo()->m_ucWindSpeed = 4;
         s.m_aPlayer[0].m_nShotEndAttribute = 3;
         s.m_Round.m_Shot.m_fTopSpin = 0.5f;
       },
       kSeedDraw22117, 2},
      {"item 44 stop without spin", STOP, 44,
       [](CGameState& s) {
         s.GetCurrentHoleInfo()->m_ucWindSpeed = 4;
         s.m_aPlayer[0].m_nShotEndAttribute = 3;
       },
       kSeedDraw22117, 1},
      {"item 22 long drive in rain", STOP, 22,
       [](CGameState& s) {
         s.GetCurrentHoleInfo()->m_nWeather = 3;
         s.m_aPlayer[0].m_fLastShotDistance = 183.0f;
       },
       kSeed0, 1},
      {"item 22 short in rain", STOP, 22,
       [](CGameState& s) {
         s.GetCurrentHoleInfo()->m_nWeather = 3;
         // One unit below the previous case, which does gain. The pair pins the limit between 182
         // and 183.
         s.m_aPlayer[0].m_fLastShotDistance = 182.0f;
       },
       kSeed0, 0},
      {"item 16 eagle", HOLE_END, 16, [](CGameState& s) { HoleStrokes(s, 2); }, kSeedDraw22117, 3},
      {"item 16 par", HOLE_END, 16, [](CGameState& s) { HoleStrokes(s, 0); }, kSeedDraw22117, 2},
      {"item 16 bogey", HOLE_END, 16, [](CGameState& s) { HoleStrokes(s, -1); }, kSeed0, 0},
      {"item 16 not holed out", HOLE_END, 16,
       [](CGameState& s) {
         HoleStrokes(s, 2);
         // Has to follow HoleStrokes, which sets the flag. The eagle score stays, so the gain of 0
         // comes from the flag alone.
         s.m_aPlayer[0].m_ucHoledOut = 0;
       },
       kSeed0, 0},
      {"item 30 birdie", HOLE_END, 30, [](CGameState& s) { HoleStrokes(s, 1); }, kSeed0, 1},
      {"item 30 eagle", HOLE_END, 30, [](CGameState& s) { HoleStrokes(s, 2); }, kSeed0, 2},
      {"item 18 low-score birdie with spin", HOLE_END, 18,
       [](CGameState& s) {
         HoleStrokes(s, 1);
         s.m_aPlayer[0].m_ucLowScoreClass = 1;
         s.m_Round.m_Shot.m_fTopSpin = -0.4f;
       },
       kSeed0, 2},
      {"item 32 needs a wood", HOLE_END, 32, [](CGameState& s) { HoleStrokes(s, 0); }, kSeed0, 0},
      {"item 32 with a wood", HOLE_END, 32,
       [](CGameState& s) {
         HoleStrokes(s, 0);
         // The score is the same par as in the case before; this one recorded shot turns the gain
         // from 0 into 1.
         s.m_aPlayer[0].m_adwClubClassShots[0] = 1;
       },
       kSeed0, 1},
      {"unlisted item", HOLE_END, 3, [](CGameState& s) { HoleStrokes(s, 3); }, kSeed0, 0},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh game state per case.
    m_state = std::make_unique<CGameState>();
    // The assignment above destroyed the previous state, so the global pointer must move to the
    // new one before a setup or check runs.
    g_pGameState = m_state.get();
    Round().m_ucCourse = 0;
    Round().m_ucHole = 0;
    Player().m_sCharaId = 0;
    // Slot 2 is the slot given to Run below; the two must agree.
    Player().m_asItem[2] = static_cast<int16_t>(c.item);
    c.setup(State());
    g_RandomSeedSlots[RANDSLOT_GROWTH] = c.seed;
    const int before = State().GetItemExp(0, c.item);
    Run(c.check, 2);
    EXPECT_EQ(State().GetItemExp(0, c.item) - before, c.gain);
    // One draw whether or not the condition held.
    EXPECT_EQ(g_RandomSeedSlots[RANDSLOT_GROWTH], c.seed * 1103515245u + 12345u);
  }
}

TEST_F(ItemGrowthTest, LevelUpIsReported) {
  Player().m_asItem[0] = 1;  // 15 per level, 2 levels
  // 13 + 1 = 14 is still short of 15 and reports false; 14 + 1 = 15 completes the first level and
  // reports true. The seed is written once because the second call must continue from the state
  // the first one left.
  State().SetItemExp(0, 1, 13);
  g_RandomSeedSlots[RANDSLOT_GROWTH] = kSeedDraw21468;  // even draw: gain 1
  EXPECT_FALSE(Run(SWING, 0));
  EXPECT_EQ(State().GetItemExp(0, 1), 14);
  EXPECT_TRUE(Run(SWING, 0));  // the next draw, 9988, is even again
  EXPECT_EQ(State().GetItemExp(0, 1), 15);
}

TEST_F(ItemGrowthTest, FinishedOrLevellessItemsDoNotDraw) {
  Player().m_asItem[0] = 1;
  State().SetItemExp(0, 1, 30);  // last level
  Player().m_asItem[1] = 41;     // no experience per level
  // 77 is an arbitrary marker. Finding it unchanged proves that no draw was made, unlike a failed
  // condition in the case table, which still uses up one draw.
  g_RandomSeedSlots[RANDSLOT_GROWTH] = 77;
  EXPECT_FALSE(Run(SWING, 0));
  EXPECT_FALSE(Run(HOLE_END, 1));
  EXPECT_EQ(g_RandomSeedSlots[RANDSLOT_GROWTH], 77u);
  EXPECT_EQ(State().GetItemExp(0, 1), 30);
}

TEST_F(ItemGrowthTest, CustomGolferGrowsInItsSlot) {
  CustomCharacter* c = Save().GetCustomSlotOfId(14);
  c->m_ucInUse = 1;
  Player().m_sCharaId = 14;
  Player().m_asItem[0] = 1;
  g_RandomSeedSlots[RANDSLOT_GROWTH] = kSeedDraw22117;
  Run(SWING, 0);
  // The odd draw gives 2. It has to land in the custom slot's entry for item 1, while golfer 0's
  // saved experience for the same item stays at 0.
  EXPECT_EQ(c->m_aExp[1].m_usExp, 2);
  EXPECT_EQ(Save().GetExp(0, 1), 0);
}

}  // namespace
