#pragma once
// The replay menu's lock icon wobble: for its duration the icon tips over by 4 degrees a frame while
// more than half the time remains, then comes back by 4 degrees a frame.

struct VtrLockWobble {
  float remaining = 0.0f, duration = 0.0f, angle = 0.0f;

  void Start(float frames) {
    remaining = frames;
    duration = frames;
    angle = 0.0f;
  }
  void Step() {
    if (remaining <= 0.0f) return;
    angle += remaining > duration * 0.5f ? 4.0f : -4.0f;
    remaining -= 1.0f;
  }
};
