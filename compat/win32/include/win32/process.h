#pragma once
// Processes, named mutexes and modules. A process start runs the named program with posix_spawn (no
// shell); the program name is looked up without regard to case and without its ".exe". Named mutexes
// are lock files under $XDG_RUNTIME_DIR (or the temporary folder), held with flock while a handle
// lives, so they name one holder across processes. Modules are the substitutes linked into the
// program that registered themselves under a library name.
#include <string>
#include <utility>
#include <vector>

#include "win32/wintypes.h"

#define SYNCHRONIZE 0x00100000L
#define MUTEX_ALL_ACCESS 0x001F0001

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};
typedef STARTUPINFOA* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

#define STILL_ACTIVE 259

// The command line is code page 932: a program path (quoted or up to the first blank), then the
// arguments, split at blanks outside double quotes. The application name, when given, is the program
// instead. The new process starts in currentDirectory (or ours) with our environment.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
// Waits until the child runs its message loop (or has ended): 0, WAIT_TIMEOUT, or WAIT_FAILED for a
// handle that is not a process of ours.
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// Creates (not owned: the flag is ignored) or opens the named mutex; ERROR_ALREADY_EXISTS when another
// handle, of this process or another, already holds the name.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
// A handle when the name is held, else nullptr with ERROR_FILE_NOT_FOUND.
HANDLE OpenMutexA(DWORD access, BOOL inheritHandle, LPCSTR name);

typedef INT_PTR(WINAPI* FARPROC)();
HMODULE LoadLibraryA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

namespace win32 {
// A message loop of this process runs: tells the parent that waits in WaitForInputIdle (once).
void SignalInputIdle();
// From now on Ctrl+C (SIGINT), SIGTERM and SIGHUP end the process at once with the exit code, wherever
// it waits (a program whose windows have no WM_CLOSE road of their own).
void EndProcessOnSignals(int exitCode);
// Registers a module under its library name (compared without regard to case) with its exports;
// a later registration of the name replaces it.
void RegisterModule(const char* name, std::vector<std::pair<std::string, FARPROC>> exports);
void UnregisterModule(const char* name);
// The lock file of a mutex name (for tests).
std::string MutexLockPath(const char* name);
}  // namespace win32
