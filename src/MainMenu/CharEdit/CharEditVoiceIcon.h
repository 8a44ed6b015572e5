#pragma once
// The voice row's marks: two voice icons that scroll through their window when the voice changes
// (one leaving, the other entering), the pulse and rock of the icon while a sample plays, and the
// button mark's colour swinging between two colours.

struct CharEditVoiceIcon {
  static constexpr int kScrollFrames = 10;
  static constexpr float kScrollDistance = 200.0f;
  static constexpr int kPulseFrames = 200;
  static constexpr int kPulseTurn = 20;  // frames between growing and shrinking
  static constexpr float kRockDegrees = 3.0f;
  static constexpr int kMarkTurn = 40;  // frames between reversals of the mark's swing
  static constexpr float kMarkStep = 0.025f;

  int current = 0;  // the icon (0 or 1) in the window
  int scrollFrame = kScrollFrames;
  int scrollDirection = 0;
  int pulse = 0;      // frames of the pulse left
  float mark = 0.0f;  // 0 the first colour, 1 the second
  int markFrame = 0;
  int markDirection = 1;

  // The other icon scrolls in: direction +1 enters from the right, -1 from the left.
  void Scroll(int direction);
  void StartPulse() { pulse = kPulseFrames; }
  // One frame of the voice row.
  void Step();
  // How far icon i is from the window's left edge this frame.
  float IconOffset(int icon) const;
  // The pulsing icon's scale across and down and its rock in degrees.
  float ScaleX() const;
  float ScaleY() const;
  float Angle() const;

 private:
  // 0 -> 1 over a growing half of the pulse, 1 -> 0 over a shrinking one.
  float Swell() const;
};
