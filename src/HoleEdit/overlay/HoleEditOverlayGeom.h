#pragma once
// The overlays' arithmetic, apart from their drawing: the grid points a rectangle covers, the
// thinning of long grid lines, the brush circle's segments, the number glyphs and their layout, the
// leaders and the screen window in which a projected read-out is drawn.
#include <cstdint>

#include "qmk/console/VuMath.h"

namespace HoleEditOverlayGeom {

// Grid points c0..c1 across and r0..r1 along (inclusive), within the playable points 2-60 x 2-158.
struct PointRect {
  std::int32_t c0, r0, c1, r1;
  // Lines need two points each way; a rectangle clamped away has none.
  bool Empty() const { return c1 <= c0 || r1 <= r0; }
};

// The points round both corner cells, corners in either order.
PointRect CellRect(const Vector4& a, const Vector4& b);

// The most points a thinned line keeps (the longest line, 156 cells, keeps 25).
constexpr std::int32_t kMaxLinePoints = 32;
// The point offsets drawn along a line of n cells: every s-th (s = n / 25 + 1) from 0, then the
// rest one by one up to n, so the end point is always drawn. Returns how many (at most capacity).
std::int32_t ThinOffsets(std::int32_t n, std::int32_t* out, std::int32_t capacity);

// Segments of a brush circle of a radius in grid steps: 2 radius + 12, at most 32.
std::int32_t CircleSegments(std::int32_t radius);

// The number glyphs of the read-outs: "0"-"9", "y", "m", "." in one strip; -1 for another character.
constexpr std::int32_t kGlyphs = 13;
std::int32_t GlyphIndex(char c);
// Texel range of glyph g in the strip.
std::int32_t GlyphLeft(std::int32_t g);
std::int32_t GlyphWidth(std::int32_t g);
// The sum of (width - 1) over the text's glyphs; other characters take no room.
std::int32_t TextAdvance(const char* text);
// Where a label centred on sx starts.
std::int32_t LabelStartX(std::int32_t sx, const char* text);
// The x of a number callout's leader end: 72 for four characters, else 80.
std::int32_t LeaderEndX(const char* text);

// A projected read-out: its screen position (sx, sy, offset already added) and depth.
struct ScreenPoint {
  float x, y;
  std::int32_t z;
};
// The world point through a world-to-screen matrix, with dy added to y.
ScreenPoint Project(const Matrix4& worldScreen, const Vector4& point, float dy);
// Drawn only in front of the eye and within -350..350 x -254..254 (bounds included).
bool ReadOutShown(const ScreenPoint& p);
// A marker icon with its top-left corner at (left, top): in front and within -370..370 x -254..254.
bool MarkerIconShown(float left, float top, std::int32_t z);

}  // namespace HoleEditOverlayGeom
