// The committed shot: launch velocity and backspin from club, power and aim, the power searched until
// a flat prediction carries the target distance, the lie's random errors and the whole flight
// simulated in advance. Single precision in the order written: replays draw the same errors from
// seed slot 0 and must land the same ball.
#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/RandSlot.h"
#include "Game/GameMain/AimRules.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/ShotLaunchMath.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/MatrixRotation.h"

namespace {

// Turns the committed swing into a launch and works out the complete flight beforehand.
// SimulateShot draws the errors, has SolveLaunch search for a power that reaches the target
// distance, applies the swing's faults and runs the ball's simulation. SolveLaunch calls
// CalcLaunch repeatedly on flat ground and once more with the slope. These predictions move the
// real ball object, so SimulateShot must put it back on its lie before and after the final
// simulation.
constexpr int kPutter = 13;
constexpr int kLieGreen = 2;

// The unit +z axis turned by yaw, then pitch, then roll 0: the matrix's third row.
Vector4 TurnedForward(float yaw, float pitch) {
  Matrix4 m;
  MatUnit(m);
  MatrixMulRotY(&m, &yaw, ROTMODE_REPLACE);
  MatrixMulRotX(&m, &pitch, ROTMODE_AFTER);
  const float roll = 0.0f;
  MatrixMulRotZ(&m, &roll, ROTMODE_AFTER);
  return Vector4{m.m[2][0], m.m[2][1], m.m[2][2], 1.0f};
}

Vector4 TurnY(const Vector4& v, float angle) {
  Matrix4 unit, turn;
  MatUnit(unit);
  MatRotY(turn, unit, angle);
  Vector4 out;
  MatApply(out, turn, v);
  out.w = 1.0f;
  return out;
}

}  // namespace

// Even zero power leaves a minimum, 0.13 for the putter and 0.07 otherwise, and full power gives
// 1. Half power gives 0.565 and 0.535.
float ShotPowerFactor(bool putter, float p) { return putter ? p * 0.87f + 0.13f : p * 0.93f + 0.07f; }

// Less than full power raises the launch: a ratio of 0.5 multiplies the angle by 1.605, a ratio of
// 1 leaves it alone. Club kind 2 follows q, so its angle shifts as SolveLaunch changes the power;
// other kinds keep the swing's own ratio throughout the search.
float ShotLaunchAngle(float a, float q, float swingRatio, int clubKind) {
  const float r = clubKind == 2 ? q : swingRatio;
  a = ((1.0f - r) * 1.21f + 1.0f) * a;
  if (clubKind == 2 && !(a > 0.0f)) a = 0.0f;
  return a;
}

// Damps the slope, then limits it to between -40 and +5 degrees in radians. A slope of 0.5 becomes
// 0.2 and is cut to 0.087. CalcLaunch subtracts the result from the launch angle.
float ShotSlopeClamp(float s) {
  s = s >= 0.0f ? s * 0.4f : s * 0.6f;
  return std::clamp(s, -0.6981317f, 0.08726646f);
}

// Power below 0.8 counts as 0.8, so the first factor only ranges from about 0.951 to 1 and the
// launch angle and speed do most of the work.
float ShotBackSpin(float q, float a, float v) {
  return std::sin(std::min(std::max(q, 0.8f), 1.0f) * 1.5707964f) * std::sin(a) * v;
}

// Maps u from 0 to 32767 onto a to b percent: with 90 and 100, u = 0 gives 0.90 and u = 32767
// gives 1.00.
float ShotLieDraw(int a, int b, int u) {
  return static_cast<float>(a) * 0.01f + static_cast<float>(u) * static_cast<float>(b - a) * 3.051851e-7f;
}

// The range is the full width, centred on zero: 0.2 yields -0.1 at u = 0 and +0.1 at u = 32767.
float ShotDirDraw(float range, int u) {
  const float e = 0.5f * range;
  return -e + static_cast<float>(u) * (2.0f * e) * 3.0518509e-5f;
}

// Computes one launch from the round's club and aim without moving the ball, so SolveLaunch can
// repeat it with different powers.
void CGameMain::CalcLaunch(Vector4* velocity, float* backSpin, float power, bool withSlope) {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  const bool putter = round.m_nClub == kPutter;
  float a = round.GetLaunchAngle() * static_cast<float>(player.CalcHeightParam()) * 0.01f;
  const float q = ShotPowerFactor(putter, power);
  if (!putter) a = ShotLaunchAngle(a, q, round.m_Shot.m_fPowerRatio, round.m_nClubKind);
  const float v = round.GetClubBallSpeed() * 0.016666668f;
  // The whole velocity is scaled by the cosine of the angle while backspin takes the sine, so a
  // steeper launch trades speed for spin.
  const float h = std::cos(a) * v * q;

  float s = 0.0f;
  // The stroke in progress is not counted until StepShotEnd, so a hole's first shot reads 0 and
  // gets no slope.
  if (withSlope && player.GetCurrentHoleStrokes() > 0 && !putter) {
    // The ground half a metre ahead along the aim tilts the launch up or down.
    // The lie the ball was placed at (the flat predictions move the ball object itself).
    const Vector4 ground = player.m_vBallPos;
    const Vector4 ahead = TurnY(Vector4{0.0f, 0.0f, -0.5f, 1.0f}, round.m_Shot.m_fAimAngle);
    const Vector4 at{ground.x + ahead.x, ground.y + ahead.y, ground.z + ahead.z, 1.0f};
    float g = ground.y;
    if (m_pCourse) {
      CCollisionResult hit;
      CollisionResult_Prepare(hit);
      const CSegment segment{{at.x, at.y + 2.0f, at.z, 1.0f}, {at.x, at.y - 100.0f, at.z, 1.0f}};
      if (m_pCourse->TestFaces(segment, hit)) g = hit.m_contact.y;
    }
    const float rb = m_pBall ? m_pBall->m_fRadius : kBallRadius;
    // The ball position is its centre, so the radius is taken off to get the ground beneath it.
    // Ground 0.05 higher at the probe gives an angle of about 0.1, damped to 0.04.
    s = ShotSlopeClamp(-std::atan2(ground.y - rb - g, 0.5f));
  }
  const Vector4 forward = TurnedForward(round.m_Shot.m_fAimAngle, s - a);
  *velocity = Vector4{forward.x * h, forward.y * h, forward.z * h, 1.0f};

  float spin = ShotBackSpin(q, a, v);
  if (round.m_nClubKind == 0 || round.m_nClubKind == 1)
    spin = spin * MasterData::GetClubCarry(round.m_nClub) / round.GetClubDistance();
  if (round.GetSpinInputFlags() & 4) spin = spin * 0.88f;
  *backSpin = spin;
}

// Leaves the ball wherever the last prediction stopped; the caller has to restore it. The returned
// angle is the turn already applied to the velocity.
float CGameMain::SolveLaunch(Vector4* velocity, float* backSpin, float power, float target) {
  CRoundState& round = g_pGameState->m_Round;
  const float tolerance = ShotPredictTolerance(round.GetCurrentPlayer().m_nLie);
  Vector4 stop{0, 0, 0, 1};
  for (int i = 0; i < kShotPredictions; ++i) {
    CalcLaunch(velocity, backSpin, power, false);
    if (!m_pBall) break;
    // Starting above the origin makes the length of the stop position the distance carried.
    m_pBall->SetPosition(Vector4{0.0f, m_pBall->m_fRadius, 0.0f, 1.0f});
    m_pBall->Predict(*velocity, *backSpin, round.CalcSpin(), round.CalcCurve());
    stop = m_pBall->m_vPosition;
    const float d = std::sqrt(stop.x * stop.x + stop.y * stop.y + stop.z * stop.z);
    // A zero distance must end the search, because the next step divides by it.
    if (std::fabs(target - d) < tolerance || d == 0.0f) break;
    // Proportional correction: a target of 100 with 80 reached multiplies the power by 1.25.
    power = power * target / d;
  }
  CalcLaunch(velocity, backSpin, power, true);
  // The stop comes from the flat prediction, so this angle reflects how far spin and curve took
  // the ball off its launch direction.
  const float k = AngleDiffXZ(stop, *velocity);
  *velocity = TurnY(*velocity, k);
  return k;
}

void CGameMain::DrawShotErrors() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  if (round.GetCurrentPlayer().m_sPad >= 0) {
    const int a = state.CalcLieRateA();
    const int b = state.CalcLieRateB();
    // Both draws share one slot, so their order is part of the result: swapping them or adding
    // another would change replayed shots.
    m_fLiePower = ShotLieDraw(a, b, RandSlot(g_RandomSeedSlots, kShotErrorSlot));
    m_fDirError = ShotDirDraw(ShotDirErrorRange(round), RandSlot(g_RandomSeedSlots, kShotErrorSlot));
  }
  // A computer golfer's errors come with its plan; they stay as its planning left them.
}

// Needs club, aim and swing already set in the round. It leaves the launch values in members and
// the ball back on its lie.
void CGameMain::SimulateShot() {
  CGameState& state = *g_pGameState;
  CRoundState& round = state.m_Round;
  CPlayerState& player = round.GetCurrentPlayer();
  DrawShotErrors();
  round.m_fLiePower = m_fLiePower;

  // A lie power of 0.95 on a 200 shot makes the search aim for 190.19.
  const float target = round.GetPowerDistance() * m_fLiePower * 1.001f;
  SolveLaunch(&m_vShotVelocity, &m_fShotBackSpin, round.m_Shot.m_fPowerRatio, target);

  const float m = round.GetShotValue(CRoundState::SHOTVALUE_MISS_PITCH);
  if (m != 0.0f) {
    const Vector4& v = m_vShotVelocity;
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Recovers the heading in TurnedForward's terms, where a velocity along +z has yaw 0. The
    // missed shot keeps its heading and speed and only its pitch is replaced.
    const float yaw = std::atan2(-v.z, v.x) + 1.5707964f;
    const Vector4 f = TurnedForward(yaw, m);
    m_vShotVelocity = Vector4{f.x * length, f.y * length, f.z * length, 1.0f};
  }
  const float speedLoss = round.GetShotValue(CRoundState::SHOTVALUE_SPEED_LOSS);
  m_vShotVelocity = Vector4{m_vShotVelocity.x * (1.0f - speedLoss), m_vShotVelocity.y * (1.0f - speedLoss),
                            m_vShotVelocity.z * (1.0f - speedLoss), 1.0f};
  m_fShotBackSpin = m_fShotBackSpin * (1.0f - round.GetShotValue(CRoundState::SHOTVALUE_BACKSPIN_LOSS));
  m_fSwingSide = round.GetShotValue(CRoundState::SHOTVALUE_SIDE_SPIN);
  m_vShotVelocity = TurnY(m_vShotVelocity, m_fDirError + ShotSwingDirOffset(round));

  auto putBack = [&] {
    if (!m_pBall) return;
    m_pBall->SetPosition(player.m_vBallPos);
    m_pBall->m_mOrientation = player.m_mBall;
    m_pBall->m_Info.m_nContactCount = 0;
    m_pBall->m_nSurfaceAttribute = player.m_nAttribute;
  };
  // SolveLaunch left the ball at a predicted stop, and the simulation has to start from the
  // player's lie.
  putBack();
  // Curve and swing error add up but are limited together: 0.8 and 0.5 give 1.
  m_fShotSideSpin = std::clamp(round.CalcCurve() + m_fSwingSide, -1.0f, 1.0f);
  m_fShotBounce = round.CalcSpin();
  if (m_pBall) {
    m_pBall->Simulate(m_vShotVelocity, m_fShotBackSpin, m_fShotBounce, m_fShotSideSpin);
    m_pDropPoint->m_vStop = m_pBall->m_Info.m_vStop;
    const int surface = m_pBall->m_Info.m_nResultAttribute;
    // The hole-out is known before the flight is played; StepShotEnd later reads this flag to end
    // the hole.
    if (surface == 16 || surface == 17) player.SetHoledOut(1);
  }
  // The stop and surface have been read by now, so the ball can return to its lie before the
  // course is told.
  putBack();
  TellCourseTheBall();
}
