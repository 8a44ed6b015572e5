#pragma once
// A swing into the round record: the gauge power, the four stick samples of the gesture, the gesture
// angle, the spin inputs, the club and the shot kind. The base is the player's stick (kind 0); the
// computer golfer and the replay derive from it. Each is a node of the task list, run once a frame
// while it is the manager's current kind.
#include <cstdint>

#include "qmk/Thread/PriorityList.h"

struct CRoundState;

class CShotInput : public CPriorityNode {
 public:
  enum Kind { KIND_PAD = 0, KIND_CPU = 1, KIND_VTR = 2 };
  static constexpr int kHistory = 128;
  // Stick values below this read 0 in the gauge.
  static constexpr float kStickFloor = 0.14453125f;

  CShotInput();
  ~CShotInput() override = default;

  // Kind 0: nothing once done, while disabled or for a player without a controller; waits for the
  // stick to be centred once, then club, gauge, spin and shot kind, then the samples into the round.
  void Update() override;
  // The full reset: gesture, enables and saved kinds.
  virtual void ResetState();
  virtual void ClearTarget() {}
  virtual void SetTarget(const float spin[2], float power, float aim, std::uint32_t word) {
    (void)spin;
    (void)power;
    (void)aim;
    (void)word;
  }
  virtual int GetKind() const { return KIND_PAD; }
  virtual void SetEnabled(bool on) { m_bEnabled = on ? 1 : 0; }
  virtual void UpdateClub();
  virtual void UpdatePower();
  virtual void UpdateAim() {}
  virtual void UpdateSpin();
  virtual void UpdateShotKind();

  // At each aim: the reset without the club-change flag and the saved kinds; the round's done byte
  // cleared and its power 0.
  void Reset();
  // The gesture angle of A, B and C; sets the round's done byte and evaluates the swing.
  void EvaluateGesture();

  // The sample points as floats, the history as signed bytes.
  float m_fPower = 0.0f;
  float m_afA[2] = {0.0f, 0.0f};
  float m_afB[2] = {0.0f, -127.0f};
  float m_afS[2] = {0.0f, 0.0f};
  float m_afC[2] = {0.0f, 0.0f};
  std::int8_t m_acHistory[kHistory][2] = {};
  std::uint16_t m_usHistoryIndex = 0;
  std::uint16_t m_usIndexAtA = 0;
  std::int32_t m_nSavedKind = 0;
  std::int32_t m_nSavedSubKind = 0;
  std::uint16_t m_usFrames = 0;
  std::uint8_t m_bDone = 0;
  std::uint8_t m_bFalling = 0;
  std::uint8_t m_bForward = 0;
  std::uint8_t m_bCancelled = 0;
  std::uint8_t m_ucCancelCount = 0;
  float m_fGestureAngle = 0.0f;
  std::uint8_t m_bBackAllowed = 1;
  std::uint8_t m_bArmed = 0;
  std::uint8_t m_bEnabled = 0;
  // Lets the gauge (UpdatePower) run; the round sets it each aiming frame the stance is reachable.
  std::uint8_t m_bSecondStage = 1;
  std::uint8_t m_bClubChange = 1;
  // The aiming aids; a mission that asks for bare input switches them off.
  std::uint8_t m_bAssist = 1;

 protected:
  // The gesture back to idle: power 0, samples cleared, the gauge allowed to run.
  void ResetGesture();
  // A stick point into the history and sample S.
  void StorePoint(int x, int y);
  // One step of the back swing (stick at the bottom) or the count off the bottom; `offLimit` frames
  // off the bottom before the forward swing cancel.
  void BackSwing(int y, float step, int offLimit);
  // History index on, power clamped to 1 and mirrored into the round.
  void EndFrame();
  // Samples A, B, S and C into the round's swing input; evaluates once done.
  void CopySamples();
};

// The round record the inputs write.
CRoundState& ShotInputRound();
// A stick value to its point: truncate(v x 127).
int ShotInputPoint(float v);
