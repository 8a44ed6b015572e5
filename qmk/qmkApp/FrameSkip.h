#pragma once
// Frame settings and frame pacing. There is no periodic timer: the pace of 60 frames per second
// comes from FrameSkipDecide, which the drawing transfer asks before it draws a frame.
#include <cstdint>

// Reads "framereset", "frameskip", "framewait", "rendpow", "showframe" and "shadow" from the settings
// key (each keeps its current value when missing) and applies reset time and wait margin. Always 1.
int ReadFrameOption();
// n != 0: reset time 1/n s; 0: 1/(stored "framereset").
void SetFrameResetRate(int n);
// i >= 0: margin = table[i]; i < 0: table[stored "framewait"]. Indices above 10 take the last entry.
void SetFrameWaitIndex(int i);
// 1 = draw this frame, 0 = skip its drawing.
int FrameSkipDecide();
// The "shadow" setting (0 off, 1 on).
int GetShadowSetting();

// The skip limit in effect: the "frameskip" value at each start of a vector-unit micro-program, 0
// when a drawn transfer begins.
void FrameSkipOnMicroProgramStart();
void FrameSkipOnDrawBegin();
// Sets the drawing path's frame-pacing hooks to the two calls above; the program does it at start-up.
void InstallFramePacingHooks();

// The stored settings and pacing state, for the shell's tests.
struct FrameSettings {
  std::int32_t framereset;
  std::int32_t frameskip;
  std::int32_t framewait;
  std::int32_t rendpow;
  std::int32_t showframe;
  std::int32_t shadow;
};
FrameSettings& GetFrameSettings();
float GetFrameResetTime();
float GetFrameWaitMargin();
// Back to the initial values, with the first call of FrameSkipDecide still to come.
void ResetFramePacingForTest();
