#pragma once
// Kernel handles, events, waits and critical sections.
#include <mutex>
#include <new>

#include "win32/wintypes.h"

#define INVALID_HANDLE_VALUE ((HANDLE)(INT_PTR)-1)

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

// Any handle of this substitute (event, thread, search); closing a thread's handle leaves the thread running.
BOOL CloseHandle(HANDLE handle);

// Events: the name is not supported (each call makes a new unnamed event).
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Events and thread handles are waitable; a thread handle is signalled once the thread has ended.
// A successful wait on an auto-reset event resets it, so one SetEvent releases exactly one wait.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Recursive lock, as on Windows. The storage is initialised by InitializeCriticalSection, so a record
// that was cleared with memset first is fine.
struct CRITICAL_SECTION {
  alignas(std::recursive_mutex) unsigned char storage[sizeof(std::recursive_mutex)];
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
