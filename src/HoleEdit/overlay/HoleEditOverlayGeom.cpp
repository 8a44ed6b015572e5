// The overlays' arithmetic.
#include "HoleEdit/overlay/HoleEditOverlayGeom.h"

#include <algorithm>

#include "HoleEdit/GridCoords.h"

namespace HoleEditOverlayGeom {

namespace {

// Glyph g spans texels kBounds[g] to kBounds[g + 1] of the strip.
constexpr std::int32_t kBounds[kGlyphs + 1] = {0, 15, 26, 40, 55, 70, 84, 98, 113, 128, 143, 157, 174, 184};

}  // namespace

// Cell c lies between points c and c + 1, hence the + 1 on the far side: cells 10 and 14 give
// points 10 to 15, and one cell twice gives 10 to 11. A rectangle wholly outside the limits comes
// out inverted, such as c0 = 70 with c1 = 60, which Empty() reports.
PointRect CellRect(const Vector4& a, const Vector4& b) {
  const std::int32_t ca = CellColumn(a.x), cb = CellColumn(b.x);
  const std::int32_t ra = CellRow(a.z), rb = CellRow(b.z);
  PointRect rect{std::min(ca, cb), std::min(ra, rb), std::max(ca, cb) + 1, std::max(ra, rb) + 1};
  rect.c0 = std::max(rect.c0, 2);
  rect.r0 = std::max(rect.r0, 2);
  rect.c1 = std::min(rect.c1, 60);
  rect.r1 = std::min(rect.r1, 158);
  return rect;
}

// For n = 156 the step is 7: offsets 0 to 154 make 23 points, then 155 and 156 make 25. The end
// point is reached only if capacity allows; up to n = 156 the most needed is 30, at n = 149. A
// negative n gives no points, and zero gives one.
std::int32_t ThinOffsets(std::int32_t n, std::int32_t* out, std::int32_t capacity) {
  if (n < 0) return 0;
  const std::int32_t step = n / 25 + 1;
  std::int32_t count = 0, offset = 0;
  for (; offset < n + 1 && count < capacity; offset += step) out[count++] = offset;
  if (count == 0) return 0;
  for (offset = out[count - 1] + 1; offset <= n && count < capacity; ++offset) out[count++] = offset;
  return count;
}

std::int32_t CircleSegments(std::int32_t radius) { return std::min(2 * radius + 12, 32); }

std::int32_t GlyphIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c == 'y') return 10;
  if (c == 'm') return 11;
  if (c == '.') return 12;
  return -1;
}

std::int32_t GlyphLeft(std::int32_t g) { return g >= 0 && g < kGlyphs ? kBounds[g] : 0; }

std::int32_t GlyphWidth(std::int32_t g) { return g >= 0 && g < kGlyphs ? kBounds[g + 1] - kBounds[g] : 0; }

// Each glyph counts one less than its width because DrawNumberText overlaps neighbours by one
// unit; the two must change together.
std::int32_t TextAdvance(const char* text) {
  std::int32_t total = 0;
  for (const char* c = text; *c; ++c) {
    const std::int32_t g = GlyphIndex(*c);
    if (g >= 0) total += GlyphWidth(g) - 1;
  }
  return total;
}

std::int32_t LabelStartX(std::int32_t sx, const char* text) { return sx - TextAdvance(text) / 2; }

// Counts all characters, including those without a glyph: "150y" gives 72, "95y" gives 80.
std::int32_t LeaderEndX(const char* text) {
  std::int32_t length = 0;
  while (text[length]) ++length;
  return length == 4 ? 72 : 80;
}

// The point's own w is ignored and taken as 1. Raw values of 32848 in both axes give x = 5 but y =
// 10 before dy, so dy is in the doubled vertical units.
ScreenPoint Project(const Matrix4& worldScreen, const Vector4& point, float dy) {
  IntVector4 p;
  VecRotTransPers(p, worldScreen, Vector4{point.x, point.y, point.z, 1.0f}, 1);
  // 1/16 units round the centre at 2048; the display's rows count half.
  return {static_cast<float>(p[0]) * 0.0625f - 2048.0f, static_cast<float>(p[1] - 32768) * 0.125f + dy, p[2]};
}

bool ReadOutShown(const ScreenPoint& p) {
  return p.z > 0 && p.y >= -254.0f && p.y <= 254.0f && p.x >= -350.0f && p.x <= 350.0f;
}

bool MarkerIconShown(float left, float top, std::int32_t z) {
  return z > 0 && top >= -254.0f && top <= 254.0f && left >= -370.0f && left <= 370.0f;
}

}  // namespace HoleEditOverlayGeom
