#pragma once
// The editor's items in motion: where each sprite and text item starts its slide in (and ends its
// slide out) relative to its place, and the panels that follow the list row (the name plates, the
// captions under the golfer and the variant panel), sliding in at once and out after three frames.
#include "Lib/Utillty/Color.h"
#include "Menu/Main/MenuLayout.h"

struct CharEditOffset {
  float x, y;
};

constexpr int kCharEditSlideSprites = 56;
constexpr int kCharEditSlideTexts = 5;
constexpr int kCharEditPanelFrames = 6;
constexpr int kCharEditPanelOutDelay = 3;

extern const CharEditOffset kCharEditSpriteSlide[kCharEditSlideSprites];
extern const CharEditOffset kCharEditTextSlide[kCharEditSlideTexts];

// The offset of an item on frame f of the screen's start step (sliding in) or end step (out), over
// the entry's timing: start x 0.01 x v^2, v running 10 -> 0 in and 0 -> 10 out.
CharEditOffset CharEdit_ItemSlide(const CharEditOffset& start, const MenuLayoutEntry& entry, int frame,
                                  bool leaving);
// True once every entry's slide in (or out) is over on frame f.
bool CharEdit_SlidesDone(const MenuLayoutEntry* entries, int count, int frame, bool leaving);

// A panel that follows the row: in at once, out after three frames, six frames each way.
struct CharEditPanelMove {
  bool in = false;
  int frame = kCharEditPanelOutDelay + kCharEditPanelFrames;
  // Shown (true) or not from now on; a change starts the slide, place moves there at once.
  void Set(bool show, bool place = false);
  void Step() {
    if (frame < kCharEditPanelOutDelay + kCharEditPanelFrames) ++frame;
  }
  CharEditOffset Offset(const CharEditOffset& start) const;
  // Seen while in or still sliding out.
  bool Visible() const { return in || frame < kCharEditPanelOutDelay + kCharEditPanelFrames; }
};

// The current row's plate on the start step: from frame 20 it moves a tenth of the way from the
// plain colour to the highlight each frame, the highlight on frame 29 and after.
constexpr int kPlateFadeFirst = 20;
CColor CharEdit_PlateFade(const CColor& plain, const CColor& highlight, int frame);
// The colour w of the way from a to b.
CColor CharEdit_MixColor(const CColor& a, const CColor& b, float w);

// The current row's choice name after a change: the previous name slides out and the new one in,
// both toward the side the input points to.
struct CharEditNameSlide {
  static constexpr int kFrames = 6;
  static constexpr float kDistance = 40.0f;
  int frame = kFrames;
  int direction = 1;

  void Start(int toward) {
    direction = toward < 0 ? -1 : 1;
    frame = 0;
  }
  void Step() {
    if (frame < kFrames) ++frame;
  }
  bool Moving() const { return frame < kFrames; }
  // x offsets of the new name (from the side it comes from to 0) and the previous one (0 outward).
  float Entering() const;
  float Leaving() const;
};
