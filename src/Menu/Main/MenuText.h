#pragma once
// The text items of 2D screens: the bitmap font with the item state of every 2D item, printing
// Shift-JIS text (with a drop shadow when asked), and the variant that queues text only while it
// hangs in the scene graph.
#include <cstdint>

#include "Lib/Font/Font.h"
#include "Menu/Main/MenuItemState.h"

class CMenuText : public CFont, public CMenuItemState {
 public:
  static constexpr std::uint32_t kHeapSize = 65536;

  CMenuText();

  // Draw order among siblings: depth x 1000.
  void SetDepth(float depth) { CMenuItemState::SetDepth(depth, this); }
  // The first value is kept for the screens; the second is the line spacing of PrintShadowEx.
  void SetSpacing(float first, float second) {
    m_fSpacing0 = first;
    m_fSpacing1 = second;
  }
  CColor& GetColor() { return m_Colour; }

  // The text twice: at (x + 2, y + 2) in the shadow's red, green and blue with the text's alpha,
  // then in the text colour at (x, y). The second print's result.
  int PrintShadow(const CColor& shadow, float x, float y, const char* format, ...);
  // The same through the box layout, with the second layout value as the line spacing.
  int PrintShadowEx(const CColor& shadow, float x, float y, float w, float h, int alignment,
                    const char* format, ...);
  // Draws (and clears) the queued prints inside the item's scissor and blend mode; hidden items
  // draw too, since screens hide text by not printing it.
  void Draw() override;

  float m_fSpacing0 = 0.0f;
  float m_fSpacing1 = 0.0f;
};

class CMenuTextEx : public CMenuText {
 public:
  // Queues the text only while the item has a parent node; 0 either way.
  int DrawString(float x, float y, float depth, const char* text, FontBox* measure) override;
};
