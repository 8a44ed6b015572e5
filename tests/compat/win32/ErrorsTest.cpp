/*
 * Checks three pieces of Win32 arithmetic and error handling against fixed results. MulDiv runs
 * over a table of rounding, overflow and zero-divisor cases. The message tests go through one
 * helper that turns a code into text, then read the thread's last error to learn why no text came
 * back. The final test shows that a new thread has its own last error.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>

namespace {
// size is what the call is told, so it may be smaller than the real buffer but never above 512. A
// failure returns length 0 and so an empty string.
std::string SystemMessage(DWORD code, DWORD size = 512) {
  char buffer[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, size, nullptr);
  return std::string(buffer, n);
}
}  // namespace

TEST(MulDiv, RoundsHalfAwayFromZeroWithA64BitProduct) {
  struct Row {
    int a, b, c, expected;
  };
  // 5 * -1 / 2 is -2.5 and gives -3. A result of -1 also reports failure.
  const Row rows[] = {
      {64, 255, 128, 128},  // 127.5
      {0x7F, 255, 128, 253}, {0x80, 255, 128, 255},
      {0, 255, 128, 0},      {-64, 255, 128, -128},  // -127.5
      {5, -1, 2, -3},        {7, 1, -2, -4},
      {-7, -1, 2, 4},        {1, 1, 3, 0},
      {2, 1, 3, 1},          {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 62 bits
      {INT_MAX, 2, 1, -1},                                          // does not fit 32 bits
      {1, 1, 0, -1},                                                // division by zero
  };
  for (const Row& r : rows)
    EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.expected) << r.a << " * " << r.b << " / " << r.c;
}

TEST(Errors, SystemMessagesOfKnownCodes) {
  EXPECT_EQ(SystemMessage(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified.\r\n");
  EXPECT_EQ(SystemMessage(ERROR_ALREADY_EXISTS), "Cannot create a file when that file already exists.\r\n");
  EXPECT_EQ(SystemMessage(0x80070005u), "Access is denied.\r\n");  // an HRESULT of the Win32 facility
}

TEST(Errors, UnknownCodeOrSmallBufferGivesNoText) {
  EXPECT_EQ(SystemMessage(0x12345), "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
  EXPECT_EQ(SystemMessage(ERROR_FILE_NOT_FOUND, 10), "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(Errors, LastErrorIsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Starts at 1, so the 0 must come from the other thread.
  DWORD seenByOther = 1;
  std::thread([&] { seenByOther = GetLastError(); }).join();
  EXPECT_EQ(seenByOther, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}
