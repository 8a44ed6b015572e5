// What the swing makes of the ball: the sideways spread, curve, spin, launch and side angles, the
// spin input flags and the miss values the ball reads.
#include <algorithm>
#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/Utillty/MatrixRotation.h"

namespace {

constexpr int kPutter = 13;
constexpr int kGreen = 2;
constexpr int kApproach = 2;

// The forward axis (0, 0, 1) turned about the vertical axis by angle.
Vector4 AimDirection(float angle) {
  Matrix4 m;
  MatrixMulRotY(&m, &angle, ROTMODE_REPLACE);
  Vector4 d{0.0f, 0.0f, 1.0f, 1.0f};
  Vec4_Transform(&d, &m);
  return d;
}

}  // namespace

// Combines lie, club and control. Outside lies 4 to 6 the trouble skill also counts: 120 scales
// the spread by 0.8, and from 150 up the factor stays at 0.5.
float CRoundState::GetSpreadBase() const {
  const CPlayerState& player = GetCurrentPlayer();
  const int lie = player.m_nLie;
  float s = g_pGameState->GetCurrentLieFactor();
  if (lie < 4 || lie > 6) {
    const int trouble = player.CalcParamWithItems(PARAM_TROUBLE);
    s = s * std::max(0.5f, static_cast<float>(200 - trouble) * 0.01f);
  }
  const float k =
      m_nClubKind <= 1 ? MasterData::GetClubSpreadFull(m_nClub) : MasterData::GetClubSpreadApproach(m_nClub);
  const int control = player.CalcParamWithItems(PARAM_CONTROL);
  return std::max(0.5f, static_cast<float>(200 - control) * 0.01f) * (k * 0.01f * s);
}

// Uses m_fSpreadFactorD and m_nAccuracyClass, so EvaluateSwing must have run for this swing.
float CRoundState::GetSpread() const {
  if (m_nClub == kPutter) return 0.0f;
  const CPlayerState& player = GetCurrentPlayer();
  const float m = std::fabs(m_Shot.m_afSwingC[0]);
  const float w = static_cast<float>(GetLieClubPercent());
  // Inside the window the factor climbs from 0.2 towards 0.7: a deviation of 10 in a window of 20
  // gives 0.45. Outside it stays at 0.7.
  float f = m < w ? m / w * 0.5f + 0.2f : 0.7f;
  if (m_Shot.m_fTopSpin > 0.0f) f = f * 1.3f;
  float result = f * m_fSpreadFactorD * GetSpreadBase();
  const int set = player.m_asItem[0];
  if (set == 18 && m_nAccuracyClass == 0) result = 0.0f;
  // Each mastery step takes another 0.05 off the factor, so mastery 2 leaves 0.8 of the spread.
  if (set == 27 && (m_nClub == 11 || m_nClub == 12) && player.m_fPinDistance < 54.864f)
    result = result * (0.9f - static_cast<float>(player.GetItemMastery(27)) * 0.05f);
  return result;
}

// Side spin uses bits 1 and 2, top spin bits 4 and 8, and a zero input sets no bit. Positive side
// spin with negative top spin gives 5.
int CRoundState::GetSpinInputFlags() const {
  int flags = 0;
  if (m_Shot.m_fSideSpin > 0.0f) flags |= 1;
  if (m_Shot.m_fSideSpin < 0.0f) flags |= 2;
  if (m_Shot.m_fTopSpin < 0.0f) flags |= 4;
  if (m_Shot.m_fTopSpin > 0.0f) flags |= 8;
  return flags;
}

// A missed swing gets no curve here; its sideways value is m_fCurveFactorE, handed out by
// GetShotValue.
float CRoundState::CalcCurve() const {
  const CPlayerState& player = GetCurrentPlayer();
  if (player.m_nLie == kGreen || m_nMissKind != 0) return 0.0f;
  float s = 0.0f;
  if (m_Shot.m_fSideSpin < 0.0f)
    s = 0.7f;
  else if (m_Shot.m_fSideSpin > 0.0f)
    s = -0.7f;
  // Only the sign of the side spin counts. A positive input with skill 100 and natural curve 2
  // gives -0.7 + 0.2 = -0.5.
  const float skill = static_cast<float>(player.CalcParamWithItems(PARAM_CURVE_SKILL));
  const float natural = static_cast<float>(player.CalcParamWithItems(PARAM_NATURAL_CURVE));
  float c = skill * s * 0.01f + natural * 0.1f;
  if (c != 0.0f) {
    if (m_nClubKind == kApproach)
      c = c * 0.3f;
    else
      c = c * (1.0f - static_cast<float>(m_nClub) * 0.071428575f);
    // The power factor is two thirds at no power and 1 at full power; a ratio of 0.4 gives 0.8.
    c = (m_Shot.m_fPowerRatio + 2.0f) * c * 0.33333334f;
  }
  if (m_nAccuracyClass == 3 || m_nAccuracyClass == 4) c = c * 1.2f;
  return c;
}

float CRoundState::CalcSpin() const {
  const CPlayerState& player = GetCurrentPlayer();
  if (player.m_nLie == kGreen) return 0.0f;
  float s = 0.0f;
  if (m_Shot.m_fTopSpin > 0.0f)
    s = 1.0f;
  else if (m_Shot.m_fTopSpin < 0.0f)
    s = -0.7f;
  float v = MasterData::GetClubSpin(m_nClub) * s * 0.01f;
  if (v != 0.0f) {
    const float p = m_Shot.m_fPowerRatio;
    // Shorter approach ranges lose more spin at low power: a ratio of 0.5 keeps about 0.83, 0.75,
    // 0.5 and 0.375 for sub-kinds 0 to 3.
    if (m_nClubKind == kApproach) {
      switch (m_nSubKind) {
        case 0:
          v = (p + 2.0f) * v * 0.33333334f;
          break;
        case 1:
          v = (p + 1.0f) * v * 0.5f;
          break;
        case 2:
          v = p * v;
          break;
        case 3:
          v = p * v * 0.75f;
          break;
        default:
          break;
      }
    }
    const float spin = static_cast<float>(player.CalcParamWithItems(PARAM_SPIN));
    const float lieSpin = static_cast<float>(MasterData::GetLieSpin(player.m_nLie));
    // Player and lie both act as percentages, so spin 120 on a lie of 50 leaves 0.6 of the value.
    v = lieSpin * (spin * v * 0.01f) * 0.01f;
    if (m_nMissKind == 1)
      v = 0.0f;
    else if (m_nMissKind == 3)
      v = v * 0.5f;
  }
  return std::clamp(v, -1.0f, 1.0f);
}

// The golfer's height value is a percentage of the club's angle, and spin shifts the result by at
// most a tenth either way. Height 110, angle 20 and spin -0.5 give 20.9.
float CRoundState::GetLaunchAngle() const {
  const int height = MasterData::GetCharacterHeight(GetCurrentPlayer().m_sCharaId);
  const float base = static_cast<float>(height) * MasterData::GetClubLaunchAngle(m_nClub) * 0.01f;
  return (CalcSpin() * 0.1f + 1.0f) * base;
}

float CRoundState::GetSideAngle() const {
  const CPlayerState& player = GetCurrentPlayer();
  if (player.m_nLie == kGreen) return 0.0f;
  float s = 0.0f;
  IRoundCourse* course = GetRoundCourse();
  const Vector4& ball = player.m_vBallPos;
  // The ray starts just above the ball so that ground at the ball's own height is still crossed.
  const Vector4 from{ball.x, ball.y + 0.05f, ball.z, 1.0f};
  const Vector4 to{ball.x, ball.y - 100.0f, ball.z, 1.0f};
  Vector4 n{};
  if (course && course->CastRay(from, to, &n)) {
    // The sideways tilt of the ground across the aim line.
    const Vector4 d = AimDirection(m_Shot.m_fAimAngle);
    // The cross product of aim and normal lies along the ground across the aim, so its rise is the
    // tilt. Flat ground gives 0; aim (0, 0, 1) with normal (0.1, 0.995, 0) gives about 0.1
    // radians.
    const float cx = d.y * n.z - d.z * n.y;
    const float cy = d.z * n.x - d.x * n.z;
    const float cz = d.x * n.y - d.y * n.x;
    s = std::atan2(cy, std::sqrt(cx * cx + cz * cz));
  }
  // Two ninths of the tilt reach the ball. Without a course or a ray hit only the miss angle is
  // left.
  return s * 0.22222222f + m_fMissAngleF;
}

float CRoundState::GetShotValue(ShotValue which) const {
  const bool green = GetCurrentPlayer().m_nLie == kGreen;
  switch (which) {
    case SHOTVALUE_SPEED_LOSS:
      return green ? 0.0f : m_fMissFactorC;
    case SHOTVALUE_BACKSPIN_LOSS:
      return green ? 0.0f : m_fMissFactorB;
    case SHOTVALUE_SIDE_SPIN:
      return green ? 0.0f : m_fCurveFactorE;
    case SHOTVALUE_MISS_PITCH:
      // Unlike the three values above, the pitch is passed on from the green too.
      return m_fMissAngleA;
  }
  return 0.0f;
}
