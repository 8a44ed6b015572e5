/*
 * Runs a background job in steps on a thread of its own. RunOnce yields the caller's turn; the
 * loop in Main then tests the guard word, calls Exec of the current job and yields back. Long work
 * inside Exec can give up its turn earlier through YieldPoint.
 */
#include "Lib/Thread/JobThread.h"

#include <cstring>

#include "qmk/qmkBase/DebugPrint.h"

namespace {
BatonThread* const kNoThread = reinterpret_cast<BatonThread*>(~std::uintptr_t{0});
}

CJobThread g_JobThread;

CJob::~CJob() {}

CJobThread::CJobThread()
    : m_nYield(0), m_pJob(nullptr), m_hThread(kNoThread), m_hOwner(kNoThread), m_pStack(nullptr) {}

CJobThread::~CJobThread() {
  if (m_hThread != kNoThread) ConsoleThreadDelete(m_hThread);
  delete[] m_pStack;
}

void CJobThread::Start() {
  // The threads run on their own host stacks; the area is kept for its guard word.
  if (!m_pStack) m_pStack = new unsigned char[kStackSize];
  // Also sets the guard word, as four 0xCD bytes read as kGuardWord; Main reports any later
  // change.
  std::memset(m_pStack, 0xCD, kStackSize);
  m_hOwner = ConsoleThreadGetCurrent();
  ConsoleThreadParam param{};
  param.entry = &CJobThread::Main;
  param.stack = m_pStack;
  param.stackSize = static_cast<std::int32_t>(kStackSize);
  param.initPriority = 5;
  m_hThread = ConsoleThreadCreate(&param);
  ConsoleThreadStart(m_hThread, this);
}

void CJobThread::RunOnce() { ConsoleThreadYield(0); }

void CJobThread::WakeOwner() { ConsoleThreadWakeup(0); }

void CJobThread::YieldPoint() {
  // Code shared with other threads may call this: there it returns at once.
  if (m_nYield != 0 && m_hThread != kNoThread && ConsoleThreadGetCurrent() == m_hThread)
    ConsoleThreadYield(0);
}

void CJobThread::Main(void* self) {
  auto* thread = static_cast<CJobThread*>(self);
  for (;;) {
    if (*thread->GuardWord() != kGuardWord) DebugPrintf("スレッドスタック破壊\n");
    if (CJob* job = thread->m_pJob) job->Exec();
    ConsoleThreadYield(0);
  }
}
