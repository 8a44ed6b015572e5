// The course name page: its grids, the cursor's moves, the name typed in place and where it goes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"
#include "HoleEdit/menu/HoleEditNameGrid.h"
#include "HoleEdit/menu/HoleEditPageName.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/PadManager.h"
#include "MemoryCardEx/SaveImage.h"

namespace {

namespace Grid = HoleEditNameGrid;

// Takes exactly two bytes because a cell's pointer runs on into the rest of its row. A cell
// without bytes gives an empty string, so a comparison fails instead of reading through null.
std::string CellText(int set, int cell) {
  const char* bytes = Grid::CellBytes(set, cell);
  return bytes ? std::string(bytes, 2) : std::string();
}
// Cells are numbered row by row, eleven to a row: At(2, 8) is 2 * 11 + 8 = 30.
int At(int row, int column) { return row * Grid::kColumns + column; }

// Gives each test a page that is already open on the first course of a fresh set. Tests drive it
// either through Input, which returns the sound, or through Update, which also runs the message
// window and the closing.
struct NamePage : testing::Test {
  // The page is constructed without arguments, so the game state, the course set, the list and the
  // pad are all in place before it is made.
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_state->m_pEditCourseSet = m_set = new EditCourseSet;
    m_set->CreateCourses();
    HoleEditGetServices() = HoleEditServices{};
    HoleEditGetServices().list = &m_list;
    // -1 is a button that is up. A zero would read as the first frame of a press, on every button
    // at once.
    for (int& b : m_pad.buttons) b = -1;
    HoleEditGetServices().pad = &m_pad;
    m_page = new HoleEditPageName;
    m_page->m_nState = HoleEditMenuCore::kOpen;
    m_list.Insert(m_page, 1);
  }
  // Deletes whatever pages the list still holds, including those a test opened, before the course
  // set whose courses they point to. The next node is read first because the current one is gone
  // after the delete.
  void TearDown() override {
    for (CPriorityNode* node = m_list.GetFirst(); node && node != m_list.GetEnd();) {
      CPriorityNode* next = node->m_pNext;
      CPriorityList::Unlink(node);
      delete node;
      node = next;
    }
    HoleEditGetServices() = HoleEditServices{};
    delete m_set;
    g_pGameState = nullptr;
  }
  // Two frames of input with the button down: its first frame, where a repeat fires, and its
  // second, where a press does; the sound played (-1 none).
  int Press(int button) {
    m_pad.buttons[button] = 0;
    int sound = m_page->Input();
    m_pad.buttons[button] = 1;
    const int second = m_page->Input();
    // A silent second frame (-1) must not hide a sound the first frame gave, as when a repeat
    // fires there.
    if (second >= 0) sound = second;
    m_pad.buttons[button] = -1;
    return sound;
  }
  // Without a button this is one Update; with one it is two, held at 0 and then 1. The button is
  // up again afterwards, but no frame is run to show that to the page.
  void Frame(int button = -1) {
    if (button < 0) {
      m_page->Update();
      return;
    }
    for (int held : {0, 1}) {
      m_pad.buttons[button] = held;
      m_page->Update();
    }
    m_pad.buttons[button] = -1;
  }
  // The inverse of At, set directly without a move: cell 30 becomes row 2, column 8.
  void PutCursor(int cell) {
    m_page->m_nRow = cell / Grid::kColumns;
    m_page->m_nColumn = cell % Grid::kColumns;
  }
  // The page edits this buffer in place, so a zero in its first byte empties the name for the page
  // too.
  char* Name() { return m_set->m_pCourse[0]->m_szName; }

  std::unique_ptr<CGameState> m_state;
  EditCourseSet* m_set = nullptr;
  CPriorityList m_list;
  CPad m_pad;
  // Belongs to m_list once inserted; TearDown deletes it there.
  HoleEditPageName* m_page = nullptr;
};

TEST(NameGrid, EveryRowIsElevenTwoByteCellsWithTheKeysWhereTheyBelong) {
  for (int set = 0; set < Grid::kSets; ++set)
    for (int row = 0; row < Grid::kRows; ++row) {
      const char* first = Grid::CellBytes(set, At(row, 0));
      ASSERT_EQ(std::strlen(first), 22u) << set << " " << row;
      for (int c = 0; c < Grid::kColumns; ++c) {
        // A cell is a double-byte character or a marker pair: never half of one and half of the next.
        const unsigned char lead = static_cast<unsigned char>(first[2 * c]);
        // A Shift-JIS lead byte is never below 0x80, so such a byte has to be a marker, whose two
        // bytes are equal. A row shifted by one byte would break this.
        if (lead < 0x80) {
          EXPECT_EQ(first[2 * c], first[2 * c + 1]) << set << " " << row << " " << c;
        }
      }
    }
  // A key covers several neighbouring cells, and each of them must report the key's kind.
  const struct {
    int set, row, first, last;
    Grid::CellKind kind;
  } keys[] = {
      {Grid::kHiragana, 8, 6, 8, Grid::kKeyKatakana}, {Grid::kHiragana, 8, 9, 10, Grid::kKeyLetters},
      {Grid::kKatakana, 8, 6, 8, Grid::kKeyHiragana}, {Grid::kLetters, 8, 6, 8, Grid::kKeyHiragana},
      {Grid::kLetters, 8, 9, 10, Grid::kKeyKatakana}, {Grid::kLetters, 9, 9, 10, Grid::kKeyFinish},
      {Grid::kHiragana, 9, 9, 10, Grid::kKeyFinish},
  };
  for (const auto& k : keys)
    for (int c = k.first; c <= k.last; ++c)
      EXPECT_EQ(Grid::Kind(k.set, At(k.row, c)), k.kind) << k.set << k.row << c;
  // The literals have to be compiled as Shift-JIS, two bytes a character, to equal a cell's bytes.
  EXPECT_EQ(CellText(Grid::kHiragana, At(2, 8)), "ず");
  EXPECT_EQ(CellText(Grid::kKatakana, At(4, 6)), "ヴ");
  EXPECT_EQ(CellText(Grid::kLetters, At(6, 9)), "９");
  EXPECT_EQ(Grid::Kind(Grid::kHiragana, At(4, 5)), Grid::kEmpty);
  EXPECT_EQ(Grid::Kind(Grid::kLetters, At(7, 0)), Grid::kEmpty);
}

// In the kana sets a move enters a key at its near end: from the left on column 6, from the right
// on column 8. Leaving it to the left skips its remaining cells, so (8, 8) goes to (8, 4).
TEST(NameGrid, MovesPassEmptyCellsAndStepOverAKeyAsTheSetWants) {
  const struct {
    int set, from;
    char move;  // U D L R
    int to;
  } cases[] = {
      // A key is one step wide in the kana sets: ん, the katakana key, the letters key.
      {Grid::kHiragana, At(8, 4), 'R', At(8, 6)},
      {Grid::kHiragana, At(8, 6), 'R', At(8, 9)},
      {Grid::kHiragana, At(8, 9), 'L', At(8, 8)},
      {Grid::kHiragana, At(8, 8), 'L', At(8, 4)},
      // In the letters set a step right onto the same key stops: one press per cell.
      {Grid::kLetters, At(8, 6), 'R', At(8, 7)},
      {Grid::kLetters, At(8, 7), 'R', At(8, 8)},
      {Grid::kLetters, At(8, 8), 'R', At(8, 9)},
      {Grid::kLetters, At(8, 10), 'R', At(8, 6)},
      // The letters set's last row holds only the finish key, which the cursor never leaves.
      {Grid::kLetters, At(9, 9), 'R', At(9, 10)},
      {Grid::kLetters, At(9, 10), 'R', At(9, 9)},
      {Grid::kLetters, At(9, 9), 'L', At(9, 10)},
      {Grid::kLetters, At(9, 10), 'L', At(9, 9)},
      // Rows and columns wrap; empty cells are passed.
      {Grid::kHiragana, At(0, 0), 'U', At(9, 0)},
      {Grid::kHiragana, At(9, 0), 'D', At(0, 0)},
      {Grid::kHiragana, At(6, 1), 'D', At(9, 1)},
      {Grid::kHiragana, At(0, 0), 'L', At(0, 10)},
      {Grid::kHiragana, At(0, 4), 'R', At(0, 6)},
      {Grid::kLetters, At(2, 3), 'R', At(2, 0)},
      {Grid::kLetters, At(6, 0), 'D', At(0, 0)},
  };
  for (const auto& c : cases) {
    const int to = c.move == 'U'   ? Grid::MoveUp(c.set, c.from)
                   : c.move == 'D' ? Grid::MoveDown(c.set, c.from)
                   : c.move == 'L' ? Grid::MoveLeft(c.set, c.from)
                                   : Grid::MoveRight(c.set, c.from);
    EXPECT_EQ(to, c.to) << "set " << c.set << " from " << c.from << " " << c.move;
  }
}

TEST_F(NamePage, AnEleventhDoubleByteCharacterIsRefusedWithSound7) {
  Name()[0] = '\0';
  // The cursor stays on あ, and ten presses of two bytes fill the 20 bytes a name may have.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Press(PAD_CIRCLE), 1) << i;
  EXPECT_STREQ(Name(), "ああああああああああ");
  EXPECT_EQ(Press(PAD_CIRCLE), 7);
  EXPECT_EQ(std::strlen(Name()), 20u);
  EXPECT_EQ(m_set->m_bUnsaved, 1);
  // Square cuts one double-byte character.
  EXPECT_EQ(Press(PAD_SQUARE), 2);
  EXPECT_EQ(std::strlen(Name()), 18u);
}

// The cut of two bytes must stop at the start of the buffer. The press still sounds and still
// marks the set unsaved.
TEST_F(NamePage, DeleteOnAnEmptyNameLeavesItEmpty) {
  Name()[0] = '\0';
  EXPECT_EQ(Press(PAD_SQUARE), 2);
  EXPECT_STREQ(Name(), "");
  EXPECT_EQ(m_set->m_bUnsaved, 1);
}

// Ｚ is letter index 25, 2 * 11 + 3, so it sits at (2, 3). Column 8 of that row is empty in the
// letters set, and the cursor slides left to it.
TEST_F(NamePage, TwoR2PressesFromZuLandOnZOfTheLettersSet) {
  PutCursor(At(2, 8));
  EXPECT_EQ(Press(PAD_R2), 0);
  EXPECT_EQ(m_page->m_nSet, Grid::kKatakana);
  EXPECT_EQ(CellText(m_page->m_nSet, m_page->Cell()), "ズ");
  Press(PAD_R2);
  EXPECT_EQ(m_page->m_nSet, Grid::kLetters);
  EXPECT_EQ(CellText(m_page->m_nSet, m_page->Cell()), "Ｚ");
  Press(PAD_R2);
  EXPECT_EQ(m_page->m_nSet, Grid::kHiragana);
  // With nothing to the left the cursor climbs its column: わ to ０.
  PutCursor(At(8, 0));
  // From hiragana again, two presses reach the letters set. Rows 8 and 7 are empty in column 0
  // there, so the cursor climbs to row 6, the digits.
  Press(PAD_R2);
  Press(PAD_R2);
  EXPECT_EQ(CellText(m_page->m_nSet, m_page->Cell()), "０");
  // A key of the grid selects its set: the letters set's katakana key.
  PutCursor(At(8, 9));
  EXPECT_EQ(Press(PAD_CIRCLE), 1);
  EXPECT_EQ(m_page->m_nSet, Grid::kKatakana);
}

// Cross and Start both ask to leave. An empty name opens the message window, which passes through
// a moving state both when it opens and when it closes; typing works again only once m_nMessage is
// back at kInput.
TEST_F(NamePage, AnEmptyNameIsRefusedWithTheMessageAndAnyOtherGoesBackToTheHoleSelect) {
  Name()[0] = '\0';
  Frame(PAD_CROSS);
  EXPECT_EQ(m_page->m_nMessage, HoleEditPageName::kMessageMoving);
  EXPECT_EQ(m_page->m_pNext, nullptr);
  EXPECT_STREQ(HoleEditPageName::MessageText(0), "コース名を１文字以上");
  EXPECT_STREQ(HoleEditPageName::MessageText(1), "入力してください");
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_EQ(m_page->m_nMessage, HoleEditPageName::kMessageShown);
  Frame(PAD_SQUARE);  // the window takes no keys but its own
  EXPECT_STREQ(Name(), "");
  Frame(PAD_CIRCLE);
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_EQ(m_page->m_nMessage, HoleEditPageName::kInput);
  Frame(PAD_CIRCLE);
  EXPECT_STREQ(Name(), "あ");
  Frame(PAD_START);
  ASSERT_NE(m_page->m_pNext, nullptr);
  EXPECT_EQ(m_page->m_pNext->m_nId, HOLE_EDIT_PAGE_HOLE_SELECT);
  // A closing page takes no more characters.
  Frame(PAD_CIRCLE);
  EXPECT_STREQ(Name(), "あ");
}

TEST_F(NamePage, L2OnTheHoleSelectOpensTheNamePageOfTheCurrentCourse) {
  m_set->m_nCourse = 1;
  auto* select = new HoleEditMenuHoleSelect;
  select->m_nState = HoleEditMenuCore::kOpen;
  m_list.Insert(select, 1);
  // Set straight to 1, the frame in which a press fires, since only one Update follows.
  m_pad.buttons[PAD_L2] = 1;
  select->Update();
  m_pad.buttons[PAD_L2] = -1;
  ASSERT_NE(select->m_pNext, nullptr);
  auto* name = static_cast<HoleEditPageName*>(select->m_pNext);
  EXPECT_EQ(name->m_nId, HOLE_EDIT_PAGE_NAME);
  // The current course is 1 here, so a page that always took the first course would fail.
  EXPECT_EQ(name->m_pCourse, m_set->m_pCourse[1]);
  // Compares addresses only and never reads the page, so it can still be asked after the page has
  // left the list and been deleted.
  auto listed = [&](const CPriorityNode* page) {
    for (CPriorityNode* node = m_list.GetFirst(); node && node != m_list.GetEnd(); node = node->m_pNext)
      if (node == page) return true;
    return false;
  };
  int steps = 0;
  // Update may only be called while the page is listed. The limit of 40 ends the loop if the page
  // never closes.
  for (; steps < 40 && listed(select); ++steps) select->Update();
  EXPECT_EQ(steps, 31) << "the hole-select page closes in 30 frames";
  EXPECT_TRUE(listed(name));
}

TEST_F(NamePage, TheNameTypedIsInTheCourseEditFilesHeaderAsShiftJis) {
  Name()[0] = '\0';
  PutCursor(At(0, 0));
  Press(PAD_R2);
  Press(PAD_R2);
  Press(PAD_CIRCLE);  // Ａ
  // One row down is eleven letters on, from Ａ to Ｌ; in bytes, 0x60 + 11 = 0x6b.
  Press(PAD_DOWN);
  Press(PAD_CIRCLE);  // Ｌ
  // The header is built after the typing and before the image, which has to carry the new name.
  m_set->BuildHeader();
  std::uint32_t size = 0;
  std::uint8_t *buffer = nullptr, *data = nullptr;
  BuildCourseEditImage(&size, &buffer, &data);
  ASSERT_EQ(size, COURSE_EDIT_SAVE_SIZE);
  const char* header = reinterpret_cast<const char*>(data + COURSE_EDIT_HEADER_AT + EDIT_HEADER_NAME);
  // Written as bytes, the expected name does not depend on how the source's own characters are
  // encoded.
  EXPECT_EQ(std::string(header), "\x82\x60\x82\x6b");
  EXPECT_TRUE(IsCourseEditHeaderIntact(data));
  MemFree(buffer);
}

}  // namespace
