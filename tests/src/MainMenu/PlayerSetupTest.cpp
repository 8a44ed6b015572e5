// The multi-player line-up: the settings ring of a slot over the active controllers, the port
// letters, what the player set-up writes on confirm, the team stages of best ball and four-some, and
// the player set-up screen driven by pads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game/GameData/GameState.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/PlayerSelect.h"
#include "MainMenu/Main/TeamSelect.h"
#include "MainMenu/Other/PlayerLineup.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

// Marks the listed controllers active and leaves the rest as a new LineupPads has them.
LineupPads Pads(std::initializer_list<int> active) {
  LineupPads p;
  for (int c : active) p.active[c] = true;
  return p;
}

// A slot as "person N", "normal" or "strong".
std::string Name(std::int16_t setting, std::int16_t pad) {
  // The controller number appears for a person only, so computer slots compare equal whatever
  // their pad holds.
  if (setting == kLineupNormal) return "normal";
  if (setting == kLineupStrong) return "strong";
  return "person " + std::to_string(pad);
}

// Lineup_Step changes setting and pad in place; both are copies here, so the caller's values stay.
// Each entry is the slot after a step, and the starting point is not listed.
std::vector<std::string> Walk(const LineupPads& pads, std::int16_t setting, std::int16_t pad, bool next,
                              int steps) {
  std::vector<std::string> seen;
  for (int i = 0; i < steps; ++i) {
    Lineup_Step(setting, pad, next, pads);
    seen.push_back(Name(setting, pad));
  }
  return seen;
}

// The ring is the active controllers in ascending order, then normal, then strong, then the first
// controller again. With 0, 2 and 5 active, forward from person 0 gives 2, 5, normal, strong, 0,
// and backward from normal gives the highest one, person 5.
TEST(PlayerLineup, SettingsRunInARingOverTheActiveControllers) {
  const LineupPads three = Pads({0, 2, 5});
  EXPECT_EQ(Walk(three, kLineupPerson, 0, true, 5),
            (std::vector<std::string>{"person 2", "person 5", "normal", "strong", "person 0"}));
  EXPECT_EQ(Walk(three, kLineupPerson, 0, false, 1), (std::vector<std::string>{"strong"}));
  EXPECT_EQ(Walk(three, kLineupNormal, -1, false, 1), (std::vector<std::string>{"person 5"}));
  EXPECT_EQ(Walk(Pads({0}), kLineupPerson, 0, false, 1), (std::vector<std::string>{"strong"}));
  EXPECT_EQ(Walk(Pads({3}), kLineupStrong, -1, true, 1), (std::vector<std::string>{"person 3"}));
  // A computer golfer has no controller.
  std::int16_t setting = kLineupPerson, pad = 5;
  // Controller 5 is the last active one, so this step reaches normal play and must clear the pad.
  Lineup_Step(setting, pad, true, three);
  EXPECT_EQ(pad, kLineupNoPad);
}

TEST(PlayerLineup, PortLettersAndLevels) {
  const std::pair<int, std::string> ports[] = {{0, ""}, {1, "X"}, {3, "X"}, {4, "Y"}, {7, "Y"}};
  for (const auto& [pad, text] : ports) EXPECT_EQ(Lineup_PortText(pad), text) << pad;
  // A person's level is -1 in 16 bits; the cast compares it as 65535.
  EXPECT_EQ(static_cast<std::uint16_t>(Lineup_Level(kLineupPerson)), 65535);
  EXPECT_EQ(Lineup_Level(kLineupNormal), 4);
  EXPECT_EQ(Lineup_Level(kLineupStrong), 7);
}

// Fills the fields with values the write functions do not produce, such as 99 and team 9, so a
// test can tell a written field from an untouched one.
class LineupWrite : public testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    for (int i = 0; i < 4; ++i) {
      shared_.m_anPlayerControl[i] = 99;
      state_->m_aPlayer[i].m_sMinusOne = 99;
      state_->m_aPlayer[i].m_sPad = 0;
      state_->m_aPlayer[i].m_aucByte328[0] = 9;  // the team byte of an earlier round
    }
  }
  CPlayerState* Players() { return state_->m_aPlayer; }
  std::unique_ptr<CGameState> state_;
  MenuSharedState shared_;
};

// The cursor marks the last player: on index 2 it gives three players, and the fourth entry of the
// order is closed with -1. A person is written as level -1, normal as 4 and strong as 7.
TEST_F(LineupWrite, PlayerSetUpWritesTheSlotsUpToTheCursor) {
  const std::int16_t settings[4] = {kLineupPerson, kLineupNormal, kLineupStrong, kLineupNormal};
  EXPECT_EQ(PlayerSelect_Write(settings, 2, &state_->m_Round, Players(), &shared_), 3);
  EXPECT_EQ(state_->m_Round.m_ucPlayerCount, 3);
  EXPECT_EQ(shared_.m_nPlayerCount, 3);
  EXPECT_EQ(shared_.m_nCurrentPlayer, 0);
  const std::int16_t order[4] = {0, 1, 2, -1}, levels[3] = {-1, 4, 7};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shared_.m_anPlayerSlot[i], order[i]) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Players()[i].m_sMinusOne, levels[i]) << i;
  EXPECT_EQ(Players()[0].m_sPad, 0);
  EXPECT_EQ(Players()[2].m_sPad, kLineupNoPad);
  // Nothing of the slot right of the cursor.
  EXPECT_EQ(shared_.m_anPlayerControl[3], 99);
  EXPECT_EQ(Players()[3].m_sMinusOne, 99);
  // The cursor on the first slot still makes two players.
  EXPECT_EQ(PlayerSelect_Write(settings, 0, &state_->m_Round, Players(), &shared_), 2);
}

// Best ball has four places, shared by the teams, and at least three players. One player in the
// first team leaves players 1 and 2 for the second.
TEST_F(LineupWrite, BestBallSecondTeamGrowsFromTheFirstTeamsSize) {
  const LineupPads pads = Pads({0});
  TeamLineup t;
  t.Setup(0);
  t.GoOnToSecond();  // one first-team player
  EXPECT_EQ(t.player[1][0], 1);
  EXPECT_EQ(t.player[1][1], 2);
  EXPECT_EQ(t.Participants(), 3);
  // Moves from the second team's first slot to its second, which is already occupied; the next
  // Right opens the third slot for player 3, and the one after is refused because all four places
  // are taken.
  EXPECT_TRUE(t.Right(Players(), pads));
  EXPECT_TRUE(t.Right(Players(), pads));
  EXPECT_FALSE(t.Right(Players(), pads));
  EXPECT_EQ(t.Participants(), 4);
  EXPECT_EQ(t.player[1][2], 3);
  // Moving off the third slot gives player 3 up again, so the total returns to 3.
  EXPECT_TRUE(t.Left());
  EXPECT_TRUE(t.Left());  // moves, but keeps the slot: never below two
  EXPECT_FALSE(t.Left());
  EXPECT_EQ(t.Participants(), 3);
  // Three first-team players leave the second team one slot.
  t.BackToFirst();
  EXPECT_EQ(t.Participants(), 1);
  t.Right(Players(), pads);
  t.Right(Players(), pads);
  t.GoOnToSecond();
  EXPECT_EQ(t.secondSlots, 1);
  EXPECT_EQ(t.player[1][0], 3);
  EXPECT_FALSE(t.Right(Players(), pads));
}

// Player 0 stays a person in the first team; players 1 and 2 form the second.
TEST_F(LineupWrite, TeamConfirmWritesTheOccupiedSlotsInTurn) {
  const LineupPads pads = Pads({0, 1});
  TeamLineup t;
  t.Setup(0);
  t.GoOnToSecond();
  t.Step(true, Players(), pads);  // player 1: person 0 -> person 1
  t.Step(true, Players(), pads);  // -> normal
  EXPECT_EQ(t.Write(&state_->m_Round, Players(), &shared_), 3);
  // The unused fourth entry is reset to -1 in both arrays, unlike PlayerSelect_Write, which leaves
  // the control value there alone.
  const std::int16_t order[4] = {0, 1, 2, -1}, settings[4] = {-1, 0, -1, -1};
  const std::uint8_t teams[3] = {0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(shared_.m_anPlayerSlot[k], order[k]) << k;
    EXPECT_EQ(shared_.m_anPlayerControl[k], settings[k]) << k;
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Players()[k].m_aucByte328[0], teams[k]) << k;
  EXPECT_EQ(Players()[1].m_sMinusOne, 4);
  EXPECT_EQ(Players()[1].m_sPad, kLineupNoPad);
  EXPECT_EQ(state_->m_Round.m_ucPlayerCount, 3);
}

// Both teams have a fixed size of two, so Right moves the cursor once and never adds a player.
TEST_F(LineupWrite, FoursomeIsAlwaysOneAndTwoAgainstThreeAndFour) {
  const LineupPads pads = Pads({0});
  TeamLineup t;
  t.Setup(1);
  EXPECT_TRUE(t.Right(Players(), pads));
  EXPECT_FALSE(t.Right(Players(), pads));
  EXPECT_TRUE(t.Left());
  t.GoOnToSecond();
  t.Right(Players(), pads);
  // The second team holds players 2 and 3, counted from 0, and the cursor is on its second slot.
  EXPECT_EQ(t.CursorPlayer(), 3);
  t.Left();
  // Going back and forth must not renumber the players or change the count of four.
  t.BackToFirst();
  t.GoOnToSecond();
  EXPECT_EQ(t.Write(&state_->m_Round, Players(), &shared_), 4);
  const std::int16_t order[4] = {0, 1, 2, 3};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(shared_.m_anPlayerSlot[k], order[k]) << k;
    EXPECT_EQ(Players()[k].m_aucByte328[0], k < 2 ? 0 : 1) << k;
  }
}

// Button numbers for MenuPads::Set, which takes the controller in front of them in these tests.
enum Button { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kBack = 5, kConfirm = 7 };

// A set-up screen that records its sounds instead of playing them.
template <class Base>
class Recording : public Base {
 public:
  std::vector<std::pair<int, int>> sounds;

 protected:
  void Sound(int bank, int id) override { sounds.emplace_back(bank, id); }
};

// Drives either set-up screen through pads. Base must offer the members used below, among them
// m_nPhase, m_bEnd, m_aSprite and PlaceItems.
template <class Base>
class SetupScreen : public testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    screen_ = std::make_unique<Recording<Base>>();
    // Ids 2 and 14 are the two places these screens leave to: back to the top, or on to the golfer
    // selection.
    for (std::int32_t id : {2, 14}) MenuScreenSlots[id] = &stub_;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
  }
  void TearDown() override {
    // The stub is a member of the fixture, so the global table must not keep its address.
    for (CMenuScreen*& slot : MenuScreenSlots)
      if (slot == &stub_) slot = nullptr;
    screen_.reset();
    frame_.reset();
    g_pGameState = nullptr;
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    MenuCurrentId = 0;
  }
  void Frame() {
    frame_->Update();
    screen_->Exec();
  }
  // Fills the variant fields of both screens, so one helper serves either, and does so before
  // Reset. The id is kept because Leave waits for MenuCurrentId to move away from it.
  void Enter(std::int32_t id, int variant) {
    shared_.m_nPlayerSelectVariant = variant;
    shared_.m_nTeamSelectVariant = static_cast<std::uint8_t>(variant);
    screen_->Reset();
    MenuCurrentId = id_ = id;
    for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(screen_->m_nPhase, 1);
  }
  // One frame held and one released, so repeated presses of a button count separately.
  void Press(int controller, int button) {
    pads_.Set(controller, button, 1);
    Frame();
    pads_.Set(controller, button, -1);
    Frame();
  }
  std::int32_t Leave() {
    // If the screen never leaves, its own id is returned after 200 frames and the caller's
    // comparison fails.
    for (int n = 0; n < 200 && MenuCurrentId == id_; ++n) Frame();
    return MenuCurrentId;
  }
  float Left(int sprite) const {
    const CMenuSprite& s = screen_->m_aSprite[sprite];
    // The matrix holds the sprite's centre measured from the middle of a 640-wide screen: centre 0
    // and width 100 give a left edge of 270.
    return s.m_Matrix.m[3][0] - s.GetWidth() / 2 + 320.0f;
  }
  // Cancelled, the rows leave from frame 10 of the closing and the heading from frame 20, each over
  // ten frames to its slide start; the screen does not end before the heading has left.
  void ExpectClosingInLayoutOrder() {
    // Frame does not place the sprites, so they are put at rest first; the two positions are the
    // baseline for the checks below.
    screen_->PlaceItems();
    const float heading = Left(0), row = Left(1);
    pads_.Set(0, kBack, 1);
    // This frame takes the press and starts the closing; the release is seen in the loop's first
    // frame, which counts as frame 1.
    Frame();
    pads_.Set(0, kBack, -1);
    ASSERT_EQ(screen_->m_nPhase, 2);
    for (int frame = 1; frame <= 30; ++frame) {
      Frame();
      screen_->PlaceItems();  // no menu to hang the items in: as Draw would
      SCOPED_TRACE(frame);
      // An item has not moved yet on the frame its slide starts, so the row is first further left
      // on frame 11 and the heading on 21.
      EXPECT_EQ(Left(1) < row, frame > 10);
      EXPECT_EQ(Left(0) < heading, frame > 20);
      EXPECT_TRUE(frame >= 30 || !screen_->m_bEnd);
    }
    // By frame 30 both slides are over: the heading rests 300 to the left of its place and the
    // row, done since frame 20, 400.
    EXPECT_NEAR(Left(0), heading - 300.0f, 0.5f);
    EXPECT_NEAR(Left(1), row - 400.0f, 0.5f);
  }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<Recording<Base>> screen_;
  CMenuScreen stub_;
  std::int32_t id_ = 0;
};

using PlayerSelectScreen = SetupScreen<CPlayerSelect>;
using TeamSelectScreen = SetupScreen<CTeamSelect>;

// Down takes the next setting and Up the previous one. With controllers 0 and 2 active, Down turns
// person 0 into person 2, while Up wraps from person 0 to strong.
TEST_F(PlayerSelectScreen, PadsSetTheSlotsAndConfirmLeadsToTheGolferSelection) {
  pads_.Ready(2);
  state_->m_aPlayer[0].m_sPad = 6;  // not active: the set-up falls back on controller 0
  Enter(35, 0);
  // The fallback reaches the other slots too, checked here on the last one.
  EXPECT_EQ(state_->m_aPlayer[3].m_sPad, 0);
  Press(2, kRight);  // any active controller operates the screen
  Press(0, kDown);   // slot 2: person 0 -> person 2
  EXPECT_EQ(state_->m_aPlayer[1].m_sPad, 2);
  Press(0, kRight);
  Press(0, kUp);  // slot 3: strong
  Press(0, kRight);
  Press(0, kRight);  // already on the last slot: nothing, no sound
  EXPECT_EQ(screen_->m_nCursor, 3);
  // Stepping back from the fourth slot takes that player out, leaving three.
  Press(0, kLeft);
  EXPECT_EQ(screen_->Participants(), 3);
  // Leaves just the confirm sound to compare.
  screen_->sounds.clear();
  Press(0, kConfirm);
  EXPECT_EQ(screen_->sounds, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(Leave(), 14);
  EXPECT_EQ(state_->m_Round.m_ucPlayerCount, 3);
  EXPECT_EQ(state_->m_aPlayer[2].m_sMinusOne, 7);
  // The fourth slot was visited but given up, so no player is entered for it.
  EXPECT_EQ(shared_.m_anPlayerSlot[3], -1);
}

// In variant 1 the second Right finds no third slot and the cursor stays on index 1.
TEST_F(PlayerSelectScreen, MatchPlayOffersTwoSlotsAndCancelGoesBackToTheTop) {
  Enter(35, 1);
  Press(0, kRight);
  Press(0, kRight);
  EXPECT_EQ(screen_->m_nCursor, 1);
  Press(0, kBack);
  EXPECT_EQ(Leave(), 2);
  EXPECT_EQ(shared_.m_bBarsShown, 1);
  // Cancelling writes no line-up: the count still equals that of a newly made state.
  EXPECT_EQ(state_->m_Round.m_ucPlayerCount, CGameState().m_Round.m_ucPlayerCount);
}

// Two first-team players leave two slots for the second team, of which one is occupied at first,
// so confirming gives 2 + 1 = 3 players.
TEST_F(TeamSelectScreen, BestBallTeamsAreConfirmedInTwoStagesAndComputerGolfersDropTheirController) {
  Enter(36, 0);
  Press(0, kRight);  // the first team grows to two
  Press(0, kConfirm);
  EXPECT_EQ(screen_->m_Lineup.team, 1);
  EXPECT_EQ(screen_->m_Lineup.secondSlots, 2);
  Press(0, kDown);  // player 3: the only active controller is 0, so normal play
  Press(0, kBack);  // back to the first team empties the second
  // The second team no longer counts, but its first slot remembers its setting.
  EXPECT_EQ(screen_->m_Lineup.Participants(), 2);
  Press(0, kConfirm);
  Press(0, kDown);  // the slot kept its normal play: now strong
  screen_->sounds.clear();
  Press(0, kConfirm);
  EXPECT_EQ(screen_->sounds, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(Leave(), 14);
  EXPECT_EQ(state_->m_Round.m_ucPlayerCount, 3);
  EXPECT_EQ(shared_.m_anPlayerSlot[2], 2);
  // Index 2 is the second team's first player: team byte 1, level 7 for strong, and no controller.
  EXPECT_EQ(state_->m_aPlayer[2].m_aucByte328[0], 1);
  EXPECT_EQ(state_->m_aPlayer[2].m_sMinusOne, 7);
  EXPECT_EQ(state_->m_aPlayer[2].m_sPad, kLineupNoPad);
}

// In the first stage Back leaves the screen, whereas in the second it returns to the first team.
TEST_F(TeamSelectScreen, CancelOnTheFirstTeamGoesBackToTheTop) {
  Enter(36, 1);
  Press(0, kBack);
  EXPECT_EQ(Leave(), 2);
  EXPECT_EQ(shared_.m_bBarsShown, 1);
}

TEST_F(PlayerSelectScreen, ClosingSlidesEachItemFromItsStartOutFrame) {
  Enter(35, 0);
  ExpectClosingInLayoutOrder();
}

// The team screen must keep the same closing times and distances as the player screen, since both
// run the same check.
TEST_F(TeamSelectScreen, ClosingSlidesEachItemFromItsStartOutFrame) {
  Enter(36, 0);
  ExpectClosingInLayoutOrder();
}

}  // namespace
