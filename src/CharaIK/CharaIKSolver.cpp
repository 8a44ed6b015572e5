// Binding, composition and the steps both golfer solvers share.
#include "CharaIK/CharaIKSolver.h"

#include <cfloat>
#include <cstring>

#include "CharaIK/CharaIK.h"
#include "CharaIK/CharaIKMath.h"
#include "Lib/Collision/Map/HeightMap.h"
#include "Lib/HiG/HiBaseMatrixData.h"
#include "Lib/HiP/HiPHrchyWork.h"
#include "qmk/qmkBase/DebugPrint.h"

using namespace charaik;

// With each parent at -1, Compose returns at once, so nothing is placed until Bind has built the
// pairs.
CCharaIKSolverBase::CCharaIKSolverBase(CCharaIK* ik, int modelId) : m_pIK(ik), m_nModelId(modelId) {
  for (int i = 0; i < kCharaIKBones; ++i) {
    m_aWorld[i] = m_aUpper[i] = m_aLower[i] = m_aBase[i] = m_aBaseInv[i] = Identity();
    m_afAngle[i] = 0.0f;
    m_apBone[i] = nullptr;
    m_anParent[i] = -1;
  }
  m_mModel = m_mModelInv = m_mRootRest = Identity();
}

// The leg and foot steps subtract these from the ground point, so a negative offset raises the
// aim: a sole of -0.08 sets the target 0.08 above the ground along the model's y.
void CCharaIKSolverBase::SetOffsets(float sole, float toe) {
  m_vSoleOffset = Vector4{0, sole, 0, 1};
  m_vToeOffset = Vector4{0, toe, 0, 1};
}

// --- Binding ------------------------------------------------------------------------------------------

namespace {

// Counts the steps up to a bone without a parent; the cap on depth ends the walk should the
// parents form a loop.
int DepthOf(const std::int16_t* parent, int bone) {
  int depth = 0;
  for (int b = bone; b >= 0 && parent[b] >= 0 && depth < kCharaIKBones; b = parent[b]) ++depth;
  return depth;
}

}  // namespace

// Needs m_apBone filled first. The order of m_aPairs matters: ComposeAll runs it backwards, so a
// bone's own pair must come after the pairs of its children.
void CCharaIKSolverBase::BuildPairs() {
  m_nPairs = 0;
  for (std::int16_t& p : m_anParent) p = -1;
  const int count = BoneCount(m_nModelId);
  // The pair list and m_anParent are written together so that they agree; pairs beyond the array's
  // size are dropped.
  auto add = [&](int child, int parent) {
    if (m_nPairs >= kCharaIKBones) return;
    m_aPairs[m_nPairs++] = BonePair{static_cast<std::int16_t>(child), static_cast<std::int16_t>(parent)};
    m_anParent[child] = static_cast<std::int16_t>(parent);
  };
  if (UsesStandardPairs(m_nModelId)) {
    for (const BonePair& p : kStandardPairs) add(p.child, p.parent);
    return;
  }
  // Other models: the standard pairs they keep, and the pairs of their own bones as their hierarchy
  // hangs them (each to the nearest ancestor in the list), the deepest first.
  BonePair extra[kCharaIKBones];
  int extras = 0;
  std::int16_t treeParent[kCharaIKBones];
  for (std::int16_t& p : treeParent) p = -1;
  for (int b = 0; b < count; ++b) {
    HiPHrchyNode* node = m_apBone[b] ? m_pIK->FindNode(BoneName(m_nModelId, b)) : nullptr;
    if (!node) continue;
    int guard = 0;
    // Climbs past ancestors that are not in the list, matching by the address of the matrix
    // record. A bone hung under an unlisted node is thus tied to the next listed one above. The
    // guard bounds the climb.
    for (HiPHrchyNode* up = HiPHrchy_At(node->parent); up && guard < 1024;
         up = HiPHrchy_At(up->parent), ++guard) {
      const HiPBaseMatrixRecord* record = HiPHrchy_Record(up);
      int found = -1;
      for (int k = 0; k < count && found < 0; ++k)
        if (record && m_apBone[k] == record) found = k;
      if (found >= 0) {
        treeParent[b] = static_cast<std::int16_t>(found);
        break;
      }
    }
  }
  const bool machine = m_nModelId == kMachineModel;
  bool standardChild[kCharaIKBones] = {};
  // The machine takes no standard pairs at all; its skeleton comes wholly from the hierarchy.
  if (!machine) {
    for (const BonePair& p : kStandardPairs) {
      standardChild[p.child] = true;
      if (IsFaceBone(p.child) && !m_apBone[p.child]) continue;
      add(p.child, p.parent);
    }
  }
  for (int b = 0; b < count; ++b)
    if (!standardChild[b] && treeParent[b] >= 0 && extras < kCharaIKBones)
      extra[extras++] = BonePair{static_cast<std::int16_t>(b), treeParent[b]};
  // Deepest first, so that composing from the last pair to the first meets parents before children.
  for (int i = 1; i < extras; ++i)
    for (int j = i; j > 0 && DepthOf(treeParent, extra[j].child) > DepthOf(treeParent, extra[j - 1].child);
         --j)
      std::swap(extra[j], extra[j - 1]);
  // The extra pairs go in front, so the backward pass composes the standard bones first and then
  // the bones that hang from them.
  BonePair merged[kCharaIKBones];
  int n = 0;
  for (int i = 0; i < extras && n < kCharaIKBones; ++i) merged[n++] = extra[i];
  for (int i = 0; i < m_nPairs && n < kCharaIKBones; ++i) merged[n++] = m_aPairs[i];
  // The list and the parents are rebuilt from empty, because the earlier add calls put the
  // standard pairs at the front.
  m_nPairs = 0;
  for (std::int16_t& p : m_anParent) p = -1;
  for (int i = 0; i < n; ++i) add(merged[i].child, merged[i].parent);
}

void CCharaIKSolverBase::BuildChains() {
  m_nChains = 0;
  auto addChain = [&](const std::int16_t* chain) {
    if (m_nChains >= kMaxChains) return;
    std::memcpy(m_aChains[m_nChains++], chain, sizeof(Chain));
  };
  const bool machine = m_nModelId == kMachineModel;
  bool covered[kCharaIKBones] = {};
  if (!machine) {
    for (const Chain& c : kStandardChains) {
      if (IsFaceBone(c[0]) && !m_apBone[c[0]]) continue;
      addChain(c);
      for (int i = 0; i < kChainLength && c[i] >= 0; ++i) covered[c[i]] = true;
    }
  }
  // The model's own bones: a chain from each end bone up to a bone already covered (or the root).
  bool hasChild[kCharaIKBones] = {};
  // Bones that are nobody's parent are the ends from which the further chains start.
  for (int i = 0; i < m_nPairs; ++i) hasChild[m_aPairs[i].parent] = true;
  for (int i = 0; i < m_nPairs; ++i) {
    const int end = m_aPairs[i].child;
    if (covered[end] || hasChild[end]) continue;
    Chain c;
    for (std::int16_t& b : c) b = -1;
    int n = 0;
    for (int b = end; b >= 0 && n < kChainLength; b = m_anParent[b]) {
      c[n++] = static_cast<std::int16_t>(b);
      // The covered bone is kept as the chain's top, to join it to a standard chain. Bones met
      // here are not marked as covered, so two ends under one branch both carry the shared bones.
      if (covered[b] && b != end) break;
    }
    if (n >= 2) addChain(c);
  }
}

void CCharaIKSolverBase::CaptureBase(int child) {
  const int parent = m_anParent[child];
  if (child < 0 || parent < 0 || !m_apBone[child] || !m_apBone[parent]) return;
  // The child's matrix in its parent's frame, so that base times parent gives the child back. With
  // unturned bones at x 2 and x 5, the base is a shift of 3.
  m_aBase[child] = Mul(m_apBone[child]->world, Inverse(m_apBone[parent]->world));
  m_aBaseInv[child] = Inverse(m_aBase[child]);
}

bool CCharaIKSolverBase::Bind() {
  // Cleared first, so that Solve does nothing after a binding that fails halfway.
  m_bBound = 0;
  const int count = BoneCount(m_nModelId);
  for (int b = 0; b < kCharaIKBones; ++b)
    m_apBone[b] = b < count ? m_pIK->FindMatrix(BoneName(m_nModelId, b)) : nullptr;
  BuildPairs();
  bool complete = true;
  for (int i = 0; i < m_nPairs; ++i) {
    const BonePair& p = m_aPairs[i];
    for (int b : {p.child, p.parent}) {
      if (m_apBone[b]) continue;
      DebugPrintf("ボーンを発見できませでした[%s]\n", BoneName(m_nModelId, b));
      complete = false;
    }
    // After the first missing bone no more bases are captured, but the loop goes on so that each
    // missing name is printed.
    if (complete) CaptureBase(p.child);
  }
  if (!complete) return false;
  BuildChains();
  // Kept apart because the solve shifts the root's base in z; each mode 7 solve starts again from
  // this copy.
  m_mRootRest = m_aBase[m_nRootBone];
  BeginSolve();
  ComposeAll();
  m_bBound = 1;
  return true;
}

// Takes whatever pose the bone records hold now, including one left there by WriteBack.
void CCharaIKSolverBase::RecaptureRest() {
  if (!m_bBound) return;
  for (int i = 0; i < m_nPairs; ++i) CaptureBase(m_aPairs[i].child);
  m_mRootRest = m_aBase[m_nRootBone];
}

void CCharaIKSolverBase::ResetHeadTurn() {
  m_aUpper[kHead] = Identity();
  m_afAngle[kHead] = 0.0f;
}

// --- Composition --------------------------------------------------------------------------------------

void CCharaIKSolverBase::BeginSolve() {
  m_mModel = *m_pIK->GetMatrix();
  m_mModelInv = Inverse(m_mModel);
  // Bones above the pairs (the hierarchy's root) stand where the model put them.
  for (int i = 0; i < m_nPairs; ++i) {
    // A parent that is nobody's child is never reached by Compose, so its model-space matrix is
    // taken from its record here, before any chain is composed.
    const int top = m_aPairs[i].parent;
    if (m_anParent[top] < 0 && m_apBone[top]) m_aWorld[top] = Mul(m_apBone[top]->world, m_mModelInv);
  }
}

void CCharaIKSolverBase::Compose(int bone) {
  const int parent = m_anParent[bone];
  if (bone < 0 || parent < 0) return;
  // The lower correction comes before the base and turns the bone about its own origin without
  // moving it. The upper one comes after the base and so swings the bone, offset included, about
  // its parent's origin.
  m_aWorld[bone] = Mul(Mul(Mul(m_aLower[bone], m_aBase[bone]), m_aUpper[bone]), m_aWorld[parent]);
}

void CCharaIKSolverBase::ComposeAll() {
  for (int i = m_nPairs - 1; i >= 0; --i) Compose(m_aPairs[i].child);
}

int CCharaIKSolverBase::ChainLength(const std::int16_t* chain) const {
  int n = 0;
  while (n < kChainLength && chain[n] >= 0) ++n;
  return n;
}

// The parent of the top bone must already be composed, since its matrix is read as it stands.
void CCharaIKSolverBase::ComposeChain(const std::int16_t* chain, int bottom, int top) {
  for (int i = top; i >= bottom; --i) Compose(chain[i]);
}

void CCharaIKSolverBase::ComposeWholeChain(const std::int16_t* chain) {
  ComposeChain(chain, 0, ChainLength(chain) - 1);
}

void CCharaIKSolverBase::ComposeChainList() {
  for (int i = 0; i < m_nChains; ++i) ComposeWholeChain(m_aChains[i]);
}

// Descend adds to the stored angles, so a mode 7 solve has to start them from zero.
void CCharaIKSolverBase::ClearCorrections() {
  for (int i = 0; i < kCharaIKBones; ++i) {
    m_aUpper[i] = m_aLower[i] = Identity();
    m_afAngle[i] = 0.0f;
  }
}

// The corrections are left alone, so the angles of an earlier mode 7 solve lie on top of the
// animated pose. WriteBack stores corrected matrices in the same records, so these must be
// animated anew before each call or the corrections pile up.
void CCharaIKSolverBase::FollowMotion() {
  for (int i = 0; i < m_nPairs; ++i) CaptureBase(m_aPairs[i].child);
  m_mRootRest = m_aBase[m_nRootBone];
}

// --- Steps --------------------------------------------------------------------------------------------

void CCharaIKSolverBase::BodyTurn(int pivot, float threshold, float firstGain, bool negate) {
  const std::int16_t* shoulder = ShoulderChain(m_nModelId);
  m_aBase[m_nRootBone] = m_mRootRest;
  m_aUpper[pivot] = Identity();
  m_afAngle[pivot] = 0.0f;
  ComposeWholeChain(shoulder);
  const Vector4 t = Point(m_mModelInv, m_vTorsoTarget);
  float sum = 0.0f;
  for (int it = 0; it < m_nIterations; ++it) {
    const Vector4 g = Point(m_aWorld[kClubLink], m_vGripTarget);
    // Read anew each round, because the upper turn also moves the pivot about its parent.
    const Vector4 p = Position(m_aWorld[pivot]);
    const Vector4 a = Normalise(Sub(t, p));
    // Compares the direction to the target with the direction to the same x and z at the grip's
    // height; the angle between them is the height error seen from the pivot.
    const Vector4 b = Normalise(Sub(Vector4{t.x, g.y, t.z, 1}, p));
    const float c = Dot(a, b);
    if (c < threshold) {
      float angle = SafeAcos(c);
      if (it == 0) angle *= firstGain;
      if (a.z * b.y - a.y * b.z < 0.0f) angle = -angle;
      // The turns add up and the matrix is rebuilt from the sum: a first angle of 0.02 with a gain
      // of 6 gives 0.12, and a further 0.01 makes 0.13. The stored sum keeps its sign even when
      // the matrix uses its negation.
      sum += angle;
      m_afAngle[pivot] = sum;
      m_aUpper[pivot] = RotY(negate ? -sum : sum);
      ComposeWholeChain(shoulder);
    }
  }
}

Vector4 CCharaIKSolverBase::GroundBelow(const Vector4& modelPoint) const {
  Vector4 world = Point(m_mModel, modelPoint);
  if (m_pHeightMap) {
    m_pHeightMap->GetHeight(world);
  } else {
    world.y = FLT_MAX;
  }
  // FLT_MAX is returned without going through the inverse matrix, so that callers can test for it
  // exactly.
  if (world.y == FLT_MAX) return Vector4{modelPoint.x, FLT_MAX, modelPoint.z, 1};
  return Point(m_mModelInv, world);
}

void CCharaIKSolverBase::Descend(const std::int16_t* chain, int effector, int k, const Vector4& target,
                                 float threshold, float firstGain, bool aboutX, bool negate) {
  const int length = ChainLength(chain);
  // One bone above the turning joints is composed as their base. For the human leg 0, 1, 2, 3, 25
  // with effector 1 and k 2, joints 2 and 3 turn and the top is place 4, bone 25.
  const int top = effector + k + 1 < length ? effector + k + 1 : length - 1;
  ComposeChain(chain, 0, top);
  for (int it = 0; it < m_nIterations; ++it) {
    for (int j = effector + 1; j <= effector + k && j < length; ++j) {
      const int bone = chain[j];
      // The joint's lower turn is about this same axis and leaves the row unchanged.
      const Vector4 axis = Normalise(Row(m_aWorld[bone], aboutX ? 0 : 1));
      const Vector4 at = Position(m_aWorld[bone]);
      Vector4 ve = Sub(Position(m_aWorld[chain[effector]]), at);
      Vector4 vt = Sub(target, at);
      // A hinge cannot move anything along its axis, so only the parts square to it are compared:
      // with the axis on y, (3, 4, 0) becomes (3, 0, 0).
      ve = Sub(ve, Scale(axis, Dot(ve, axis)));
      vt = Sub(vt, Scale(axis, Dot(vt, axis)));
      // An effector or target within about 0.0003 of the axis gives no usable direction, so the
      // joint is left as it is.
      if (Dot(ve, ve) <= 1e-7f || Dot(vt, vt) <= 1e-7f) continue;
      ve = Normalise(ve);
      vt = Normalise(vt);
      const float c = Dot(ve, vt);
      // A threshold of 0.99999 leaves errors under about 0.26 degrees alone.
      if (c >= threshold) continue;
      float angle = SafeAcos(c);
      // The summed angle keeps the joint's own sign; a joint turned by its negation sums the other way.
      if ((Dot(Cross(ve, vt), axis) < 0.0f) != negate) angle = -angle;
      if (it == 0) angle *= firstGain;
      m_afAngle[bone] += angle;
      // With negate, a needed turn of +0.1 was summed as -0.1 and becomes +0.1 again here.
      const float turn = negate ? -m_afAngle[bone] : m_afAngle[bone];
      m_aLower[bone] = aboutX ? RotX(turn) : RotY(turn);
      // The bones below must follow at once, since the next joint measures from the effector's new
      // place.
      ComposeChain(chain, 0, j);
    }
  }
}

// Angles are tested, not clamped: a single joint outside its range fails the whole solve. A value
// equal to a limit passes.
void CCharaIKSolverBase::CheckLimits(const JointLimit* limits, int count) {
  m_bFailed = 0;
  for (int i = 0; i < count; ++i) {
    const float a = m_afAngle[limits[i].bone];
    if (a < limits[i].min || a > limits[i].max) m_bFailed = 1;
  }
}

void CCharaIKSolverBase::WriteBack() {
  // After a failed solve the bone records keep the pose they had.
  if (m_bFailed) return;
  for (int i = 0; i < m_nPairs; ++i) {
    const int bone = m_aPairs[i].child;
    HiPBaseMatrixRecord* record = m_apBone[bone];
    if (!record) continue;
    record->world = Mul(m_aWorld[bone], m_mModel);
    // The normal matrix is the world matrix without its translation.
    record->normal = record->world;
    record->normal.m[3][0] = record->normal.m[3][1] = record->normal.m[3][2] = 0.0f;
  }
}
