#pragma once
// Background jobs: one emulated console thread calls the current job's Exec once per baton turn, so
// each game frame gives the job one step, between the game thread's frame and the voice thread.
#include <cstdint>

#include "qmk/console/ConsoleThread.h"

class CJob {
 public:
  virtual ~CJob();
  // One step of the work; progress is kept in the job's own members.
  virtual void Exec() = 0;

  std::uint32_t m_nState = 0;  // 0 = idle; read by the job's owner
};

class CJobThread {
 public:
  static constexpr std::uint32_t kStackSize = 0x40000;
  static constexpr std::uint32_t kGuardWord = 0xCDCDCDCDu;

  CJobThread();
  ~CJobThread();
  CJobThread(const CJobThread&) = delete;
  CJobThread& operator=(const CJobThread&) = delete;

  // Fills the stack area, remembers the caller as owner, creates and starts the thread.
  void Start();
  // Null clears the slot; a new job replaces the current one at once.
  void SetJob(CJob* job) { m_pJob = job; }
  CJob* GetJob() const { return m_pJob; }
  // Gives the job thread and the threads after it their turns (called by the game thread).
  void RunOnce();
  // Wakes the owner (called by the vertical-blank handler on the window thread).
  void WakeOwner();
  // The yield point of long work: passes the baton only on the job thread while the switch is on.
  void YieldPoint();

  std::uint32_t m_nYield;
  // The random state of the draws made on the job thread: 1 at program start, never seeded, advanced
  // only by those draws (the automatic hole generation's).
  std::uint32_t m_uRandState = 1;
  BatonThread* GetThread() const { return m_hThread; }
  BatonThread* GetOwner() const { return m_hOwner; }
  // The stack area's guard word (its last 32-bit word).
  std::uint32_t* GuardWord() { return reinterpret_cast<std::uint32_t*>(m_pStack + kStackSize) - 1; }

 private:
  static void Main(void* self);

  CJob* m_pJob;
  BatonThread* m_hThread;  // kNoThread before Start
  BatonThread* m_hOwner;
  unsigned char* m_pStack;
};

// The one background job thread.
extern CJobThread g_JobThread;
