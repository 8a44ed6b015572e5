#pragma once
// Clocks. All of them read one time source, which a test can replace with win32::TestClock.
// (<chrono> is not used here: its C++20 part holds a literal with no code-page-932 form.)
#include <cstdint>

#include "win32/wintypes.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

// 100-nanosecond intervals since 1601-01-01.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;

// Milliseconds since an arbitrary start (wraps after 49.7 days).
DWORD GetTickCount();
DWORD timeGetTime();
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void GetLocalTime(LPSYSTEMTIME time);
BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

namespace win32 {

// While one exists, every clock above (and DXUtil_Timer) reads this clock instead of the system's,
// and Sleep advances it instead of waiting. It starts at 0 and local time 2000-01-01 00:00:00.000.
// Waits with a time-out still use real time, so a deadlock in a test fails instead of hanging.
class TestClock {
 public:
  TestClock();
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  void AdvanceNs(std::int64_t nanoseconds);
  void AdvanceMs(DWORD milliseconds) { AdvanceNs(static_cast<std::int64_t>(milliseconds) * 1000000); }
  void SetNs(std::int64_t nanosecondsSinceStart);
  // Local time now; it moves on with the clock.
  void SetLocalTime(const SYSTEMTIME& now);
};

}  // namespace win32
