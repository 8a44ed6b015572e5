/*
 * Checks the program's diagnostics: the log file, the record of failed DirectX calls, log modes,
 * message formatting and the error box, along with the console clock and the LogTail test helper.
 * The log tests write into a ScratchHome and read the file back. Whether a line empties the log
 * depends on process-wide state, so AppLogRestartForTest makes the next line the first of a run.
 * The DirectX results and the log mode are globals too, and several tests set them before or after
 * use so that one does not affect the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "LogTail.h"
#include "ScratchHome.h"
#include "qmk/console/ConsoleClock.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

class AppLogTest : public testing::Test {
 protected:
  void SetUp() override { AppLogRestartForTest(); }
  ScratchHome home;
};

TEST_F(AppLogTest, FirstLineOfARunEmptiesTheOldLogLaterLinesAppend) {
  // The folder has to exist before the stream can plant an old log in it.
  std::filesystem::create_directories(home.root() + "/data/QUELLMARK/Pelmo21t");
  { std::ofstream(home.LogPath()) << "left from the last run\n"; }
  // The return value is the number of characters written: "one 1\n" has 6.
  EXPECT_EQ(AppLog("one %d\n", 1), 6);
  EXPECT_EQ(AppLog("two\n"), 4);
  EXPECT_EQ(home.Read(home.LogPath()), "one 1\ntwo\n");
}

TEST_F(AppLogTest, LineThatCannotBeOpenedIsDropped) {
  // The per-user folder cannot be made: a file stands where a folder should be.
  { std::ofstream(home.root() + "/data") << "x"; }
  EXPECT_EQ(AppLog("lost\n"), 0);
}

TEST_F(AppLogTest, LongLineIsCutAtTheBuffer) {
  std::string longText(5000, 'x');
  // The count returned is that of the shortened text, not the 5000 characters asked for, and it
  // equals the file's size.
  EXPECT_EQ(AppLog("%s", longText.c_str()), 1151);
  EXPECT_EQ(home.Read(home.LogPath()).size(), 1151u);
}

// Lines logged at once by several real threads stay whole and none is lost.
TEST_F(AppLogTest, ConcurrentLinesNeverInterleave) {
  constexpr int kThreads = 4, kLines = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        AppLog("thread %d line %03d ----------------------------------------\n", t, i);
    });
  for (auto& th : threads) th.join();
  std::istringstream in(home.Read(home.LogPath()));
  std::string line;
  int count[kThreads] = {};
  while (std::getline(in, line)) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d -", &t, &i), 2) << line;
    // One thread digit and three line digits make every whole line equally long, so a torn or
    // merged line shows up as a wrong length.
    ASSERT_EQ(line.size(), std::strlen("thread 0 line 000 ----------------------------------------")) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads);
    // Lines of different threads may alternate in any way, but each thread's own numbers must run
    // 0, 1, 2 and so on. The final counts of 100 then show that none is missing.
    EXPECT_EQ(i, count[t]++);
  }
  for (int c : count) EXPECT_EQ(c, kLines);
}

TEST_F(AppLogTest, DxLogBlockText) {
  g_hrDxResult = S_OK;
  EXPECT_FALSE(DxCheck(E_FAIL, "qmk/Input.cpp", 120, "m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL)"));
  EXPECT_EQ(g_hrDxResult, E_FAIL);
  EXPECT_STREQ(g_szDxFunc, "m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL)");
  EXPECT_EQ(home.Read(home.LogPath()),
            "//////////////////////////////////// DXLOG ////////////////////////////////////\n"
            "file = qmk/Input.cpp(120)\n"
            "code = E_FAIL(0x80004005)\n"
            "func = m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL)\n"
            "desc = An undetermined error occurred.\n"
            "///////////////////////////////////////////////////////////////////////////////\n");
  // A success stores its result and logs nothing.
  EXPECT_TRUE(DXCHECK(S_OK));
  EXPECT_EQ(g_hrDxResult, S_OK);
  EXPECT_STREQ(g_szDxFunc, "m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL)");
}

TEST_F(AppLogTest, LaterSuccessDoesNotHideAFatalFailure) {
  g_hrDxFatal = S_OK;
  // The fatal result is kept apart from g_hrDxResult, and a later S_OK does not clear it. The
  // recorded text is the macro's argument as written, here the name E_OUTOFMEMORY.
  EXPECT_FALSE(DXCHECK_FATAL(E_OUTOFMEMORY));
  EXPECT_TRUE(DXCHECK_FATAL(S_OK));
  EXPECT_EQ(g_hrDxFatal, E_OUTOFMEMORY);
  EXPECT_STREQ(g_szDxFatalFunc, "E_OUTOFMEMORY");
  // Clears the sticky global so the failure does not carry over into later tests.
  g_hrDxFatal = S_OK;
}

// Setting mode 2 empties an existing trace.txt in the working directory at once, before anything
// is traced.
TEST_F(AppLogTest, LogModeTwoCreatesTheEmptyTraceFile) {
  { std::ofstream("trace.txt") << "old"; }
  SetLogMode(2);
  EXPECT_EQ(GetLogMode(), 2);
  EXPECT_TRUE(std::filesystem::exists("trace.txt"));
  EXPECT_EQ(std::filesystem::file_size("trace.txt"), 0u);
  SetLogMode(0);
  EXPECT_EQ(GetLogMode(), 0);
  SetLogMode(1);
  EXPECT_EQ(GetLogMode(), 1);
  SetLogMode(0);
}

// Letters count in either case and anywhere in the line, without needing a dash. An 'o' gives mode
// 1 and wins over an 'l' whatever their order, so "Lo" gives 1; an 'l' alone gives 2, as the path
// ending in PL shows. A null line counts as empty.
TEST(LogMode, LettersOfTheCommandLine) {
  struct Case {
    const char* line;
    int mode;
  };
  const Case cases[] = {
      {"", 0},
      {"-W", 0},
      {"O", 1},
      {"o", 1},
      {"L", 2},
      {"l", 2},
      {"-o -L", 1},
      {"Lo", 1},
      {"/window", 1},  // 'o' inside a word
      {"C:\\GAMES\\PL", 2},
      {"-x 123", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LogModeFromCommandLine(c.line), c.mode) << c.line;
  EXPECT_EQ(LogModeFromCommandLine(nullptr), 0);
}

TEST(ErrorBox, CaptionIsTheActiveWindowsTextOrTheTitle) {
  std::string text, caption;
  // The hook receives the text in place of a real box, which would wait for someone to press a
  // button.
  win32::SetMessageBoxHookForTest([&](HWND, const char* t, const char* c, UINT) {
    text = t;
    caption = c;
    return IDOK;
  });
  ErrorMessageBox(MB_ICONERROR, "code %d", 7);
  EXPECT_EQ(text, "code 7");
  EXPECT_EQ(caption, g_szAppTitle);
  std::string longText(2000, 'y');
  ErrorMessageBox(MB_ICONERROR, "%s", longText.c_str());
  EXPECT_EQ(text.size(), 511u);
  // The hook holds references to this test's local strings, so it must be removed before they go
  // out of scope.
  win32::SetMessageBoxHookForTest({});
}

TEST(Formatting, StaticTextIsCutNeverOverflowed) {
  std::string longText(2000, 'z');
  EXPECT_EQ(std::strlen(FormatStatic("%s", longText.c_str())), 511u);
  EXPECT_STREQ(FormatStatic("%d-%s", 5, "a"), "5-a");
  EXPECT_STREQ(FormatSystemMessage(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified.\r\n");
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_STREQ(FormatLastError(), "Access is denied.\r\n");
}

TEST(ConsoleClock, BcdBytesOfLocalTime) {
  win32::TestClock clock;
  SYSTEMTIME now{};
  now.wYear = 2005;
  now.wMonth = 12;
  now.wDay = 31;
  now.wHour = 23;
  now.wMinute = 59;
  now.wSecond = 58;
  clock.SetLocalTime(now);
  std::uint8_t record[8];
  EXPECT_EQ(ConsoleClockRead(record), 0);
  // Each decimal digit takes four bits, so 58 seconds is stored as 0x58 and not 0x3A. Bytes 1 to 3
  // hold second, minute and hour, bytes 5 to 7 day, month and the year's last two digits, so 2005
  // gives 0x05. Bytes 0 and 4 are zero.
  const std::uint8_t expected[8] = {0x00, 0x58, 0x59, 0x23, 0x00, 0x31, 0x12, 0x05};
  EXPECT_EQ(std::memcmp(record, expected, 8), 0);
  clock.AdvanceMs(5);
  EXPECT_EQ(GetTickCountMs(), GetTickCount());
}

}  // namespace

TEST(LogTailTest, ReturnsOnlyNewLinesAndRestartsWithAnEmptiedLog) {
  ScratchHome home;
  AppLogRestartForTest();
  AppLog("before\n");
  // Created after the first line is logged, so "before" counts as already seen and is not
  // returned.
  LogTail tail(home.LogPath());
  AppLog("one\n");
  AppLog("two\nthree\n");
  EXPECT_EQ(tail.Take(), (std::vector<std::string>{"one\n", "two\n", "three\n"}));
  EXPECT_TRUE(tail.Take().empty());
  AppLogRestartForTest();
  // The log shrinks from 21 bytes to 8 here, so the tail cannot go on from its old position and
  // has to read from the start again.
  AppLog("new run\n");
  EXPECT_EQ(tail.Take(), std::vector<std::string>{"new run\n"});
}
