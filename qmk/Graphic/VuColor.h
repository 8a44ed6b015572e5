#pragma once
// Colours of the vector-unit arrays (floats, alpha 0..128 = opaque) as Direct3D diffuse words.
#include <d3d8.h>

#include <cstdint>

#include "qmk/Graphic/VsVertex.h"

// Truncation toward zero, saturated at the 32-bit range (NaN gives 0), so damaged data cannot reach
// an undefined conversion.
std::int32_t TruncateToInt32(float f);

// Console alpha 0..128 to 0..255: MulDiv(a, 255, 128) below 128, else 255.
std::uint32_t VuScaleAlpha(std::int32_t a);

// r, g, b truncated with their low 8 bits kept; alpha scaled.
D3DCOLOR VuColorToDiffuse(const VuVector& color);
// Grey 0x808080 with the scaled alpha.
D3DCOLOR VuAlphaToDiffuse(std::int32_t alpha);
