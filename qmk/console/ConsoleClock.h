#pragma once
// The console's clock services: a millisecond tick and the real-time clock in BCD bytes.
#include <cstdint>

// 8 bytes: 0, second, minute, hour, 0, day, month, year - 2000; each a BCD byte. Returns 0.
int ConsoleClockRead(std::uint8_t* record);
