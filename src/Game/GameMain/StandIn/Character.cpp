// Stand-in golfer: a model node drawn as loaded, counting the round's updates.
#include "Game/GameMain/StandIn/Character.h"

#include "Lib/Memory/MainHeap.h"

void CharaLegRecord::Reset() {
  m_vA = Vector4{0, 0, 0, 1};
  m_vB = Vector4{0, 0, 0, 1};
  for (std::int32_t& w : m_anWord) w = 0;
  if (m_pBuffer && !m_bBorrowed) MemFree(m_pBuffer);
  m_pBuffer = nullptr;
  m_bBorrowed = 0;
}

void CCharaIK::Update(const Vector4& position, float facing) {
  m_vStance = position;
  m_fFacing = facing;
}

CCharacter::CCharacter() {
  CSceneNode::SetPriority(180);
  SetMode(1);
}

CCharacter::~CCharacter() { CPriorityList::Unlink(this); }

void CCharacter::Update() {
  ++m_nUpdates;
  ApplyFrame();
}

void CCharacter::UpdatePose() { MatUnit(*GetMatrix()); }

void CCharacter::SetMotion(int motion, int loop) {
  (void)loop;
  m_nActionParam = motion;
}

float CCharacter::GetImpactFrame(int kind) const {
  (void)kind;
  // Model 0's wood, less one: the frame the ball is struck at until the golfer's table lands.
  return 41.0f;
}

const Matrix4* CCharacter::FindBone(const char* name) {
  (void)name;
  return nullptr;
}

void CCharacter::SetGrip(const Vector4& grip, int kind) {
  (void)grip;
  (void)kind;
}
