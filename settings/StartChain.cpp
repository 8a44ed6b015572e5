// Message box, single-instance check and program start shared by the settings tool and the launcher.
#include "StartChain.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int ShowMessage(UINT flags, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return MessageBoxA(nullptr, text, g_pszMessageCaption, flags);
}

bool CheckSingleInstance(const char* name) {
  if (HANDLE other = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name)) {
    (void)other;  // kept open for the rest of the run, as the name's own handle is
    return true;
  }
  // Two copies that start together both find the name free: the later one sees it taken here.
  CreateMutexA(nullptr, FALSE, name);
  return GetLastError() == ERROR_ALREADY_EXISTS;
}

bool LaunchProgram(const char* folder, const char* program, const char* arguments, bool waitForExit,
                   DWORD* exitCode) {
  char commandLine[260];
  const std::size_t length = std::strlen(folder);
  const char* separator = length > 0 && folder[length - 1] == '\\' ? "" : "\\";
  const int written =
      std::snprintf(commandLine, sizeof commandLine, "\"%s%s%s\" %s", folder, separator, program, arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // A command line that does not fit would start a cut program name: refuse it instead.
  bool ok =
      written >= 0 && written < static_cast<int>(sizeof commandLine) &&
      CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &info);
  if (ok) {
    const DWORD wait = waitForExit ? WaitForSingleObject(info.hProcess, INFINITE)
                                   : WaitForInputIdle(info.hProcess, INFINITE);
    ok = wait != WAIT_FAILED;
    if (ok && exitCode) GetExitCodeProcess(info.hProcess, exitCode);
  }
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
  if (!ok)
    ShowMessage(MB_ICONERROR, "プログラムの起動に失敗しました。\n\nファイル: \"%s\\%s\"", folder, program);
  return ok;
}
