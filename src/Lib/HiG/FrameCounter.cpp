// The animation frame counter's reset and per-frame step.
#include "Lib/HiG/FrameCounter.h"

void CFrameCounter::Reset() {
  m_nState = kPlaying;
  m_nLoop = -1;
  m_fStart = 0.0f;
  m_fEnd = 0.0f;
  m_fCurrent = 0.0f;
  m_fSpeed = 1.0f;
}

void CFrameCounter::Update() {
  switch (m_nState) {
    case kHeld:
      return;
    case kBound:
      m_nState = kHeld;
      return;
    case kDelayed:
      m_fDelay += m_fSpeed;
      if (m_fDelay < m_fDelayEnd) return;
      m_fDelay = m_fDelayEnd;
      m_nState = kPlaying;
      break;
    case kWrapped:
      m_nState = kPlaying;
      break;
    default:
      break;
  }
  // A loop remains while the count is negative (endless) or still above 0, which uses one.
  auto loopRemains = [this] {
    if (m_nLoop < 0) return true;
    if (m_nLoop > 0) {
      --m_nLoop;
      return true;
    }
    return false;
  };
  if (m_fCurrent > m_fEnd) {
    if (loopRemains()) {
      m_nState = kWrapped;
      m_fCurrent = m_fStart;
    } else {
      m_nState = kBound;
      m_fCurrent = m_fEnd;
    }
  }
  if (m_fCurrent < m_fStart) {
    if (loopRemains()) {
      m_nState = kWrapped;
      m_fCurrent = m_fEnd;
    } else {
      m_nState = kBound;
      m_fCurrent = m_fStart;
    }
  }
  if (m_nState != kHeld) m_fCurrent += m_fSpeed;
}
