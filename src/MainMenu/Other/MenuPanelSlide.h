#pragma once
// The options screen's category panels: a panel comes in from the right or from below and goes out
// to the right or downwards over 10 frames, with the club house's quadratic slide; it stays shown
// until its way out ends.
#include <cstdint>

struct MenuPanelSlide {
  enum Code : std::int32_t { kNone = 0, kInRight = 1, kInBelow = 2, kOutRight = 3, kOutBelow = 4 };
  static constexpr int kFrames = 10;

  std::int32_t code = kNone;
  std::uint8_t shown = 0;
  int left = 0;  // frames of the slide still to run

  void Start(std::int32_t c) {
    code = c;
    shown = 1;
    left = kFrames;
  }
  // Leaving: a panel on its way in or at rest goes back out the way it came.
  void TurnOut() {
    if (!shown || code == kOutRight || code == kOutBelow) return;
    Start(code == kInBelow ? kOutBelow : kOutRight);
  }
  void Step() {
    if (left > 0) --left;
    if (left == 0 && (code == kOutRight || code == kOutBelow)) shown = 0;
  }
  // The panel's offset on this frame.
  float OffsetX() const { return code == kInRight || code == kOutRight ? Scale() * 386.0f : 0.0f; }
  float OffsetY() const { return code == kInBelow || code == kOutBelow ? Scale() * 300.0f : 0.0f; }

 private:
  float Scale() const {
    const float v =
        code == kInRight || code == kInBelow ? static_cast<float>(left) : static_cast<float>(kFrames - left);
    return 0.01f * v * v;
  }
};

// The slides for a move of the category cursor from one category to the next (category 3, back to
// the menu, has no panel): down brings the new panel in from the right and sends the old one down,
// up brings it in from below and sends the old one right, and the wraps between 0 and 3 go right.
inline void MenuPanelSlide_Move(MenuPanelSlide (&panels)[3], int from, int to) {
  const bool down = to == (from + 1) % 4;
  const bool wrapped = (from == 0 && to == 3) || (from == 3 && to == 0);
  if (from < 3) panels[from].Start(down && !wrapped ? MenuPanelSlide::kOutBelow : MenuPanelSlide::kOutRight);
  if (to < 3) panels[to].Start(down || wrapped ? MenuPanelSlide::kInRight : MenuPanelSlide::kInBelow);
}
