#pragma once
// STAND-IN for the one-sprite primitive node that the screen-rectangle node draws with: builds the
// same GS packet (PRIM, then ST, RGBAQ and XYZF2 per vertex in a REGLIST stream) and sends it in a
// per-frame packet. The primitive node replaces it when it lands.
#include <cstdint>

struct SpriteVertex {
  float x, y, z;            // 2D screen space (448 lines); z is the GS depth
  std::uint8_t r, g, b, a;  // colour, Q 1.0
};

// An untextured, blended sprite between the two corners; the colour of the second corner counts.
void DrawSpriteStandIn(const SpriteVertex& first, const SpriteVertex& second);
