#pragma once
// The club-house screens' quadratic slide: an item starts at its start offset and comes to rest
// with offset = start x 0.01 x v^2, v running from 10 to 0 over its frames (the other way leaving).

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
