/*
 * Turns the system's local time into an 8-byte clock record.
 */
#include "Game/GameData/StandIn/ConsoleClock.h"

#include <ctime>

namespace {

// Tens go in the high four bits: 59 becomes 0x59.
uint8_t Bcd(int v) { return static_cast<uint8_t>(((v / 10) % 10) << 4 | (v % 10)); }

}  // namespace

int ConsoleClockRead(uint8_t* record) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  record[0] = 0;
  record[1] = Bcd(local.tm_sec);
  record[2] = Bcd(local.tm_min);
  record[3] = Bcd(local.tm_hour);
  record[4] = 0;
  record[5] = Bcd(local.tm_mday);
  // tm_mon counts from 0.
  record[6] = Bcd(local.tm_mon + 1);
  record[7] = Bcd(local.tm_year + 1900 - 2000);
  return 0;
}
