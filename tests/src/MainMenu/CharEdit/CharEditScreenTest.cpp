// The golfer editor screen without the scene: a new slot starts as a woman with her default name, a
// stored one opens view-only on row 9 and leaves at once, the sex toggle keeps each sex's clothes,
// an empty name is refused, and button 4 marks the slot in use for the set-up screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/CharEdit/CharEdit.h"
#include "MainMenu/CharEdit/CharEditPreview.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MenuPads.h"

namespace {

int Zeros() { return 0; }

class CharEditScreen : public ::testing::Test {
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
    MenuPadEnable[0] = 1;
    state_->m_aPlayer[0].m_sCharaId = 14;
    state_->m_Round.m_cCurPlayer = 0;
    CharEdit_SetRand(Zeros);
  }
  void TearDown() override {
    screen_.reset();
    CharEdit_SetRand(nullptr);
    MenuPadEnable[0] = 0;
    MenuPadEnable[1] = 0;
    g_pGameState = savedState_;
    g_pMenuSharedState = savedShared_;
    g_pMenuGuideState = savedGuide_;
  }
  void Open() {
    screen_ = std::make_unique<CCharEdit>();
    screen_->Init();
    screen_->SetUp();
    screen_->m_nPhase = 1;
  }
  // One frame of the main step with a button's held-frame counter at n.
  void Frame(int button, int n = 1) {
    pads_.Set(button, n);
    screen_->MainStep();
    pads_.ReleaseAll();
  }
  // One frame of the main step with nothing pressed.
  void Idle() { screen_->MainStep(); }
  CustomCharacter& Slot() { return *state_->m_SaveData.GetCustomCharacter(1); }

  MenuPads pads_;
  CGameState* savedState_ = nullptr;
  MenuSharedState* savedShared_ = nullptr;
  CMenuGuideState* savedGuide_ = nullptr;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<MenuSharedState> shared_;
  std::unique_ptr<CMenuGuideState> guide_;
  std::unique_ptr<CCharEdit> screen_;
};

TEST_F(CharEditScreen, ANewSlotIsAWomanWithHerDefaultNameAndItsLookKeyStamped) {
  Open();
  EXPECT_EQ(screen_->m_nSlot, 1);
  EXPECT_FALSE(screen_->m_bViewOnly);
  EXPECT_EQ(screen_->m_Sel.sex, 1);
  EXPECT_EQ(screen_->m_Look.sex, 1);
  char woman[kCharEditNameSize];
  CharEdit_CopyName(woman, MasterData::GetOpponentName(185));
  EXPECT_STREQ(screen_->m_Sel.name, woman);
  EXPECT_STREQ(screen_->m_aszDefaultName[0], [] {
    static char man[kCharEditNameSize];
    CharEdit_CopyName(man, MasterData::GetOpponentName(104));
    return man;
  }());
  std::uint8_t blank[8] = {};
  EXPECT_NE(std::memcmp(Slot().m_aucStamp, blank, 8), 0);
  EXPECT_EQ(Slot().m_ucInUse, 0);

  // The sex row: the man's clothes are his own, and the default name follows the sex.
  screen_->m_nCurrent = CHAREDIT_ROW_TOP;
  Frame(3);
  const int womanTop = screen_->m_Sel.choices[1][CHAREDIT_ROW_TOP];
  EXPECT_EQ(womanTop, 1);
  screen_->m_nCurrent = CHAREDIT_ROW_SEX;
  Frame(3);
  EXPECT_EQ(screen_->m_Sel.sex, 0);
  EXPECT_EQ(screen_->m_Sel.choices[0][CHAREDIT_ROW_TOP], 0);
  screen_->Draw();
  EXPECT_STREQ(screen_->m_Sel.name, screen_->m_aszDefaultName[0]);
  Frame(2);
  EXPECT_EQ(screen_->m_Sel.sex, 1);
  EXPECT_EQ(screen_->m_Sel.choices[1][CHAREDIT_ROW_TOP], womanTop);
}

TEST_F(CharEditScreen, AStoredSlotOpensViewOnlyOnRowNineAndLeavesWithoutTheDialog) {
  CharaLook look;
  std::memset(&look, 0xFF, sizeof look);
  look.sex = 0;
  look.build = 1;
  Slot().m_ucInUse = 1;
  std::strcpy(Slot().m_szName, "ＡＢ");
  std::memcpy(Slot().m_aucLook, &look, sizeof look);
  Open();
  EXPECT_TRUE(screen_->m_bViewOnly);
  EXPECT_EQ(screen_->m_nCurrent, 9);
  EXPECT_EQ(screen_->m_Sel.sex, 0);
  EXPECT_EQ(screen_->m_Sel.choices[0][CHAREDIT_ROW_BODY], 3);
  EXPECT_STREQ(screen_->m_Sel.name, "ＡＢ");
  Frame(0);
  EXPECT_EQ(screen_->m_nCurrent, 9) << "the rows do not move";
  Frame(5);
  EXPECT_EQ(screen_->m_nMode, CHAREDIT_MODE_LEAVE);
  EXPECT_EQ(screen_->m_nPhase, 2);
  EXPECT_EQ(screen_->GetNextMenu(), 13);
  screen_->CommitSlot();
  EXPECT_EQ(Slot().m_ucInUse, 1);
  EXPECT_EQ(std::memcmp(Slot().m_aucLook, &look, sizeof look), 0);
}

TEST_F(CharEditScreen, AnEmptyNameIsRefusedWithWarningFour) {
  Open();
  Frame(7);  // row 0: the keyboard
  ASSERT_EQ(screen_->m_nMode, CHAREDIT_MODE_NAME);
  screen_->m_bNameTyped = true;
  for (int i = 0; i < 20; ++i) Frame(6);
  EXPECT_STREQ(screen_->m_Sel.name, "");
  Frame(5);
  EXPECT_EQ(screen_->m_nMode, CHAREDIT_MODE_NAME);
  EXPECT_EQ(guide_->m_bWarningRequest, 1);
  EXPECT_EQ(guide_->m_nWarningKind, 4);
  guide_->m_bWarningRequest = 0;
  Frame(7);  // あ
  Frame(5);
  EXPECT_EQ(screen_->m_nMode, CHAREDIT_MODE_LIST);
  EXPECT_STREQ(screen_->m_Sel.name, "あ");
}

// The saved-golfer screen leaves the chosen slot in the round record's current player (the shared
// current player still names the slot it started on); every pad the menus accept moves the rows.
TEST_F(CharEditScreen, TheRoundRecordsCurrentPlayerNamesTheSlotAndASecondPadMovesTheRows) {
  shared_->m_nCurrentPlayer = 0;
  state_->m_Round.m_cCurPlayer = 2;
  state_->m_aPlayer[2].m_sCharaId = 16;
  Open();
  EXPECT_EQ(screen_->m_nSlot, 3);
  MenuPadEnable[1] = 1;
  pads_.Ready(1);
  for (int row : {1, 2}) {
    pads_.Set(1, 1, 1);
    screen_->MainStep();
    pads_.ReleaseAll();
    Idle();
    EXPECT_EQ(screen_->m_nCurrent, row);
  }
  pads_.Set(1, 7, 1);  // row 2 takes no confirm; the pad's own press is seen all the same
  pads_.Set(1, 3, 1);
  const int body = screen_->m_Sel.choices[1][CHAREDIT_ROW_BODY];
  screen_->MainStep();
  pads_.ReleaseAll();
  EXPECT_NE(screen_->m_Sel.choices[1][CHAREDIT_ROW_BODY], body) << "the choices follow the second pad too";
}

// A stored golfer only looked at leaves for its set-up screen with button 4 and comes back
// view-only; its rows, the voice among them, show no value; button 5 waits while the golfer's frame
// still slides.
TEST_F(CharEditScreen, AStoredGolferReachesItsSetUpAndItsRowsShowNoValue) {
  CharaLook look;
  std::memset(&look, 0xFF, sizeof look);
  look.sex = 1;
  look.build = 0;
  look.voice = 1;
  Slot().m_ucInUse = 1;
  std::strcpy(Slot().m_szName, "ＡＢ");
  std::memcpy(Slot().m_aucLook, &look, sizeof look);
  Open();
  ASSERT_TRUE(screen_->m_bViewOnly);
  EXPECT_EQ(CharEdit_GetChoice(screen_->m_Sel, 1, CHAREDIT_ROW_VOICE, screen_->m_bViewOnly), -1);
  EXPECT_EQ(CharEdit_GetChoice(screen_->m_Sel, 1, CHAREDIT_ROW_VOICE, false),
            screen_->m_Sel.choices[1][CHAREDIT_ROW_VOICE]);

  screen_->m_nPhase = 0;
  screen_->m_nFrame = 4;
  ASSERT_TRUE(screen_->PreviewFrameSliding());
  pads_.Set(5, 1);
  screen_->HandleList(0);
  pads_.ReleaseAll();
  EXPECT_FALSE(screen_->m_bEndRequested) << "still sliding in";
  screen_->m_nPhase = 1;
  EXPECT_FALSE(screen_->PreviewFrameSliding());

  Frame(4);
  EXPECT_TRUE(screen_->m_bSetUp);
  EXPECT_EQ(screen_->m_nPhase, 2);
  EXPECT_EQ(screen_->GetNextMenu(), 6);
  screen_->CommitSlot();
  EXPECT_EQ(Slot().m_ucInUse, 1);
  EXPECT_EQ(std::memcmp(Slot().m_aucLook, &look, sizeof look), 0);
  // Back from the set-up screen: view-only again.
  screen_->Init();
  screen_->SetUp();
  EXPECT_TRUE(screen_->m_bViewOnly);
  EXPECT_EQ(screen_->m_nCurrent, 9);
}

// On a character cell the name's cursor is one cell; on a key cell it covers the key, 48 x 20 at the
// key's place.
TEST_F(CharEditScreen, TheNameCursorCoversAKeyOnAKeyCell) {
  Open();
  Frame(7);
  ASSERT_EQ(screen_->m_nMode, CHAREDIT_MODE_NAME);
  const MenuLayoutEntry& page = CharEditLayout[CCharEdit::kKeyPage];
  CMenuSprite& cursor = screen_->m_aSprite[CCharEdit::kKeyPage + 1];
  const struct {
    int cell;
    float x, y, w, h;
  } cases[] = {
      {0, 12, 7, 22, 24},                        // あ
      {3 * 11 + 2, 12 + 42, 8 + 71, 22, 24},     // す
      {8 * 11 + 6, 12 + 126, 8 + 192, 48, 20},   // the katakana key
      {8 * 11 + 9, 12 + 182, 8 + 192, 48, 20},   // the letters key
      {9 * 11 + 10, 12 + 182, 8 + 216, 48, 20},  // the end key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    screen_->m_Key.cursor = c.cell;
    screen_->ShowPanelsPublic();
    EXPECT_FLOAT_EQ(cursor.GetWidth(), c.w);
    EXPECT_FLOAT_EQ(cursor.GetHeight(), c.h);
    // SetPos keeps the centre in the placement matrix.
    EXPECT_FLOAT_EQ(cursor.m_Matrix.m[3][0], page.x + c.x + c.w / 2 - 320.0f);
    EXPECT_FLOAT_EQ(cursor.m_Matrix.m[3][1], page.y + c.y + c.h / 2 - 224.0f);
  }
}

TEST_F(CharEditScreen, ButtonFourMarksTheSlotInUseForTheSetUpScreen) {
  Open();
  Frame(4);
  EXPECT_TRUE(screen_->m_bSetUp);
  EXPECT_EQ(screen_->m_nTeardown, -1);
  EXPECT_EQ(screen_->GetNextMenu(), 6);
  screen_->CommitSlot();
  EXPECT_EQ(Slot().m_ucInUse, 1);
  EXPECT_STREQ(Slot().m_szName, screen_->m_Sel.name);
}

TEST_F(CharEditScreen, TheCameraTurnAndPanelsFollowTheRow) {
  Open();
  screen_->Draw();
  EXPECT_EQ(screen_->m_Camera.row, 0);
  EXPECT_TRUE(screen_->m_aSprite[CCharEdit::kNamePlate].IsVisible()) << "the name plates on row 0";
  EXPECT_FALSE(screen_->m_aSprite[29].IsVisible()) << "no captions on row 0";
  screen_->m_nCurrent = CHAREDIT_ROW_TOP;
  for (int i = 0; i < kCharEditMoveFrames; ++i) {
    Idle();
    screen_->Draw();
  }
  const CharEditPoint want = kCharEditCameraTable[screen_->m_Camera.sex == 1 ? 1 : 0][CHAREDIT_ROW_TOP][0];
  EXPECT_EQ(screen_->m_Camera.row, CHAREDIT_ROW_TOP);
  EXPECT_NEAR(
      screen_->m_Camera.point.y,
      want.y + (screen_->m_Camera.variants ? kCharEditVariantShift.y : 0.0f) +
          (screen_->m_Camera.sex == 1 && screen_->m_Camera.build == 1 ? kCharEditSmallWomanShift.y : 0.0f),
      1e-4f);
  EXPECT_NEAR(screen_->m_Turn.Angle(), kCharEditRowTurn[CHAREDIT_ROW_TOP], 1e-4f);
  EXPECT_FALSE(screen_->m_aSprite[CCharEdit::kNamePlate].IsVisible()) << "slid out";
  EXPECT_TRUE(screen_->m_aSprite[29].IsVisible()) << "the captions came in";
}

TEST_F(CharEditScreen, TheSaveDialogTakesNoInputWhileItSlides) {
  Open();
  Frame(5);
  ASSERT_EQ(screen_->m_nMode, CHAREDIT_MODE_DIALOG);
  EXPECT_EQ(screen_->m_Dialog.choice, 1);
  Frame(2);
  EXPECT_EQ(screen_->m_Dialog.choice, 1) << "still sliding in";
  for (int i = 0; i < 10; ++i) Idle();
  Frame(2);
  EXPECT_EQ(screen_->m_Dialog.choice, 0);
  Frame(5);  // closing: the list comes back when the dialog is out
  for (int i = 0; i < 9; ++i) {
    Idle();
    EXPECT_EQ(screen_->m_nMode, CHAREDIT_MODE_DIALOG) << i;
  }
  Idle();
  EXPECT_EQ(screen_->m_nMode, CHAREDIT_MODE_LIST);
  EXPECT_FALSE(screen_->m_aSprite[CCharEdit::kDialogFrame].IsVisible());
}

// The glyph rows hold the names of rows 2 and 4-8; a change on the top row hands its name to the sliding
// pair for the slide's frames, then the row shows the new name again.
TEST_F(CharEditScreen, AChangedTopSlidesItsNameThroughTheGlyphPair) {
  Open();
  screen_->m_nCurrent = CHAREDIT_ROW_TOP;
  Idle();
  screen_->Draw();
  const int line = CHAREDIT_ROW_TOP - kCharEditGlyphRowFirst;
  for (int k = 0; k < 7; ++k) {
    const char* name = CharEdit_GetChoiceName(screen_->m_Sel, kCharEditGlyphRowFirst + k);
    if (kCharEditGlyphRowFirst + k == CHAREDIT_ROW_VOICE) {
      EXPECT_FALSE(screen_->m_aGlyph[k].IsVisible());
      continue;
    }
    EXPECT_TRUE(screen_->m_aGlyph[k].IsVisible()) << k;
    EXPECT_EQ(screen_->m_aGlyph[k].m_nGlyphs, std::strlen(name)) << k;
  }
  EXPECT_FALSE(screen_->m_aGlyph[kCharEditGlyphEntering].IsVisible());
  const std::string before = CharEdit_GetChoiceName(screen_->m_Sel, CHAREDIT_ROW_TOP);
  Frame(3);
  screen_->Draw();
  const std::string after = CharEdit_GetChoiceName(screen_->m_Sel, CHAREDIT_ROW_TOP);
  ASSERT_NE(before, after);
  EXPECT_FALSE(screen_->m_aGlyph[line].IsVisible()) << "the row's own line gives way";
  EXPECT_TRUE(screen_->m_aGlyph[kCharEditGlyphLeaving].IsVisible());
  EXPECT_EQ(screen_->m_aGlyph[kCharEditGlyphLeaving].m_nGlyphs, before.size());
  EXPECT_EQ(screen_->m_aGlyph[kCharEditGlyphEntering].m_nGlyphs, after.size());
  for (int i = 0; i < CharEditNameSlide::kFrames; ++i) {
    Idle();
    screen_->Draw();
  }
  EXPECT_TRUE(screen_->m_aGlyph[line].IsVisible());
  EXPECT_FALSE(screen_->m_aGlyph[kCharEditGlyphLeaving].IsVisible());
  EXPECT_EQ(screen_->m_aGlyph[line].m_nGlyphs, after.size());
}

}  // namespace
