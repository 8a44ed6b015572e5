#pragma once
// Stand-in for the shot-input kinds until the shot input lands: the manager and an input with the
// names and signatures the round calls; no input ever swings.
#include <cstdint>

class CShotInput {
 public:
  virtual ~CShotInput() = default;
  virtual void Reset() { m_bSecondStage = 0; }
  virtual void ResetState() {}
  virtual void SetEnabled(bool on) { m_bEnabled = on ? 1 : 0; }

  std::uint8_t m_bEnabled = 0;
  std::uint8_t m_bSecondStage = 0;  // lets the input's per-frame update run its second evaluation
  std::uint8_t m_bAssist = 1;       // the aiming aids of the input (a mission may switch them off)
  float m_fPower = 0.0f;            // the swing's power value; below 0 while the swing runs
};

// The computer's input: its aim turns toward the planned angle a little each frame.
class CShotInputCpu : public CShotInput {
 public:
  bool IsAimAtTarget() const { return m_bAimAtTarget != 0; }
  std::uint8_t m_bAimAtTarget = 1;
};

class CShotInputMgr {
 public:
  enum { KIND_STICK = 0, KIND_COM = 1, KIND_REPLAY = 2, KIND_COUNT = 3 };

  // Makes a kind the active one; other kinds are ignored.
  void SelectInput(int kind) {
    if (kind >= 0 && kind < KIND_COUNT) m_nActive = kind;
  }
  CShotInput* GetActive() { return &m_Input[m_nActive]; }
  CShotInputCpu* GetCpu() { return &m_Cpu; }

  std::int32_t m_nActive = KIND_STICK;
  CShotInput m_Input[KIND_COUNT];
  CShotInputCpu m_Cpu;
};
