// The page base's slide and life cycle, and the frame's title keys and guide row.
#include "Game/PlayMenu/PlayMenuCore.h"

#include <gtest/gtest.h>

#include <vector>

#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Menu/Main/MenuItemState.h"

namespace {

// One bare item sliding from (-300, 0) over `frames`.
class SlidePage : public CPlayMenuCore {
 public:
  // The four counts give the last group, the one read as GROUP_STATE, a single item and leave the
  // others empty, so slide record 0 is the one the tests watch.
  explicit SlidePage(float frames) {
    CreateItems(0, 0, 0, 1);
    m_pSlide[GROUP_STATE][0] = {0.0f, 0.0f, frames, {-300.0f, 0.0f}};
  }
};

// The step starts at 10 and loses 10 / frames each frame, cut to a whole number towards zero. Over
// 3 frames that is 10 - 3.33 = 6, then 2, then -1, and the step below zero ends the opening. The
// offsets checked fit the step squared as a percentage of the home offset: 10 gives all of -300,
// and -1 gives 1 %, which is -3.
TEST(PlayMenuCore, SlideStepsTruncateAndRestOffByTheResidue) {
  struct Case {
    float frames;
    std::vector<int> steps;
    float rest;
  };
  const Case cases[] = {
      {10.0f, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0.0f},
      {5.0f, {8, 6, 4, 2, 0}, 0.0f},
      // 10 / 3 does not divide: 10, 6, 2, -1, resting 1 % of the home offset away.
      {3.0f, {6, 2, -1}, -3.0f},
  };
  for (const Case& c : cases) {
    SlidePage page(c.frames);
    page.Prepare();
    EXPECT_EQ(page.Steps(CPlayMenuCore::GROUP_STATE)[0], 10);
    EXPECT_FLOAT_EQ(page.Offsets(CPlayMenuCore::GROUP_STATE)[0].x, -300.0f);
    std::vector<int> seen;
    // The state is read before each update, so the step of the frame that opens the page is still
    // recorded. The bound of 20 ends the loop if the page never opens.
    for (int frame = 0; frame < 20 && page.m_nState == CPlayMenuCore::STATE_OPENING; ++frame) {
      page.Update();
      seen.push_back(page.Steps(CPlayMenuCore::GROUP_STATE)[0]);
    }
    EXPECT_EQ(seen, c.steps) << c.frames;
    EXPECT_EQ(page.m_nState, CPlayMenuCore::STATE_OPEN);
    EXPECT_FLOAT_EQ(page.Offsets(CPlayMenuCore::GROUP_STATE)[0].x, c.rest) << c.frames;
  }
}

// Closing runs the slide backwards over the same 10 frames, and the requested page is a global
// that must stay untouched until the last of them.
TEST(PlayMenuCore, ClosingWritesTheNextPageOnceAndKeepsStill) {
  SlidePage page(10.0f);
  page.Prepare();
  while (page.m_nState == CPlayMenuCore::STATE_OPENING) page.Update();
  PlayMenuRequestedPage = PLAYMENU_NONE;
  page.Leave(PLAYMENU_SYSTEM, 1);
  int frames = 0;
  while (!page.m_bClosed && frames < 50) {
    // Checked before the update, so a request written in any frame but the last fails here.
    EXPECT_EQ(PlayMenuRequestedPage, PLAYMENU_NONE);
    page.Update();
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(PlayMenuRequestedPage, PLAYMENU_SYSTEM);
  EXPECT_FLOAT_EQ(page.Offsets(CPlayMenuCore::GROUP_STATE)[0].x, -300.0f);
  // Closed: only the refresh runs; the item stays away.
  page.Update();
  EXPECT_EQ(page.Steps(CPlayMenuCore::GROUP_STATE)[0], 10);
  // A second opening slides in again from the home offset.
  page.Prepare();
  EXPECT_FALSE(page.m_bClosed);
  EXPECT_EQ(page.Steps(CPlayMenuCore::GROUP_STATE)[0], 10);
  // The request outlives the page, so it is put back for the tests that follow.
  PlayMenuRequestedPage = PLAYMENU_NONE;
}

TEST(PlayMenuCore, AnItemWithoutFramesLeftNeitherMovesNorHoldsTheOpening) {
  SlidePage page(10.0f);
  page.Prepare();
  // Set after Prepare, with the slide still declared as 10 frames long: a single update then opens
  // the page while the step stays at 10.
  page.ItemState(CPlayMenuCore::GROUP_STATE, 0)->SetRemaining(0.0f);
  page.Update();
  EXPECT_EQ(page.Steps(CPlayMenuCore::GROUP_STATE)[0], 10);
  EXPECT_EQ(page.m_nState, CPlayMenuCore::STATE_OPEN);
}

TEST(PlayMenuFrame, TitleKeysAndWidthsByMode) {
  struct Case {
    int mode;
    const char* key;
    int width;
  };
  const Case cases[] = {{0, "Stroke", 112},      {2, "BestBall", 248},   {6, "Tournament", 200},
                        {7, "Mission", 119},     {10, "Vtr", 56},        {11, "Tournament", 200},
                        {12, "CourseEdit", 224}, {4, "SuddenDeath", 208}};
  for (const Case& c : cases) {
    EXPECT_STREQ(PlayMenuModeName(c.mode), c.key) << c.mode;
    EXPECT_EQ(PlayMenuTitleWidth(c.mode), c.width) << c.mode;
  }
}

// Four icons make a row 152 wide, and starting it at minus half its width, -76, centres it.
TEST(PlayMenuFrame, GuideRowIsCentredAndKeepsEightIds) {
  CPlayMenuFrame frame;
  const std::int32_t top[4] = {0, 11, 3, 10};
  frame.SetGuideIcons(4, top);
  EXPECT_EQ(frame.GetGuideWidth(), 152);
  EXPECT_EQ(static_cast<int>(static_cast<float>(frame.GetGuideWidth()) * -0.5f), -76);
  // Ids 1 and 2 fall past the eighth place and are dropped; the repeated 12 keeps both its places,
  // which leaves 10 in the last one.
  const std::int32_t many[10] = {9, 12, 8, 12, 0, 11, 3, 10, 1, 2};
  frame.SetGuideIcons(10, many);
  EXPECT_EQ(frame.m_nShownCount, 8);
  EXPECT_EQ(frame.m_anShown[7], 10);
  // A null list empties the row whatever the count says. Free places hold -1 because 0 is a real
  // icon id.
  frame.SetGuideIcons(4, nullptr);
  EXPECT_EQ(frame.m_nShownCount, 0);
  EXPECT_EQ(frame.m_anShown[0], -1);
}

TEST(PlayMenuFrame, AMissingIconTextureStopsTheRow) {
  CPlayMenuFrame frame;
  const std::int32_t top[4] = {0, 11, 3, 10};
  frame.SetGuideIcons(4, top);
  // No icon is loaded: the row stops at its first icon and no slot is made visible.
  for (int k = 0; k < 8; ++k) frame.ItemState(CPlayMenuCore::GROUP_POLY, 1 + k)->SetVisible(0);
  frame.DrawGuideIcons(1.0f);
  // The row's icons use poly items 1 to 8.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(frame.ItemState(CPlayMenuCore::GROUP_POLY, 1 + k)->IsVisible(), 0);
}

// The old row takes 20 ticks to fade out, is replaced when the counter reaches 0, and the new one
// takes 20 more to come in.
TEST(PlayMenuFrame, CrossFadeSwapsAtZeroAndRestsShown) {
  CPlayMenuFrame frame;
  const std::int32_t top[4] = {0, 11, 3, 10}, sub[2] = {3, 10};
  frame.SetGuideIcons(4, top);
  frame.SetNextGuideIcons(2, sub);
  frame.SetGuideMode(CPlayMenuFrame::GUIDE_CROSS);
  int frames = 0;
  // The shown count is what reveals the swap, so the two rows must differ in length.
  while (frame.m_nShownCount != 2 && frames < 100) {
    frame.TickGuide();
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(frame.m_nGuideCounter, 0);
  for (int i = 0; i < 20; ++i) frame.TickGuide();
  EXPECT_EQ(frame.m_nGuideMode, CPlayMenuFrame::GUIDE_SHOWN);
  EXPECT_EQ(frame.m_nGuideCounter, 20);
}

}  // namespace
