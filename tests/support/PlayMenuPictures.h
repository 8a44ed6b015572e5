#pragma once
// The in-play menu read off the real program's window: its frame, the top page with the entry whose
// row is lit, the settings page and the quit question with its answer, in the demo folder's colours.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <string>

#include "ScreenText.h"
#include "WindowPlay.h"
#include "fixtures/PlayMenuPack.h"

namespace play_menu_pictures {

using window_play::Bright;
using window_play::Image;
using window_play::kTop;
using window_play::Near;

// The frame's dark top band and the mode's title picture in it.
inline bool FrameShown(const Image& i) {
  const std::uint32_t band = i.At(600, kTop + 8);
  return (band >> 16 & 0xFF) + (band >> 8 & 0xFF) + (band & 0xFF) < 40 &&
         Near(i, 60, 28, fixtures::kPlayMenuTitle, 0x30);
}
// The top page's picture (its frame's left band), read below the horizon of the demo hole, whose sky
// has the picture's colour.
inline bool TopPageShown(const Image& i) {
  return FrameShown(i) && Near(i, 218, 198, fixtures::kPlayMenuSelect);
}
inline bool SettingsShown(const Image& i) {
  return FrameShown(i) && Near(i, 432, 146, fixtures::kPlayMenuSystem);
}
// The quit question's picture between its question and its answers, where the top page has its rows.
inline bool QuestionShown(const Image& i) {
  return FrameShown(i) && Near(i, 240, 230, fixtures::kPlayMenuSelect);
}

// The equipment page's list frame: its right band, beside the rows.
inline bool EquipmentShown(const Image& i) {
  return FrameShown(i) && Near(i, 301, 150, fixtures::kPlayMenuEquipment, 0x30);
}
// The manual's keyboard picture (the program has no game pad here), left of the mode's picture.
inline bool KeyboardManualShown(const Image& i) {
  return FrameShown(i) && Near(i, 100, 120, fixtures::kPlayMenuKeyboard, 0x30);
}

// A row bar lit in the cursor's half-seen red over whatever ground lies behind it (an unlit one
// darkens it).
inline bool Lit(std::uint32_t p) {
  const int r = p >> 16 & 0xFF, b = p & 0xFF;
  return r > 120 && r > b + 40;
}

// The top page's lower entries (2, the settings, and 3, the quit) whose row is lit red, -1 while
// neither is (read at the rows' right ends, past their texts, inside the page's frame).
inline int TopRow(const Image& i) {
  if (!TopPageShown(i)) return -1;
  for (int row = 2; row < 4; ++row)
    if (Lit(i.At(370, kTop + 153 + 28 * row + 14))) return row;
  return -1;
}

// Bright pixels in a box of the 2D screen.
inline int BrightIn(const Image& i, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Bright(i.At(x, kTop + y));
  return n;
}
// The equipment page's slot whose row is lit red (read at the rows' right ends, past the names), -1
// while none is.
inline int EquipmentRow(const Image& i) {
  if (!EquipmentShown(i)) return -1;
  for (int row = 0; row < 4; ++row)
    if (Lit(i.At(258, kTop + 106 + 28 * row + 14))) return row;
  return -1;
}

// The columns of the first and the last light pixel (the menu's letters) in a box of the 2D screen;
// left > right when there is none.
struct Span {
  int left = 640, right = -1;
  float Centre() const { return (left + right + 1) / 2.0f; }
};
inline Span LightSpan(const Image& i, int x0, int y0, int x1, int y1) {
  Span s;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (window_play::Light(i.At(x, kTop + y))) {
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
      }
  return s;
}

// The quit question's line as a person reads it, and where its letters run (across the frame's
// inside, 160 to 480).
inline std::string ReadQuestion(const Image& i) {
  const auto pixels = [&](int x, int y) { return i.At(x, kTop + y) & 0xFFFFFFu; };
  return screen_text::Read(pixels, {164, 198, 476, 228}, screen_text::Letters::kLight, "quit-question");
}
inline Span QuestionLine(const Image& i) { return LightSpan(i, 164, 202, 476, 224); }
// Where the letters of answer 0 ("はい", placed at x 280) or 1 ("いいえ", at 360) run; the chosen
// one lies on the pulsing box, so only the other is read.
inline Span AnswerLabel(const Image& i, int answer) {
  return answer == 0 ? LightSpan(i, 232, 236, 320, 258) : LightSpan(i, 322, 236, 420, 258);
}

// The question shown with its line centred on the frame and "はい" on its place: once the window has
// come to rest (its texts slide in with it, and a slow frame can catch them on the way).
inline bool QuestionCentred(const Image& i) {
  return QuestionShown(i) && std::abs(QuestionLine(i).Centre() - 320.0f) <= 4.0f &&
         std::abs(AnswerLabel(i, 0).Centre() - 280.0f) <= 4.0f;
}

// The question's pulsing box lights "はい" (left of the middle) and not "いいえ".
inline bool YesChosen(const Image& i) {
  return QuestionShown(i) && BrightIn(i, 262, 238, 298, 254) > BrightIn(i, 334, 238, 370, 254) + 150;
}

}  // namespace play_menu_pictures
