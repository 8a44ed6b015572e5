// The validation messages of a hole that cannot be played, and the test-play question and hand-over.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "EditedHole.h"
#include "Game/GameData/GameState.h"
#include "Game/Overlay/ScreenFade.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/menu/HoleEditErrorWindow.h"
#include "HoleEdit/menu/HoleEditMenuCore.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/menu/HoleEditTestPlay.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/PadManager.h"

namespace {

using fixtures::EditHole;

// Lines fills a fixed array and returns how many entries it used, so the vector is built from that
// many pointers and the unused null entries never reach std::string.
std::vector<std::string> LinesOf(std::uint32_t bits) {
  const char* lines[HoleEditErrorWindow::kMaxLines] = {};
  const int count = HoleEditErrorWindow::Lines(bits, lines);
  return std::vector<std::string>(lines, lines + count);
}

TEST(ErrorWindow, OneLinePerGroupAndAtMostFour) {
  using V = std::vector<std::string>;
  const std::string noTee = "ティー位置が設定されていません", noPin = "カップ位置が設定されていません";
  // A new hole: no tee and no pin, and only those two lines.
  EXPECT_EQ(LinesOf(std::make_unique<HoleEditData>()->Validate()), (V{noTee, noPin}));
  // All eight low bits ask for more lines than fit. In each group the missing tee or pin hides the
  // messages about where it lies, and the list is cut after the fourth line.
  EXPECT_EQ(LinesOf(0xFF),
            (V{noTee, noPin, "ポリゴン数が多すぎます。", "ティーの周りの起伏が激しすぎます。"}));
  // The pin has two bits set but gets one line: not being on the green wins over being near the
  // edge.
  EXPECT_EQ(LinesOf(HOLE_ERROR_TEE_GROUND | HOLE_ERROR_PIN_GREEN | HOLE_ERROR_PIN_EDGE),
            (V{"ティー位置がティーグラウンド上にありません", "カップ位置がグリーン上にありません"}));
  EXPECT_EQ(LinesOf(HOLE_ERROR_PIN_EDGE | HOLE_ERROR_TREE_NEAR_TEE),
            (V{"カップ位置がグリーンエッジから近すぎます", "ティーの近くには木を置かないでください。"}));
  EXPECT_TRUE(LinesOf(0).empty());
  // EXPECT_STREQ tells an empty string from a null pointer, so an index past the eight bits must
  // still give readable text.
  EXPECT_STREQ(HoleEditErrorWindow::Message(8), "");
}

// A page that only counts its steps, standing for the edit page that asks the question.
class AskingPage : public HoleEditMenuCore {
 public:
  void Update() override { Run(); }
};

// Puts the question into a small world of its own: the global services point at members of this
// fixture, so a test can set the pad and read the request flag and the fade directly.
struct TestPlay : testing::Test {
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_state->m_pEditCourseSet = m_set = new EditCourseSet;
    m_set->CreateCourses();
    HoleEditGetServices() = HoleEditServices{};
    HoleEditGetServices().list = &m_list;
    HoleEditGetServices().testPlay = &m_nTestPlay;
    HoleEditGetServices().fade = &m_fade;
    // A button at -1 counts as not pressed. Press raises a single one for one call.
    for (int& b : m_pad.buttons) b = -1;
    HoleEditGetServices().pad = &m_pad;
    m_page = new AskingPage;
    // The page starts out open, so the tests need not step it through its opening.
    m_page->m_nState = HoleEditMenuCore::kOpen;
    m_list.Insert(m_page, 1);
  }
  void TearDown() override {
    // The next pointer is read before the node is deleted. The loop also frees pages that were
    // added behind the asking page during the test.
    for (CPriorityNode* node = m_list.GetFirst(); node && node != m_list.GetEnd();) {
      CPriorityNode* next = node->m_pNext;
      CPriorityList::Unlink(node);
      delete node;
      node = next;
    }
    HoleEditGetServices() = HoleEditServices{};
    // Only a test that made a work grid has something to detach, and it must happen while the set
    // still owns the hole.
    if (m_set->m_pWork) m_set->GetCurrentHole()->Detach();
    delete m_set;
    g_pGameState = nullptr;
  }
  // Holds the button down for exactly one call, so each Press is a separate push. The choice lives
  // in m_nYesNo and carries over from one Press to the next.
  HoleEditTestPlay::Answer Press(int button) {
    m_pad.buttons[button] = 1;
    const auto answer = HoleEditTestPlay::QuestionInput(*m_page, m_nYesNo);
    m_pad.buttons[button] = -1;
    return answer;
  }

  std::unique_ptr<CGameState> m_state;
  EditCourseSet* m_set = nullptr;
  CPriorityList m_list;
  CPad m_pad;
  ScreenFade m_fade;
  std::int32_t m_nTestPlay = 0;
  // Starts on no (1), so that a successful Check can be seen moving it to yes (0).
  std::int32_t m_nYesNo = 1;
  AskingPage* m_page = nullptr;
};

TEST_F(TestPlay, AHoleWithErrorsKeepsThemAndAPlayableOneAsksWithYes) {
  std::uint32_t bits = 0;
  EXPECT_FALSE(HoleEditTestPlay::Check(bits, m_nYesNo));
  EXPECT_EQ(bits, static_cast<std::uint32_t>(HOLE_ERROR_NO_TEE | HOLE_ERROR_NO_PIN));
  EXPECT_EQ(m_nYesNo, 1);
  // A green and a tee ground, analysed, with tee and pin on their interiors.
  EditHole bytes;
  // Cells 29 to 33 have 31 in the middle, so tee and pin stand two cells from the border of their
  // patches.
  bytes.Paint(29, 128, 33, 132, EditHole::kGreen)
      .Paint(29, 18, 33, 22, EditHole::kTeeground)
      .Tee(CellCentre(31, 20).x, 10, CellCentre(31, 20).z)
      .Pin(CellCentre(31, 130).x, 10, CellCentre(31, 130).z);
  HoleEditData* hole = m_set->GetCurrentHole();
  // Overwrites the whole hole with the prepared bytes, so it has to come before the grid is
  // expanded from them.
  std::memcpy(static_cast<void*>(hole), bytes.Bytes().data(), EditHole::kSize);
  m_set->m_pWork = NewWorkGrid();
  hole->Expand(m_set->m_pWork);
  hole->AttachWork(m_set->m_pWork);
  hole->AnalyseRegions();
  // The variable still holds the two errors of the first call; a playable hole must clear it.
  EXPECT_TRUE(HoleEditTestPlay::Check(bits, m_nYesNo));
  EXPECT_EQ(bits, 0u);
  EXPECT_EQ(m_nYesNo, 0) << "the question opens on yes";
}

TEST_F(TestPlay, LeftAndRightToggleNoClosesAndYesHandsTheHoleToTheRound) {
  m_nYesNo = 0;
  EXPECT_EQ(Press(PAD_RIGHT), HoleEditTestPlay::kStay);
  EXPECT_EQ(m_nYesNo, 1);
  EXPECT_EQ(Press(PAD_LEFT), HoleEditTestPlay::kStay);
  EXPECT_EQ(m_nYesNo, 0);
  // Left from yes moves to no, so either direction flips the choice instead of stopping at an end.
  EXPECT_EQ(Press(PAD_LEFT), HoleEditTestPlay::kStay);
  EXPECT_EQ(Press(PAD_CIRCLE), HoleEditTestPlay::kClose) << "circle on no closes";
  EXPECT_EQ(Press(PAD_CROSS), HoleEditTestPlay::kClose);
  // Closing the question leaves no trace: no request is raised and no page is queued behind the
  // asking one.
  EXPECT_EQ(m_nTestPlay, 0);
  EXPECT_EQ(m_page->m_pNext, nullptr);
  m_nYesNo = 0;
  EXPECT_EQ(Press(PAD_CIRCLE), HoleEditTestPlay::kStarted);
  EXPECT_EQ(m_nTestPlay, 1);
  ASSERT_NE(m_page->m_pNext, nullptr);
  EXPECT_EQ(m_page->m_pNext->m_nId, HOLE_EDIT_PAGE_ENTRY);
  EXPECT_EQ(m_fade.m_bActive, 1);
  EXPECT_EQ(m_fade.m_nMode, ScreenFade::FADE_TO_OPAQUE);
  EXPECT_EQ(m_fade.m_nLength, 30);
  // The page chain comes back to the entry page, which ends the editor: the scene then leaves for
  // the round with the request raised.
  std::uint8_t exit = 0;
  HoleEditGetServices().exit = &exit;
  // The limit of five rounds turns a chain that never reaches the exit into a failed check instead
  // of an endless loop.
  for (int f = 0; f < 5 && !exit; ++f) m_list.CallAll();
  EXPECT_EQ(exit, 1);
  EXPECT_EQ(m_nTestPlay, 1);
}

}  // namespace
