#pragma once
// Stand-in for the golfer until its own library lands: the leg solver's and the golfer's names and
// signatures as far as the round calls them, over a plain model node that is drawn as loaded and
// never animated. The round's calls are those the real classes will answer.
#include <cstdint>

#include "Game/Club/ClubHolder.h"
#include "Lib/Scene/ModelNode.h"
#include "qmk/Thread/PriorityList.h"

class CBall;
class CClub;

// One of the two leg records per player the round hands to its golfer: two vectors, four words and
// a buffer the record owns unless it is borrowed.
struct CharaLegRecord {
  Vector4 m_vA{0, 0, 0, 1};
  Vector4 m_vB{0, 0, 0, 1};
  std::int32_t m_anWord[4] = {};
  std::uint8_t* m_pBuffer = nullptr;
  std::uint8_t m_bBorrowed = 0;

  // Vectors (0, 0, 0, 1), words 0, an owned buffer freed.
  void Reset();
};

// The golfer's leg solver, a model node.
class CCharaIK : public CModelNode {
 public:
  void Init(CModelNode* model) { m_pBound = model; }
  int GetMode() const { return m_nIKMode; }
  void SetMode(int mode) { m_nIKMode = mode; }
  void Update(const Vector4& position, float facing);
  void SetLegRecords(CharaLegRecord* records) { m_pLegRecords = records; }
  // The stand-in never solves, so its legs never leave their limits.
  bool IsOutOfLimits() const { return false; }

  CModelNode* m_pBound = nullptr;
  CharaLegRecord* m_pLegRecords = nullptr;
  std::int32_t m_nIKMode = 7;
  Vector4 m_vStance{0, 0, 0, 1};
  float m_fFacing = 0.0f;
};

// The golfer on the course.
class CCharacter : public CCharaIK, public CPriorityNode, public IClubHolder {
 public:
  CCharacter();
  ~CCharacter() override;

  // The round's per-frame call (the real golfer also runs from the task list).
  void Update() override;
  void UpdatePose();
  void SetMotion(int motion, int loop);
  void ResetAction() {}
  void ResetIdleTimer() {}
  void ResetLookAngle() {}
  void ShowClub(std::uint8_t flag) { m_bHideClubNear = flag; }
  // The motion frame at which the club meets the ball: kind -1 the current club kind.
  float GetImpactFrame(int kind) const;
  int GetModelId() const { return m_nModelId; }

  // IClubHolder: the stand-in has no bones; the club hangs at the golfer's origin.
  const Matrix4* FindBone(const char* name) override;
  void SetGrip(const Vector4& grip, int kind) override;

  std::int32_t m_nCharaId = 0;
  std::int32_t m_nModelId = 0;
  std::int32_t m_nAction = 0;
  std::int32_t m_nActionParam = 0;
  std::int32_t m_nActionWord2 = 0;
  std::int32_t m_nFrame = 0;  // the frame member the round sets
  std::int32_t m_anWork[3] = {};
  std::int32_t m_nClubKind = -1;
  std::uint8_t m_bImpact = 0;
  std::uint8_t m_bHideClubNear = 1;
  std::int32_t m_nUpdates = 0;  // frames the round updated it
  CBall* m_pBall = nullptr;
  CClub* m_pClub = nullptr;
};
