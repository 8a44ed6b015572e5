// Camera 8: the overhead view along the aim.
#include "Game/Camera/CamOverhead.h"

#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraAngles.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/Camera/CameraTurnY.h"
#include "Game/GameData/GameState.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/PadManager.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kButtonIn = 4, kButtonOut = 5;

}  // namespace

// The result is in degrees per Move at a stick value of 1. A distance of 100 gives 0.5, and from
// 150 on it stays at 0.25; the fraction of the distance is dropped first.
float CCamOverhead::TurnSpeed(float distance) {
  return std::max(1.0f - static_cast<float>(std::abs(static_cast<int>(distance))) * 0.005f, 0.25f);
}

// The factor 448/640 turns fov into the angle down the screen, and 0.008726646 halves it and
// converts it to radians. A club distance of 200 at 60 degrees gives 100 / tan(21 degrees), about
// 260, and with the margin about 352. fov must be above 0, since its tangent divides.
float CCamOverhead::StartHeight(float clubDistance, float fov) {
  const float t = std::tan(fov * (448.0f / 640.0f) * 0.008726646f);
  return clubDistance * 0.5f / t * 1.35f;
}

bool CCamOverhead::Start(CCamera* previous) {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball || !g_pGameState) return false;
  const float fov = previous ? previous->m_Projection.m_fFov : m_Projection.m_fFov;
  const Vector4 b = *ball->GetPositionPtr();
  const CRoundState& state = g_pGameState->m_Round;
  const float d = state.GetClubDistance();
  m_fHeight = b.y + StartHeight(d, fov);
  m_fDistance = d * 0.5f;
  m_fYaw = Camera_WrapAngle(state.m_Shot.m_fAimAngle);
  // This first view stands over the ball itself. m_fDistance takes effect with the first Move,
  // which shifts the eye over the point half the club's distance along the aim.
  Look(Vector4{b.x, m_fHeight, b.z, 1.0f}, b);
  round->SetOverheadLighting(true);
  return false;
}

void CCamOverhead::Stop(CCamera* next) {
  if (ICameraRound* round = GetCameraRound()) round->SetOverheadLighting(false);
  CGameCamera::Stop(next);
}

void CCamOverhead::Look(const Vector4& eye, const Vector4& target) {
  // Straight down, the aim at the top of the screen: the screen's down is against the aim.
  const Vector4 down = Camera_RotateY(m_fYaw, Vector4{0.0f, 0.0f, -1.0f, 0.0f});
  Vector4 y{down.x, 0.0f, down.z, 0.0f};
  VecNormalize(y, y);
  Vector4 z{target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
  // With eye and target in one place there is no direction to normalise, so straight down is
  // taken.
  if (Camera_Length(z) <= 0.0f) z = Vector4{0.0f, -1.0f, 0.0f, 0.0f};
  VecNormalize(z, z);
  Vector4 x;
  VecOuterProduct(x, y, z);
  VecNormalize(x, x);
  // The down vector was only level, not square to z, so it is rebuilt from z and x. The three rows
  // are then at right angles even when the view is not exactly vertical.
  VecOuterProduct(y, z, x);
  Matrix4 m;
  MatUnit(m);
  const Vector4 rows[4] = {x, y, z, eye};
  for (int r = 0; r < 4; ++r) {
    m.m[r][0] = rows[r].x;
    m.m[r][1] = rows[r].y;
    m.m[r][2] = rows[r].z;
    m.m[r][3] = r == 3 ? 1.0f : 0.0f;
  }
  m_vEye = eye;
  m_vTarget = target;
  SetCameraToWorld(m);
}

void CCamOverhead::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball || !g_pGameState) return;
  CRoundState& state = g_pGameState->m_Round;
  const Vector4 b = *ball->GetPositionPtr();
  // Kept so that the aim can be put back if the new look point turns out to have no ground.
  const float startYaw = state.m_Shot.m_fAimAngle;
  float yaw = startYaw;
  const int padIndex = GetCurrentPadIndex();
  const CPad* pad = padIndex >= 0 ? &g_PadManager.pads[padIndex] : nullptr;
  const float sx = pad ? StickDeadZone(pad->analog[0]) : 0.0f;
  const float sy = pad ? StickDeadZone(pad->analog[1]) : 0.0f;

  // No turning while the equipment changes or a swing is under way.
  if (!round->IsEquipmentChanged() && !(state.m_Shot.m_afSwingS[0] < 0.0f)) {
    // A positive stick x lowers the angle. With sx at 1 and the look point 100 away, one call
    // turns the aim by half a degree.
    yaw = Camera_WrapAngle(yaw - sx * TurnSpeed(m_fDistance) * kPi / 180.0f);
    state.m_Shot.SetAimAngle(yaw);
  }
  float height = m_fHeight;
  // Zooming goes by 2 per cent of the height, but at least 2 so that it does not stall near the
  // ground: 8 at a height of 400, 2 at anything under 100.
  const float step = std::max(height * 0.02f, 2.0f);
  if (GetPadButtonFrames(kButtonOut) > 0) height -= step;
  if (GetPadButtonFrames(kButtonIn) > 0) height += step;
  height = std::min(height, kMostHeight);
  float distance = m_fDistance;
  // A negative stick y moves the point farther out, faster from higher up: at a height of 300 a
  // full unit moves it by 4. The max keeps the speed at 1 or more when the world height is below
  // zero.
  if (sy > 0.1f || sy < -0.1f) distance -= sy * (std::max(height, 0.0f) * 0.01f + 1.0f);
  const bool edit = round->IsEditCourse();
  if (edit) distance = std::clamp(distance, -500.0f, 500.0f);

  const Vector4 off = Camera_RotateY(yaw, Vector4{0.0f, 0.0f, distance, 0.0f});
  Vector4 look{b.x + off.x, b.y, b.z + off.z, 1.0f};
  CameraHit hit{};
  float g = 0.0f;
  // The ray runs from 500 above to 500 below the ball's height, so ground outside that span counts
  // as no ground.
  if (round->HitTest(Vector4{look.x, look.y + 500.0f, look.z, 1.0f},
                     Vector4{look.x, look.y - 500.0f, look.z, 1.0f}, &hit)) {
    g = hit.point.y;
  } else if (edit) {
    g = b.y;
  } else {
    // Over water or beyond the course the point does not go: the aim is put back.
    state.m_Shot.SetAimAngle(startYaw);
    // Leaving before the members are written also drops this call's zoom and shift, so the view
    // and the stored height, distance and yaw stay as the last good call left them.
    return;
  }
  look.y = g;
  // The stored height may come down to the ground but not below it. The eye itself keeps 1 more,
  // so eye and look point cannot coincide: ground and height at 10 put the eye at 11.
  height = std::max(height, g);
  const Vector4 eye{look.x, std::max(height, g + 1.0f), look.z, 1.0f};
  m_fHeight = height;
  m_fDistance = distance;
  m_fYaw = yaw;

  Vector4 min{}, max{};
  const bool box = round->GetCourseBox(&min, &max);
  // The near plane goes out to 300 only when the eye is at least 400 above the top of the course
  // box, which leaves 100 to spare before anything inside the box would be cut. With the top at 20
  // that begins at a height of 420.
  m_Projection.m_fNear = box && height >= max.y + 400.0f ? 300.0f : 0.1f;
  UpdateProjection();
  Look(eye, look);
}
