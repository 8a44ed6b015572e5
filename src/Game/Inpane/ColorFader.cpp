// The colour pulse.
#include "Game/Inpane/ColorFader.h"

#include <cmath>

void CColorFader::Set(int count, const CColor& a, const CColor& b) {
  m_nCount = count;
  m_bLoop = 1;
  m_nStep = 0;
  m_ColorA = a;
  m_ColorB = b;
}

void CColorFader::Step() {
  // Without the loop flag a pulse under way still runs to its end, then rests at step 0.
  if (!m_bLoop && m_nStep == 0) return;
  if (++m_nStep >= m_nCount) m_nStep = 0;
}

CColor CColorFader::GetColor() const {
  constexpr float kPi = 3.1415927f;
  const float s =
      m_nCount != 0 ? std::sin(kPi * static_cast<float>(m_nStep) / static_cast<float>(m_nCount)) : 0.0f;
  CColor out;
  out.r = m_ColorA.r + (m_ColorB.r - m_ColorA.r) * s;
  out.g = m_ColorA.g + (m_ColorB.g - m_ColorA.g) * s;
  out.b = m_ColorA.b + (m_ColorB.b - m_ColorA.b) * s;
  out.a = m_ColorA.a + (m_ColorB.a - m_ColorA.a) * s;
  return out;
}
