// The replay input.
#include "Game/ShotInput/ShotInputVtr.h"

#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/GameData/SaveData.h"
#include "GameSystem/FrameHandshake.h"
#include "Lib/Utillty/MathUtil.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr float kOneDegree = 0.017453292f;
constexpr float kPi = 3.1415927f;

float ShortTurn(float from, float to) {
  float d = to - from;
  while (d > kPi) d -= 2.0f * kPi;
  while (d < -kPi) d += 2.0f * kPi;
  return d;
}

}  // namespace

void CShotInputVtr::ResetState() {
  CShotInput::ResetState();
  m_bHaveShot = 0;
  m_bReached = 0;
  m_Shot = ReplayShotSwing{};
  if (!g_pGameState) return;
  CRoundState& round = ShotInputRound();
  const int n = round.GetCurrentPlayer().GetCurrentHoleStrokes();
  // The stroke count can pass the ten shots a replay keeps, and a damaged save can hold anything.
  const ReplayShot* shot = round.GetReplayShot(n);
  ReplayShotSwing swing;
  // A swing ends only once the gauge has run, so a recorded power of 0 was never swung (a shot
  // never written reads so): played, it would hold the aim for ever.
  if (!shot || !UnpackReplayShotSwing(*shot, &swing) || swing.power <= 0.0f) {
    AppLog("shot input: replay shot %d is not playable\n", n);
    return;
  }
  m_Shot = swing;
  m_Shot.aimAngle = WrapAngleRad(swing.aimAngle);
  m_bHaveShot = 1;
  round.GetCurrentPlayer().SetGauge(swing.gauge);
  g_pGameState->m_SaveData.m_Options.m_ucShotUnit = swing.shotUnit;
  g_pGameState->m_SaveData.m_Options.m_ucPuttUnit = swing.puttUnit;
  // The recorded aim is the computer-style target the turn moves toward.
  m_fTargetAim = m_Shot.aimAngle;
  m_fTargetPower = m_Shot.power;
}

void CShotInputVtr::UpdateClub() {
  if (m_bHaveShot) ShotInputRound().m_nClub = m_Shot.club;
}

void CShotInputVtr::UpdateShotKind() {
  if (!m_bHaveShot) return;
  ShotInputRound().m_nClubKind = m_Shot.kind;
  ShotInputRound().m_nSubKind = m_Shot.subKind;
}

void CShotInputVtr::UpdateAim() {
  if (!m_bHaveShot || IsAimAtTarget()) return;
  TurnAim(m_Shot.aimAngle, static_cast<float>(CurrentFrameStep()) * kOneDegree);
}

void CShotInputVtr::UpdatePower() {
  if (m_bDone || !m_bHaveShot) return;
  CRoundState& round = ShotInputRound();
  const float step = static_cast<float>(CurrentFrameStep()) * round.GetGaugeSpeed();
  round.m_Shot.m_fGaugeStepInv = 1.0f / step;
  if (m_bCancelled) return;
  // A recorded A that is not held back could never run the gauge: the power is taken as reached.
  const bool backPoint = m_Shot.a[1] <= -124;
  float vx, vy;
  if (!m_bReached && backPoint && m_fPower < m_Shot.power && !m_bFalling) {
    vx = m_Shot.a[0] / 127.0f;
    vy = m_Shot.a[1] / 127.0f;
  } else {
    m_bReached = 1;
    m_fPower = m_Shot.power;
    m_bFalling = 0;
    vx = m_Shot.b[0] / 127.0f;
    vy = m_Shot.b[1] / 127.0f;
  }
  SyntheticGauge(vx, vy, step);
  m_afC[0] = m_Shot.c[0];
  m_afC[1] = m_Shot.c[1];
  // The recorded forward point ends the swing even when it is shorter than a full push, which the
  // synthetic gauge would wait on for ever.
  if (m_bReached) m_bDone = 1;
  if (m_bDone) {
    m_afA[0] = m_Shot.a[0];
    m_afA[1] = m_Shot.a[1];
    m_afB[0] = m_Shot.b[0];
    m_afB[1] = m_Shot.b[1];
    m_fPower = m_Shot.power;
    round.m_Shot.m_fPowerRatio = m_fPower;
  }
}

int CShotInputVtr::GetGaugeSteps() {
  if (!m_bHaveShot) return 0;
  const float step = static_cast<float>(CurrentFrameStep()) * ShotInputRound().GetGaugeSpeed();
  int steps = 0;
  while (m_fPower < m_Shot.power) {
    m_fPower += step;
    ++steps;
  }
  return steps;
}

int CShotInputVtr::GetTurnSteps() const {
  if (!m_bHaveShot) return 0;
  const float d = std::fabs(ShortTurn(ShotInputRound().m_Shot.m_fAimAngle, m_Shot.aimAngle));
  return static_cast<int>(std::ceil(d / kOneDegree));
}
