#pragma once
// The full-screen fade: a coloured quad over the whole picture whose alpha runs from transparent to
// opaque (or back) over a number of frames. Its owner runs Update once per frame after the scene
// is drawn; a fade towards opaque keeps covering the picture until another fade starts.
#include <cstdint>

#include "Lib/Scene/StateNodes.h"
#include "Menu/Main/MenuSprite.h"

class ScreenFade {
 public:
  enum Mode { FADE_TO_OPAQUE = 1, FADE_TO_CLEAR = 2 };
  // Colour indexes of SetColor.
  enum Color { FADE_CLEAR = 0, FADE_WHITE = 1, FADE_BLACK = 2 };

  // Active, transparent, white.
  ScreenFade();
  virtual ~ScreenFade();
  ScreenFade(const ScreenFade&) = delete;
  ScreenFade& operator=(const ScreenFade&) = delete;

  // One frame: the alpha of the running fade, then the quad drawn unless it became transparent.
  virtual void Update();
  // Mode, length in frames and two values kept for the caller; the frame count restarts.
  bool Set(int mode, int length, int a, int b);
  // Switches the fade on and sets it.
  void Start(int mode, int length, int a, int b);
  // The quad's colour and alpha from the colour table (0-2; other indexes change nothing).
  void SetColor(int index);
  bool IsFinished() const { return m_nFrame == m_nLength; }
  // The alpha the last update gave the quad (0-1).
  float GetAlpha() const { return m_fAlpha; }

  std::uint8_t m_bActive;
  CDepthStateNode m_Depth;
  std::int32_t m_nMode;
  std::uint16_t m_nLength;
  std::uint16_t m_nFrame;
  std::uint16_t m_nValueA;
  std::uint16_t m_nValueB;
  CMenuSprite m_Quad;
  std::int32_t m_nColorIndex;
  float m_fAlpha;
};
