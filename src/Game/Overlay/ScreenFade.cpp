// The full-screen fade.
#include "Game/Overlay/ScreenFade.h"

#include "Lib/Utillty/Color.h"

namespace {

// Packed 0xRRGGBBAA.
constexpr std::uint32_t kColors[3] = {0x00000000u, 0xFFFFFFFFu, 0x000000FFu};
// GS depth test "always".
constexpr int kZTestAlways = 1;

}  // namespace

// Length and frame both start at 0, so IsFinished is true from the outset, and Update draws the
// quad at alpha 0 without stepping anything until a fade is set.
ScreenFade::ScreenFade()
    : m_bActive(1),
      m_nMode(0),
      m_nLength(0),
      m_nFrame(0),
      m_nValueA(0),
      m_nValueB(0),
      m_nColorIndex(1),
      m_fAlpha(0.0f) {
  m_Depth.SetZWrite(1);
  m_Depth.SetZTest(kZTestAlways);
  // 2 pixels over every edge of the 640 x 448 screen.
  MenuItem_SetDepth(&m_Quad, 100.0f);
  m_Quad.Setup(nullptr, 644.0f, 452.0f, static_cast<std::uint16_t>(-1));
  m_Quad.SetPos(-2.0f, -2.0f);
  // Blended by its alpha whatever the drawing before it left selected.
  m_Quad.SetDrawMode(1, 128);
  m_Quad.SetColor(CColor(kColors[m_nColorIndex]));
  m_Quad.SetAlpha(0.0f);
}

ScreenFade::~ScreenFade() = default;

// This leaves m_bActive alone: once a fade to clear has switched the object off, only Start brings
// it back. Length and both values are cut to 16 bits.
bool ScreenFade::Set(int mode, int length, int a, int b) {
  m_nMode = mode;
  m_nLength = static_cast<std::uint16_t>(length);
  m_nFrame = 0;
  m_nValueA = static_cast<std::uint16_t>(a);
  m_nValueB = static_cast<std::uint16_t>(b);
  return true;
}

void ScreenFade::Start(int mode, int length, int a, int b) {
  m_bActive = 1;
  Set(mode, length, a, b);
}

void ScreenFade::SetColor(int index) {
  if (index < 0 || index > 2) return;
  m_nColorIndex = index;
  // The table's alpha goes in with the colour, but the next step of a running fade replaces it.
  // m_fAlpha, and so GetAlpha, does not change here.
  m_Quad.SetColor(CColor(kColors[index]));
}

void ScreenFade::Update() {
  if (!m_bActive) return;
  // Counting comes before the division, so a fade of length 4 to opaque gives 0.25, 0.5, 0.75 and
  // 1. Length 0 never gets in here, which avoids a division by zero and keeps the previous alpha.
  if (m_nFrame < m_nLength) {
    ++m_nFrame;
    float alpha = 0.0f;
    const float t = static_cast<float>(m_nFrame) / static_cast<float>(m_nLength);
    if (m_nFrame < m_nLength) {
      if (m_nMode == FADE_TO_OPAQUE) alpha = t;
      if (m_nMode == FADE_TO_CLEAR) alpha = 1.0f - t;
    } else if (m_nMode == FADE_TO_OPAQUE) {
      alpha = 1.0f;
    }
    m_fAlpha = alpha;
    m_Quad.SetAlpha(alpha);
    // The last step of a fade to clear ends here, with nothing drawn that frame. A mode other than
    // the two known ones has alpha 0 and stops at its first step.
    if (alpha <= 0.0f) {
      m_bActive = 0;
      return;
    }
  }
  // The depth state must be sent before the quad, or the scene's depth test could hide parts of
  // the fade. A finished opaque fade comes straight here every frame.
  m_Depth.Draw();
  m_Quad.Draw();
}
