/*
 * Writes the application log and keeps the log mode with its trace file. Each log call takes the
 * lock, builds the path, opens the file, formats the line, shows it to the watcher, writes it and
 * closes the file. The same lock guards the mode, the trace handle and the watcher.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "qmk/qmkBase/AppLogWatch.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkBase/CrtOpenFlags.h"
#include "qmk/qmkBase/HostFile.h"
#include "qmk/qmkBase/qmkAppData.h"

namespace {

// The file worker and the sound threads log beside the window thread and the baton holder: one lock
// keeps each line whole and the first-line flag exact.
std::mutex& LogLock() {
  // Never deleted, so a thread that still logs while static objects are destroyed finds a live
  // lock.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

bool g_bFirstLine = true;
bool g_bToldUnwritable = false;
int g_nLogMode = 0;
int g_hTraceFile = -1;
void (*g_pWatcher)(const char* line) = nullptr;

}  // namespace

int AppLog(const char* format, ...) {
  std::lock_guard<std::mutex> lock(LogLock());
  // Holds the path first and then the text, which is possible because the path is no longer needed
  // once the file is open. Being static, it relies on the lock.
  static char line[1152];
  const bool named = qmkMakeAppDataPath(line, "/log.txt") == 0;
  int mode = CRT_O_WRONLY | CRT_O_CREAT | (g_bFirstLine ? CRT_O_TRUNC : CRT_O_APPEND);
  int handle = named ? sceOpen(line, mode) : -1;
  if (handle < 0) {
    // The game runs on without its log; say so once.
    if (!g_bToldUnwritable)
      std::fprintf(stderr, "Pelmo21t: the log %s cannot be written; the game runs without it\n",
                   named ? line : "log.txt");
    g_bToldUnwritable = true;
    return 0;
  }
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length < 0) length = 0;
  if (length >= static_cast<int>(sizeof line)) length = sizeof line - 1;  // cut, never overflowed
  // The watcher sees the text as cut to the buffer, before it reaches the file.
  if (g_pWatcher) g_pWatcher(line);
  int written = sceWrite(handle, line, length);
  HostFileClose(handle);
  // Cleared only after a successful open, so if the first attempts fail, the first line that gets
  // through still empties the old log.
  g_bFirstLine = false;
  return written < 0 ? 0 : written;
}

void AppLogSetWatcher(void (*watcher)(const char* line)) {
  std::lock_guard<std::mutex> lock(LogLock());
  g_pWatcher = watcher;
}

void AppLogRestartForTest() {
  std::lock_guard<std::mutex> lock(LogLock());
  g_bFirstLine = true;
  g_bToldUnwritable = false;
}

void SetLogMode(int mode) {
  std::lock_guard<std::mutex> lock(LogLock());
  if (!(mode & 2)) {
    if (g_hTraceFile >= 0) {
      HostFileClose(g_hTraceFile);
      g_hTraceFile = -1;
    }
  } else if (g_hTraceFile < 0) {
    g_hTraceFile = sceOpen("host0:trace.txt", CRT_O_WRONLY | CRT_O_CREAT | CRT_O_TRUNC);
    if (g_hTraceFile < 0) {
      // Without a trace file bit 2 is dropped and the rest kept: mode 3 becomes 1, mode 2 becomes
      // 0.
      g_nLogMode = mode & ~2;
      return;
    }
  }
  g_nLogMode = mode;
}

int GetLogMode() {
  std::lock_guard<std::mutex> lock(LogLock());
  return g_nLogMode;
}

int LogModeFromCommandLine(const char* commandLine) {
  if (!commandLine) return 0;
  // Tested first and matched anywhere in the text, so "-lo" gives 1, not 2.
  if (std::strstr(commandLine, "O") || std::strstr(commandLine, "o")) return 1;
  if (std::strstr(commandLine, "L") || std::strstr(commandLine, "l")) return 2;
  return 0;
}
