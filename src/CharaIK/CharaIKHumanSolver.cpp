// The human golfers' solver: shoulder turn and body shift to the ball, legs and feet to the ground,
// and the head held on the ball after a putt.
#include <algorithm>
#include <cfloat>

#include "CharaIK/CharaIK.h"
#include "CharaIK/CharaIKMath.h"
#include "CharaIK/CharaIKSolver.h"

using namespace charaik;

namespace {
constexpr float kHeadLimit = 0.8726646f;  // 50 degrees
const std::int16_t kLegs[2][kChainLength] = {{0, 1, 2, 3, 25, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
                                             {4, 5, 6, 7, 25, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
}  // namespace

void CCharaIKSolver::Solve() {
  if (!m_bBound || m_nMode == -1) return;
  BeginSolve();
  if (m_nMode == 8) {
    FollowMotion();
    if (m_bHold) HoldStep();
    ComposeAll();
  } else if (m_nMode == 7) {
    ClearCorrections();
    ShoulderStep();
    LegStep(0);
    LegStep(1);
    ClothStep();
    FootStep(0);
    FootStep(1);
  } else {
    return;
  }
  CheckLimits(kHumanLimits, 7);
  WriteBack();
}

void CCharaIKSolver::HoldStep() {
  // The head keeps looking down at the torso target (the ball), turned at most 50 degrees.
  ComposeAll();
  const Vector4 h = Position(m_aWorld[kHead]);
  const Vector4 t = Point(m_mModelInv, m_vTorsoTarget);
  Vector4 d = Sub(t, h);
  d.z = 0.0f;
  d = Normalise(d);
  float angle = std::min(SafeAcos(-d.y), kHeadLimit);
  if (d.x < 0.0f) angle = -angle;
  m_afAngle[kHead] = angle;
  m_aUpper[kHead] = RotX(angle);
}

void CCharaIKSolver::ShoulderStep() {
  BodyTurn(kLeftClavicle, 0.9999999f, 6.0f, false);
  const float angle = m_afAngle[kLeftClavicle];
  for (int bone : {kRightClavicle, kHead}) {
    m_afAngle[bone] = angle;
    m_aUpper[bone] = RotY(angle);
  }
  // The whole body shifts along z until the grip lies level with the target.
  const Vector4 t = Point(m_mModelInv, m_vTorsoTarget);
  const Vector4 g = Point(m_aWorld[kClubLink], m_vGripTarget);
  m_aBase[m_nRootBone] = m_mRootRest;
  m_aBase[m_nRootBone].m[3][2] += t.z - g.z;
  ComposeChainList();
}

void CCharaIKSolver::LegStep(int side) {
  const std::int16_t* leg = kLegs[side];
  const int foot = leg[1];
  Vector4 target = GroundBelow(Position(m_aWorld[foot]));
  if (target.y == FLT_MAX) return;
  target = Sub(target, m_vSoleOffset);
  Descend(leg, 1, 2, target, 0.99999f, 4.0f, false, false);
}

void CCharaIKSolver::FootStep(int side) {
  const std::int16_t* leg = kLegs[side];
  const int toe = leg[0];
  Vector4 target = GroundBelow(Position(m_aWorld[toe]));
  if (target.y == FLT_MAX) return;
  target = Sub(target, m_vToeOffset);
  Descend(leg, 0, 1, target, 0.99999f, 4.0f, false, false);
}

void CCharaIKSolver::ClothStep() {
  // Skirt bones of models 7 and 8 follow the thighs.
  if (m_nModelId == 7) {
    const std::int16_t a[kChainLength] = {49, 48, 26, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const std::int16_t b[kChainLength] = {51, 50, 26, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    m_afAngle[48] = m_afAngle[kRightThigh];
    m_aLower[48] = RotY(m_afAngle[kRightThigh] * -0.88f);
    m_afAngle[50] = m_afAngle[kLeftThigh];
    m_aLower[50] = RotY(m_afAngle[kLeftThigh] * -0.88f);
    if (m_anParent[49] >= 0 && m_anParent[48] >= 0) ComposeWholeChain(a);
    if (m_anParent[51] >= 0 && m_anParent[50] >= 0) ComposeWholeChain(b);
  } else if (m_nModelId == 8) {
    const std::int16_t c[kChainLength] = {45, 44, 42, 41, 26, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const float a = std::max(m_afAngle[kRightThigh], m_afAngle[kLeftThigh]) * -0.88f;
    const float b = a * -0.8f;
    m_afAngle[41] = a;
    m_aLower[41] = RotY(a);
    m_afAngle[44] = b;
    m_aLower[44] = RotY(-b);
    if (m_anParent[45] >= 0 && m_anParent[44] >= 0 && m_anParent[41] >= 0) ComposeWholeChain(c);
  }
}
