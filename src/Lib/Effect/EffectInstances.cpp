// The scripted effect's instances each frame: the behaviours that carry them with the anchor, their
// per-frame changes, and the vertices, matrices and colours they write into their nodes.
#include <algorithm>
#include <cmath>

#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Effect/EffectMain.h"
#include "Lib/Effect/EffectVertexNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/MatrixRotation.h"

namespace {

// Clamping comes before the cast because converting a float outside the byte's range is undefined.
// Fractions are cut off: 254.9 becomes 254.
std::uint8_t ClampByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// Scale, then the rotation about z, x and y (degrees), then the translation.
Matrix4 InstanceMatrix(const EffectInstance& in) {
  Matrix4 m;
  MatrixSetScale(&m, &in.m_vScale);
  MatrixMulRotZDeg(&m, &in.m_vRotation.z, ROTMODE_AFTER);
  MatrixMulRotXDeg(&m, &in.m_vRotation.x, ROTMODE_AFTER);
  MatrixMulRotYDeg(&m, &in.m_vRotation.y, ROTMODE_AFTER);
  // The position is stored after the rotations so that they do not turn it.
  m.m[3][0] = in.m_vPosition.x;
  m.m[3][1] = in.m_vPosition.y;
  m.m[3][2] = in.m_vPosition.z;
  return m;
}

void ShiftJoints(EffectInstance* joints, int count) {
  // Runs from the tail so that each joint reads its neighbour's old value: positions 5, 4, 3
  // become 5, 5, 4. Running upwards would copy the first joint into the whole trail.
  for (int j = count - 1; j >= 1; --j) {
    joints[j].m_vPosition = joints[j - 1].m_vPosition;
    joints[j].m_vStretch = joints[j - 1].m_vStretch;
  }
}

}  // namespace

// Moves instances by the anchor step before their own deltas matter. In a trail, behaviour 0 moves
// the first joint and lets the others inherit its past places, behaviour 2 carries the whole trail
// along, and other values just shift the joints. Outside trails, behaviour 0 alone follows the
// anchor.
void CEffectMain::ApplyBehaviour(const EffectElement& element, const ElementBase& base) {
  EffectInstance* first = &m_pInstances[base.instance];
  const int count = element.m_cCount;
  if (IsTrail(element)) {
    // The first joint's delay holds back the whole trail.
    if (first->m_nStartDelay > 0) return;
    ShiftJoints(first, count);
    if (element.m_ucBehaviour == 0) {
      first->m_vPosition += m_vAnchorStep;
    } else if (element.m_ucBehaviour == 2) {
      for (int j = 0; j < count; ++j) first[j].m_vPosition += m_vAnchorStep;
    }
    return;
  }
  if (element.m_ucBehaviour != 0) return;
  for (int i = 0; i < count; ++i)
    if (first[i].m_nStartDelay <= 0) first[i].m_vPosition += m_vAnchorStep;
}

void CEffectMain::UpdateInstance(const EffectElement& element, const ElementBase& base, int i) {
  EffectInstance& in = m_pInstances[base.instance + i];
  if (in.m_nStartDelay > 0) return;
  const bool trail = IsTrail(element);
  // The index comes from pointer arithmetic, so element must be a reference into the definition's
  // own script and not a copy.
  const int e = static_cast<int>(&element - m_pDef->m_pScript);
  // Later trail joints get position and stretch from ShiftJoints, so applying deltas to them here
  // would move them twice. Their colours still change one by one below.
  if (!trail || i == 0) {
    in.m_vRotation.x = WrapAngleDeg(in.m_vRotation.x + in.m_vRotationDelta.x);
    in.m_vRotation.y = WrapAngleDeg(in.m_vRotation.y + in.m_vRotationDelta.y);
    in.m_vRotation.z = WrapAngleDeg(in.m_vRotation.z + in.m_vRotationDelta.z);
    // Stopping at 0 keeps a shrinking instance from turning inside out.
    in.m_vScale.x = std::max(0.0f, in.m_vScale.x + in.m_vScaleDelta.x);
    in.m_vScale.y = std::max(0.0f, in.m_vScale.y + in.m_vScaleDelta.y);
    in.m_vScale.z = std::max(0.0f, in.m_vScale.z + in.m_vScaleDelta.z);
    // The acceleration changes the speed before the move: a y delta of 2 with an acceleration of
    // -0.5 moves 1.5 this frame and 1 in the next. It stops once the key list is done.
    if (!trail && in.m_nKey < m_pKeyCounts[e]) in.m_vPositionDelta.y += element.m_fYAccel;
    in.m_vPosition += in.m_vPositionDelta;
    in.m_vStretch += in.m_vStretchDelta;
  }
  in.m_vColour.x += in.m_vColourDelta.x;
  in.m_vColour.y += in.m_vColourDelta.y;
  in.m_vColour.z += in.m_vColourDelta.z;
  in.m_vColour.w += in.m_vColourDelta.w;
  if (trail) return;  // the trail is written whole once its joints are updated

  const std::uint8_t r = ClampByte(in.m_vColour.x), g = ClampByte(in.m_vColour.y),
                     b = ClampByte(in.m_vColour.z);
  // An ending instance is drawn with alpha 0 whatever its colour, which itself keeps running.
  const std::uint8_t a = in.m_bEnding ? 0 : ClampByte(in.m_vColour.w);
  const Matrix4 m = InstanceMatrix(in);
  if (element.m_cKind == EFFECT_MODEL) {
    CModelNodeEx* model = m_ppModelNodes[base.model + i];
    *model->GetMatrix() = m;
    model->m_Frame.Update();
    model->ApplyFrame();
    return;
  }
  CEffectVertexNode* node = m_ppVertexNodes[base.node + i];
  node->SetMatrix(m);
  if (element.m_cKind == EFFECT_POINTS) {
    // A point has one vertex at the local origin; the node's matrix puts it in place.
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    node->SetXYZ(0, origin);
    node->SetRGBA(0, r, g, b, a);
    return;
  }
  const float w = element.m_fWidth / 2, h = element.m_fHeight / 2;
  float corner[4][4] = {{-w, h, 0, 1}, {-w, -h, 0, 1}, {w, h, 0, 1}, {w, -h, 0, 1}};
  const Vector4& s = in.m_vStretch;
  // Stretch pulls one side and leaves the opposite one fixed: at width 2, a stretch of 3 on x
  // moves the right side from 1 to 4 while the left stays at -1. It works on local corners, so the
  // matrix then scales and turns it too.
  if (s.x > 0) corner[2][0] += s.x, corner[3][0] += s.x;
  if (s.x < 0) corner[0][0] += s.x, corner[1][0] += s.x;
  if (s.y > 0) corner[0][1] += s.y, corner[2][1] += s.y;
  if (s.y < 0) corner[1][1] += s.y, corner[3][1] += s.y;
  for (int v = 0; v < 4; ++v) {
    node->SetXYZ(v, corner[v]);
    node->SetRGBA(v, r, g, b, a);
  }
}

void CEffectMain::WriteTrail(const EffectElement& element, const ElementBase& base) {
  const EffectInstance* joints = &m_pInstances[base.instance];
  CEffectVertexNode* node = m_ppVertexNodes[base.node];
  const int n = element.m_cCount;
  // In a trail the stretch is an offset added to the joint's position, not a change of the corners
  // as for single quads.
  auto point = [&](int j) {
    const Vector4& p = joints[j].m_vPosition;
    const Vector4& s = joints[j].m_vStretch;
    return Vector4{p.x + s.x, p.y + s.y, p.z + s.z, 1.0f};
  };
  // The trail turns and scales about its first joint.
  const Vector4 p0 = point(0);
  EffectInstance pivot = joints[0];
  pivot.m_vPosition = Vector4{0, 0, 0, 1};
  Matrix4 m = InstanceMatrix(pivot);
  const Vector4 moved{-p0.x, -p0.y, -p0.z, 1.0f};
  Vector4 t;
  // The vertices hold full positions, so the translation must cancel the scaling and turning of
  // the first joint. With p0 at x = 2 and a scale of 3, t is -6 and the translation -4, so the
  // joint lands at 6 - 4 = 2 again.
  Vec4_Rotate(t, moved, m);
  m.m[3][0] = t.x + p0.x;
  m.m[3][1] = t.y + p0.y;
  m.m[3][2] = t.z + p0.z;
  node->SetMatrix(m);

  const float half = element.m_fWidth / 2;
  for (int j = 0; j < n; ++j) {
    const Vector4 p = point(j);
    const EffectInstance& in = joints[j];
    const std::uint8_t r = ClampByte(in.m_vColour.x), g = ClampByte(in.m_vColour.y),
                       b = ClampByte(in.m_vColour.z);
    const std::uint8_t a = in.m_bEnding ? 0 : ClampByte(in.m_vColour.w);
    const float xyzw[4] = {p.x, p.y, p.z, 1.0f};
    if (element.m_cKind == EFFECT_POINTS) {
      node->SetXYZ(j, xyzw);
      node->SetRGBA(j, r, g, b, a);
      continue;
    }
    // An inner joint takes its direction from the neighbours on both sides, which smooths the
    // bends; the first and last use themselves in place of the missing one.
    const Vector4 from = j > 0 ? point(j - 1) : p;
    const Vector4 to = j + 1 < n ? point(j + 1) : p;
    Vector4 dir{to.x - from.x, to.y - from.y, to.z - from.z, 1.0f};
    Vec4_Normalize3(dir);
    // Across the joint direction: towards the world origin, or up where that runs along the joint.
    Vector4 toOrigin{-p.x, -p.y, -p.z, 1.0f};
    Vec4_Normalize3(toOrigin);
    Vector4 side;
    Vec3_Cross(side, dir, toOrigin);
    // Both inputs have unit length, so the length of side is the sine of the angle between them
    // and a tiny value means they are parallel.
    if (std::sqrt(Vec3_Dot(side, side)) < 1e-6f) Vec3_Cross(side, dir, Vector4{0, 1, 0, 1});
    Vec4_Normalize3(side);
    const float left[4] = {p.x + side.x * half, p.y + side.y * half, p.z + side.z * half, 1.0f};
    const float right[4] = {p.x - side.x * half, p.y - side.y * half, p.z - side.z * half, 1.0f};
    // Joint j owns vertices 2j and 2j + 1, one on each side, so joint 3 writes 6 and 7. Point
    // trails use one vertex per joint instead.
    node->SetXYZ(2 * j, left);
    node->SetXYZ(2 * j + 1, right);
    node->SetRGBA(2 * j, r, g, b, a);
    node->SetRGBA(2 * j + 1, r, g, b, a);
  }
}
