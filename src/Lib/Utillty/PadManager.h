#pragma once
// Eight controller records (ports 0 and 1, four slots each), brought through the console's pad
// set-up, read once per frame into per-button frame counters, and driving the vibration motors.
#include <cstdint>

#include "Lib/Utillty/LinkList.h"

// Button order of the counters.
enum PadButton {
  PAD_UP,
  PAD_DOWN,
  PAD_LEFT,
  PAD_RIGHT,
  PAD_TRIANGLE,
  PAD_CROSS,
  PAD_SQUARE,
  PAD_CIRCLE,
  PAD_L3,
  PAD_R3,
  PAD_L1,
  PAD_L2,
  PAD_R1,
  PAD_R2,
  PAD_SELECT,
  PAD_START,
  PAD_BUTTON_COUNT
};

class CPad {
 public:
  struct Vibration : CLinkNode {
    std::int32_t motor = 0;  // bit 4: the large motor; clear: the small one
    std::uint8_t strength = 0;
    float elapsed = 0.0f;  // milliseconds
    float duration = 0.0f;
  };
  struct VibrationPool {
    Vibration requests[4];
    CLinkList active;
    CLinkList free;
  };

  CPad();
  void Open(std::int32_t port, std::int32_t slot);
  void Update(float frameTimeMs);
  bool IsConnected() const { return state != 0; }
  bool IsReady() const { return state == 64; }
  // Null when four requests are already running.
  Vibration* RequestVibration(float durationMs, std::uint8_t strength, std::int32_t motor);

  float analog[16];
  std::int32_t buttons[PAD_BUTTON_COUNT];
  std::int32_t sticks[4][2];  // per stick axis: negative, positive direction
  std::int32_t state = 0;
  VibrationPool vibration;
  std::int32_t port = 0;
  std::int32_t slot = 0;
  std::uint8_t actuator[6] = {};
  std::int32_t lastMode = 0;
  std::int32_t open = 0;

 private:
  void Reset();
  int Read();
  void UpdateVibration(float frameTimeMs);
};

class CPadManager {
 public:
  CPadManager();
  void OpenAll();
  void Update(float frameTimeMs);

  CPad pads[8];
  std::int32_t ports[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  std::int32_t slots[8] = {0, 1, 2, 3, 0, 1, 2, 3};
};

// A pad's held-frame counter by button number: 0-15 the buttons, 16-23 the stick directions after
// them, two per axis (negative, positive).
inline std::int32_t PadHeldFrames(const CPad& pad, int button) {
  if (button < PAD_BUTTON_COUNT) return pad.buttons[button];
  const int k = button - PAD_BUTTON_COUNT;
  return pad.sticks[k / 2][k % 2];
}

// The one pad manager, constructed with the program's static objects.
extern CPadManager g_PadManager;

// 1 lets every controller's motors run, 0 holds them still (their requests keep running out meanwhile, so
// switching back on does not replay a stale jolt). On at start.
void SetPadVibration(int on);
int GetPadVibration();
