// Camera 35: the trophy-platform path.
#include "Game/Camera/CamTrophy.h"

#include "Game/Camera/CameraGolferFrame.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"

bool CCamTrophy::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  MatCopy(m_mKeptView, from);
  CGameCamera::Start(previous);
  Matrix4 framing;
  Camera_FrameGolfer(GetCameraRound(), m_Projection.m_fFov, kCameraAspect, &framing);
  SetCameraToWorld(framing);
  // The path plays from its first frame.
  SetPlugValue(0);
  SetPlugFrame(0);
  SetPlugMode(1);
  return false;
}

void CCamTrophy::Stop(CCamera* next) {
  ReleasePlug();
  CCamera::Reset();
  SetPlugMode(0);
  CGameCamera::Stop(next);
}

void CCamTrophy::Move() {
  if (!HasPlugCamera()) return;
  const int length = static_cast<int>(GetPlugAnimLength());
  // The path holds the frame before its last: the plug frame is the one played last, so reaching it
  // plays it again instead of stepping on.
  if (static_cast<int>(GetPlugFrame()) >= length - 2) {
    SetPlugFrame(static_cast<float>(length - 2));
    SetPlugMode(1);
  }
  m_Plug.UpdateMotion();
  float a = 0, b = 0, c = 0, d = 0;
  m_Plug.GetCameraParams(&a, &b, &c, &d);
  m_Projection.m_fFov = a * b;
  UpdateProjection();
  Matrix4 golfer, pathView, world;
  MatUnit(golfer);
  if (ICameraRound* round = GetCameraRound()) round->GetGolferMatrix(&golfer);
  MatUnit(pathView);
  m_Plug.GetCameraMatrix(&pathView);
  Camera_PathToWorld(pathView, golfer, &world);
  SetCameraToWorld(world);
  SetPlugMode(0);
}
