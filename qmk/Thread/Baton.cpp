#include "qmk/Thread/Baton.h"

namespace {

// Never destroyed: static objects that delete their thread at exit (the job thread) still look at it.
CIntrusiveList& Threads() {
  static auto* list = new CIntrusiveList;
  return *list;
}
BatonThread* g_pCurrent = nullptr;
HANDLE g_hMainEvent = nullptr;

bool InList(BatonThread* thread) {
  for (CIntrusiveNode* n = Threads().GetFirst(); n; n = n->next)
    if (n == thread) return true;
  return false;
}

}  // namespace

int BatonInit() {
  g_hMainEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  return 1;
}

void BatonShutdown() {
  while (CIntrusiveNode* first = Threads().GetFirst()) BatonThreadDelete(static_cast<BatonThread*>(first));
  g_pCurrent = nullptr;
  if (g_hMainEvent) {
    CloseHandle(g_hMainEvent);
    g_hMainEvent = nullptr;
  }
}

BatonThread* BatonThreadCreate(BatonEntry entry) {
  auto* thread = new BatonThread{};
  Threads().AddTail(thread);
  thread->pEntry = entry;
  thread->bNotYetWaiting = 1;
  unsigned id = 0;
  thread->hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, BatonThreadEntry, thread, 1, &id));
  thread->dwThreadId = id;
  return thread;
}

void BatonThreadStart(BatonThread* thread, void* argument) {
  thread->pArgument = argument;
  ResumeThread(thread->hThread);
  for (DWORD ms = 0; thread->bNotYetWaiting; ++ms) Sleep(ms);
}

unsigned __stdcall BatonThreadEntry(void* record) {
  auto* self = static_cast<BatonThread*>(record);
  // The thread's queue exists before it runs, so the first WM_USER cannot be missed.
  self->bNotYetWaiting = 0;
  MSG msg;
  if (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    self->pEntry(self->pArgument);
    BatonThreadExit();
  }
  return 0;
}

void BatonWake(BatonThread* thread) {
  g_pCurrent = thread;
  if (!thread) {
    SetEvent(g_hMainEvent);
  } else {
    PostThreadMessageA(thread->dwThreadId, WM_USER, 0, 0);
  }
}

int BatonPass(int) {
  if (BatonThread* self = g_pCurrent) {
    BatonWake(static_cast<BatonThread*>(self->next));
    MSG msg;
    int result = GetMessageA(&msg, nullptr, 0, 0);
    if (result <= 0) _endthreadex(0);
    return result;
  }
  BatonWake(static_cast<BatonThread*>(Threads().GetFirst()));
  return static_cast<int>(WaitForSingleObject(g_hMainEvent, INFINITE));
}

void BatonThreadExit() {
  if (BatonThread* self = g_pCurrent) {
    // Unlinked before the hand-over: once the next thread runs it may change the list itself.
    auto* next = static_cast<BatonThread*>(self->next);
    Threads().Remove(self);
    BatonWake(next);
    CloseHandle(self->hThread);
    delete self;
    _endthreadex(0);
  }
}

void BatonThreadDelete(BatonThread* thread) {
  // A record deleted again (a static object's destructor after the shutdown) is not touched.
  if (!thread || !InList(thread)) return;
  if (thread->dwThreadId == GetCurrentThreadId()) {
    Threads().Remove(thread);
    CloseHandle(thread->hThread);
    delete thread;
    _endthreadex(0);
  }
  if (thread->hThread && thread->dwThreadId) {
    PostThreadMessageA(thread->dwThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(thread->hThread, INFINITE);
    CloseHandle(thread->hThread);
    thread->hThread = nullptr;
    thread->dwThreadId = 0;
  }
  Threads().Remove(thread);
  delete thread;
}

BatonThread* BatonGetCurrent() { return g_pCurrent; }
const CIntrusiveList& BatonThreadList() { return Threads(); }
