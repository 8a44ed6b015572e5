#pragma once
// Emulated console threads. Each is a real thread, but only the holder of the baton runs; the baton
// passes window thread -> oldest emulated thread -> ... -> newest -> window thread. A hand-over
// posts WM_USER to the thread woken (the window thread: sets its event) and blocks the giver.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "qmk/Thread/IntrusiveList.h"

typedef void (*BatonEntry)(void* argument);

struct BatonThread : CIntrusiveNode {
  HANDLE hThread;
  DWORD dwThreadId;
  BatonEntry pEntry;
  void* pArgument;
  std::atomic<int> bNotYetWaiting;
};

// Creates the window thread's event. Always 1.
int BatonInit();
// Deletes every emulated thread (oldest first), then closes the event.
void BatonShutdown();
// The thread runs at once up to its wait for the first turn.
BatonThread* BatonThreadCreate(BatonEntry entry);
// Stores the argument and returns once the thread waits for its first turn.
void BatonThreadStart(BatonThread* thread, void* argument);
unsigned __stdcall BatonThreadEntry(void* record);
// Makes the record current (null = the window thread) and wakes it.
void BatonWake(BatonThread* thread);
// Gives the baton to the next thread in the order and blocks until it comes back.
int BatonPass(int unused);
// The current emulated thread passes the baton on and deletes itself.
void BatonThreadExit();
// Ends an emulated thread (its own: at once). Nothing for a record not in the list.
void BatonThreadDelete(BatonThread* thread);
// The thread that holds the baton; null while the window thread holds it.
BatonThread* BatonGetCurrent();
// The threads, oldest first.
const CIntrusiveList& BatonThreadList();
