// The computer golfer's input.
#include "Game/ShotInput/ShotInputCpu.h"

#include <algorithm>
#include <cmath>

#include "Game/GameData/GameState.h"

namespace {

// Plays a computer golfer's stroke by feeding made-up stick points to the gauge. SetTarget stores
// the goal; each Update then turns the aim, and only when that matches does UpdatePower pull back
// to the target power and push forward. SyntheticGauge records the samples and marks the swing
// done, and CopySamples runs last so that the round gets that same frame's result.
constexpr float kHalfDegree = 0.008726646f;
constexpr float kPi = 3.1415927f;
constexpr int kForwardY = 42;
constexpr int kOffBottomCpu = 7;     // frames off the bottom before the forward swing that cancel
constexpr int kForwardRestart = 12;  // the forward counter wraps after this many frames

ComSwingErrorSource g_SwingError = nullptr;

}  // namespace

void ShotInputCpu_SetSwingErrorSource(ComSwingErrorSource source) { g_SwingError = source; }

float ShotInputCpu_GetSwingError() { return g_SwingError ? g_SwingError() : 0.0f; }

void CShotInputCpu::Update() {
  if (m_bDone || !m_bEnabled) return;
  UpdateClub();
  UpdateAim();
  UpdatePower();
  UpdateSpin();
  UpdateShotKind();
  CopySamples();
}

void CShotInputCpu::ClearTarget() {
  m_bEnabled = 0;
  m_fTargetPower = 0.0f;
  m_fTargetAim = 0.0f;
  m_dwTargetWord = 0;
}

void CShotInputCpu::SetTarget(const float spin[2], float power, float aim, std::uint32_t word) {
  m_afTargetSpin[0] = spin[0];
  m_afTargetSpin[1] = spin[1];
  m_fTargetPower = power;
  m_fTargetAim = aim;
  m_dwTargetWord = word;
}

// Exact float equality works as the test because TurnAim's last step passes the target itself, not
// a sum.
bool CShotInputCpu::IsAimAtTarget() const { return ShotInputRound().m_Shot.m_fAimAngle == m_fTargetAim; }

void CShotInputCpu::TurnAim(float target, float step) {
  ShotSetting& shot = ShotInputRound().m_Shot;
  // Wrapping picks the short way round: from 3.0 to -3.0 the difference -6.0 becomes about 0.28,
  // so the aim turns upward.
  float d = target - shot.m_fAimAngle;
  while (d > kPi) d -= 2.0f * kPi;
  while (d < -kPi) d += 2.0f * kPi;
  if (std::fabs(d) <= step)
    shot.SetAimAngle(target);
  else
    shot.SetAimAngle(shot.m_fAimAngle + (d > 0.0f ? step : -step));
}

void CShotInputCpu::UpdateAim() {
  if (!IsAimAtTarget()) TurnAim(m_fTargetAim, kHalfDegree);
}

void CShotInputCpu::SyntheticGauge(float vx, float vy, float step) {
  if (m_bCancelled) return;
  const int x = ShotInputPoint(vx), y = ShotInputPoint(vy);
  StorePoint(x, y);
  if (m_fPower > 0.0f) {
    // C follows the widest sideways point, and the latest one on a tie.
    if (std::fabs(m_afC[0]) <= std::abs(x)) {
      m_afC[0] = static_cast<float>(x);
      m_afC[1] = static_cast<float>(y);
    }
    // B keeps the furthest forward point, and the first one on a tie.
    if (y >= kForwardY && m_afB[1] < static_cast<float>(y)) {
      m_afB[0] = static_cast<float>(x);
      m_afB[1] = static_cast<float>(y);
    }
  }
  BackSwing(y, step, kOffBottomCpu);
  if (y >= kForwardY && m_fPower > 0.0f) {
    if (!m_bForward || m_usFrames >= kForwardRestart) m_usFrames = 0;
    m_bForward = 1;
    ++m_usFrames;
    // A full push ends the swing at once: (0, 127) reaches the limit, while (89, 89) gives 15842
    // against 16129 and does not.
    if (x * x + y * y >= 127 * 127) m_bDone = 1;
  } else if (y < kForwardY && m_bForward) {
    m_bDone = 1;
  }
  EndFrame();
}

void CShotInputCpu::UpdatePower() {
  if (m_bDone) return;
  CRoundState& round = ShotInputRound();
  // The computer's gauge moves by the gauge speed whatever the frame step.
  const float step = round.GetGaugeSpeed();
  round.m_Shot.m_fGaugeStepInv = 1.0f / step;
  if (!IsAimAtTarget()) return;
  // Without a positive target power the gauge stays at 0 and no swing starts.
  if (m_fTargetPower <= 0.0f) {
    m_fPower = 0.0f;
    round.m_Shot.m_fPowerRatio = 0.0f;
    return;
  }
  if (m_fPower < m_fTargetPower) {
    SyntheticGauge(0.0f, -1.0f, step);
  } else {
    float w = ShotInputCpu_GetSwingError();
    // Small errors are flattened to a straight push: 0.05 becomes 0, while 0.1 gives x = 12.
    if (std::fabs(w) < 0.08f) w = 0.0f;
    SyntheticGauge(w, 1.0f, step);
  }
}

void CShotInputCpu::UpdateSpin() {
  ShotSetting& shot = ShotInputRound().m_Shot;
  float* inputs[2] = {&shot.m_fSideSpin, &shot.m_fTopSpin};
  for (int i = 0; i < 2; ++i) {
    float& v = *inputs[i];
    // The target is added on every call, so it sets a rate: 0.2 takes about five calls to reach 1.
    // With no target, 0.4 settles through 0.25 and 0.1 to 0.
    if (m_afTargetSpin[i] != 0.0f)
      v = std::clamp(v + m_afTargetSpin[i], -1.0f, 1.0f);
    else
      v = v > 0.0f ? std::max(0.0f, v - 0.15f) : std::min(0.0f, v + 0.15f);
  }
}
