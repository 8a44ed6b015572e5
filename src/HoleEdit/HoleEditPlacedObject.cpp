// A placed object of the edited hole: its transform and bounding box.
#include "HoleEdit/HoleEditPlacedObject.h"

#include <cmath>
#include <cstring>

#include "Lib/Scene/ModelNode.h"

namespace {
constexpr float kRadians = 0.017453292f;
}  // namespace

float WrapDegrees(float degrees) {
  // Whole turns taken off as a remainder rather than one by one: a huge angle cannot spin forever.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

HoleEditPlacedObject::HoleEditPlacedObject() : m_pModel(nullptr) {
  std::memset(&m_Object, 0, sizeof m_Object);
  MatUnit(m_mMatrix);
}

void HoleEditPlacedObject::PushToModel() {
  if (!m_pModel) return;
  m_pModel->m_vScale = m_Object.m_vScale;
  m_pModel->m_vRotation = {WrapDegrees(m_Object.m_vRot.x) * kRadians,
                           WrapDegrees(m_Object.m_vRot.y) * kRadians,
                           WrapDegrees(m_Object.m_vRot.z) * kRadians, 0.0f};
  m_pModel->m_bRotationSet = 1;
  m_pModel->m_vTranslation = m_Object.m_vPos;
}

void HoleEditPlacedObject::UpdateTransform(bool push) {
  if (push) PushToModel();
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = m_Object.m_vScale.x;
  m.m[1][1] = m_Object.m_vScale.y;
  m.m[2][2] = m_Object.m_vScale.z;
  MatRotZ(m, m, m_Object.m_vRot.z * kRadians);
  MatRotX(m, m, m_Object.m_vRot.x * kRadians);
  MatRotY(m, m, m_Object.m_vRot.y * kRadians);
  MatTranslate(m_mMatrix, m, m_Object.m_vPos);
  if (!m_pModel) return;
  *m_pModel->GetMatrix() = m_mMatrix;
  m_pModel->ComputeBounds(false);
  m_Box.Set(m_pModel->m_vBounds[0], m_pModel->m_vBounds[1], m_mMatrix);
}
