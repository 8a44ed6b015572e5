// The target point of the aim and the automatic aim at the pin or at the first reachable route point
// in sight.
#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/MatrixRotation.h"

namespace {

Vector4 BallPosition() {
  IRoundCourse* course = GetRoundCourse();
  if (course) return course->GetBallPosition();
  return g_pGameState->m_Round.GetCurrentPlayer().m_vBallPos;
}

Vector4 Raised(const Vector4& p) { return Vector4{p.x, p.y + 3.0f, p.z, 1.0f}; }

}  // namespace

void CRoundState::ComputeShot() {
  const float distance = GetClubDistance();
  Matrix4 m;
  float angle = m_Shot.m_fAimAngle;
  MatrixMulRotY(&m, &angle, ROTMODE_REPLACE);
  Vector4 forward{0.0f, 0.0f, 1.0f, 1.0f};
  Vec4_Transform(&forward, &m);
  const Vector4 ball = BallPosition();
  m_vTarget = Vector4{ball.x + distance * forward.x, ball.y + distance * forward.y,
                      ball.z + distance * forward.z, 1.0f};
}

void CRoundState::AimAtTarget() {
  const float d = GetClubDistance();
  const float p = GetCurrentPlayer().m_fPinDistance;
  const Vector4 ball = BallPosition();
  IRoundCourse* course = GetRoundCourse();
  Vector4 aim = RoundCourse_GetPinPosition();
  if (course && d < p) {
    const int count = course->GetPointCount();
    for (int i = 0; i < count; ++i) {
      const Vector4 point = course->GetPoint(i);
      const float dx = point.x - ball.x;
      const float dz = point.z - ball.z;
      if (std::sqrt(dx * dx + dz * dz) >= d) continue;
      if (course->IsLineClear(Raised(ball), Raised(point))) {
        aim = point;
        break;
      }
    }
  }
  Vector4 toAim{aim.x - ball.x, aim.y - ball.y, aim.z - ball.z, 1.0f};
  VecNormalize(toAim, toAim);
  const Vector4 forward{0.0f, 0.0f, 1.0f, 1.0f};
  // The aim turns the forward axis by the angle itself (ComputeShot), so the heading of the aim
  // point is taken as it is: its negation would mirror the target to the other side of the line.
  m_Shot.SetAimAngle(AngleDiffXZ(forward, toAim));
}
