#pragma once
// The round's managers whose libraries are not built yet: the head-up display manager, the loading
// screen, the in-play menu and the result screens. The round never makes them
// until those land; it keeps the pointers null and every call it makes is behind the "when it
// exists" checks the round has for each. The declarations name what the round calls.
#include <cstdint>

#include "qmk/Thread/PriorityList.h"

class CInpaneMgr : public CPriorityNode {
 public:
  ~CInpaneMgr() override { CPriorityList::Unlink(this); }
  void Draw() {}
  void Load() {}
  void Reload() {}
  void ShowEasyDisp(int kind, int on) {
    (void)kind;
    (void)on;
  }
  void HideEasyDisp() {}
  void SetResultMessage(int id) { (void)id; }
  void SetDisplayMode(int mode) { (void)mode; }
};

class CLoadingScreen {
 public:
  void Init() {}
  bool IsOn() const { return m_bOn != 0; }
  void SwitchOn() { m_bOn = 1; }
  void SetPriority(int priority) { (void)priority; }
  void Frame() {}
  void StartDisplay() {}

  std::uint8_t m_bOn = 0;
  std::uint8_t m_bHold = 1;
  std::uint8_t m_bDone = 0;
};

class CPlayMenuMgr : public CPriorityNode {
 public:
  ~CPlayMenuMgr() override { CPriorityList::Unlink(this); }
  void LoadAll() {}
  void Draw() {}
  void Open(int page) { (void)page; }
};

class CResultMgr {
 public:
  void Init() {}
  void Draw() {}
};
