#pragma once
// The golfer on the course: its model with inverse kinematics, its motions from the round's motion
// pack, the action state machine that plays address, swing, idle and reaction motions, its stance at
// the ball, the club in its hands, the frame at which the club meets the ball, and the hiding of
// golfer and club when a camera comes near.
#include <cstdint>

#include "CharaIK/CharaIK.h"
#include "Game/Club/ClubHolder.h"
#include "qmk/Thread/PriorityList.h"

class CBall;
class CClub;
class CPackDir;
class CLightNode;

class CCharacter : public CCharaIK, public IClubHolder {
 public:
  CCharacter();
  ~CCharacter() override;

  void Reset();
  // The round's motion pack every golfer reads its motions from (null: none).
  static void SetMotionPack(CPackDir* pack);
  static CPackDir* GetMotionPack();

  int GetModelId() const;
  int GetFileNo() const { return GetModelId() + 1; }

  // Loads and starts a motion of the pack; without its entry the golfer keeps no motion.
  void SetMotion(int motion, int loop);
  // "c%02d_%01d%02d_%01d.anl" of this golfer; returns the buffer.
  char* MakeMotionName(int motion, char* buffer) const;
  // Motion frame at which the club meets the ball, less one: kind -1 the current motion, 0-3 the club
  // kinds, others 0.
  float GetImpactFrame(int kind) const;
  void ResetAction();
  void ResetIdleTimer();
  void ResetLookAngle();
  // Near-camera hiding on (1) or off (0); off also shows the club at once.
  void ShowClub(std::uint8_t flag);
  void UpdatePose();
  // The action state machine (one frame).
  void Update();
  using CCharaIK::Update;
  void UpdateStance();
  // One frame from the task list: state machine, stance, animation frame.
  void TaskUpdate();
  bool IsInputActive() const;
  void ReleaseModel();
  void Draw() override;

  // IClubHolder.
  const Matrix4* FindBone(const char* name) override;
  void SetGrip(const Vector4& grip, int kind) override;

  // The per-frame task node the round puts into the task list.
  struct Task : CPriorityNode {
    CCharacter* m_pOwner = nullptr;
    void Update() override { m_pOwner->TaskUpdate(); }
  } m_Task;

  std::int32_t m_nCharaId = 0;
  std::int32_t m_nMotionSet = 0;
  std::int32_t m_nMotion = -1;
  std::int32_t m_nVariant = 0;
  std::int32_t m_nAction = 0;
  std::int32_t m_nActionParam = 0;
  std::int32_t m_nActionWord2 = 0;
  std::int32_t m_nFrame = 0;  // the frame member the round sets
  std::int32_t m_anWork[3] = {};
  std::int32_t m_nClubKind = -1;
  std::int32_t m_nIdleCount = 0;
  std::int32_t m_nIdleWait = 0;
  std::uint8_t* m_pMotionBuf = nullptr;
  std::uint8_t m_bImpact = 0;
  std::uint8_t m_abSwing[2] = {};
  std::uint8_t m_bReplayReady = 0;
  Vector4 m_vStance{0, 0, 0, 1};
  float m_fFacing = 0.0f;
  float m_fFacingOffset = 0.0f;
  float m_fLastAim = 0.0f;
  CBall* m_pBall = nullptr;
  CClub* m_pClub = nullptr;
  std::uint8_t m_bHideClubNear = 1;
  std::uint8_t m_abLock[2] = {};
  CLightNode* m_pLight = nullptr;
  std::int32_t m_nPoseSetups = 0;

 private:
  bool m_bKindChanged = false;
  void StartIdle();
};
