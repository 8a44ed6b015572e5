// The common shape of the game cameras: the stored-matrix convention and the view set from it.
#include "Game/Camera/GameCamera.h"

#include <cmath>

// Supplies the defaults a game camera may override and converts between view and camera-to-world
// matrices. SetCameraToWorld stores the matrix while a camera runs, Stop replaces it with the
// view, and PreviousCameraToWorld inverts that view for the successor.
bool CGameCamera::CanFollow(CGameCamera*) { return false; }

void CGameCamera::SetOption(const std::int32_t*) {}

void CGameCamera::Stop(CCamera* next) {
  CCamera::Stop(next);
  MatCopy(m_mKeptView, m_mView);
}

// Dividing by 360 halves the angle and turns degrees into radians: 90 degrees gives 320.
float CGameCamera::Focal() const { return 320.0f / std::tan(m_Projection.m_fFov * 3.14159265f / 360.0f); }

Vector4 CGameCamera::Eye() const {
  return Vector4{m_mCameraToWorld.m[3][0], m_mCameraToWorld.m[3][1], m_mCameraToWorld.m[3][2], 1.0f};
}

void CGameCamera::SetCameraToWorld(const Matrix4& cameraToWorld) {
  // Copied first, because the caller may pass m_mKeptView itself.
  const Matrix4 c = cameraToWorld;
  MatCopy(m_mKeptView, c);
  Matrix4 view;
  MatUnit(view);
  MatInverse(view, c);
  SetViewMatrix(view);
}

void CGameCamera::PreviousCameraToWorld(const CCamera* previous, Matrix4* cameraToWorld) const {
  if (!previous) {
    MatCopy(*cameraToWorld, m_mCameraToWorld);
    return;
  }
  const Matrix4 view = previous->m_mKeptView;
  MatUnit(*cameraToWorld);
  MatInverse(*cameraToWorld, view);
}

int CGameCamera::IdOf(const CCamera* camera) {
  const auto* game = dynamic_cast<const CGameCamera*>(camera);
  return game ? game->GetIdWord() : -1;
}
