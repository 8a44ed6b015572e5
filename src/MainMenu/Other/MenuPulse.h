#pragma once
// The club-house screens' pulsing highlight: an alpha that climbs by a step to its peak and falls
// back to 0, turning at each end; leaving, it fades from where it stood to 0.

struct MenuPulse {
  float value = 0.0f;
  bool falling = false;
  float fadeFrom = 0.0f;
  int fadeFrames = 0;
  int fadeLeft = 0;

  void Reset() { *this = MenuPulse(); }

  // One frame of the pulse; the new alpha.
  float Step(float step, float peak) {
    value += falling ? -step : step;
    if (value >= peak) {
      value = peak;
      falling = true;
    } else if (value <= 0.0f) {
      value = 0.0f;
      falling = false;
    }
    return value;
  }

  void BeginFade(int frames) {
    fadeFrom = value;
    fadeFrames = frames;
    fadeLeft = frames;
  }

  // One frame of the fade begun by BeginFade; the new alpha.
  float StepFade() {
    if (fadeLeft > 0) --fadeLeft;
    value = fadeFrames > 0 ? fadeFrom * static_cast<float>(fadeLeft) / static_cast<float>(fadeFrames) : 0.0f;
    return value;
  }
};
