/*
 * Converts vector-unit elements into the normal, diffuse and texture fields of a VSVERTEX. The two
 * fill functions pass colours through the scaling helpers, which first truncate the floats to
 * integers.
 */
#include "qmk/qmkVertex/VuConvert.h"

#include <windows.h>

#include <cmath>

std::int32_t TruncateToInt32(float f) {
  if (std::isnan(f)) return 0;
  // The limit is 2^31 because INT32_MAX has no exact float value.
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(f);
}

// MulDiv rounds to the nearest integer, so 64 gives 127.5 and returns 128.
std::uint32_t VuScaleAlpha(std::int32_t a) {
  return a < 128 ? static_cast<std::uint32_t>(MulDiv(a, 255, 128)) : 255u;
}

// Colours wrap instead of clamping: 256 becomes 0. The input (255, 128, 0, 64) gives 0x80FF8000.
D3DCOLOR VuColorToDiffuse(const VuVector& color) {
  const std::uint32_t r = static_cast<std::uint32_t>(TruncateToInt32(color.x)) & 0xFF;
  const std::uint32_t g = static_cast<std::uint32_t>(TruncateToInt32(color.y)) & 0xFF;
  const std::uint32_t b = static_cast<std::uint32_t>(TruncateToInt32(color.z)) & 0xFF;
  return (VuScaleAlpha(TruncateToInt32(color.w)) & 0xFF) << 24 | r << 16 | g << 8 | b;
}

D3DCOLOR VuAlphaToDiffuse(std::int32_t alpha) { return (VuScaleAlpha(alpha) & 0xFF) << 24 | 0x808080u; }

void VuFillFields(VSVERTEX& v, const VuVector* normal, const VuVector* color, const VuVector* texCoord) {
  if (normal) {
    v.nx = normal->x;
    v.ny = normal->y;
    v.nz = normal->z;
  }
  if (color) v.diffuse = VuColorToDiffuse(*color);
  if (texCoord) {
    v.u = texCoord->x;
    v.v = texCoord->y;
  }
}

void VuFillAlphaFields(VSVERTEX& v, const VuVector* uvAlpha) {
  if (!uvAlpha) {
    v.diffuse = 0xFF808080u;
    return;
  }
  v.diffuse = VuAlphaToDiffuse(TruncateToInt32(uvAlpha->w));
  v.u = uvAlpha->x;
  v.v = uvAlpha->y;
}
