// Camera 20: the swing round to the ball at rest.
#include "Game/Camera/CamBallRest.h"

#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraAngles.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kCoincide = 1.1920929e-7f;

// Pitch of a direction, positive downward.
float PitchOf(const Vector4& d) { return -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)); }
}  // namespace

// Builds both ends of an orbit round the ball, from the previous view to the resting view, and
// lets Move run it. The previous view is read and kept before the base Start, because Move blends
// onward from m_mKeptView.
bool CCamBallRest::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  MatCopy(m_mKeptView, from);
  if (m_nOption == 1) UpdateProjection();
  CGameCamera::Start(previous);
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  const Vector4 b = ball ? *ball->GetPositionPtr() : Vector4{0, 0, 0, 1};
  const Vector4 cup = round ? round->GetCupPoint() : b;
  const float fov = m_Projection.m_fFov;
  const float focal = Focal();

  Vector4 e0, dir;
  MatGetRowPoint(from, 3, &e0);
  MatGetRowPoint(from, 2, &dir);
  CameraOrbitEnd to{6.0f, std::atan2(cup.z - b.z, cup.x - b.x), 0.0f, 0.0f, 150.0f, fov};
  float clearance = 0.1f;
  if (m_nOption == 1) to.distance = 1.0f;
  // Brings the start yaw within half a turn of the end yaw so the camera swings the short way.
  // From 3.0 to -3.0 the start becomes about -3.28, a swing of 0.28 instead of 6.
  float yaw = std::atan2(dir.z, dir.x);
  while (yaw - to.yaw > kPi) yaw -= 2.0f * kPi;
  while (to.yaw - yaw > kPi) yaw += 2.0f * kPi;
  const Vector4 toBall = Camera_Sub(b, e0);
  // The last angle term is the ball's pixel offset below the centre of the old view, so the orbit
  // opens with the ball where it was on screen.
  const CameraOrbitEnd start{
      Camera_Length(toBall), yaw, e0.y, 0.0f, focal * std::tan(PitchOf(toBall) - PitchOf(dir)), fov};

  // The spot behind the ball: ground below it, nothing over it; else the close view.
  const float x = b.x - std::cos(to.yaw) * to.distance, z = b.z - std::sin(to.yaw) * to.distance;
  float g = 0.0f, cover = 0.0f;
  const bool ground = Camera_Probe(round, x, z, b.y + 2.0f, b.y - 100.0f, &g);
  // The second probe looks upward for cover. The close view is not probed itself, so the ball's
  // height stands in for its ground.
  if (!ground || Camera_Probe(round, x, z, b.y + 2.0f, b.y + 22.0f, &cover)) {
    m_nOption = 1;
    to.distance = 0.2f;
    clearance = 0.03f;
    to.screenY = 50.0f;
    g = b.y;
  }
  to.height = b.y + (m_nOption == 1 ? clearance : 1.0f);
  // Ground 1.5 above the ball would bury an eye that is only 1 above it, so the eye goes to 1.6.
  if (to.height < g + clearance) to.height = g + clearance;

  m_Orbit = CameraOrbit{0, kFrames, 0.05f, b, start, to};
  MatCopy(m_mHeld, from);
  // The old view is shown first, so the change of camera causes no jump.
  SetCameraToWorld(from);
  return false;
}

void CCamBallRest::Stop(CCamera* next) {
  UpdateProjection();
  CGameCamera::Stop(next);
}

void CCamBallRest::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  // Once the ball's record shows it in the water, the view holds still.
  if (!ball || (ball->m_pCursor && ball->m_pCursor->m_ucInWater)) return;
  m_Orbit.target = *ball->GetPositionPtr();
  Matrix4 r;
  if (IsSkipped()) {
    m_bSwitchRequest = 1;
    // A skip jumps to the last frame of the orbit and shows it unblended.
    m_Orbit.frame = m_Orbit.frames;
    Camera_OrbitStep(&r, &m_Orbit, Focal(), round);
    SetCameraToWorld(r);
    return;
  }
  Camera_OrbitStep(&r, &m_Orbit, Focal(), round);
  const Matrix4 stored = m_mKeptView;
  const float dx = r.m[3][0] - stored.m[3][0], dy = r.m[3][1] - stored.m[3][1],
              dz = r.m[3][2] - stored.m[3][2];
  // The shown view closes a tenth of the gap per frame, and the switch is requested only when its
  // position matches the orbit on all three axes.
  if (std::fabs(dx) >= kCoincide || std::fabs(dy) >= kCoincide || std::fabs(dz) >= kCoincide) {
    Matrix4 next;
    Camera_BlendMatrices(&next, stored, r, 0.1f);
    SetCameraToWorld(next);
  } else {
    m_bSwitchRequest = 1;
    SetCameraToWorld(r);
  }
}
