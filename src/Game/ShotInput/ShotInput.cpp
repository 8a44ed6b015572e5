// The player's stick kind: the per-frame update, the gauge and the gesture, and the resets.
#include "Game/ShotInput/ShotInput.h"

#include <cmath>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "GameSystem/FrameHandshake.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/PadManager.h"

namespace {

constexpr int kBackY = -124;       // the stick counts as held back at or below this
constexpr int kForwardY = 42;      // the forward swing starts at or above this
constexpr int kCentre = 36;        // |x| and |y| below this count as centred
constexpr int kFullSwing = 127;    // a forward point this long ends the gesture
constexpr int kForwardFrames = 4;  // forward frames allowed before the full swing
constexpr int kCancelDelay = 30;   // frames from a cancel to the reset
constexpr int kOffBottomPad = 13;  // frames off the bottom before the forward swing that cancel

// The stick axes the swing uses: the first stick, forward positive.
void ReadStick(float* x, float* y) {
  *x = *y = 0.0f;
  const CPad* pad = GetCurrentPadRecord();
  if (!pad) return;
  *x = pad->analog[0];
  *y = -pad->analog[1];
}

float Floor(float v) { return std::fabs(v) < CShotInput::kStickFloor ? 0.0f : v; }

}  // namespace

CRoundState& ShotInputRound() { return g_pGameState->m_Round; }

int ShotInputPoint(float v) { return static_cast<std::int8_t>(static_cast<int>(v * 127.0f)); }

CShotInput::CShotInput() { ResetState(); }

void CShotInput::ResetGesture() {
  m_fPower = 0.0f;
  m_ucCancelCount = 0;
  m_bCancelled = 0;
  m_afA[0] = m_afA[1] = 0.0f;
  m_afB[0] = 0.0f;
  m_afB[1] = -127.0f;
  m_afC[0] = m_afC[1] = 0.0f;
  m_usFrames = 0;
  m_bForward = 0;
  m_bBackAllowed = 1;
  m_bFalling = 0;
  m_bDone = 0;
  if (g_pGameState) ShotInputRound().m_Shot.m_fPowerRatio = 0.0f;
}

void CShotInput::Reset() {
  ResetGesture();
  m_afS[0] = m_afS[1] = 0.0f;
  std::memset(m_acHistory, 0, sizeof m_acHistory);
  m_usHistoryIndex = m_usIndexAtA = 0;
  m_fGestureAngle = 0.0f;
  m_bArmed = 0;
  m_bSecondStage = 1;
  if (g_pGameState) ShotInputRound().m_ucShotInputFlag = 0;
}

void CShotInput::ResetState() {
  Reset();
  m_bClubChange = 1;
  m_nSavedKind = m_nSavedSubKind = 0;
}

void CShotInput::Update() {
  if (m_bDone || !m_bEnabled || GetCurrentPadIndex() < 0) return;
  if (!m_bArmed) {
    const CPad* pad = GetCurrentPadRecord();
    if (!pad) return;
    const float x = StickDeadZone(pad->analog[0]), y = StickDeadZone(pad->analog[1]);
    if (std::fabs(x) < 0.02f && std::fabs(y) < 0.02f) m_bArmed = 1;
    if (!m_bArmed) return;
  }
  UpdateClub();
  if (m_bSecondStage) UpdatePower();
  UpdateSpin();
  UpdateShotKind();
  CopySamples();
}

void CShotInput::CopySamples() {
  ShotSetting& shot = ShotInputRound().m_Shot;
  std::memcpy(shot.m_afSwingA, m_afA, sizeof m_afA);
  std::memcpy(shot.m_afSwingB, m_afB, sizeof m_afB);
  std::memcpy(shot.m_afSwingS, m_afS, sizeof m_afS);
  std::memcpy(shot.m_afSwingC, m_afC, sizeof m_afC);
  if (m_bDone) EvaluateGesture();
}

void CShotInput::StorePoint(int x, int y) {
  m_acHistory[m_usHistoryIndex][0] = static_cast<std::int8_t>(x);
  m_acHistory[m_usHistoryIndex][1] = static_cast<std::int8_t>(y);
  m_afS[0] = static_cast<float>(x);
  m_afS[1] = static_cast<float>(y);
}

void CShotInput::BackSwing(int y, float step, int offLimit) {
  if (y <= kBackY) {
    if (!m_bBackAllowed) {
      m_fPower = 0.0f;
      return;
    }
    m_afA[0] = m_afS[0];
    m_afA[1] = m_afS[1];
    m_usIndexAtA = m_usHistoryIndex;
    if (!m_bFalling) {
      m_fPower += step;
      if (m_fPower >= 1.0f) {
        m_fPower = 1.0f;
        m_bFalling = 1;
      }
    } else {
      m_fPower -= step;
      if (m_fPower <= 0.0f) {
        m_fPower = 0.0f;
        m_bCancelled = 1;
        m_usFrames = 0;
      }
    }
  } else if (!m_bForward && m_afA[1] != 0.0f) {
    if (++m_ucCancelCount >= offLimit) {
      m_bCancelled = 1;
      m_fPower = 0.0f;
      m_usFrames = 0;
    }
  }
}

void CShotInput::EndFrame() {
  m_usHistoryIndex = static_cast<std::uint16_t>((m_usHistoryIndex + 1) % kHistory);
  if (m_fPower > 1.0f) m_fPower = 1.0f;
  ShotInputRound().m_Shot.m_fPowerRatio = m_fPower;
}

void CShotInput::UpdatePower() {
  if (m_bDone) return;
  CRoundState& round = ShotInputRound();
  const float step = static_cast<float>(CurrentFrameStep()) * round.GetGaugeSpeed();
  round.m_Shot.m_fGaugeStepInv = 1.0f / step;
  float vx = 0.0f, vy = 0.0f;
  ReadStick(&vx, &vy);
  int x = ShotInputPoint(Floor(vx)), y = ShotInputPoint(Floor(vy));
  if (m_bCancelled) x = y = 0;
  StorePoint(x, y);
  if (m_fPower > 0.0f) {
    if (std::fabs(m_afC[0]) <= std::abs(x)) {
      m_afC[0] = static_cast<float>(x);
      m_afC[1] = static_cast<float>(y);
    }
    if (m_afB[1] < static_cast<float>(y)) {
      m_afB[0] = static_cast<float>(x);
      m_afB[1] = static_cast<float>(y);
    }
  }
  if (m_bCancelled) {
    if (++m_usFrames >= kCancelDelay) ResetGesture();
    return;
  }
  if (!m_bForward) {
    if (std::abs(x) < kCentre && std::abs(y) < kCentre)
      ++m_usFrames;
    else
      m_usFrames = 0;
  }
  // A forward swing that drops below the start line ends below, with its power; a pull back that
  // stays above it starts the swing again.
  const bool endsForward = m_bForward && y < kForwardY;
  if ((!endsForward && m_fPower > 0.0f && static_cast<float>(y) < m_afB[1]) || m_usFrames > kForwardFrames)
    ResetGesture();
  BackSwing(y, step, kOffBottomPad);
  if (y >= kForwardY && m_fPower > 0.0f) {
    if (!m_bForward) {
      m_bForward = 1;
      m_usFrames = 0;
    }
    ++m_usFrames;
    if (x * x + y * y >= kFullSwing * kFullSwing) m_bDone = 1;
  } else if (y < kForwardY && m_bForward) {
    m_bDone = 1;
  }
  EndFrame();
}

void CShotInput::EvaluateGesture() {
  const int ax = static_cast<int>(m_afA[0]) + 127, ay = static_cast<int>(m_afA[1]) + 127;
  const int bx = static_cast<int>(m_afB[0]) + 127, by = static_cast<int>(m_afB[1]) + 127;
  const int cx = static_cast<int>(m_afC[0]) + 127, cy = static_cast<int>(m_afC[1]) + 127;
  float angle = 0.0f;
  if (cx == bx && cx == ax) {
    angle = 0.0f;
  } else if (std::fabs(m_afC[0]) > std::fabs(m_afA[0]) && std::fabs(m_afC[0]) > std::fabs(m_afB[0]) &&
             ay != cy && by != cy) {
    // The widest point lies between the ends: the bow of the swing.
    angle = Angle2D(static_cast<float>((ay + by) / 2), static_cast<float>(std::abs(cx - 127)));
    if ((cy < 127 ? bx : cx) < 127) angle = -angle;
  } else {
    angle = Angle2D(static_cast<float>(std::abs(by - 127)), static_cast<float>(std::abs(bx - 127))) +
            Angle2D(static_cast<float>(std::abs(ay - 127)), static_cast<float>(std::abs(ax - 127)));
    if (bx < 127) angle = -angle;
  }
  m_fGestureAngle = angle;
  CRoundState& round = ShotInputRound();
  round.m_Shot.m_fGestureAngle = angle;
  round.m_ucShotInputFlag = 1;
  round.EvaluateSwing();
}
