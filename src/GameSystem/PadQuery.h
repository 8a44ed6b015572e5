#pragma once
// Button queries for the current player's controller (or any of the eight when the player has
// none), key repeat, the analog-stick dead zone and the hidden unlock sequence of the title screen.
#include <cstdint>

class CPad;

// Buttons 0-15 are the pad's; 16-23 the stick directions, negative then positive for right x, right
// y, left x and left y (20-23: the left stick left, right, up and down).
constexpr int PAD_QUERY_BUTTON_COUNT = 24;

// Frames a button has been held (0 on the press frame), or the negative count while it is up.
// Without a controller: the first controller whose counter is above 0, else 0.
std::int32_t GetPadButtonFrames(int button);
// Key repeat by mode (0-3; a mode above 3 answers false).
bool GetPadTrigger(int button, int mode);
bool GetPadTrigger0(int button);
bool GetPadTrigger1(int button);
bool GetPadTrigger2(int button);
bool GetPadTrigger3(int button);
// Counter 0, or counter > 2^delay and a multiple of 2^interval.
bool PadRepeatTest(const CPad* pad, int button, int delay, int interval);
// The current player's controller record; without one the first connected record, else null.
CPad* GetCurrentPadRecord();
// Vibration on the current player's controller; nothing without one.
void AddPadRequest(float timeMs, std::uint8_t strength, std::int32_t motor);
// The first controller whose counter is 0 or more, else 0.
std::int32_t GetAnyPadButtonFrames(int button);
// The current player's pad number 0-7, or -1 (the computer plays the slot, or no player yet).
int GetCurrentPadIndex();

// |x| below 0.2890625 reads 0; beyond it the rest is stretched back to the range -1 ... 1.
float StickDeadZone(float x);

extern std::int32_t g_nUnlockStep;   // buttons of the hidden sequence matched so far
extern std::int32_t g_nUnlockTimer;  // frames left for the next button
constexpr std::int32_t kUnlockWindowFrames = 45;
constexpr int kUnlockSequenceLength = 8;
void ResetUnlockSequence();
// One frame of the hidden sequence on the first controller; true on the frame it completes, which
// opens everything in the save block.
bool CheckUnlockSequence();
// What the completed sequence opens in the save block.
void UnlockEverything();
