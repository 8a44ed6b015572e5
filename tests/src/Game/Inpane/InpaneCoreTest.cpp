// The pane base: the life cycle of a pane through its task-list step, the open and close tween, the
// three closing forms, the message id, the player colours, the layout loader's shared textures and
// the archive cache.
#include "Game/Inpane/InpaneCore.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "FileDeviceScope.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/InpanePictures.h"

namespace {

// A pane with one animated item: a slide of (-300, 0) over `duration` frames, starting at frame 0.
class TweenPane : public CInpaneCore {
 public:
  // Picks which of the base's closing helpers ClosingStep runs, so one test class can drive all
  // three endings.
  enum Closing { PLAIN, HIDING, MESSAGE };
  explicit TweenPane(float duration = 10.0f, Closing closing = PLAIN) : m_Closing(closing) {
    m_Item.SetTiming(0.0f, 0.0f, duration);
  }
  void Show() override { ++shows; }
  void Hide() override { ++hides; }
  // Clears the closed flag as well as setting the state, because Update does nothing on a closed
  // pane whatever its state. The counter starts at 10, the fully displaced position, and runs down
  // to 0 as the pane slides in.
  void Open() override {
    m_bClosed = 0;
    m_nState = STATE_OPENING;
    m_nFrame = 0;
    m_nCounter = 10;
    m_Item.SetRemaining(m_Item.m_fDuration);
  }
  // Restarts only the timing. The caller must set STATE_CLOSING itself, and the counter is left
  // where the opening ended so that it can climb from 0 back to 10.
  void Close() override {
    m_nFrame = 0;
    m_Item.SetRemaining(m_Item.m_fDuration);
  }
  // Opening and closing steps share one count, so a test can tell that neither ran by finding it
  // still 0.
  void OpeningStep() override {
    ++steps;
    CommonOpeningStep();
  }
  void OpenTick() override { ++ticks; }
  void ClosingStep() override {
    ++steps;
    if (m_Closing == PLAIN) CommonClosingStep();
    if (m_Closing == HIDING) HidingClosingStep();
    if (m_Closing == MESSAGE) MessageClosingStep();
  }
  // The vector is the full displacement and m_Offset receives the current one. The same call
  // serves both directions, with the flag choosing whether the pane moves towards the vector or
  // towards zero.
  void Animate(bool closing) override {
    StepTween(m_Item, m_nCounter, m_Offset, {-300.0f, 0.0f}, m_nFrame, closing);
  }
  // The end is judged by the remaining time, not by the counter, which need not land exactly on 0.
  bool IsAnimDone() override { return m_Item.m_fRemaining <= 0.0f; }
  void Refresh() override { ++refreshes; }

  Closing m_Closing;
  CMenuItemState m_Item;
  std::int16_t m_nCounter = 10;
  InpaneVec2 m_Offset{-300.0f, 0.0f};
  int shows = 0, hides = 0, steps = 0, ticks = 0, refreshes = 0;
};

}  // namespace

TEST(InpaneCore, ANewPaneIsClosedAndInertUntilOpened) {
  TweenPane pane;
  EXPECT_EQ(pane.m_nState, CInpaneCore::STATE_CLOSING);
  EXPECT_EQ(pane.m_bClosed, 1);
  EXPECT_EQ(pane.m_bBusy, 1);
  EXPECT_EQ(pane.m_bVisible, 1);
  EXPECT_EQ(pane.m_nArchive, 0);
  EXPECT_EQ(pane.m_pSprite, nullptr);
  // The state is already STATE_CLOSING here, yet no closing step runs, because the closed flag is
  // tested ahead of the state.
  for (int i = 0; i < 5; ++i) pane.Update();
  EXPECT_EQ(pane.steps + pane.ticks + pane.refreshes, 0);
  EXPECT_EQ(pane.m_nMessage, -1);
}

TEST(InpaneCore, AnOpenPaneSlidesInQuadraticallyAndIsOpenWhenItsTweenIsDone) {
  TweenPane pane;
  pane.Open();
  // After n frames the offset is -300 * ((10 - n) / 10)^2. After 4 frames that is -300 * 0.36 =
  // -108.
  const float expected[] = {-243.0f, -192.0f, -147.0f, -108.0f, -75.0f, -48.0f, -27.0f, -12.0f, -3.0f, 0.0f};
  for (int frame = 0; frame < 10; ++frame) {
    // Read before each Update, so the pane must still be opening ahead of the tenth one and turn
    // open within it.
    EXPECT_EQ(pane.m_nState, CInpaneCore::STATE_OPENING) << frame;
    pane.Update();
    EXPECT_FLOAT_EQ(pane.m_Offset.x, expected[frame]) << frame;
  }
  EXPECT_EQ(pane.m_nState, CInpaneCore::STATE_OPEN);
  EXPECT_EQ(pane.m_nCounter, 0);
  // The eleventh Update is the first to reach OpenTick, as the frame that finishes the tween still
  // counts as an opening step. Refresh runs in both states, hence 11.
  pane.Update();
  EXPECT_EQ(pane.ticks, 1);
  EXPECT_EQ(pane.refreshes, 11);
}

TEST(InpaneCore, TheCounterStepIsTruncatedTowardZero) {
  // Over 3 frames each step is 10 / 3, truncated each time: 10, 6, 2, -1; the frames, not the
  // counter, end the tween.
  TweenPane pane(3.0f);
  pane.Open();
  // The last value tells truncation from rounding down: 2 - 3.33 is -1.33, which becomes -1 and
  // not -2.
  const std::int16_t counters[] = {6, 2, -1};
  for (std::int16_t counter : counters) {
    pane.Update();
    EXPECT_EQ(pane.m_nCounter, counter);
  }
  EXPECT_EQ(pane.m_nState, CInpaneCore::STATE_OPEN);
}

// The forms differ only in what they do at the end: the plain one leaves Hide uncalled and the
// message alone, the hiding one calls Hide, and the message one also resets the id to -1.
TEST(InpaneCore, TheThreeClosingForms) {
  struct Row {
    TweenPane::Closing form;
    int hides;
    int message;
  } rows[] = {{TweenPane::PLAIN, 0, 5}, {TweenPane::HIDING, 1, 5}, {TweenPane::MESSAGE, 1, -1}};
  for (const Row& row : rows) {
    TweenPane pane(10.0f, row.form);
    pane.Open();
    // Finishes the opening first, so the closing starts from counter 0 and offset 0.
    for (int i = 0; i < 10; ++i) pane.Update();
    pane.m_nMessage = 5;
    pane.m_nState = CInpaneCore::STATE_CLOSING;
    pane.Close();
    // Nine frames bring the counter from 0 to 9 with the pane not yet closed; the tenth completes
    // the slide and sets the flags.
    for (int i = 0; i < 9; ++i) pane.Update();
    EXPECT_EQ(pane.m_bClosed, 0);
    EXPECT_EQ(pane.m_nCounter, 9);
    pane.Update();
    EXPECT_EQ(pane.m_nCounter, 10);
    EXPECT_FLOAT_EQ(pane.m_Offset.x, -300.0f);
    EXPECT_EQ(pane.m_bClosed, 1) << row.form;
    EXPECT_EQ(pane.m_bBusy, 0) << row.form;
    EXPECT_EQ(pane.hides, row.hides) << row.form;
    EXPECT_EQ(pane.m_nMessage, row.message) << row.form;
    // Closed: nothing more runs.
    const int refreshes = pane.refreshes;
    pane.Update();
    EXPECT_EQ(pane.refreshes, refreshes);
  }
}

TEST(InpaneCore, AStateOutsideTheThreeRunsOnlyTheRefresh) {
  TweenPane pane;
  // Opening clears the closed flag; without it Update would stop before Refresh and the unknown
  // state would never be looked at.
  pane.Open();
  pane.m_nState = 7;
  pane.Update();
  EXPECT_EQ(pane.steps + pane.ticks, 0);
  EXPECT_EQ(pane.refreshes, 1);
}

TEST(InpaneCore, SetMessageWithTheStoredIdDoesNothing) {
  TweenPane pane;
  // A new pane already stores -1, so this is a repeat and must not call Hide.
  pane.SetMessage(-1);
  EXPECT_EQ(pane.hides + pane.shows, 0);
  pane.SetMessage(3);
  EXPECT_EQ(pane.shows, 1);
  pane.SetMessage(3);
  EXPECT_EQ(pane.shows, 1);
  // Going from one message to another calls Show again with no Hide between, which is why the hide
  // count is still only 1 after the next call.
  pane.SetMessage(4);
  EXPECT_EQ(pane.shows, 2);
  pane.SetMessage(-1);
  EXPECT_EQ(pane.hides, 1);
  pane.SetMessage(-1);
  EXPECT_EQ(pane.hides, 1);
}

// Valid indices run from -1 to 3, and -1 has a colour of its own. Anything outside on either side
// gives all bits set.
TEST(InpaneCore, PlayerColours) {
  TweenPane pane;
  const struct {
    int index;
    std::uint32_t packed;
  } rows[] = {{-1, 0xC21114A0u}, {0, 0x1D7DB4A0u}, {1, 0x189150A0u}, {2, 0x8C1687A0u},
              {3, 0xED4822A0u},  {4, 0xFFFFFFFFu}, {-2, 0xFFFFFFFFu}};
  for (const auto& row : rows) EXPECT_EQ(pane.GetPlayerColor(row.index), row.packed) << row.index;
}

namespace {

// A texture table in a scratch working folder; every heap block taken is back at the end.
class InpaneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    // Taken before the device and the texture table exist, so that TearDown can require the same
    // figure once both are gone.
    heapInUse_ = GetMainHeap()->GetUsedTotal();
    device_.emplace();
    Texture_CreateTable(16);
  }
  void TearDown() override {
    // Cached archives outlive any one pane, so they must be dropped before the heap is compared or
    // they would count as lost blocks.
    CInpaneCore::FreeArchives();
    Texture_CreateTable(0);
    device_.reset();
    EXPECT_EQ(GetMainHeap()->GetUsedTotal(), heapInUse_);
  }
  void Write(const std::string& name, const fixtures::Bytes& bytes) {
    std::filesystem::create_directories((device_->Folder() / name).parent_path());
    fixtures::WriteBytes(device_->Folder() / name, bytes);
  }

  // Optional so that SetUp and TearDown decide its lifetime; it has to end before the heap check,
  // not with the fixture object.
  std::optional<support::FileDeviceScope> device_;
  std::uint32_t heapInUse_ = 0;
};

}  // namespace

TEST_F(InpaneFiles, ANamedEntryAndTwoSameEntriesShareOneTexture) {
  Write("bar.tm2", fixtures::Tim2File(fixtures::InpanePicture(64, 32, 0x102030, 0xFFFFFF)));
  // A null name means no texture, and "same" takes the texture of the entry before it, so the last
  // two rows chain back to "bar".
  const MenuLayoutEntry table[] = {
      {nullptr, 0, 0, 10, 12, 2.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
      {"bar", 0, 0, 40, 20, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
      {"same", 0, 0, 30, 10, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
      {"same", 0, 0, 20, 10, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
  };
  {
    // The inner scope destroys the sprites and their heap blocks before TearDown compares the
    // totals.
    std::vector<CMenuSprite> sprites(4);
    TexRecord* textures[4] = {};
    CInpaneCore::SetupSprites(sprites.data(), textures, table, 0, 4);
    EXPECT_EQ(textures[0], nullptr);
    EXPECT_EQ(sprites[0].GetWidth(), 10.0f);
    EXPECT_EQ(sprites[0].GetHeight(), 12.0f);
    ASSERT_NE(textures[1], nullptr);
    EXPECT_EQ(textures[2], textures[1]);
    EXPECT_EQ(textures[3], textures[1]);
    EXPECT_EQ(textures[1]->refCount, 3);
    // Each quad is its entry's rectangle of the texture.
    EXPECT_EQ(sprites[1].GetWidth(), 40.0f);
    EXPECT_EQ(sprites[3].GetWidth(), 20.0f);
    EXPECT_EQ(sprites[3].GetTexture(), textures[1]);
    // Keeps the record's address so its state can still be read after the last release. The three
    // references drop to one in the loop, which keeps it in use, and the final release frees it.
    TexRecord* shared = textures[1];
    for (int i = 1; i < 3; ++i) Texture_Release(textures[i]);
    EXPECT_EQ(shared->inUse, 1);
    Texture_Release(textures[3]);
    EXPECT_EQ(shared->inUse, 0);
  }
}

TEST_F(InpaneFiles, TheArchiveCacheReadsEachArchiveOnceAndLeavesAMissingOneEmpty) {
  const fixtures::Bytes sub = fixtures::InpaneArchiveLza(0);
  Write("inpane/sub.lza", sub);
  std::uint32_t size = 0;
  const std::uint8_t* image = CInpaneCore::GetArchive(INPANE_ARC_SUB, &size);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(size, sub.size());
  // The cache holds the file's bytes as stored, still packed, and the size is that of the file.
  EXPECT_EQ(std::vector<std::uint8_t>(image, image + size), sub);
  // The second call is the cached image, even with the file gone.
  std::filesystem::remove(device_->Folder() / "inpane/sub.lza");
  EXPECT_EQ(CInpaneCore::GetArchive(INPANE_ARC_SUB), image);
  // A failed read also overwrites the size, which still held the first archive's length.
  EXPECT_EQ(CInpaneCore::GetArchive(INPANE_ARC_TRAINING, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(CInpaneCore::GetArchive(INPANE_ARC_COUNT), nullptr);
  CInpaneCore::FreeArchives();
  // With the cache emptied the file is looked for again, and since it was removed above the result
  // is null.
  EXPECT_EQ(CInpaneCore::GetArchive(INPANE_ARC_SUB), nullptr);
}

// A kind counted 0 keeps all its arrays null (the panes without text hold no print heap); a counted
// kind gets every array, its textures and tweens cleared; releasing gives every block back.
TEST_F(InpaneFiles, AllocItemsMakesTheCountedKindsOnly) {
  // Counts the non-null pointers, so comparing with 0 or the full number catches a kind that is
  // only partly allocated.
  const auto made = [](std::initializer_list<const void*> arrays) {
    int n = 0;
    for (const void* array : arrays) n += array != nullptr;
    return n;
  };
  const struct { int sprites, texts, polys, states; } rows[] = {{2, 0, 3, 1}, {1, 2, 0, 0}, {0, 0, 0, 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.sprites << row.texts << row.polys << row.states);
    // Made anew for each row, so its arrays are given back at the end of the pass and the
    // fixture's heap check covers their release.
    TweenPane pane;
    pane.AllocItems(row.sprites, row.texts, row.polys, row.states);
    EXPECT_EQ(made({pane.m_pSprite, pane.m_pSpriteTex, pane.m_pSpriteOfs, pane.m_pSpriteTween}),
              row.sprites ? 4 : 0);
    EXPECT_EQ(made({pane.m_pText, pane.m_pTextOfs, pane.m_pTextTween, pane.m_pTextPos}), row.texts ? 4 : 0);
    EXPECT_EQ(made({pane.m_pPoly, pane.m_pPolyTex, pane.m_pPolyOfs, pane.m_pPolyTween, pane.m_pPolyPos}),
              row.polys ? 5 : 0);
    EXPECT_EQ(made({pane.m_pState, pane.m_pStateOfs, pane.m_pStateTween, pane.m_pStatePos}),
              row.states ? 4 : 0);
    // A count of 0 skips the loop, so the null arrays of an absent kind are never indexed.
    for (int i = 0; i < row.sprites; ++i) EXPECT_EQ(pane.m_pSpriteTex[i], nullptr);
    for (int i = 0; i < row.polys; ++i) EXPECT_EQ(pane.m_pPolyTex[i], nullptr);
    for (int i = 0; i < row.states; ++i) EXPECT_EQ(pane.m_pStateTween[i], 0);
  }
}
