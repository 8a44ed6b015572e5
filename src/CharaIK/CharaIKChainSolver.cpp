// Model 12's solver: the machine turns its body at "Bone03" and stands each leg and foot on the ground
// through virtual end points hung below its knees and feet.
#include <array>
#include <cfloat>
#include <initializer_list>
#include <utility>

#include "CharaIK/CharaIK.h"
#include "CharaIK/CharaIKMath.h"
#include "CharaIK/CharaIKSolver.h"

using namespace charaik;

namespace {
constexpr int kPivot = 39;
// Per side: virtual end bone, knee, hip, foot plate, and the chains composed after the leg.
struct MachineLeg {
  int end, knee, hip, plate, kneePart, hipPart;
};
const MachineLeg kMachineLegs[2] = {{0, 46, 45, 84, 82, 83}, {4, 56, 58, 88, 86, 87}};

// A chain of the given bones, end first, the rest of its places unused (-1).
std::array<std::int16_t, kChainLength> MakeChain(std::initializer_list<int> bones) {
  std::array<std::int16_t, kChainLength> chain;
  chain.fill(-1);
  int i = 0;
  for (int bone : bones) chain[i++] = static_cast<std::int16_t>(bone);
  return chain;
}
}  // namespace

void CCharaIKChainSolver::Solve() {
  if (!m_bBound || m_nMode == -1) return;
  BeginSolve();
  if (m_nMode == 8) {
    FollowMotion();
    ComposeAll();
  } else if (m_nMode == 7) {
    ClearCorrections();
    BodyTurn(kPivot, 0.999999f, 1.0f, true);
    const Vector4 t = Point(m_mModelInv, m_vTorsoTarget);
    const Vector4 g = Point(m_aWorld[kClubLink], m_vGripTarget);
    m_aBase[m_nRootBone] = m_mRootRest;
    m_aBase[m_nRootBone].m[3][2] += t.z - g.z;
    ComposeChainList();
    LegStep(0);
    LegStep(1);
    FootStep(0);
    FootStep(1);
  } else {
    return;
  }
  CheckLimits(kMachineLimits, 3);
  WriteBack();
}

void CCharaIKChainSolver::LegStep(int side) {
  const MachineLeg& leg = kMachineLegs[side];
  if (m_anParent[leg.hip] < 0) return;
  // The virtual end point 0.6 down the knee.
  m_anParent[leg.end] = static_cast<std::int16_t>(leg.knee);
  m_aBase[leg.end] = Translation(0.6f, 0.0f, 0.07f);
  m_aLower[leg.end] = m_aUpper[leg.end] = Identity();
  const auto chain = MakeChain({leg.end, leg.knee, leg.hip, m_anParent[leg.hip]});
  Compose(leg.end);
  Vector4 target = GroundBelow(Position(m_aWorld[leg.end]));
  if (target.y != FLT_MAX) {
    target = Sub(target, m_vToeOffset);
    Descend(chain.data(), 0, 2, target, 0.99999f, 4.0f, false, false);
  }
  for (const auto& pair :
       {std::pair<int, int>{leg.kneePart, leg.knee}, std::pair<int, int>{leg.hipPart, leg.hip}}) {
    if (m_anParent[pair.first] < 0) continue;
    const auto part = MakeChain({pair.first, pair.second});
    ComposeWholeChain(part.data());
  }
}

void CCharaIKChainSolver::FootStep(int side) {
  const MachineLeg& leg = kMachineLegs[side];
  if (m_anParent[leg.plate] < 0) return;
  m_anParent[leg.end] = static_cast<std::int16_t>(leg.plate);
  m_aBase[leg.end] = Translation(0.0f, -0.46f, -0.41f);
  const auto chain = MakeChain({leg.end, leg.plate, m_anParent[leg.plate]});
  Compose(leg.end);
  Vector4 target = GroundBelow(Position(m_aWorld[leg.end]));
  if (target.y == FLT_MAX) return;
  target = Sub(target, m_vSoleOffset);
  Descend(chain.data(), 0, 1, target, 0.999999f, 1.0f, true, true);
}
