// Cameras 23 and 24: the launch orbit in front of the ball, then the climb to the highest point.
#include "Game/Camera/CamFlightOrbit.h"

#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/Effect/BallLine.h"
#include "Game/Effect/EffectMgr.h"
#include "GameRand.h"
#include "Lib/Effect/FlyingLine.h"

namespace {

// Runs one shared sequence for both cameras and leaves only the climb to each subclass. Start
// builds an orbit from the shot's points and shortens the trail, Move steps that orbit until the
// ball leaves its stopped state and then calls Climb, and Stop gives the trail its old settings
// back. The phase, the orbit and the saved trail settings carry over between these calls, so a
// Start has to be matched by a Stop. Both climbs are driven by Climbed, the share of the rise
// already done.
constexpr float kPi = 3.14159265f;
constexpr float kFront = 4.4f;
constexpr std::uint32_t kStreakColour = 0x8080FF00u;

CEFBallline* TrailOf(ICameraRound* round) {
  CEffectMgr* effects = round ? round->GetEffects() : nullptr;
  return effects ? effects->GetBallLine() : nullptr;
}

CFlyingLine* LinesOf(ICameraRound* round) {
  CEffectMgr* effects = round ? round->GetEffects() : nullptr;
  return effects ? effects->GetFlyingLine() : nullptr;
}

float RandUnit() { return static_cast<float>(GameRand()) / 32767.0f; }

// The share of the climb done at height y; none for a shot that never rises.
float Climbed(const CameraShotPoints& shot, float y) {
  const float rise = shot.highest.y - shot.start.y;
  // The result is not clamped. With the start at 10 and the highest point at 30, y = 25 gives 0.75
  // and y = 5 gives -0.25.
  return rise != 0.0f ? (y - shot.start.y) / rise : 0.0f;
}

// The horizontal unit vector from the start toward the highest point ((0, 0, 1) when straight up).
Vector4 FlightDirection(const CameraShotPoints& shot) {
  Vector4 d{shot.highest.x - shot.start.x, 0.0f, shot.highest.z - shot.start.z, 0.0f};
  const float l = Camera_HorizontalLength(d);
  if (l <= 0.0f) return Vector4{0.0f, 0.0f, 1.0f, 0.0f};
  return Vector4{d.x / l, 0.0f, d.z / l, 0.0f};
}

}  // namespace

bool CCamOrbitFlight::Start(CCamera* previous) {
  Matrix4 held;
  PreviousCameraToWorld(previous, &held);
  MatCopy(m_mKeptView, held);
  CGameCamera::Start(previous);
  m_fSavedFov = m_Projection.m_fFov;

  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  // Without a ball the three shot points coincide, both yaw differences are 0 and the orbit still
  // gets finite numbers; Move then returns before stepping it.
  const Vector4 b = ball ? *ball->GetPositionPtr() : Vector4{0, 0, 0, 1};
  const CameraShotPoints shot = ball ? Camera_ShotPoints(*ball) : CameraShotPoints{b, b, b};
  const float fov = m_Projection.m_fFov;
  // The yaw is the direction from the highest point back to the start, so the eye ends 4.4 ahead
  // of the ball and looks back along the flight.
  CameraOrbitEnd to{kFront,
                    std::atan2(shot.start.z - shot.highest.z, shot.start.x - shot.highest.x),
                    shot.start.y + 1.1f,
                    0.0f,
                    150.0f,
                    fov};
  // Three draws of the camera seed, so that a repeated shot repeats the swing.
  const float r1 = Camera_SeedDraw(), r2 = Camera_SeedDraw(), r3 = Camera_SeedDraw();
  // The draws are used in a fixed order: r1 for distance, r2 for yaw, r3 for height. With 0.5 for
  // each, the swing starts 7.5 away, at the end yaw itself and 2.1 above the start. Swapping draws
  // would change the swing that a given seed gives.
  CameraOrbitEnd from{
      (r1 + 1.0f) * 5.0f, to.yaw + r2 * kPi - kPi / 2.0f, r3 * 3.8f + 0.2f + shot.start.y, 0.0f, 150.0f, fov};
  m_Orbit = CameraOrbit{0, 30, 0.2f, b, from, to};

  m_nPhase = 1;
  m_bFirst = 1;
  UpdateProjection();
  SetCameraToWorld(m_mKeptView);

  if (CEFBallline* trail = TrailOf(round)) {
    // Saved before the overwrite below, because Stop writes these two values back. A second Start
    // without a Stop would save the shortened settings instead.
    m_nSavedLife = trail->m_nInitialLife;
    m_nSavedLimit = trail->m_nInitialLimit;
    trail->m_nInitialLife = trail->m_nNewLife = TrailLife();
    trail->m_nInitialLimit = trail->m_nLifeLimit = TrailLimit();
    trail->m_bGrowing = 0;
  }
  return false;
}

void CCamOrbitFlight::Stop(CCamera* next) {
  UpdateProjection();
  ICameraRound* round = GetCameraRound();
  if (CEFBallline* trail = TrailOf(round)) {
    trail->m_nInitialLife = trail->m_nNewLife = m_nSavedLife;
    trail->m_nInitialLimit = trail->m_nLifeLimit = m_nSavedLimit;
    trail->m_bGrowing = 1;
  }
  // Removes the streaks still in the air, so that they do not show under the next camera.
  if (CFlyingLine* lines = LinesOf(round)) lines->Clear();
  CGameCamera::Stop(next);
}

void CCamOrbitFlight::Move() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) return;
  Matrix4 next;
  // The phase only goes from 1 to 2. The frame that notices the launch still shows the orbit step;
  // Climb takes over on the next Move, whether or not the orbit has run its length, and its matrix
  // is used without blending.
  if (m_nPhase == 1) {
    Matrix4 step;
    Camera_OrbitStep(&step, &m_Orbit, Focal(), round);
    // The first frame takes the orbit's matrix outright, a cut from the previous view; later
    // frames mix it with the kept view.
    if (m_bFirst)
      next = step;
    else
      Camera_BlendMatrices(&next, m_mKeptView, step, 0.2f);
    m_bFirst = 0;
    // The shot has been launched: the climb begins.
    if (ball->m_nState != BALL_STOPPED) m_nPhase = 2;
  } else {
    Climb(&next);
  }
  MatGetRowPoint(next, 3, &m_vEye);
  SpeedLines();
  SetCameraToWorld(next);
}

void CCamOrbitFlight::SpeedLines() {
  // Move has already returned when the round or the ball is null, so neither is tested again here
  // or in the Climb methods.
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round->GetBall();
  const BallState* cursor = ball->m_pCursor;
  CFlyingLine* lines = LinesOf(round);
  if (!lines || !cursor || cursor->m_usTick < 20) return;
  const CameraShotPoints shot = Camera_ShotPoints(*ball);
  const Vector4 b = *ball->GetPositionPtr();
  const Vector4 vel = cursor->m_vVelocity;
  const float v = Camera_Length(vel);
  // The floor of 1.5 makes the factor below at least 1, so even a weak shot reaches full strength
  // at the top. A launch speed of 3 gets there at half the climb.
  const float launch = std::max(Camera_Length(ball->m_Info.m_vLaunchVelocity), 1.5f);
  const float k = std::min(launch * Climbed(shot, b.y) * 0.6666667f, 1.0f);
  // Written as a negated test so that NaN fails it too. A negative k, from a ball below its start
  // height, also stops here, before the conversion to unsigned.
  if (!(k > 0.01f)) return;
  // At k = 1 this is 128 / 2 = 64. The low byte of the colour is zero, so the value can simply be
  // ORed in.
  const std::uint32_t alpha = static_cast<std::uint32_t>(std::min(static_cast<int>(k * 128.0f), 128) / 2);
  const Vector4 back{-vel.x, -vel.y, -vel.z, 0.0f};
  for (int i = 0; i < 3; ++i) {
    // The box edge is drawn afresh for each line, and the three offsets are centred on the ball,
    // at most e / 2 to either side.
    const float e = RandUnit() * StreakSpread() + 3.0f;
    const float dx = RandUnit() * e - e / 2.0f;
    const float dy = RandUnit() * e - e / 2.0f;
    const float dz = RandUnit() * e - e / 2.0f;
    lines->AddLine(Vector4{b.x + dx, b.y + dy, b.z + dz, 1.0f}, back, kStreakColour, kStreakColour | alpha,
                   4.0f, static_cast<int>(v * 60.0f), 0, v, -0.001f * v, 0.0f);
  }
}

std::int32_t CCamOrbitRise::HighestTick(const CBall& ball) {
  const BallInfo& info = ball.m_Info;
  // The heights are compared exactly, so a state matches only if the highest point holds the very
  // same float; a value that had been recomputed could miss and give 1.
  for (const BallState* s = info.m_States.First(); s; s = info.m_States.Next(s))
    if (s->m_vPosition.y == info.m_vHighest.y) return s->m_usTick;
  return 1;
}

bool CCamOrbitRise::Start(CCamera* previous) {
  CCamOrbitFlight::Start(previous);
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  m_nHighestTick = ball ? HighestTick(*ball) : 1;
  return false;
}

void CCamOrbitRise::Climb(Matrix4* out) {
  ICameraRound* round = GetCameraRound();
  const CBall& ball = *round->GetBall();
  const BallState* cursor = ball.m_pCursor;
  const Vector4 at = cursor ? cursor->m_vPosition : *ball.GetPositionPtr();
  const int tick = cursor ? cursor->m_usTick : 0;
  const CameraShotPoints shot = Camera_ShotPoints(ball);
  const Vector4 d = FlightDirection(shot);
  const float t = Climbed(shot, at.y);
  // A highest point at the first tick leaves nothing of the way ahead to measure.
  const float share =
      m_nHighestTick != 0 ? static_cast<float>(tick) / static_cast<float>(m_nHighestTick) : 1.0f;
  // Past the highest tick the share exceeds 1 and would carry the eye through to the other side of
  // the ball; the floor holds it 0.0044 in front. At tick 30 of 120, f is 0.75 and the eye stands
  // 3.3 ahead.
  const float f = std::max(1.0f - share, 0.001f);
  // Eye and look point a little to the side and below, so the ball does not cover the trail.
  const Vector4 side{d.z * 0.05f, -0.05f, -d.x * 0.05f, 0.0f};
  // Distance shrinks with ticks but height with the climb. The 1.001 keeps the eye a trace above
  // the look point at t = 1, and the same side offset on both leaves the viewing direction
  // unchanged.
  Vector4 eye{at.x + kFront * f * d.x + side.x, at.y + (1.001f - t) * 1.1f + side.y,
              at.z + kFront * f * d.z + side.z, 1.0f};
  const Vector4 look{at.x + side.x, at.y + side.y, at.z + side.z, 1.0f};
  CameraHit hit{};
  // Searches from 15 above the eye to 100 below it, so ground that rises over the eye is found as
  // well. Only the eye is lifted, to at least 0.5 above the hit; with no hit its height stands.
  if (round->HitTest(Vector4{eye.x, eye.y + 15.0f, eye.z, 1.0f}, Vector4{eye.x, eye.y - 100.0f, eye.z, 1.0f},
                     &hit))
    eye.y = std::max(eye.y, hit.point.y + 0.5f);
  Camera_LookAt(out, eye, look);
  // The offset in pixels runs from 150 at the start through 0 at about t = 0.65 to -82.5 at the
  // top; dividing by the focal length turns it into an angle.
  Camera_TurnX(out, std::atan((150.0f - 232.5f * t) / Focal()));
  // Holds only for the last 2% of the rise, 0.4 of a 20 high climb, and the call repeats on each
  // frame in that stretch.
  if (ball.m_nState == BALL_FLIGHT && cursor && cursor->m_vVelocity.y > 0.0f && t > 0.98f)
    round->TrackApproach(0.0f);
}

void CCamOrbitSwing::Climb(Matrix4* out) {
  ICameraRound* round = GetCameraRound();
  const CBall& ball = *round->GetBall();
  const BallState* cursor = ball.m_pCursor;
  const Vector4 b = *ball.GetPositionPtr();
  const CameraShotPoints shot = Camera_ShotPoints(ball);
  const float t = Climbed(shot, cursor ? cursor->m_vPosition.y : b.y);
  const Vector4 d0 = FlightDirection(shot);
  // Half a turn round the ball over the climb: from in front to behind.
  const float a = t * kPi, c = std::cos(a), s = std::sin(a);
  const Vector4 d{d0.x * c + d0.z * s, 0.0f, -d0.x * s + d0.z * c, 0.0f};
  // Closes in from about 4.4 to 0.66 at the top, while the eye sinks from 1.1 above the ball to
  // level with it.
  const float reach = (1.001f - 0.85f * t) * kFront;
  const Vector4 eye{b.x + d.x * reach, b.y + (1.0f - t) * 1.1f, b.z + d.z * reach, 1.0f};
  Camera_LookAt(out, eye, b);
  // Moves the ball from 150 to 75 pixels off centre over the climb.
  Camera_TurnX(out, std::atan((75.0f * t - 150.0f) / Focal()));
}
