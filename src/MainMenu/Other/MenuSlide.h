#pragma once
// The club-house screens' quadratic slide: an item starts at its start offset and comes to rest
// with offset = start x 0.01 x v^2, v running from 10 to 0 over its frames (the other way leaving).
#include "Menu/Main/MenuLayout.h"

// The offset on frame of the screen's step for an item that moves from startFrame over frames.
inline float MenuSlideOffset(float start, int frame, float startFrame, float frames, bool leaving) {
  float t = frames > 0.0f ? (static_cast<float>(frame) - startFrame) * 10.0f / frames : 10.0f;
  t = t < 0.0f ? 0.0f : (t > 10.0f ? 10.0f : t);
  const float v = leaving ? t : 10.0f - t;
  return start * 0.01f * v * v;
}

// True while the item has frames left.
inline bool MenuSlideMoving(int frame, float startFrame, float frames) {
  return static_cast<float>(frame) < startFrame + frames;
}

// A layout item's offset on frame of its screen's opening or closing step: it moves from its own
// start-in or start-out frame, so the items leave in their layout's order.
inline float MenuLayoutSlide(const MenuLayoutEntry& e, float start, int frame, bool leaving) {
  return MenuSlideOffset(start, frame, leaving ? e.outStart : e.inStart, e.frames, leaving);
}

// The frames a closing step runs: until the last of the count layout items has left.
inline int MenuLayoutCloseFrames(const MenuLayoutEntry* layout, int count) {
  float last = 0.0f;
  for (int i = 0; i < count; ++i)
    if (layout[i].outStart + layout[i].frames > last) last = layout[i].outStart + layout[i].frames;
  return static_cast<int>(last + 0.5f);
}
