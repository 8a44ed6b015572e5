#pragma once
// A colour pulse from A toward B and back over a count of frames, weighted by sin(pi x step / count).
// With the loop flag it repeats; cleared, it finishes the pulse under way and rests at A. Every 2D
// screen uses it, and six palettes of colours cycle through it for all of them at once.
#include <cstdint>

#include "Lib/Utillty/Color.h"

class CColorFader {
 public:
  CColorFader() = default;
  CColorFader(int count, const CColor& a, const CColor& b) { Set(count, a, b); }

  // Loop on, step 0.
  void Set(int count, const CColor& a, const CColor& b);
  void Step();
  CColor GetColor() const;

  std::uint8_t m_bLoop = 1;
  std::int32_t m_nStep = 0;
  std::int32_t m_nCount = 1;
  CColor m_ColorA;
  CColor m_ColorB;
};

// The cycling colours: palettes 0-5 ease from entry to entry, six frames a segment; palette 6 holds
// the opaque player base colours.
void InitCycleColors();
void TickCycleColors();
void GetCycleColor(CColor* out, int i);
void GetPlayerBaseColor(CColor* out, int n);
void GetPaletteColor(CColor* out, int palette, int entry);
