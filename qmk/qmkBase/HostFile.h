#pragma once
// The console's host file interface, answered with Linux file calls. Handles are file descriptors
// (negative = failure); modes are the game's C-runtime open flags (CrtOpenFlags.h).
#include <cstdint>

#include "qmk/qmkBase/CrtOpenFlags.h"

// A time in the console's file records: local time.
struct ConsoleTime {
  std::uint8_t reserved;
  std::uint8_t second;
  std::uint8_t minute;
  std::uint8_t hour;
  std::uint8_t day;
  std::uint8_t month;     // 1-12
  std::uint8_t yearLow;   // year modulo 100
  std::uint8_t yearHigh;  // year divided by 100
};
static_assert(sizeof(ConsoleTime) == 8);

constexpr std::uint32_t CONSOLE_STAT_DIRECTORY = 0x1000;
constexpr std::uint32_t CONSOLE_STAT_FILE = 0x2000;
constexpr std::uint32_t CONSOLE_STAT_OTHER = 0x4000;
constexpr std::uint32_t CONSOLE_STAT_READ = 0x124;
constexpr std::uint32_t CONSOLE_STAT_WRITE = 0x92;
constexpr std::uint32_t CONSOLE_STAT_EXECUTE = 0x49;

// The console's file status record.
struct ConsoleStat {
  std::uint32_t mode;
  std::uint32_t attribute;
  std::uint32_t size;
  ConsoleTime created;
  ConsoleTime accessed;
  ConsoleTime modified;
  std::uint32_t sizeHigh;
  std::uint32_t privateWords[6];
};
static_assert(sizeof(ConsoleStat) == 64);

// Opens a host path. A device prefix ("host0:") is dropped unless its colon is followed by '\'.
// Text mode (0x4000) is accepted and read as binary: nothing in the game relies on line translation.
int sceOpen(const char* path, int mode);
int HostFileClose(int handle);
int sceRead(int handle, void* buffer, int n);
int sceWrite(int handle, const void* buffer, int n);
// origin 0 start, 1 current, 2 end; returns the new position or negative.
int HostFileSeek(int handle, int offset, int origin);
// Request 1 asks whether an operation is pending: every host call has finished when it returns, so
// the answer is always 0.
int HostFileIoctl(int handle, int request, int* out);
// 0, or -1 when the path does not exist (the record is then untouched). The device prefix is dropped
// up to the first ':' whatever follows it.
int sceGetstat(const char* path, ConsoleStat* out);

// Fills a console time from a Linux time stamp (local time); false when the conversion fails.
bool ConsoleTimeFromHost(std::int64_t seconds, ConsoleTime* out);
