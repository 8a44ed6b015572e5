// The address views' blend from the fly-over or the course intro.
#include "Game/Camera/CameraBlendIn.h"

#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/GameCamera.h"
#include "Lib/Utillty/QuatToMatrix.h"

void CameraBlendIn::Begin(const CCamera* previous) {
  m_nCounter = -1;
  if (!previous) return;
  const int id = static_cast<const CGameCamera*>(previous)->GetId();
  if (id != 11 && id != 12) return;
  // The previous camera left its view; the blend runs between camera-to-world matrices.
  Matrix4 from;
  MatUnit(from);
  MatInverse(from, previous->m_mKeptView);
  Camera_MatrixToQuat(&m_vStartRotation, from);
  MatGetRowPoint(from, 3, &m_vStartPosition);
  m_nCounter = 0;
}

void CameraBlendIn::Apply(Matrix4* cameraToWorld) {
  if (!IsRunning()) return;
  ++m_nCounter;
  const float t = static_cast<float>(m_nCounter) / static_cast<float>(kFrames);
  Vector4 q;
  Camera_MatrixToQuat(&q, *cameraToWorld);
  // q and -q are one rotation: the blend takes the nearer, so it never passes through a zero
  // quaternion (a collapsed view) half way.
  const Vector4& s = m_vStartRotation;
  if (s.x * q.x + s.y * q.y + s.z * q.z + s.w * q.w < 0.0f) q = Vector4{-q.x, -q.y, -q.z, -q.w};
  const Vector4 blended{s.x + (q.x - s.x) * t, s.y + (q.y - s.y) * t, s.z + (q.z - s.z) * t,
                        s.w + (q.w - s.w) * t};
  Vector4 position;
  MatGetRowPoint(*cameraToWorld, 3, &position);
  QuatToMatrix(*cameraToWorld, blended);
  const Vector4& p0 = m_vStartPosition;
  cameraToWorld->m[3][0] = p0.x + (position.x - p0.x) * t;
  cameraToWorld->m[3][1] = p0.y + (position.y - p0.y) * t;
  cameraToWorld->m[3][2] = p0.z + (position.z - p0.z) * t;
}
