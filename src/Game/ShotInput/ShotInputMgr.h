#pragma once
// The round's three shot-input kinds and the one of them that runs: only the current kind is in the
// task list.
#include "Game/ShotInput/ShotInput.h"

class CShotInputCpu;

class CShotInputMgr {
 public:
  enum { KIND_STICK = 0, KIND_COM = 1, KIND_REPLAY = 2, KIND_COUNT = 3 };

  CShotInputMgr();
  virtual ~CShotInputMgr();
  CShotInputMgr(const CShotInputMgr&) = delete;
  CShotInputMgr& operator=(const CShotInputMgr&) = delete;

  // Makes the three kinds; kind 0 becomes current, in the task list at priority 0.
  void Init();
  // When the current kind differs: it leaves the task list and kind k takes its place. An unknown
  // kind changes nothing.
  void SelectInput(int kind);
  CShotInput* GetActive() const { return m_pCurrent; }
  CShotInput* GetInput(int kind) const { return kind >= 0 && kind < KIND_COUNT ? m_pInput[kind] : nullptr; }
  CShotInputCpu* GetCpu() const;

  // The manager of the running round (the head-up display reads the stick history through it), or
  // null.
  static CShotInputMgr* GetCurrent();

  CShotInput* m_pCurrent = nullptr;
  CShotInput* m_pInput[KIND_COUNT] = {};
};
