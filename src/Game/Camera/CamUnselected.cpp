// The game cameras nothing makes current: 3, 5, 6, 9, 10, 13 and 33.
#include "Game/Camera/CamUnselected.h"

#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/Camera/CameraTurnY.h"
#include "Game/GameData/GameState.h"
#include "GameSystem/FrameHandshake.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/PadManager.h"

namespace {

const CBall* RoundBall() {
  ICameraRound* round = GetCameraRound();
  return round ? round->GetBall() : nullptr;
}

// The w of 0 marks the row as a direction; a position is read with MatGetRowPoint instead.
Vector4 RowOf(const Matrix4& m, int n) { return Vector4{m.m[n][0], m.m[n][1], m.m[n][2], 0.0f}; }

void SetRowOf(Matrix4* m, int n, const Vector4& v, float w) {
  m->m[n][0] = v.x;
  m->m[n][1] = v.y;
  m->m[n][2] = v.z;
  m->m[n][3] = w;
}

}  // namespace

bool CCamHalfOrbit::Start(CCamera* previous) {
  // This view stays untouched for the whole orbit. Move turns it by the total angle each time, so
  // rounding errors do not pile up from frame to frame.
  PreviousCameraToWorld(previous, &m_mPrevious);
  CGameCamera::Start(previous);
  MatGetRowPoint(m_mPrevious, 3, &m_vStart);
  const CBall* ball = RoundBall();
  // Without a ball the pivot is the eye itself, so the camera turns on the spot.
  m_vBall = ball ? *ball->GetPositionPtr() : m_vStart;
  m_fAngle = 0.0f;
  m_sFrame = 0;
  SetCameraToWorld(m_mPrevious);
  return false;
}

void CCamHalfOrbit::Move() {
  // Two degrees per call, so 90 calls make half a circle.
  m_fAngle += 0.034906585f;
  Matrix4 m = m_mPrevious;
  // The three axes and the eye's offset from the ball turn by the same angle, which keeps the ball
  // at the same place on the screen throughout.
  for (int row = 0; row < 3; ++row)
    SetRowOf(&m, row, Camera_RotateY(m_fAngle, RowOf(m_mPrevious, row)), 0.0f);
  const Vector4 off = Camera_RotateY(m_fAngle, Camera_Sub(m_vStart, m_vBall));
  SetRowOf(&m, 3, Vector4{m_vBall.x + off.x, m_vBall.y + off.y, m_vBall.z + off.z, 1.0f}, 1.0f);
  SetCameraToWorld(m);
  if (++m_sFrame >= kFrames) m_bSwitchRequest = 1;
}

bool CCamLevelView::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  CGameCamera::Start(previous);
  // The view direction laid level; the screen's right and down follow from it and the vertical.
  Vector4 z = RowOf(from, 2);
  z.y = 0.0f;
  // A view straight up or down has no level part left to normalise, so +z is used.
  if (Camera_Length(z) <= 0.0f) z = Vector4{0.0f, 0.0f, 1.0f, 0.0f};
  VecNormalize(z, z);
  m_vDirection = z;
  // Row 1 of these matrices is the screen's down, which is why this vertical points to negative y.
  const Vector4 up{0.0f, -1.0f, 0.0f, 0.0f};
  Vector4 x, y;
  VecOuterProduct(x, up, z);
  VecNormalize(x, x);
  VecOuterProduct(y, z, x);
  // Copied from the old view so that its position row is kept; only the three axes are replaced.
  Matrix4 m = from;
  SetRowOf(&m, 0, x, 0.0f);
  SetRowOf(&m, 1, y, 0.0f);
  SetRowOf(&m, 2, z, 0.0f);
  SetCameraToWorld(m);
  return false;
}

bool CCamBallClose::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  CGameCamera::Start(previous);
  MatGetRowPoint(from, 3, &m_vStart);
  const CBall* ball = RoundBall();
  m_vLastBall = ball ? *ball->GetPositionPtr() : m_vStart;
  SetCameraToWorld(from);
  SetDone(true);
  return false;
}

void CCamBallClose::Move() {
  const CBall* ball = RoundBall();
  // Once the ball's state is BALL_STOPPED its position is no longer read, and the view stays on
  // the last one taken while it moved.
  if (ball && ball->m_nState != BALL_STOPPED) m_vLastBall = *ball->GetPositionPtr();
  const Vector4 b = m_vLastBall;
  Matrix4 look;
  // Equal steps up and along world +z make it look down at 45 degrees from about 0.45 away,
  // whichever way the shot was aimed.
  Camera_LookAt(&look, Vector4{b.x, b.y + 0.32f, b.z + 0.32f, 1.0f}, b);
  SetCameraToWorld(look);
}

bool CCamHoleOverview::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  ICameraRound* round = GetCameraRound();
  // These bounds, a square of 100 centred on the origin, serve when there is no round to fill in
  // the course box.
  Vector4 min{-50.0f, 0.0f, -50.0f, 1.0f}, max{50.0f, 0.0f, 50.0f, 1.0f};
  if (round) round->GetCourseBox(&min, &max);
  m_vCentre = Vector4{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f, 1.0f};
  // The larger of the two half widths: a box 200 by 600 gives 300. A box without extent gets 1, so
  // the eye cannot fall onto the centre.
  m_fRadius = std::max((max.x - min.x) * 0.5f, (max.z - min.z) * 0.5f);
  if (m_fRadius <= 0.0f) m_fRadius = 1.0f;
  m_fDistance = 2.0f * m_fRadius;
  const float aim = g_pGameState ? g_pGameState->m_Round.m_Shot.m_fAimAngle : 0.0f;
  // The view starts an eighth of a turn off the aim and 30 degrees above the level.
  m_fYaw = aim + 0.78539816f;
  m_fPitch = -0.5235988f;
  Place();
  return false;
}

void CCamHoleOverview::Move() {
  const CPad* pad = GetCurrentPadRecord();
  if (pad) {
    const float step = static_cast<float>(CurrentFrameStep());
    m_fYaw += StickDeadZone(pad->analog[0]) * 0.025f * step;
    // The distance is kept between one and two and a half radii, so with a radius of 300 it runs
    // from 300 to 750.
    m_fDistance =
        std::clamp(m_fDistance + StickDeadZone(pad->analog[1]) * 10.0f, m_fRadius, 2.5f * m_fRadius);
  }
  Place();
}

void CCamHoleOverview::Place() {
  // Behind the centre along the turned aim, raised by the pitch, looking at the centre.
  const Vector4 back = Camera_RotateY(m_fYaw, Vector4{0.0f, 0.0f, 1.0f, 0.0f});
  // The pitch is negative, so the minus sign makes the eye rise. With a distance of 600 at -30
  // degrees the eye is about 520 out and 300 up.
  const float h = std::cos(m_fPitch) * m_fDistance, v = -std::sin(m_fPitch) * m_fDistance;
  const Vector4 eye{m_vCentre.x + back.x * h, m_vCentre.y + v, m_vCentre.z + back.z * h, 1.0f};
  Matrix4 look;
  Camera_LookAt(&look, eye, m_vCentre);
  SetCameraToWorld(look);
}

bool CCamRestView::Start(CCamera* previous) {
  CGameCamera::Start(previous);
  const CBall* ball = RoundBall();
  const BallState* last = ball ? ball->m_Info.m_States.Last() : nullptr;
  if (!last) {
    Matrix4 from;
    PreviousCameraToWorld(previous, &from);
    SetCameraToWorld(from);
    return false;
  }
  // The view looks from the resting place back at the recorded position before it. A record with a
  // single state has none, and the target is then 1 away toward -z.
  const BallState* before = ball->m_Info.m_States.Prev(last);
  const Vector4 stop = last->m_vPosition;
  m_vEye = Vector4{stop.x, stop.y + 0.03f, stop.z + 0.02f, 1.0f};
  m_vTarget = before ? before->m_vPosition : Vector4{stop.x, stop.y, stop.z - 1.0f, 1.0f};
  // The last two positions can lie so that target and eye coincide; the shift keeps a direction to
  // look in.
  if (Camera_Length(Camera_Sub(m_vTarget, m_vEye)) <= 0.0f) m_vTarget.z -= 1.0f;
  Matrix4 look;
  Camera_LookAt(&look, m_vEye, m_vTarget);
  SetCameraToWorld(look);
  return false;
}

bool CCamPointKeep::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  CGameCamera::Start(previous);
  MatCopy(m_mKeptView, from);
  return false;
}

// Turns the kept view in place, just far enough that the world's origin stays within 200 units
// sideways and 144 vertically of the screen's centre. The eye's position is what the projection is
// measured from.
void CCamPointKeep::Move() {
  // The focal length for a field of view of 45 degrees across 640 units, about 772; m_Projection
  // is not consulted.
  const float focal = 320.0f / std::tan(45.0f * 3.14159265f / 360.0f);
  Matrix4 view;
  MatUnit(view);
  MatInverse(view, m_mKeptView);
  Vector4 q;
  MatApply(q, view, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
  // At or behind the eye the projection has no meaning and would divide by zero, so the view is
  // left as it is.
  if (q.z <= 0.0f) return;
  const float sx = focal * q.x / q.z;
  if (std::fabs(sx) > 200.0f) {
    const float border = sx > 0.0f ? 200.0f : -200.0f;
    // Turns by the difference between the angle of the point and that of the border, which brings
    // the point onto the border. At sx = 300 that is about 21.2 less 14.5, or 6.7 degrees.
    Camera_TurnY(&m_mKeptView, std::atan(sx / focal) - std::atan(border / focal));
    MatUnit(view);
    // The sideways turn changes the point's depth and so its height on the screen, so it is
    // projected again before the vertical test.
    MatInverse(view, m_mKeptView);
    MatApply(q, view, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    if (q.z <= 0.0f) return;
  }
  const float sy = focal * q.y / q.z;
  if (std::fabs(sy) > 144.0f) {
    const float border = sy > 0.0f ? 144.0f : -144.0f;
    Camera_TurnX(&m_mKeptView, -(std::atan(sy / focal) - std::atan(border / focal)));
  }
}

bool CCamDrift::Start(CCamera* previous) {
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  CGameCamera::Start(previous);
  MatCopy(m_mStartRotation, from);
  Vector4 p;
  MatGetRowPoint(from, 3, &p);
  // A fixed point 1 above the eye and 2 along world +z, so m_fDistance comes out at about 2.24
  // whatever the view was.
  m_vReference = Vector4{p.x, p.y + 1.0f, p.z + 2.0f, 1.0f};
  m_fYaw = Camera_Yaw(from);
  m_fPitch = Camera_Pitch(from);
  m_fDistance = Camera_Length(Camera_Sub(p, m_vReference));
  m_fBlend = 0.0f;
  SetCameraToWorld(from);
  return false;
}

void CCamDrift::Move() {
  // A tenth of a degree per call, without an end; the pitch stays as Start read it.
  m_fYaw += 0.001745329f;
  const float c = std::cos(m_fPitch);
  const Vector4 forward{std::sin(m_fYaw) * c, -std::sin(m_fPitch), std::cos(m_fYaw) * c, 0.0f};
  // Stepping back from the reference along the view direction keeps the eye on a sphere of radius
  // m_fDistance around it.
  const Vector4 eye{m_vReference.x - forward.x * m_fDistance, m_vReference.y - forward.y * m_fDistance,
                    m_vReference.z - forward.z * m_fDistance, 1.0f};
  Matrix4 look;
  Camera_LookAt(&look, eye, m_vReference);
  // Covers a fifteenth of what is left to 30 on each call: 2, then 3.87, which as shares of 30 are
  // 0.067 and 0.129. The view thus eases out of the previous camera's quickly at first and ever
  // more slowly later.
  m_fBlend += (30.0f - m_fBlend) / 15.0f;
  Matrix4 next;
  Camera_BlendMatrices(&next, m_mStartRotation, look, std::min(m_fBlend / 30.0f, 1.0f));
  SetCameraToWorld(next);
}
