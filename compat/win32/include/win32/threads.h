#pragma once
// Threads on POSIX threads. Every thread started here has its message queue from birth, so a
// message posted to it right after _beginthreadex is never lost.
#include "win32/wintypes.h"

#define CREATE_SUSPENDED 0x00000004

#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_IDLE (-15)

// Returns the thread handle (0 on failure); security and stack size are ignored. CREATE_SUSPENDED
// holds the thread before its entry until ResumeThread.
UINT_PTR _beginthreadex(void* security, unsigned stackSize, unsigned(__stdcall* start)(void*), void* argument,
                        unsigned flags, unsigned* threadId);
// Ends the calling thread at once from any depth (also from inside a blocking wait); the locals of
// the frames left are destroyed.
[[noreturn]] void _endthreadex(unsigned exitCode);

// Returns the previous suspend count (0 for a running thread), or (DWORD)-1 for a bad handle.
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();
// Asks the system for the matching nice value (above normal: -5; a thread not yet running takes it
// when it starts). A refusal (an unprivileged user may not raise a priority) is said once on standard
// error and otherwise ignored: the result is TRUE for every thread of ours.
BOOL SetThreadPriority(HANDLE thread, int priority);

// Sleep(0) gives up the rest of the time slice. While a test clock is installed (win32/time.h), a
// longer sleep advances that clock instead of waiting.
void Sleep(DWORD milliseconds);

#define STILL_ACTIVE 259
