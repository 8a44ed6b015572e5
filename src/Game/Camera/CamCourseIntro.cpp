// Camera 12: the course's intro path.
#include "Game/Camera/CamCourseIntro.h"

bool CCamCourseIntro::Start(CCamera* previous) {
  SetDone(false);
  SetSkipped(false);
  m_fSavedFar = m_Projection.m_fFar;
  m_Projection.m_fFar = 4000.0f;
  Matrix4 view;
  PreviousCameraToWorld(previous, &view);
  CGameCamera::Start(previous);
  m_nLength = static_cast<std::int32_t>(GetPlugAnimLength());
  if (!HasPlugCamera()) {
    // Without a path (the course found none) the view stays where it was.
    UpdateProjection();
    SetCameraToWorld(view);
    return false;
  }
  SetPlugValue(0);
  SetPlugMode(1);
  SetPlugFrame(0);
  // The path's first frame: its field of view, the projection rebuilt, the view set; plug mode 0.
  UpdateFromPlug();
  MatCopy(m_mKeptView, m_mCameraToWorld);
  return false;
}

void CCamCourseIntro::Stop(CCamera* next) {
  m_Projection.m_fFar = m_fSavedFar;
  SetPlugMode(0);
  CGameCamera::Stop(next);
}

void CCamCourseIntro::Move() {
  if (IsSkipped()) return;
  if (static_cast<std::int32_t>(GetPlugFrame()) < m_nLength - 2 && HasPlugCamera()) {
    UpdateFromPlug();
    MatCopy(m_mKeptView, m_mCameraToWorld);
  } else {
    SetDone(true);
  }
}
