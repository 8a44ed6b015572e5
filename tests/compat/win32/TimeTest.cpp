/*
 * Checks the clock, calendar and timer calls. Where exact values are expected of a running clock,
 * a win32::TestClock stands in and moves only when the test advances it or sleeps. The system
 * clock test has no such control and accepts ranges instead.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Clock, TestClockDrivesEveryClockAndSleep) {
  win32::TestClock clock;
  LARGE_INTEGER frequency, counter;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(GetTickCount(), 0u);
  clock.AdvanceMs(1500);
  EXPECT_EQ(GetTickCount(), 1500u);
  EXPECT_EQ(timeGetTime(), 1500u);
  ASSERT_TRUE(QueryPerformanceCounter(&counter));
  // 1500 ms is one and a half seconds, so the counter reads 3/2 of the frequency, whatever that
  // is.
  EXPECT_EQ(counter.QuadPart, frequency.QuadPart * 3 / 2);
  Sleep(250);  // advances the clock, returns at once
  EXPECT_EQ(GetTickCount(), 1750u);
  clock.SetNs(0xFFFFFFFFull * 1000000 + 5000000);  // the tick count wraps after 2^32 ms
  // 4294967295 ms plus 5 ms is 2^32 + 4 ms, which leaves 4 in 32 bits.
  EXPECT_EQ(GetTickCount(), 4u);
}

TEST(Clock, LocalTimeMovesOnWithTheTestClock) {
  win32::TestClock clock;
  // The third field is the day of the week. It is given as 0 although this date is a Saturday, so
  // the 6 expected below has to be computed from the date.
  SYSTEMTIME start{2005, 12, 0, 31, 23, 59, 58, 0};
  clock.SetLocalTime(start);
  SYSTEMTIME now;
  clock.AdvanceMs(1500);
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2005);
  EXPECT_EQ(now.wSecond, 59);
  EXPECT_EQ(now.wMilliseconds, 500);
  EXPECT_EQ(now.wDayOfWeek, 6);  // a Saturday
  // 58 s plus 1.5 s plus this second is 60.5 s, which carries through every field into the new
  // year.
  clock.AdvanceMs(1000);
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2006);
  EXPECT_EQ(now.wMonth, 1);
  EXPECT_EQ(now.wDay, 1);
  EXPECT_EQ(now.wHour, 0);
  EXPECT_EQ(now.wMinute, 0);
  EXPECT_EQ(now.wSecond, 0);
  EXPECT_EQ(now.wDayOfWeek, 0);
}

TEST(Clock, SystemClocksAreSane) {
  DWORD a = GetTickCount();
  Sleep(20);
  // The unsigned difference holds even if the count wraps; 15 rather than 20 allows for a coarse
  // clock.
  EXPECT_GE(GetTickCount() - a, 15u);
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_TRUE(now.wMonth >= 1 && now.wMonth <= 12);
  EXPECT_LE(now.wMilliseconds, 999);
}

TEST(Clock, FileTimesConvertToCalendarAndLocalTime) {
  SYSTEMTIME epoch{1970, 1, 4, 1, 0, 0, 0, 0};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
  // FILETIME counts 100 ns steps from 1601, split into two 32-bit halves.
  EXPECT_EQ((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, 116444736000000000ull);
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wYear, 1970);
  EXPECT_EQ(back.wDayOfWeek, 4);

  // POSIX zones count westwards, so -9 means nine hours ahead of UTC and midnight becomes 9:00.
  setenv("TZ", "JST-9", 1);
  tzset();
  FILETIME local;
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  ASSERT_TRUE(FileTimeToSystemTime(&local, &back));
  EXPECT_EQ(back.wHour, 9);
  // 2005 is no leap year, so 29 February must be refused.
  SYSTEMTIME bad{2005, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}

TEST(DXUtilTimer, ResetStopAdvanceStartAndElapsed) {
  win32::TestClock clock;
  clock.AdvanceMs(10000);
  EXPECT_FLOAT_EQ(DXUtil_Timer(TIMER_GETABSOLUTETIME), 10.0f);
  DXUtil_Timer(TIMER_RESET);
  EXPECT_FLOAT_EQ(DXUtil_Timer(TIMER_GETAPPTIME), 0.0f);
  clock.AdvanceMs(500);
  EXPECT_FLOAT_EQ(DXUtil_Timer(TIMER_GETAPPTIME), 0.5f);
  EXPECT_FLOAT_EQ(DXUtil_Timer(TIMER_GETELAPSEDTIME), 0.5f);
  clock.AdvanceMs(250);
  // Elapsed time runs from the previous elapsed query, not from the reset: 250 ms, not 750.
  EXPECT_FLOAT_EQ(DXUtil_Timer(TIMER_GETELAPSEDTIME), 0.25f);

  DXUtil_Timer(TIMER_STOP);
  clock.AdvanceMs(1000);
  EXPECT_FLOAT_EQ(DXUtil_Timer(TIMER_GETAPPTIME), 0.75f);  // frozen
  // Advancing a stopped timer moves it by a tenth of a second, from 0.75 to 0.85.
  DXUtil_Timer(TIMER_ADVANCE);
  EXPECT_FLOAT_EQ(DXUtil_Timer(TIMER_GETAPPTIME), 0.85f);
  DXUtil_Timer(TIMER_START);  // the stopped span does not count, the advance does
  EXPECT_NEAR(DXUtil_Timer(TIMER_GETAPPTIME), 0.85f, 1e-6);
  clock.AdvanceMs(100);
  EXPECT_NEAR(DXUtil_Timer(TIMER_GETAPPTIME), 0.95f, 1e-6);
  EXPECT_FLOAT_EQ(DXUtil_Timer(static_cast<TIMER_COMMAND>(9)), -1.0f);
}
