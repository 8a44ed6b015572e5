#pragma once
// The pad manager's eight controllers as a menu test wants them: all idle, the chosen ones ready,
// and a button's held-frame counter set by hand (1 = pressed this frame, -1 = up). Indexes 16-23
// are the stick directions, two per axis.
#include "Lib/Utillty/PadManager.h"

class MenuPads {
 public:
  MenuPads() {
    for (CPad& pad : g_PadManager.pads) {
      pad.state = 0;
      for (std::int32_t& b : pad.buttons) b = -1;
      for (auto& axis : pad.sticks) axis[0] = axis[1] = -1;
    }
    g_PadManager.pads[0].state = 64;
  }
  ~MenuPads() {
    for (CPad& pad : g_PadManager.pads) pad.state = 0;
  }
  MenuPads(const MenuPads&) = delete;
  MenuPads& operator=(const MenuPads&) = delete;

  void Ready(int controller) { g_PadManager.pads[controller].state = 64; }
  void Set(int button, int n) { Set(0, button, n); }
  void Set(int controller, int button, int n) {
    CPad& pad = g_PadManager.pads[controller];
    if (button < PAD_BUTTON_COUNT)
      pad.buttons[button] = n;
    else
      pad.sticks[(button - PAD_BUTTON_COUNT) / 2][(button - PAD_BUTTON_COUNT) % 2] = n;
  }
  void ReleaseAll() {
    for (CPad& pad : g_PadManager.pads) {
      for (std::int32_t& b : pad.buttons) b = -1;
      for (auto& axis : pad.sticks) axis[0] = axis[1] = -1;
    }
  }
};
