// The editor's slide tables: the title and the list come from the left, the name plates, keyboard
// and preview frame from above, the captions and the variant panel from below, the dialog and the
// test frames from the right.
#include "MainMenu/CharEdit/CharEditSlide.h"

#include "MainMenu/Other/MenuSlide.h"

namespace {

// Turns frame counters into screen offsets through one shared curve, MenuSlideOffset, applied to x
// and y separately. The two tables pair each item with one of these start offsets, and
// CharEdit_ItemSlide combines that start with the item's own layout timing. Panels and choice
// names keep their own counters instead: Set or Start rewinds the counter, Step advances it and
// the offset functions read it without changing anything.
constexpr CharEditOffset kTitle = {-294.0f, 0.0f};
constexpr CharEditOffset kList = {-146.0f, 0.0f};
constexpr CharEditOffset kName = {0.0f, -377.0f};
constexpr CharEditOffset kFrame = {0.0f, -374.0f};
constexpr CharEditOffset kCaption = {0.0f, 268.0f};
constexpr CharEditOffset kRight = {480.0f, 0.0f};
constexpr CharEditOffset kStay = {0.0f, 0.0f};

}  // namespace

// Indexed by sprite number, so the order must match the sprite layout. An entry dropped in the
// middle gives every later sprite its neighbour's start, and the unfilled tail becomes zero, which
// still compiles.
const CharEditOffset kCharEditSpriteSlide[kCharEditSlideSprites] = {
    kTitle,                                                                       // 0 title
    kList,    kList,    kList,    kList,    kList,    kList,    kList,            // 1-7 panel, plates
    kList,    kList,    kList,    kList,    kList,    kList,    kList,            // 8-14 plates, edges
    kName,    kName,    kName,    kName,    kName,    kName,    kName,    kName,  // 15-22 name, keyboard
    kName,                                                                        // 23 cell cursor
    kFrame,   kFrame,   kFrame,   kFrame,   kFrame,                               // 24-28 preview frame
    kCaption, kCaption, kCaption,                                                 // 29-31 captions
    kList,    kList,    kList,    kList,    kList,    kList,    kList,    kList,  // 32-39 list marks
    kRight,   kRight,                                                             // 40-41 dialog
    kCaption, kCaption, kCaption, kCaption, kCaption, kCaption, kCaption,         // 42-48 variants
    kRight,   kRight,   kRight,   kRight,   kRight,                               // 49-53 test frames
    kStay,    kStay,                                                              // 54-55 panel, loading
};

const CharEditOffset kCharEditTextSlide[kCharEditSlideTexts] = {kList, kList, kName, kRight, kRight};

CharEditOffset CharEdit_ItemSlide(const CharEditOffset& start, const MenuLayoutEntry& entry, int frame,
                                  bool leaving) {
  const float from = leaving ? entry.outStart : entry.inStart;
  return {MenuSlideOffset(start.x, frame, from, entry.frames, leaving),
          MenuSlideOffset(start.y, frame, from, entry.frames, leaving)};
}

// One item still moving is enough to hold the whole step back; with a count of 0 the answer is
// true.
bool CharEdit_SlidesDone(const MenuLayoutEntry* entries, int count, int frame, bool leaving) {
  for (int i = 0; i < count; ++i)
    if (MenuSlideMoving(frame, leaving ? entries[i].outStart : entries[i].inStart, entries[i].frames))
      return false;
  return true;
}

void CharEditPanelMove::Set(bool show, bool place) {
  // Only a change rewinds the counter, so repeating the same state each frame does not restart the
  // slide. The place test comes last so that it overrides the rewind and puts the counter at its
  // end, 3 + 6 = 9.
  if (show != in) frame = 0;
  in = show;
  if (place) frame = kCharEditPanelOutDelay + kCharEditPanelFrames;
}

CharEditOffset CharEditPanelMove::Offset(const CharEditOffset& start) const {
  const float from = in ? 0.0f : static_cast<float>(kCharEditPanelOutDelay);
  return {MenuSlideOffset(start.x, frame, from, kCharEditPanelFrames, !in),
          MenuSlideOffset(start.y, frame, from, kCharEditPanelFrames, !in)};
}

CColor CharEdit_PlateFade(const CColor& plain, const CColor& highlight, int frame) {
  // The + 1 makes frame 20 already show a step: frame 19 gives 0, frame 20 gives 0.1, frame 24
  // gives 0.5 and frame 29 gives 1.
  int k = frame - kPlateFadeFirst + 1;
  k = k < 0 ? 0 : (k > 10 ? 10 : k);
  return CharEdit_MixColor(plain, highlight, k / 10.0f);
}

CColor CharEdit_MixColor(const CColor& plain, const CColor& highlight, float w) {
  CColor c;
  c.r = plain.r + (highlight.r - plain.r) * w;
  c.g = plain.g + (highlight.g - plain.g) * w;
  c.b = plain.b + (highlight.b - plain.b) * w;
  c.a = plain.a + (highlight.a - plain.a) * w;
  return c;
}

// With direction 1 the new name runs from +40 to 0 while Leaving takes the old one from 0 to -40;
// direction -1 mirrors both.
float CharEditNameSlide::Entering() const {
  return MenuSlideOffset(direction * kDistance, frame, 0.0f, kFrames, false);
}

float CharEditNameSlide::Leaving() const {
  return MenuSlideOffset(-direction * kDistance, frame, 0.0f, kFrames, true);
}
