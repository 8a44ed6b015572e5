/*
 * Supplies the Windows tick counts, performance counter, calendar times and file times on top of
 * the POSIX clocks. Calendar times are converted through milliseconds since 1970, file times
 * through 100-nanosecond units shifted by kFileTimeUnixEpoch. While g_testClock is set, the tick
 * counts, the performance counter, GetLocalTime and Sleep follow the state it points to, which
 * moves only when stepped, set or slept on. The file time conversions do not depend on that clock.
 */
#include "win32/time.h"

#include <time.h>

#include <atomic>
#include <mutex>

#include "win32/errors.h"

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kFileTimeUnixEpoch = 116444736000000000LL;
constexpr std::int64_t kPerformanceFrequency = 10000000;  // 100 ns, as Windows reports it commonly
constexpr std::int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end: January and February belong
  // to the year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Taking 399 off a negative year makes the division round
  // down.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: April
  // gives 155 / 5 = 31. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so the
  // result is 584388 + 135080 - 719468 = 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year. Day 0 has doe
  // 135080: (135080 - 92 + 3 - 0) / 365 = 369, which leads back to 1970-01-01.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2);
}

// Milliseconds since 1970-01-01 of a calendar time (no time zone is applied).
SYSTEMTIME ToSystemTime(std::int64_t ms) {
  // Rounds down to the day, so that inDay is not negative before 1970: -1 ms is day -1 with
  // 86399999 ms in it, 23:59:59.999 on 1969-12-31.
  std::int64_t day = ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay;
  std::int64_t inDay = ms - day * kMsPerDay;
  std::int64_t y;
  unsigned m, d;
  CivilFromDays(day, &y, &m, &d);
  SYSTEMTIME st;
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  // day % 7 may be as low as -6; adding 11 (4 + 7) keeps the sum positive. Day -1 gives 10 % 7 =
  // 3, a Wednesday.
  st.wDayOfWeek = static_cast<WORD>(((day % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(inDay / 3600000);
  st.wMinute = static_cast<WORD>(inDay / 60000 % 60);
  st.wSecond = static_cast<WORD>(inDay / 1000 % 60);
  st.wMilliseconds = static_cast<WORD>(inDay % 1000);
  return st;
}

bool FromSystemTime(const SYSTEMTIME& st, std::int64_t* ms) {
  // February is listed with 29 days, and the leap test below refuses the 29th in other years: 2000
  // has it, 1900 does not. The month is checked before it indexes the table. wDayOfWeek is
  // ignored, and a refused time leaves *ms untouched.
  static const unsigned kDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (st.wYear < 1601 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wDay > kDaysIn[st.wMonth - 1] ||
      st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 || st.wMilliseconds > 999)
    return false;
  const bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
  if (st.wMonth == 2 && st.wDay == 29 && !leap) return false;
  *ms = DaysFromCivil(st.wYear, st.wMonth, st.wDay) * kMsPerDay + st.wHour * 3600000LL +
        st.wMinute * 60000LL + st.wSecond * 1000LL + st.wMilliseconds;
  return true;
}

struct TestClockState {
  std::mutex lock;
  std::int64_t now = 0;  // nanoseconds
  // Local time in milliseconds of the calendar (DaysFromCivil), at clock value localSetAt.
  std::int64_t localBase = DaysFromCivil(2000, 1, 1) * kMsPerDay;
  std::int64_t localSetAt = 0;
};

std::atomic<TestClockState*> g_testClock{nullptr};

std::int64_t MonotonicNs() {
  if (TestClockState* t = g_testClock.load()) {
    std::lock_guard<std::mutex> lock(t->lock);
    return t->now;
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t FileTimeValue(const FILETIME& ft) {
  // Joined as unsigned, so a high half of 0x80000000 or more comes out negative, which
  // FileTimeToSystemTime refuses.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME MakeFileTime(std::int64_t value) {
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFF),
                  static_cast<DWORD>(static_cast<std::uint64_t>(value) >> 32)};
}

}  // namespace

namespace win32 {

TestClock::TestClock() { g_testClock.store(new TestClockState); }
TestClock::~TestClock() { delete g_testClock.exchange(nullptr); }

void TestClock::AdvanceNs(std::int64_t step) {
  TestClockState* t = g_testClock.load();
  std::lock_guard<std::mutex> lock(t->lock);
  t->now += step;
}

void TestClock::SetNs(std::int64_t sinceStart) {
  TestClockState* t = g_testClock.load();
  std::lock_guard<std::mutex> lock(t->lock);
  t->now = sinceStart;
}

void TestClock::SetLocalTime(const SYSTEMTIME& now) {
  TestClockState* t = g_testClock.load();
  std::lock_guard<std::mutex> lock(t->lock);
  FromSystemTime(now, &t->localBase);
  // Ties the local time to the clock's present value: set to 12:00:00 at 5 s, it reads 12:00:03
  // when the clock stands at 8 s.
  t->localSetAt = t->now;
}

}  // namespace win32

namespace win32::detail {
bool SleepOnTestClock(DWORD milliseconds) {
  TestClockState* t = g_testClock.load();
  if (!t) return false;
  std::lock_guard<std::mutex> lock(t->lock);
  // A sleep takes no real time here, it moves the clock on. Without a test clock, the false above
  // tells Sleep to wait for real.
  t->now += static_cast<std::int64_t>(milliseconds) * 1000000;
  return true;
}
}  // namespace win32::detail

// The cast keeps the low 32 bits, so the count starts again from 0 after 2^32 ms, about 49.7 days;
// unsigned differences stay right across the wrap.
DWORD GetTickCount() { return static_cast<DWORD>(MonotonicNs() / 1000000); }

DWORD timeGetTime() { return GetTickCount(); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  // 1000000000 / 10000000 = 100 ns per count, so one millisecond is 10000 counts.
  count->QuadPart = MonotonicNs() / (1000000000 / kPerformanceFrequency);
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = kPerformanceFrequency;
  return TRUE;
}

void GetLocalTime(LPSYSTEMTIME out) {
  if (!out) return;
  if (TestClockState* t = g_testClock.load()) {
    std::lock_guard<std::mutex> lock(t->lock);
    *out = ToSystemTime(t->localBase + (t->now - t->localSetAt) / 1000000);
    return;
  }
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
  out->wYear = static_cast<WORD>(local.tm_year + 1900);
  out->wMonth = static_cast<WORD>(local.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  out->wDay = static_cast<WORD>(local.tm_mday);
  out->wHour = static_cast<WORD>(local.tm_hour);
  out->wMinute = static_cast<WORD>(local.tm_min);
  // tm_sec can be 60 in a leap second, a value that FromSystemTime would refuse.
  out->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
  out->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local) {
  if (!utc || !local) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::int64_t value = FileTimeValue(*utc);
  // Whole seconds are enough to look up the zone. tm_gmtoff is the offset in force at that time,
  // not today's; one hour east adds 3600 * 10000000 units.
  time_t unixSeconds = static_cast<time_t>((value - kFileTimeUnixEpoch) / 10000000);
  tm t;
  if (!localtime_r(&unixSeconds, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *local = MakeFileTime(value + static_cast<std::int64_t>(t.tm_gmtoff) * 10000000);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (!fileTime || !systemTime || FileTimeValue(*fileTime) < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::int64_t ms = (FileTimeValue(*fileTime) - kFileTimeUnixEpoch);
  // 10000 units make a millisecond. Rounds down before 1970, so -1 unit becomes -1 ms and not 0.
  ms = ms >= 0 ? ms / 10000 : (ms - 9999) / 10000;
  *systemTime = ToSystemTime(ms);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  std::int64_t t;
  if (!systemTime || !fileTime || !FromSystemTime(*systemTime, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *fileTime = MakeFileTime(t * 10000 + kFileTimeUnixEpoch);
  return TRUE;
}
