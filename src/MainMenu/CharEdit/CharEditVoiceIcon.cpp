// The voice row's marks in motion.
#include "MainMenu/CharEdit/CharEditVoiceIcon.h"

#include <cmath>

namespace {
// Derives the icon's place, scale and rock from a few counters. Scroll and StartPulse set a
// counter, Step advances them all by one frame, and the remaining methods only read them, so they
// can be called in any order between steps.
constexpr float kPi = 3.14159265f;

float Ease(float t) { return std::sin(t * kPi / 2.0f); }
}  // namespace

void CharEditVoiceIcon::Scroll(int direction) {
  current = 1 - current;
  scrollDirection = direction < 0 ? -1 : 1;
  scrollFrame = 0;
}

void CharEditVoiceIcon::Step() {
  if (scrollFrame < kScrollFrames) ++scrollFrame;
  if (pulse > 0) --pulse;
  mark += kMarkStep * static_cast<float>(markDirection);
  mark = mark < 0.0f ? 0.0f : (mark > 1.0f ? 1.0f : mark);
  // Forty steps of 0.025 cover the range from 0 to 1, so the swing reverses just as the mark
  // reaches an end.
  if (++markFrame >= kMarkTurn) {
    markFrame = 0;
    markDirection = -markDirection;
  }
}

// Both icons share one eased value and stay 200 apart: halfway through a scroll to direction 1 the
// entering icon is at about 59 and the leaving one at about -141. Before the first scroll the
// direction is 0, which parks the spare icon at -200.
float CharEditVoiceIcon::IconOffset(int icon) const {
  const float p = Ease(static_cast<float>(scrollFrame) / kScrollFrames);
  if (icon == current) return scrollDirection * kScrollDistance * (1.0f - p);
  // The leaving icon ends outside the window on the other side.
  const float d = scrollDirection == 0 ? 1.0f : static_cast<float>(scrollDirection);
  return -d * kScrollDistance * (scrollDirection == 0 ? 1.0f : p);
}

float CharEditVoiceIcon::Swell() const {
  if (pulse <= 0) return 0.0f;
  const int elapsed = kPulseFrames - pulse;
  const float k = static_cast<float>(elapsed % kPulseTurn) / kPulseTurn;
  return (elapsed / kPulseTurn) % 2 == 0 ? Ease(k) : 1.0f - Ease(k);
}

float CharEditVoiceIcon::ScaleX() const { return 1.0f + 0.3f * Swell(); }
float CharEditVoiceIcon::ScaleY() const { return 1.0f + 0.6f * Swell(); }

float CharEditVoiceIcon::Angle() const {
  if (pulse <= 0) return 0.0f;
  return ((kPulseFrames - pulse) / kPulseTurn) % 2 == 0 ? kRockDegrees : -kRockDegrees;
}
