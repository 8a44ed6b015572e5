// The debug console: lines placed down to the bottom of the 2D screen, pad scrolling and clearing
// with L3 and R3.
#include "Lib/Font/DebugConsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "FontTestEnv.h"
#include "Lib/HiG/GsState.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Utillty/PadManager.h"

namespace {

// A font that records where the console prints.
class RecordingFont : public CFont {
 public:
  RecordingFont() : CFont(64 * 1024) {}
  // Passes the call on to CFont after recording it, so that the print list really fills and its
  // flushing can be checked.
  int DrawString(float x, float y, float depth, const char* text, FontBox* measure) override {
    ys.push_back(y);
    xs.push_back(x);
    return CFont::DrawString(x, y, depth, text, measure);
  }
  std::vector<float> xs, ys;
};

class DebugConsole : public FontTestEnv {
 protected:
  void SetUp() override {
    FontTestEnv::SetUp();
    // Button values count frames held: -1 is up, 0 the first frame, 1 the second. The pads are
    // global, so TearDown resets them for the next test.
    for (std::int32_t& b : g_PadManager.pads[0].buttons) b = -1;
    console_.m_pHeap = new CHeap;
    console_.m_pHeap->Init(operator new(64 * 1024, __FILE__, __LINE__), 64 * 1024);
    font_ = GAME_NEW RecordingFont;
    Adopt(*font_, fixtures::FfnFile(fixtures::DemoFontDesc()));
    console_.m_pFont = font_;
    for (int i = 0; i < 100; ++i) {
      // Line and text both come from the console's own heap, because the clear test expects that
      // heap to be empty afterwards. Inserting after the tail keeps the lines in order from 0 to
      // 99.
      auto* line = new (console_.m_pHeap->Alloc(sizeof(DebugConsoleLine), __FILE__, __LINE__, -1, 16))
          DebugConsoleLine;
      line->text = static_cast<char*>(console_.m_pHeap->Alloc(8, __FILE__, __LINE__, -1, 16));
      std::snprintf(line->text, 8, "%d", i);
      console_.m_Lines.InsertAfter(console_.m_Lines.tail, line);
    }
  }
  void TearDown() override {
    for (std::int32_t& b : g_PadManager.pads[0].buttons) b = -1;
    console_.ReleaseResources();
    FontTestEnv::TearDown();
  }
  CDebugConsole console_;
  RecordingFont* font_ = nullptr;
};

TEST_F(DebugConsole, PrintsTheLinesThatStartOnTheScreen) {
  // A mode set beforehand shows whether Draw puts the Z test back.
  GsState_SetZTest(2);
  console_.Draw();
  // Lines are 14 apart, so the 33rd starts at 32 * 14 = 448 and is still printed.
  ASSERT_EQ(font_->ys.size(), 33u);
  EXPECT_EQ(font_->ys[0], 0);
  EXPECT_EQ(font_->ys[32], 448);
  EXPECT_EQ(font_->m_PrintList.GetCount(), 0);  // flushed
  EXPECT_EQ(GsState_GetZTest(), 2);
  // Up held past its first frame moves the list down by 5; right moves it left.
  font_->ys.clear();
  font_->xs.clear();
  g_PadManager.pads[0].buttons[PAD_UP] = 3;
  g_PadManager.pads[0].buttons[PAD_RIGHT] = 1;
  console_.Draw();
  EXPECT_EQ(font_->ys[0], 5);
  EXPECT_EQ(font_->xs[0], -5);
  // Moved down by 5, the 33rd line would start at 453, past the bottom, so one fewer is printed.
  EXPECT_EQ(font_->ys.size(), 32u);
}

TEST_F(DebugConsole, L3AndR3HeldTwoFramesClear) {
  g_PadManager.pads[0].buttons[PAD_L3] = 0;
  g_PadManager.pads[0].buttons[PAD_R3] = 0;
  console_.Draw();
  EXPECT_EQ(console_.m_Lines.GetCount(), 100);
  // One button in its second frame is not enough; both have to reach 1.
  g_PadManager.pads[0].buttons[PAD_L3] = 1;
  console_.Draw();
  EXPECT_EQ(console_.m_Lines.GetCount(), 100);
  g_PadManager.pads[0].buttons[PAD_R3] = 1;
  font_->ys.clear();
  console_.Draw();
  EXPECT_EQ(console_.m_Lines.GetCount(), 0);
  // The clear takes effect before printing in the same Draw.
  EXPECT_TRUE(font_->ys.empty());
  EXPECT_EQ(console_.m_pHeap->GetUsedTotal(), 0u);
}

}  // namespace
