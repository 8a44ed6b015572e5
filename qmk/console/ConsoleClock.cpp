/*
 * Reads the local time of Windows and packs it as BCD.
 */
#include "qmk/console/ConsoleClock.h"

#include <windows.h>

namespace {
std::uint8_t Bcd(unsigned value) {
  // Tens go to the high nibble, units to the low one: 47 becomes 0x47.
  return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | (value % 10));
}
}  // namespace

int ConsoleClockRead(std::uint8_t* record) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  record[0] = 0;
  record[1] = Bcd(t.wSecond);
  record[2] = Bcd(t.wMinute);
  record[3] = Bcd(t.wHour);
  record[4] = 0;
  record[5] = Bcd(t.wDay);
  record[6] = Bcd(t.wMonth);
  record[7] = Bcd(t.wYear >= 2000 ? t.wYear - 2000u : 0u);
  return 0;
}
