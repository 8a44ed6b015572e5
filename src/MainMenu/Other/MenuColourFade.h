#pragma once
// A highlight colour that the club-house screens fade in while they open: a fixed step per channel
// on each frame of the fade.
#include "Lib/Utillty/Color.h"

struct MenuColourFade {
  CColor value;
  float step[4] = {};

  // From `from`, each frame adding a tenth of the given differences.
  void Start(const CColor& from, float dr, float dg, float db, float da) {
    value = from;
    step[0] = dr / 10.0f;
    step[1] = dg / 10.0f;
    step[2] = db / 10.0f;
    step[3] = da / 10.0f;
  }
  // From `from` to `to` in ten steps.
  void Start(const CColor& from, const CColor& to) {
    Start(from, to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a);
  }
  void Step() { value.SetFloats(value.r + step[0], value.g + step[1], value.b + step[2], value.a + step[3]); }
};
