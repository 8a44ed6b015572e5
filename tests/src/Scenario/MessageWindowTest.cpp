// The message window: its measured sizes, the typing pace, the selection among options and the
// shapes it draws while opening, open and closing.
#include <gtest/gtest.h>

#include <string>

#include "Lib/Memory/MainHeap.h"
#include "Scenario/MessageWindow.h"

namespace {

// Drives message windows frame by frame through Update and reads their state back, without drawing
// to a device. A test fills the line pointers first, then sizes the window with FitText where its
// rectangle matters, and then opens it with Open(1) for the animation or Hide(1) to have it open
// at once. Typing, skipping and the plate all depend on that open state. The main heap is shared
// by the whole process, so the suite creates it only when no earlier test has.
struct MessageWindow : testing::Test {
  static void SetUpTestSuite() {
    if (!GetMainHeap()) InitMemory();
  }
};

// A cell is 18 wide here, and the widest line picks the window's width among 160, 320 and 480:
// five cells make 90 and give 160, nine make 162 and give 320, twenty make 360 and give 480. The
// height is 18 for each line that is not empty.
TEST_F(MessageWindow, TextSizesRoundUpToThreeWidths) {
  struct Row {
    std::vector<std::string> lines;
    float width, height;
  } rows[] = {
      {{"ABCDE", "FGHIJ"}, 160, 36},        // 90 wide
      {{std::string(20, 'x')}, 480, 18},    // 360 wide
      {{std::string(9, 'x')}, 320, 18},     // exactly 160
      {{"AB\nCD\n"}, 160, 36},              // line feeds split a line
      {{"\x82\xa0\x82\xa2xy\n"}, 160, 18},  // a double-byte character is one cell
      {{"", "ABC"}, 160, 18},               // empty lines do not count
  };
  for (const Row& r : rows) {
    CMessageWindow w;
    w.m_vPos = {-100.0f, 50.0f};
    for (std::size_t k = 0; k < r.lines.size(); ++k) w.m_pLine[k] = r.lines[k].c_str();
    w.FitText(true, 18.0f, 18.0f);
    EXPECT_EQ(w.m_fWidth, r.width) << r.lines[0];
    EXPECT_EQ(w.m_fHeight, r.height) << r.lines[0];
    EXPECT_EQ(w.m_Rect[0], -100);
    EXPECT_EQ(w.m_Rect[2], static_cast<int>(-100 + r.width));
    EXPECT_EQ(w.m_Rect[3], static_cast<int>(50 + r.height));
  }
  int widest = 0, segments = 0;
  CMessageWindow::MeasureCells("ABxy\n", &widest, &segments);
  EXPECT_EQ(widest, 4);
  // The closing line feed ends the segment and does not start an empty second one.
  EXPECT_EQ(segments, 1);
}

TEST_F(MessageWindow, TypesOneCharacterEveryThirdFrame) {
  const std::string line = "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0";  // six double-byte characters
  CMessageWindow w;
  w.m_pLine[0] = line.c_str();
  w.m_bTextActive = 1;
  w.Hide(1);
  std::vector<int> stepFrames;
  int shown = 0;
  for (int frame = 1; frame <= 40 && !w.IsTextDone(); ++frame) {
    w.Update();
    // The done flag is tested as well as the count, so the last character is noted as a step
    // whatever m_nShown holds by then.
    if (w.m_nShown != shown || w.IsTextDone()) {
      stepFrames.push_back(frame);
      shown = w.m_nShown;
    }
  }
  ASSERT_EQ(stepFrames.size(), 6u);
  // Only the distance between steps is fixed, not the frame of the first one; six characters span
  // 15 frames from first to last.
  for (std::size_t i = 1; i < stepFrames.size(); ++i) EXPECT_EQ(stepFrames[i] - stepFrames[i - 1], 3);
  EXPECT_TRUE(w.IsTextDone());
}

TEST_F(MessageWindow, SkippingShowsThePageAtOnce) {
  const char* lines[3] = {"one", "two", "three"};
  CMessageWindow w;
  for (int k = 0; k < 3; ++k) w.m_pLine[k] = lines[k];
  w.m_bTextActive = 1;
  // Not open yet: nothing to skip.
  w.SkipText();
  EXPECT_FALSE(w.IsTextDone());
  // Hide(1) makes the difference between the two SkipText calls: before it the text stays
  // unfinished, after it the whole page is shown.
  w.Hide(1);
  w.SkipText();
  EXPECT_TRUE(w.IsTextDone());
  EXPECT_EQ(w.m_nLine, 3);
  EXPECT_EQ(w.m_bCursor, 1);
}

TEST_F(MessageWindow, SelectionWrapsAmongTheOptions) {
  CMessageWindow w;
  const char* options[3] = {"yes", "no", "maybe"};
  for (int k = 0; k < 3; ++k) {
    w.m_pLine[k] = options[k];
    w.m_bChoice[k] = 1;
  }
  // Three is the value m_nLine reaches once a page of three lines is complete, so the options
  // stand as fully typed.
  w.m_nLine = 3;
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    w.SelectNext();
    seen.push_back(w.m_nSelected);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
  w.SelectPrevious();
  EXPECT_EQ(w.m_nSelected, 2);
  // Without options the selection stays on 0.
  CMessageWindow none;
  none.SelectPrevious();
  EXPECT_EQ(none.m_nSelected, 0);
  none.SelectNext();
  EXPECT_EQ(none.m_nSelected, 0);
}

// The plate flag is worked out in Update, so it must turn on in the same frame that ends the
// opening. The limit of 100 frames keeps a window that never opens from hanging the test.
TEST_F(MessageWindow, PopOpensInThirtyFramesAndShowsThePlateOnlyWhenOpen) {
  const char* line = "Hello";
  CMessageWindow w;
  w.m_nStyle = 1;
  w.m_pLine[0] = line;
  w.m_vPos = {-80.0f, 100.0f};
  w.FitText(true, 18.0f, 18.0f);
  w.Open(1);
  EXPECT_EQ(w.m_nState, CMessageWindow::kOpening);
  int frames = 0;
  while (w.m_nState == CMessageWindow::kOpening && frames < 100) {
    w.Update();
    ++frames;
    if (w.m_nState == CMessageWindow::kOpening) {
      EXPECT_FALSE(w.m_bPlateDrawn) << frames;
    }
  }
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
  EXPECT_TRUE(w.m_bPlateDrawn);
  EXPECT_EQ(w.m_DrawRect[0], w.m_Rect[0]);
  EXPECT_EQ(w.m_DrawRect[3], w.m_Rect[3]);
  // Narration has no plate.
  w.m_nStyle = CMessageWindow::kStyleNarration;
  w.Update();
  EXPECT_FALSE(w.m_bPlateDrawn);
  // Back to a style with a plate, or the checks during closing would pass because of narration
  // alone.
  w.m_nStyle = 1;
  // Closing: the window shrinks to nothing in 30 frames, then it is invisible.
  w.Open(0);
  frames = 0;
  while (w.m_bVisible && frames < 100) {
    w.Update();
    ++frames;
    if (w.m_bVisible) {
      EXPECT_FALSE(w.m_bPlateDrawn);
    }
  }
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
  EXPECT_EQ(w.m_nState, CMessageWindow::kClosed);
}

TEST_F(MessageWindow, SlideAnimationsEndAtTheirTarget) {
  for (int kind : {1, 2}) {
    CMessageWindow w;
    const char* line = "Hi";
    w.m_pLine[0] = line;
    w.m_vPos = {0.0f, 0.0f};
    w.FitText(true, 18.0f, 18.0f);
    w.m_vTarget = {40.0f, -20.0f};
    w.m_nAnimKind = static_cast<std::int16_t>(kind);
    w.m_fAnimFrames = 10.0f;
    w.Open(1);
    // One update more than the ten animation frames, so the slide has surely ended; the position
    // itself must then hold the target, not only the rectangle.
    for (int f = 0; f < 11; ++f) w.Update();
    EXPECT_EQ(w.m_nState, CMessageWindow::kOpen) << kind;
    EXPECT_EQ(w.m_Rect[0], 40) << kind;
    EXPECT_EQ(w.m_Rect[1], -20) << kind;
    EXPECT_EQ(w.m_vPos.x, 40.0f) << kind;
  }
}

}  // namespace
