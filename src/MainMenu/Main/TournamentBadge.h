#pragma once
// The tournament screen's moving pictures: a badge's alpha fading toward shown or hidden, the badge
// sway about the vertical axis, and the reward panel's and reward picture's flips when the page turns.
#include <cmath>
#include <cstdint>

#include "MainMenu/Other/MenuFacing.h"

struct TournamentBadgeFade {
  float alpha = 0.0f;
  float step = 0.0f;
  int wait = 0;  // frames before the fade starts
  int left = 0;  // frames of the fade still to run
  std::uint8_t out = 0;

  // Toward 255 (in) or 0 (out) over duration frames after start frames, by the whole difference
  // (truncated) divided by the duration.
  void Start(bool in, int duration, int start) {
    const float target = in ? 255.0f : 0.0f;
    out = in ? 0 : 1;
    wait = start;
    left = duration > 0 ? duration : 0;
    step = duration > 0 ? std::trunc(target - alpha) / static_cast<float>(duration) : 0.0f;
  }
  void Step() {
    if (wait > 0) {
      --wait;
      return;
    }
    if (left <= 0) return;
    --left;
    alpha += step;
    alpha = alpha < 0.0f ? 0.0f : (alpha > 255.0f ? 255.0f : alpha);
  }
};

// The badge turns between -30 and 30 degrees by half a degree a frame while its slot is open,
// starting toward -30; a locked slot's badge stands still at 0.
struct TournamentBadgeSway {
  float angle = 0.0f;
  std::uint8_t back = 1;  // 1 turning toward -30

  void Step(bool open) {
    if (!open) {
      angle = 0.0f;
      back = 1;
      return;
    }
    angle += back ? -0.5f : 0.5f;
    if (angle <= -30.0f) {
      angle = -30.0f;
      back = 0;
    } else if (angle >= 30.0f) {
      angle = 30.0f;
      back = 1;
    }
  }
};

// The reward panel turns away and back over 16 frames: the angle grows by 180 / 16 a frame and
// jumps to -90 halfway, so the panel's edge faces the viewer at the turn.
struct TournamentPanelFlip {
  static constexpr int kFrames = 16;
  float angle = 0.0f;
  int left = 0;

  void Start() {
    angle = 0.0f;
    left = kFrames;
  }
  void Step() {
    if (left <= 0) return;
    angle += 180.0f / kFrames;
    --left;
    if (left == kFrames / 2) angle = -90.0f;
    if (left == 0) angle = 0.0f;
  }
  // The panel's drawn width as a share of its own.
  float WidthScale() const { return MenuFacing(angle); }
};

// One reward picture an item id (1-99).
constexpr int kTournamentRewards = 99;

// On a page turn the reward picture of the old cursor row turns away, 0 to 90 degrees over flip
// frames 0-7, and the picture of the next page's first row turns in, -90 to 0 over frames 8-15.
struct TournamentRewardFlip {
  static constexpr int kFrames = 16;
  int outgoing = 0, incoming = 0;  // item ids, 0 none
  int frame = kFrames;             // flip frames run so far; kFrames when at rest

  void Start(int from, int to) {
    outgoing = from;
    incoming = to;
    frame = 0;
  }
  void Step() {
    if (frame < kFrames) ++frame;
  }
  bool Running() const { return frame < kFrames; }
  // The picture turning now and its angle; the incoming one once the outgoing one is edge-on.
  int Shown() const { return frame <= kFrames / 2 ? outgoing : incoming; }
  float Angle() const {
    constexpr float kStep = 90.0f / (kFrames / 2);
    return frame <= kFrames / 2 ? kStep * frame : -90.0f + kStep * (frame - kFrames / 2);
  }
};
