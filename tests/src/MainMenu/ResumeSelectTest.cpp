// The resume screen and its score card: the answers by play style and mode, the cursor, the two
// refusals, the card's kinds, windows, texts, faces and big letters.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/ResumeCard.h"
#include "MainMenu/Main/ResumeSelect.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

enum Button { kLeft = 2, kRight = 3, kBack = 5, kDecide = 7 };

// Unlike a fixture that builds its screen in SetUp, this one leaves it to Enter or to the test,
// since the suspended round has to be in the save first.
class ResumeScreen : public testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    g_pMenuGuideState = &st_;
    g_pMenuSharedState = &shared_;
    frame_ = std::make_unique<CMenuFrame>();
    // The screens that an answer can lead to are stubs, so leaving has a target without building
    // the real ones.
    for (std::int32_t id : {2, 13, 35, 36}) MenuScreenSlots[id] = &stub_;
    for (std::uint8_t& b : MenuPadEnable) b = 1;
  }
  void TearDown() override {
    for (CMenuScreen*& slot : MenuScreenSlots)
      if (slot == &stub_) slot = nullptr;
    // The screen is destroyed while the global pointers are still valid; they are cleared
    // afterwards because they point into this fixture's members.
    screen_.reset();
    frame_.reset();
    g_pGameState = nullptr;
    g_pMenuGuideState = nullptr;
    g_pMenuSharedState = nullptr;
    MenuCurrentId = 0;
  }
  // A suspended round of the style and mode on course 6 (always present) with stock golfers.
  void Suspend(int style, int mode, int golfers = 1) {
    CRoundState& r = state_->m_Round;
    r.m_nPlayStyle = style;
    r.m_nGameMode = mode;
    ResumeRound round;
    ASSERT_TRUE(ResumeCard_Read(state_->m_SaveData, ResumeCard_Kind(style, mode), &round));
    // The view points into the save itself, so writing through it changes the stored round; that
    // is why the const is cast away.
    auto* header = const_cast<StoredRoundHeader*>(round.header);
    header->m_ucCourse = 6;
    header->m_ucHole = 4;
    header->m_ucPlayerCount = static_cast<std::uint8_t>(golfers);
    SuspendArea& a = state_->m_SaveData.m_Suspend;
    // The in-use mark lies in a small head before the round's header: four bytes before it in the
    // ordinary slots, while the survival slot names its head directly.
    SuspendSlotHead* head =
        mode == 8 ? &a.m_Survival.m_Head
                  : reinterpret_cast<SuspendSlotHead*>(reinterpret_cast<std::uint8_t*>(header) - 4);
    head->m_ucInUse = 1;
    // Confirms through the game state's own query that the pointer arithmetic above reached the
    // right byte.
    ASSERT_EQ(state_->HasSuspendedRound(style, mode), 1);
  }
  // Looks up the slot by the style and mode now in the round record, so Suspend has to come first.
  // The pointer leads into the current state's save and is dead once a test replaces the state.
  StoredPlayer* Players() {
    ResumeRound round;
    ResumeCard_Read(state_->m_SaveData,
                    ResumeCard_Kind(state_->m_Round.m_nPlayStyle, state_->m_Round.m_nGameMode), &round);
    return const_cast<StoredPlayer*>(round.players);
  }
  void Frame() {
    frame_->Update();
    screen_->Exec();
    screen_->Draw();
  }
  // Builds a new screen each time, so neither the cursor nor the phase carries over from an
  // earlier case. As in any helper, the ASSERT returns from here only.
  void Enter() {
    screen_ = std::make_unique<CResumeSelect>();
    MenuCurrentId = MENU_RESUME;
    for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(screen_->m_nPhase, 1);
  }
  void Press(int button, int controller = 0) {
    pads_.Set(controller, button, 1);
    Frame();
    pads_.Set(controller, button, -1);
    Frame();
  }
  // Gives up after 200 frames and then returns MENU_RESUME, which matches no expected target.
  std::int32_t Leave() {
    for (int n = 0; n < 200 && MenuCurrentId == MENU_RESUME; ++n) Frame();
    return MenuCurrentId;
  }

  MenuPads pads_;
  std::unique_ptr<CGameState> state_;
  CMenuGuideState st_;
  MenuSharedState shared_;
  std::unique_ptr<CMenuFrame> frame_;
  std::unique_ptr<CResumeSelect> screen_;
  CMenuScreen stub_;
};

TEST_F(ResumeScreen, AnswersLeadByStyleAndMode) {
  // Yes resumes the round in any mode. No goes to 13 for one player; with style 1 it goes to 35,
  // or to 36 for the team modes 2 and 3. Cancel leads to the top menu.
  const struct {
    int style, mode;
    bool yes;
    int button;
    std::int32_t next;
    // The variant that the next screen should open with; -9 means that this case does not check
    // it.
    int playerVariant, teamVariant;
  } cases[] = {
      {0, 0, true, kDecide, MENU_ROUND, -9, -9}, {0, 0, false, kDecide, 13, -9, -9},
      {0, 6, false, kDecide, 13, -9, -9},        {0, 8, false, kBack, MENU_TOP, -9, -9},
      {1, 0, false, kDecide, 35, 0, -9},         {1, 1, false, kDecide, 35, 1, -9},
      {1, 4, false, kDecide, 35, 0, -9},         {1, 5, false, kDecide, 35, 0, -9},
      {1, 2, false, kDecide, 36, -9, 0},         {1, 3, false, kDecide, 36, -9, 1},
      {1, 1, true, kDecide, MENU_ROUND, -9, -9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << "/" << c.mode << " yes " << c.yes << " button "
                                    << c.button);
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    // 7 is a value that the screen never writes in these cases, so a field still at 7 afterwards
    // was left alone and a stale value cannot pass for a fresh one.
    shared_.m_nPlayerSelectVariant = 7;
    shared_.m_nTeamSelectVariant = 7;
    shared_.m_bBarsShown = 7;
    Suspend(c.style, c.mode, c.style ? 2 : 1);
    Enter();
    EXPECT_EQ(screen_->m_bCursor, 0);  // on "いいえ"
    // The cursor starts on No, so one step to the right is needed to answer Yes.
    if (c.yes) Press(kRight);
    Press(c.button);
    EXPECT_EQ(Leave(), c.next);
    // Only the way into the round sets the resume flag; the other exits must leave it at 0, or a
    // new round would be taken for the stored one.
    EXPECT_EQ(state_->m_Round.m_ucResume, c.next == MENU_ROUND ? 1 : 0);
    // The bars are switched on for the top menu and off for the round; toward the selection
    // screens the field keeps its 7.
    EXPECT_EQ(shared_.m_bBarsShown, c.next == MENU_TOP ? 1 : c.next == MENU_ROUND ? 0 : 7);
    if (c.playerVariant != -9) {
      EXPECT_EQ(shared_.m_nPlayerSelectVariant, c.playerVariant);
    }
    if (c.teamVariant != -9) {
      EXPECT_EQ(shared_.m_nTeamSelectVariant, c.teamVariant);
    }
    EXPECT_EQ(state_->HasSuspendedRound(c.style, c.mode), 1);  // kept whatever the answer
  }
}

// Each controller's press is handled on its own, so the cursor goes 0, 1, 0 within the frame. Left
// then takes it from 0 to 1, which shows that both directions toggle and neither stops at an end.
TEST_F(ResumeScreen, TwoControllersPressingRightInOneFrameToggleTwice) {
  Suspend(0, 0);
  pads_.Ready(1);
  Enter();
  pads_.Set(0, kRight, 1);
  pads_.Set(1, kRight, 1);
  Frame();
  EXPECT_EQ(screen_->m_bCursor, 0);
  pads_.ReleaseAll();
  Frame();
  Press(kLeft, 1);
  EXPECT_EQ(screen_->m_bCursor, 1);
}

// The decide button goes down and up while the phase is still 0. It must be dropped and not kept:
// five frames after opening, the screen still has not left.
TEST_F(ResumeScreen, InputIsIgnoredWhileSlidingIn) {
  Suspend(0, 0);
  screen_ = std::make_unique<CResumeSelect>();
  MenuCurrentId = MENU_RESUME;
  pads_.Set(kDecide, 1);
  Frame();
  pads_.Set(kDecide, -1);
  for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
  EXPECT_EQ(screen_->m_nPhase, 1);
  for (int n = 0; n < 5; ++n) Frame();
  EXPECT_EQ(screen_->m_nPhase, 1);
  EXPECT_EQ(MenuCurrentId, MENU_RESUME);
}

TEST_F(ResumeScreen, AGoneCustomGolferOrCourseOffersOnlyANewRoundOrBack) {
  const struct {
    bool golferGone;
    int button;
    std::int32_t next;
  } cases[] = {{true, kDecide, 13}, {false, kDecide, 13}, {true, kBack, MENU_TOP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golferGone);
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    Suspend(0, 0);
    if (c.golferGone) {
      // Ids from 13 on are custom golfers, so 13 is the first custom slot.
      Players()[0].m_sCharaId = 13;  // its custom slot is empty
    } else {
      ResumeRound round;
      ResumeCard_Read(state_->m_SaveData, 0, &round);
      // The stored course number counts from 1 and the data table from 0: course 3 has its data at
      // index 2.
      const_cast<StoredRoundHeader*>(round.header)->m_ucCourse = 3;
      MasterData::SetCourseDataPresent(2, false);
    }
    Enter();
    EXPECT_EQ(screen_->m_bValid, 0);
    // Tells the two refusals apart, since both leave the round invalid.
    EXPECT_EQ(screen_->m_bMissingGolfer, c.golferGone ? 1 : 0);
    EXPECT_EQ(st_.m_anEntry[0], 0);
    EXPECT_EQ(st_.m_anEntry[1], 12);
    Press(kRight);  // no answers to move between
    EXPECT_EQ(screen_->m_bCursor, 0);
    // Sprites 2 and 3 belong to the answers, and without a playable round neither may be seen.
    EXPECT_FALSE(screen_->m_aSprite[2].IsVisible() || screen_->m_aSprite[3].IsVisible());
    Press(c.button);
    EXPECT_EQ(Leave(), c.next);
    EXPECT_EQ(state_->m_Round.m_ucResume, 0);
    // The table of present courses is global and outlives the test, so it is put back after each
    // case, even after one that did not change it.
    MasterData::SetCourseDataPresent(2, true);
  }
}

// With style 1 the kind equals the mode, except that mode 0 becomes 9 because kind 0 is taken by
// the single-player round. Single-player modes 6 and 11 share kind 6, and -1 means that there is
// no card.
TEST(ResumeCardTest, KindsByStyleAndMode) {
  const struct {
    int style, mode, kind;
  } cases[] = {{0, 0, 0}, {0, 6, 6}, {0, 11, 6}, {0, 8, 8}, {0, 7, -1}, {0, 9, -1}, {1, 0, 9},
               {1, 1, 1}, {1, 2, 2}, {1, 3, 3},  {1, 4, 4}, {1, 5, 5},  {1, 7, -1}};
  for (const auto& c : cases) EXPECT_EQ(ResumeCard_Kind(c.style, c.mode), c.kind) << c.style << "/" << c.mode;
}

TEST(ResumeCardTest, SmallWindowsByTheNumberOfGolfers) {
  // Rows go by the number of golfers and columns by the golfer. Two golfers take windows 0 and 2
  // and leave window 1 empty.
  const int expected[4][4] = {{0}, {0, 2}, {0, 1, 2}, {0, 1, 2, 3}};
  for (int kind : {4, 5, 9})
    for (int count = 1; count <= 4; ++count)
      for (int n = 0; n < count; ++n) {
        EXPECT_EQ(ResumeCard_WindowItem(kind, n, count, 0), expected[count - 1][n]) << kind << " " << count;
        // Small windows use the places from 2 on, so the second of two golfers gets item 2 and
        // place 4.
        EXPECT_EQ(ResumeCard_WindowPlace(kind, n, count, 0), 2 + expected[count - 1][n]);
      }
  EXPECT_EQ(ResumeCard_WindowPlace(1, 1, 2, 0), 1);
  EXPECT_EQ(ResumeCard_WindowPlace(3, 3, 4, 1), 7);
  // In a team kind the window depends on the team and not on the golfer's number: golfer 3 of team
  // 1 slides with item 2.
  EXPECT_EQ(ResumeCard_WindowItem(2, 3, 4, 1), 2);
}

TEST(ResumeCardTest, ScoreStandingAndSkinsTexts) {
  char t[16];
  const struct {
    // The three formatters share one signature, so one table can run them all.
    void (*format)(int, char*, int);
    int value;
    const char* text;
  } cases[] = {{ResumeCard_ScoreText, 5, "+5"},   {ResumeCard_ScoreText, 0, "±0"},
               {ResumeCard_ScoreText, -3, "-3"},  {ResumeCard_MatchText, 2, "2UP"},
               {ResumeCard_MatchText, 0, "EVEN"}, {ResumeCard_MatchText, -3, "3DOWN"},
               {ResumeCard_SkinsText, 7, "7Pts"}};
  for (const auto& c : cases) {
    c.format(c.value, t, sizeof t);
    EXPECT_STREQ(t, c.text);
  }
  // Item numbers run through one range for all equipment: 0 is nothing, club sets start at 1,
  // balls at 40 and accessories at 71, and each start stands for index 0 of its table.
  EXPECT_STREQ(ResumeCard_ItemName(0), "なし");
  EXPECT_STREQ(ResumeCard_ItemName(71), MasterData::GetAccessoryName(0));
  EXPECT_STREQ(ResumeCard_ItemName(40), MasterData::GetBallName(0));
  EXPECT_STREQ(ResumeCard_ItemName(1), MasterData::GetClubSetName(0));
}

TEST(ResumeCardTest, FaceFilesOfStockAndCustomGolfers) {
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  state->m_SaveData.m_aCustom[1].m_aucLook[0] = 3;  // golfer id 14
  char file[96], key[64];
  // A stock golfer's number is the id plus one, so id 4 gives 5 and the file carries 05.
  ResumeCard_FaceName(ResumeCard_GolferNumber(state->m_SaveData, 4), 0, file, sizeof file, key, sizeof key);
  EXPECT_STREQ(file, "inpane/face/tm2/face_05_01.tm2");
  EXPECT_STREQ(key, "CResumeSelect:05_01");
  // Id 14 is custom slot 1, and its look byte 3 decides the number, not the id itself.
  EXPECT_EQ(ResumeCard_GolferNumber(state->m_SaveData, 14), 20);
  // The state is local to this test, so the global must not keep pointing at it.
  g_pGameState = nullptr;
}

TEST(ResumeCardTest, NamesComeFromTheStoredCopyUpToTheFieldsEnd) {
  auto state = std::make_unique<CGameState>();
  ResumeRound round;
  ASSERT_TRUE(ResumeCard_Read(state->m_SaveData, 0, &round));
  const_cast<StoredRoundHeader*>(round.header)->m_ucPlayerCount = 1;
  // The view is read again after the player count is written, so that it describes the slot as it
  // now is.
  ASSERT_TRUE(ResumeCard_Read(state->m_SaveData, 0, &round));
  const_cast<StoredPlayer*>(round.players)[0].m_sCharaId = 13;
  std::memset(const_cast<CustomCharacter*>(round.customs)->m_szName, 'A', 32);  // no terminator
  // The live golfer gets a different name, so a lookup in the wrong place shows up as LIVE.
  std::strcpy(state->m_SaveData.m_aCustom[0].m_szName, "LIVE");
  // Leaves room for the 32 characters of the full field and the terminator that the copy must add.
  char name[40];
  ResumeCard_Name(state->m_SaveData, round, 0, name, sizeof name);
  EXPECT_EQ(std::string(name), std::string(32, 'A'));
}

// Each kind's card takes its title, its slot's faces and its windows, whatever round is shown.
TEST(ResumeCardTest, EveryKindsPicturesFromItsOwnSlot) {
  auto state = std::make_unique<CGameState>();
  for (int kind = 0; kind < kResumeCardKinds; ++kind) {
    ResumeRound round;
    // A kind without a slot is skipped; the last check below covers kind 7.
    if (!ResumeCard_Read(state->m_SaveData, kind, &round)) continue;
    auto* header = const_cast<StoredRoundHeader*>(round.header);
    header->m_ucPlayerCount = 2;
    ASSERT_TRUE(ResumeCard_Read(state->m_SaveData, kind, &round));
    auto* players = const_cast<StoredPlayer*>(round.players);
    // Each slot's golfers take the kind as their id, so the face number, kind + 1, reveals which
    // slot was read. All slots are filled before the first check, so reading a neighbouring slot
    // gives a wrong file.
    for (int g = 0; g < round.count; ++g) players[g].m_sCharaId = static_cast<std::int16_t>(kind);
  }
  const struct {
    int kind;
    const char* title;
    int faces;
    const char* window;
    int windows;
  } cases[] = {
      {0, "data/07_sub_00.tm2", 1, "data/07_windowL.tm2", 1},
      {1, "data/07_sub_01.tm2", 2, "data/07_windowL.tm2", 2},
      {2, "data/07_sub_02.tm2", 2, "data/07_windowT.tm2", 2},
      {3, "data/07_sub_03.tm2", 2, "data/07_windowT.tm2", 2},
      {4, "data/07_sub_04.tm2", 2, "data/07_window.tm2", 2},
      {5, "data/07_sub_05.tm2", 2, "data/07_window.tm2", 2},
      {6, "data/07_sub_06.tm2", 2, "data/07_windowL.tm2", 2},
      {8, "data/07_sub_08.tm2", 2, "data/07_windowL.tm2", 2},
      {9, "data/07_sub_00.tm2", 2, "data/07_window.tm2", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ResumeCardTexture list[kResumeCardTexturesMax];
    // One title, then the faces, then the windows: 1 + 1 + 1 = 3 textures for kind 0 and 1 + 2 + 2
    // = 5 for the others.
    ASSERT_EQ(ResumeCard_Textures(state->m_SaveData, c.kind, list), 1 + c.faces + c.windows);
    EXPECT_EQ(list[0].item, 0);
    EXPECT_STREQ(list[0].file, c.title);
    char file[96], key[64];
    ResumeCard_FaceName(c.kind + 1, 0, file, sizeof file, key, sizeof key);
    for (int f = 0; f < c.faces; ++f) {
      // The item is the index of the card sprite: 0 for the title, windows from 4 and faces from
      // 8, although the faces come first in the list.
      EXPECT_EQ(list[1 + f].item, 8 + f);
      EXPECT_TRUE(list[1 + f].face);
      EXPECT_STREQ(list[1 + f].file, file);
    }
    for (int w = 0; w < c.windows; ++w) {
      EXPECT_EQ(list[1 + c.faces + w].item, 4 + w);
      EXPECT_FALSE(list[1 + c.faces + w].face);
      EXPECT_STREQ(list[1 + c.faces + w].file, c.window);
    }
  }
  ResumeCardTexture list[kResumeCardTexturesMax];
  EXPECT_EQ(ResumeCard_Textures(state->m_SaveData, 7, list), 0);
}

TEST(ResumeCardTest, BigLettersReturnTheNextFreeQuad) {
  GlyphQuad q[kResumeCardBigQuads];
  int used = 0;
  // Writing starts at quad 1, so two letters fill quads 1 and 2, and the next free one, 3, is
  // returned.
  EXPECT_EQ(ResumeCard_PutGlyphText(q, kResumeCardBigQuads, 600, 10, "12", 1, 2, 1.0f, 512, 256, &used), 3);
  EXPECT_EQ(used, 3);
  // Right-aligned: "1" 29 wide, "2" 45 wide end at x.
  EXPECT_FLOAT_EQ(q[1].x0, 600 - 74);
  EXPECT_FLOAT_EQ(q[2].x1, 600);
  // Texture coordinates are texels divided by the sheet's size, here 512 by 256.
  EXPECT_FLOAT_EQ(q[1].u0, 382.5f / 512);
  EXPECT_FLOAT_EQ(q[2].v1, 135.0f / 256);
  // Characters without a glyph are skipped; more glyphs than quads are dropped.
  EXPECT_EQ(ResumeCard_PutGlyphText(q, kResumeCardBigQuads, 0, 0, "a1#", 0, 0, 1.0f, 512, 256, &used), 1);
  // Eight glyphs meet six quads: the first six are kept and the result never passes the end of the
  // array.
  EXPECT_EQ(ResumeCard_PutGlyphText(q, kResumeCardBigQuads, 0, 0, "12345678", 0, 0, 1.0f, 512, 256, &used),
            6);
}

TEST_F(ResumeScreen, CardLinesByKind) {
  const struct {
    int style, mode, golfers;
    int total;
    const char* score;
  } cases[] = {
      {0, 0, 1, 5, "+5"}, {1, 0, 2, 0, "±0"}, {1, 1, 2, -3, "3DOWN"}, {1, 5, 3, 0, "7Pts"}, {0, 8, 1, 2, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    Suspend(c.style, c.mode, c.golfers);
    for (int n = 0; n < c.golfers; ++n) {
      Players()[n].m_sCharaId = static_cast<std::int16_t>(n);
      Players()[n].m_sTotal = static_cast<std::int16_t>(c.total);
      // The skins are set in every case, but only mode 5 may show them; its total of 0 must not
      // appear as a score.
      Players()[n].m_nSkins = 7;
      for (int i = 0; i < 4; ++i)
        Players()[n].m_asItem[i] = static_cast<std::int16_t>(i == 0 ? 1 : i == 1 ? 40 : 0);
    }
    Enter();
    // The last golfer is checked because a wrong index would most easily show there.
    const CResumeSelect::GolferLines l = screen_->Lines(c.golfers - 1);
    EXPECT_STREQ(l.name, MasterData::GetCharacterShortName(c.golfers - 1));
    EXPECT_STREQ(l.score, c.score);
    const bool equipment = c.style == 0 || c.mode == 1;
    // Kinds with room for equipment give a text for each item, even an empty one; in the others
    // the pointer itself is null.
    EXPECT_EQ(l.items[2] != nullptr, equipment);
    if (equipment) {
      EXPECT_STREQ(l.items[3], "なし");
    }
    // Faces sit at card sprites 8 to 11, one per golfer, and those beyond the player count stay
    // hidden.
    for (int n = 0; n < 4; ++n) EXPECT_EQ(screen_->m_aCard[8 + n].IsVisible() != 0, n < c.golfers) << n;
  }
}

// The club house builds the screen in the background while the top menu's cursor rests on an entry,
// before the choice writes the round record: the card is the one of the record when the screen starts.
TEST_F(ResumeScreen, TheCardIsTheRoundRecordsWhenTheScreenStarts) {
  Suspend(1, 2, 4);
  // The record names another round while the screen is built. A constructor that fixed the kind
  // would choose 0, and the check after the first frame would fail.
  state_->m_Round.m_nPlayStyle = 0;
  state_->m_Round.m_nGameMode = 0;
  screen_ = std::make_unique<CResumeSelect>();
  MenuCurrentId = MENU_RESUME;
  state_->m_Round.m_nPlayStyle = 1;
  state_->m_Round.m_nGameMode = 2;
  Frame();
  EXPECT_EQ(screen_->m_nKind, 2);
  EXPECT_TRUE(screen_->m_aCard[5].IsVisible());   // team 1's window
  EXPECT_TRUE(screen_->m_aCard[11].IsVisible());  // golfer 4's face
}

// A best-ball round of 1 v 3 and a foursome of 2 v 2: each golfer's face in the window of the team
// its team byte names, members on the window's lines in golfer order; team 1's window slides in from
// the right with item 6 and comes to rest at its place.
TEST_F(ResumeScreen, TeamCardsPutEachGolferInItsStoredTeamAndSlideTeamOnesWindowIn) {
  // The matrix holds the sprite's centre, measured from the middle of a 640 by 448 screen, so half
  // the size is taken off and 320 or 224 added to get the corner.
  const auto left = [](const CMenuSprite& s) { return s.m_Matrix.m[3][0] - s.GetWidth() / 2 + 320.0f; };
  const auto top = [](const CMenuSprite& s) { return s.m_Matrix.m[3][1] - s.GetHeight() / 2 + 224.0f; };
  const struct {
    int mode;
    int team[4];
    int line[4];  // each golfer's line in its team's window
  } cases[] = {{2, {0, 1, 1, 1}, {0, 0, 1, 2}}, {3, {1, 0, 0, 1}, {0, 0, 1, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    Suspend(1, c.mode, 4);
    // The first of these bytes is the golfer's team, and it is set before the screen is built.
    for (int n = 0; n < 4; ++n) Players()[n].m_aucByte328[0] = static_cast<std::uint8_t>(c.team[n]);
    screen_ = std::make_unique<CResumeSelect>();
    MenuCurrentId = MENU_RESUME;
    // Enter is not used because the positions of the very first frame are wanted, before the
    // windows have slid in.
    Frame();
    // Still outside: each window as far out as its team's item.
    EXPECT_FLOAT_EQ(left(screen_->m_aCard[4]), 16.0f + screen_->m_afCardOffset[4]);
    // Team 1's window is card sprite 5 but follows offset 6, the item of its team; using offset 5
    // would move it out of step with its faces.
    EXPECT_FLOAT_EQ(left(screen_->m_aCard[5]), 368.0f + screen_->m_afCardOffset[6]);
    EXPECT_GT(screen_->m_afCardOffset[6], 0.0f);
    for (int n = 0; n < 120 && screen_->m_nPhase == 0; ++n) Frame();
    ASSERT_EQ(screen_->m_nPhase, 1);
    // One more frame after the opening, so that the windows are placed with their final offsets.
    Frame();
    EXPECT_FLOAT_EQ(left(screen_->m_aCard[4]), 16.0f);
    EXPECT_FLOAT_EQ(top(screen_->m_aCard[4]), 168.0f);
    EXPECT_FLOAT_EQ(left(screen_->m_aCard[5]), 368.0f);
    EXPECT_FLOAT_EQ(top(screen_->m_aCard[5]), 168.0f);
    EXPECT_TRUE(screen_->m_aCard[5].IsVisible());
    for (int n = 0; n < 4; ++n) {
      EXPECT_FLOAT_EQ(left(screen_->m_aCard[8 + n]), c.team[n] == 0 ? 24.0f : 376.0f) << n;
      EXPECT_FLOAT_EQ(top(screen_->m_aCard[8 + n]), 168.0f + 28.0f + 44.0f * c.line[n]) << n;
    }
  }
}

TEST_F(ResumeScreen, SurvivalWinsInBigLettersOnlyAfterAWin) {
  for (int wins : {0, 12}) {
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    Suspend(0, 8, 2);
    // In a survival round the total holds the number of wins, so 0 stands for a run without one.
    Players()[0].m_sTotal = static_cast<std::int16_t>(wins);
    Enter();
    Frame();
    // Sprite 6 and the big letters appear together or not at all, while the versus mark does not
    // depend on the wins.
    EXPECT_EQ(screen_->m_aSprite[6].IsVisible() != 0, wins > 0);
    EXPECT_EQ(screen_->m_aBig[0].IsVisible() != 0, wins > 0);
    EXPECT_EQ(screen_->m_aSprite[7].IsVisible(), 1);  // the versus mark
  }
}

}  // namespace
