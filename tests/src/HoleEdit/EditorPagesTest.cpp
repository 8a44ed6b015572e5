// The editor's page switch and the hole-select page's input, and what the scene hands the course
// loader and the round.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <string>

#include "CourseEdit/hep/hep.h"
#include "EditPageEnv.h"
#include "Game/GameData/GameState.h"
#include "GameSystem/FrameHandshake.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/scene/HoleEdit.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "HoleEdit/scene/HoleEditSky.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/PadManager.h"
#include "fixtures/EditCourse.h"

namespace {

using fixtures::EditHole;

// A page counting its steps; replaced by its switch's page after its close frames.
class CountingPage : public HoleEditMenuCore {
 public:
  explicit CountingPage(std::int32_t close, int* steps) : m_nClose(close), m_pSteps(steps) {}
  // Run() advances the closing and answers false on the step where the next page takes over, so
  // the counter leaves that step out.
  void Update() override {
    if (!Run()) return;
    ++*m_pSteps;
  }
  std::int32_t GetCloseFrames() override { return m_nClose; }
  std::int32_t m_nClose;
  // The count lives in the test, not in the page, so it can still be read after the page has been
  // replaced.
  int* m_pSteps;
};

// Each test gets a new game state, two created courses with their work and undo grids, an empty
// page list and a pad with all keys up. The editor reaches these through globals, which is why
// both ends of a test reset them.
struct PagesTest : testing::Test {
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_state->m_pEditCourseSet = m_set = new EditCourseSet;
    m_set->CreateCourses();
    m_set->m_pWork = NewWorkGrid();
    m_set->m_pUndo = NewWorkGrid();
    HoleEditGetServices() = HoleEditServices{};
    HoleEditGetServices().list = &m_list;
    // A pad counter is -1 while the key is up and 0 on the first frame down, so a zeroed pad would
    // read as every key just pressed.
    for (int& b : m_pad.buttons) b = -1;
    HoleEditGetServices().pad = &m_pad;
    g_JobThread.SetJob(nullptr);
  }
  void TearDown() override {
    for (CPriorityNode* node = m_list.GetFirst(); node && node != m_list.GetEnd();) {
      // The successor is read before the node is unlinked and deleted. Pages go first, while the
      // course set and the services they worked with still exist.
      CPriorityNode* next = node->m_pNext;
      CPriorityList::Unlink(node);
      delete node;
      node = next;
    }
    HoleEditGetServices() = HoleEditServices{};
    delete m_set;
    g_pGameState = nullptr;
    g_bBusy = 0;
  }
  // Overwrites the whole hole record, its flags included, with the fixture's bytes.
  void Put(int course, int hole, const EditHole& bytes) {
    std::memcpy(static_cast<void*>(m_set->GetHole(course, hole)), bytes.Bytes().data(), EditHole::kSize);
  }
  // An open hole-select page in the list, browsing.
  HoleEditMenuHoleSelect* OpenPage() {
    auto* page = new HoleEditMenuHoleSelect;
    m_list.Insert(page, 1);
    // Set directly to skip the opening frames, so the page takes input from its first update.
    page->m_nState = HoleEditMenuCore::kOpen;
    return page;
  }
  // A tap: two frames down, the first where a repeat fires and the second where a press does.
  void Press(HoleEditMenuCore* page, int button) {
    for (int held : {0, 1}) {
      m_pad.buttons[button] = held;
      page->Update();
    }
    // No update runs with the key up, so two taps are four updates in a row; the cross-fade test
    // counts on this.
    m_pad.buttons[button] = -1;
  }

  std::unique_ptr<CGameState> m_state;
  EditCourseSet* m_set = nullptr;
  CPriorityList m_list;
  CPad m_pad;
};

// With 30 close frames the old page steps 31 times and does its own work on 30 of them; with 0 it
// is replaced on the first step without working at all.
TEST_F(PagesTest, APageWithNCloseFramesIsReplacedOnStepNPlusOne) {
  for (int close : {0, 1, 30}) {
    int steps = 0;
    auto* page = new CountingPage(close, &steps);
    m_list.Insert(page, 1);
    page->SwitchPage(HOLE_EDIT_PAGE_HOLE_SELECT);
    page->SwitchPage(HOLE_EDIT_PAGE_ENTRY);  // a second switch while one is pending is ignored
    ASSERT_NE(page->m_pNext, nullptr);
    // Fetched before the loop, since the old page must not be touched once it has left the list.
    HoleEditMenuCore* next = page->m_pNext;
    int step = 0;
    while (m_list.GetFirst() == page) {
      page->Update();
      ++step;
    }
    EXPECT_EQ(step, close + 1) << close;
    EXPECT_EQ(steps, close) << "the old page's own work runs on each step but the last";
    EXPECT_EQ(m_list.GetFirst(), next);
    EXPECT_EQ(next->m_nId, HOLE_EDIT_PAGE_HOLE_SELECT);
    CPriorityList::Unlink(next);
    delete next;
  }
}

// An id without a page leaves the current page open with no successor. The page can stand on the
// stack and outside any list here because SwitchPage just prepares the next page; the replacement
// happens in later updates, which are not run.
TEST_F(PagesTest, SwitchesToTheNameAndEditPagesAreTakenAndOneToAnUnknownPageRefused) {
  const struct {
    int id;
    bool taken;
  } cases[] = {{HOLE_EDIT_PAGE_NAME, true}, {HOLE_EDIT_PAGE_EDIT, true}, {9, false}};
  for (const auto& c : cases) {
    int steps = 0;
    CountingPage page(0, &steps);
    page.SwitchPage(c.id);
    EXPECT_EQ(page.m_pNext != nullptr, c.taken) << c.id;
    EXPECT_EQ(page.m_nState, c.taken ? HoleEditMenuCore::kClosing : HoleEditMenuCore::kOpen) << c.id;
    if (page.m_pNext) EXPECT_EQ(page.m_pNext->m_nId, c.id);
  }
}

// The editor entered from the menu starts on the hole select; entered from a test play it asks again
// for the course's sky, which the new editor has not loaded, loads the played hole and queues its
// rebuild, and opens that hole's edit page with the main wheel on test play.
TEST_F(PagesTest, AReturnFromATestPlayBringsBackTheCoursesSkyAndThePlayedHole) {
  PolygonRebuilder rebuilder;
  HoleEditOperation queue(&rebuilder);
  HoleEditSky sky(nullptr, nullptr, nullptr, nullptr);
  HoleEditGetServices().queue = &queue;
  HoleEditGetServices().sky = &sky;
  Put(1, 5, EditHole::Varied());
  m_set->m_pCourse[1]->m_nSky = 2;
  // The plain entry has to come first: both cases share the sky and the queue, and it expects no
  // sky asked for and nothing queued, which the return changes.
  for (const bool returning : {false, true}) {
    SCOPED_TRACE(returning);
    m_set->m_nCourse = 1;
    m_set->m_nHole = 5;
    // Set as a mark: loading the hole clears it, so a flag still at 1 shows that the hole was not
    // loaded.
    m_set->GetHole(1, 5)->m_bModified = 1;
    auto* entry = new HoleEditPageEntry(returning);
    entry->Start();
    ASSERT_NE(entry->m_pNext, nullptr);
    EXPECT_EQ(entry->m_pNext->m_nId, returning ? HOLE_EDIT_PAGE_EDIT : HOLE_EDIT_PAGE_HOLE_SELECT);
    EXPECT_EQ(sky.m_bChange, returning ? 1 : 0);
    // The sky has two slots and m_nShown is the index of the visible one, so 1 - m_nShown is the
    // slot for the sky being asked for, with -1 for none.
    EXPECT_EQ(sky.m_nId[1 - sky.m_nShown], returning ? 2 : -1) << "the course's sky is the one asked for";
    EXPECT_EQ(queue.QueuedCount(), returning ? 1 : 0);
    EXPECT_EQ(m_set->GetHole(1, 5)->m_bModified, returning ? 0 : 1) << "loaded afresh";
    if (returning) EXPECT_EQ(static_cast<HoleEditPageEdit*>(entry->m_pNext)->m_nMenuCursor, 3);
    CPriorityList::Unlink(entry);
    delete entry;
  }
  // The queue is a local of this test, and the job thread must not keep a pointer to it.
  g_JobThread.SetJob(nullptr);
}

// The rows are holes 0 to 8 and 9 to 17. Right from 8 goes back to 0 and left from 9 goes to 17,
// so neither leaves its row; crossing adds or subtracts 9, as 4 becomes 13 and 13 becomes 4.
TEST_F(PagesTest, HoleMovesWrapInTheirRowAndCrossBetweenTheNines) {
  const struct {
    int hole, right, left, across;
  } cases[] = {{8, 0, 7, 17}, {9, 10, 17, 0}, {0, 1, 8, 9}, {17, 9, 16, 8}, {4, 5, 3, 13}};
  for (const auto& c : cases) {
    EXPECT_EQ(HoleEditMenuHoleSelect::HoleRight(c.hole), c.right) << c.hole;
    EXPECT_EQ(HoleEditMenuHoleSelect::HoleLeft(c.hole), c.left) << c.hole;
    EXPECT_EQ(HoleEditMenuHoleSelect::HoleAcross(c.hole), c.across) << c.hole;
  }
}

TEST_F(PagesTest, CopyGoesAtOnceOntoAnEmptyHoleAndAsksBeforeOverwriting) {
  Put(0, 0, EditHole::Varied());
  Put(0, 2, EditHole::Varied());
  HoleEditMenuHoleSelect* page = OpenPage();
  // Square marks the hole under the cursor as the source, and circle then copies it to wherever
  // the cursor has moved. A finished copy sets the mark back to -1.
  Press(page, PAD_SQUARE);
  EXPECT_EQ(page->m_nMarkHole, 0);
  Press(page, PAD_RIGHT);
  EXPECT_EQ(m_set->m_nHole, 1);
  Press(page, PAD_CIRCLE);
  EXPECT_EQ(m_set->GetHole(0, 1)->m_bCreated, 1) << "copied at once";
  EXPECT_EQ(page->m_nMarkHole, -1);
  EXPECT_EQ(m_set->m_bUnsaved, 1);
  // The source is now hole 1, which the first copy has just filled, and the target is hole 2,
  // which was laid out at the start.
  Press(page, PAD_SQUARE);
  Press(page, PAD_RIGHT);
  Press(page, PAD_CIRCLE);
  EXPECT_EQ(page->m_nStep, HoleEditMenuHoleSelect::kSlideHole) << "hole 3 is laid out: the question";
  EXPECT_EQ(page->m_nQuestion, HoleEditMenuHoleSelect::kCopy);
  EXPECT_EQ(page->m_nYesNo, 1) << "no is preselected";
  EXPECT_STREQ(HoleEditMenuHoleSelect::QuestionText(0), "上書きしてよろしいですか？");
}

// A press comes every second update, and a change blocks the next for four. The second R2 tap is
// therefore two frames after the change and lost, while the third is four after it and counts.
// Settings wrap after 10 and skies after 4.
TEST_F(PagesTest, SettingAndSkyKeysWaitForTheirCrossFade) {
  HoleEditMenuHoleSelect* page = OpenPage();
  EditCourse& course = *m_set->m_pCourse[0];
  const int setting = course.m_nCourseSetting, sky = course.m_nSky;
  // Each tap is two frames; a change shows for four.
  Press(page, PAD_R2);
  EXPECT_EQ(course.m_nCourseSetting, (setting + 1) % 10);
  Press(page, PAD_R2);
  EXPECT_EQ(course.m_nCourseSetting, (setting + 1) % 10) << "ignored while the change shows";
  Press(page, PAD_R2);
  EXPECT_EQ(course.m_nCourseSetting, (setting + 2) % 10);
  Press(page, PAD_L1);
  Press(page, PAD_L1);
  // Two taps are too close together for two changes, so the sky moves by one.
  EXPECT_EQ(course.m_nSky, (sky + 1) % 4);
  EXPECT_EQ(m_set->m_bUnsaved, 1);
}

// The stamp covers all 36 records, including holes that have not been laid out.
TEST_F(PagesTest, TheInitialDataStampsEveryHoleOfBothCourses) {
  const std::uint8_t date[3] = {0x26, 0x12, 0x16};
  HoleEditMenuHoleSelect::StampDate(*m_set, date);
  for (int k = 0; k < 2; ++k)
    for (int h = 0; h < 18; ++h) EXPECT_EQ(std::memcmp(m_set->GetHole(k, h)->m_ucDate, date, 3), 0) << k << h;
}

TEST_F(PagesTest, TheDescriptionOfAnEditedHoleNamesItsSkyObjectsAndShotPoints) {
  // Indexed by the course's m_nSky; the folder numbers do not follow that index.
  const char* const skies[4] = {"he/sky/06/a/sky.gom", "he/sky/05/a/sky.gom", "he/sky/02/a/sky.gom",
                                "he/sky/04/a/sky.gom"};
  // An x of FLT_MAX marks a target as unset. Target 1 is therefore free and target 0 lies at z
  // -100.
  Put(0, 4, EditHole::Varied().Target(1, FLT_MAX, 0, 0).Target(0, 0, 0, -100));
  for (int sky = 0; sky < 4; ++sky) {
    m_set->m_pCourse[0]->m_nSky = sky;
    std::unique_ptr<CHep> hep(HoleEdit::BuildHoleHep(0, 4));
    ASSERT_TRUE(hep);
    auto* entry = static_cast<HepGplEntry*>(hep->m_Resource[HEP_RES_SKY][HEP_RES_GPL].GetHead());
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->m_szName, skies[sky]);
  }
  std::unique_ptr<CHep> hep(HoleEdit::BuildHoleHep(0, 4));
  for (CLinkNode* n = hep->m_Resource[HEP_RES_OBSTACLE][HEP_RES_GPL].GetHead(); n; n = n->next) {
    auto* entry = static_cast<HepGplEntry*>(n);
    // Obstacle models are entered under their object kind plus 200, so taking 200 off gives the
    // kind back. The kind's name serves as both folder and file name.
    const std::string kind = HoleEditResource::GetObjectName(entry->m_nId - 200);
    EXPECT_EQ(std::string(entry->m_szName), "he/object/" + kind + "/" + kind + ".gom");
  }
  EXPECT_GT(hep->m_ObjectList.GetCount(), 0);
  // The first target, then the pin: the second target is unset and ends the list.
  EXPECT_EQ(hep->m_nShotPointCount, 1);
  // The count covers the targets without the pin: it is 1 here, yet slot 0 holds the target, slot
  // 1 the pin and slot 2 the free mark that ends the list.
  EXPECT_FLOAT_EQ(hep->m_vShotPoint[0][0].z, -100.0f);
  EXPECT_FLOAT_EQ(hep->m_vShotPoint[0][1].x, m_set->GetHole(0, 4)->m_vPin.x);
  EXPECT_TRUE(CHep::IsFreeSlot(hep->m_vShotPoint[0][2]));
  // Building a description also makes its hole the current one.
  EXPECT_EQ(m_set->m_nCourse, 0);
  EXPECT_EQ(m_set->m_nHole, 4);
}

TEST_F(PagesTest, ATestPlayIsARoundOfOneHoleOnTheEditCourse) {
  HoleEdit::SetupTestPlay(*m_state, 1, 6, 0);
  const CRoundState& round = m_state->m_Round;
  EXPECT_EQ(round.m_nGameMode, 12);
  // The edit course's index, 1 here, arrives in m_ucCourseVariant, while m_ucCourse holds 7.
  EXPECT_EQ(round.m_ucCourse, 7);
  EXPECT_EQ(round.m_ucHole, 6);
  EXPECT_EQ(round.m_ucCourseVariant, 1);
  EXPECT_EQ(round.m_ucHoleCount, 1);
  EXPECT_EQ(round.m_ucPlayerCount, 1);
  const CPlayerState& player = m_state->m_aPlayer[0];
  EXPECT_EQ(player.m_sCharaId, 7);
  EXPECT_EQ(player.m_asItem[0], 1);
  EXPECT_EQ(player.m_asItem[1], 40);
  EXPECT_EQ(player.m_asItem[2], 0);
  EXPECT_EQ(player.m_asItem[3], 0);
}

}  // namespace
