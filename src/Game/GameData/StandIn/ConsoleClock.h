#pragma once
// Stand-in for the platform layer's console clock until the platform layer provides it.

#include <cstdint>

// Fills the 8-byte clock record from the local time: 0, second, minute, hour, 0, day, month,
// year - 2000, each as two binary-coded decimal digits. Returns 0.
int ConsoleClockRead(uint8_t* record);
