#pragma once
// Stand-in for the platform's switch of the controllers' vibration actuators until it lands: it
// keeps the setting, which nothing else reads yet.
#include <cstdint>

// 1 lets the controllers vibrate, 0 stops them.
void SetPadVibration(int on);
int GetPadVibration();
