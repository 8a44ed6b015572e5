// The overlays' and markers' arithmetic as tables: rectangles of grid points, thinned grid lines,
// brush circles, number glyphs and leaders, the read-outs' screen window and the markers' scale.
#include <gtest/gtest.h>

#include <vector>

#include "HoleEdit/cursor/HoleEditCursor.h"
#include "HoleEdit/overlay/HoleEditOverlayGeom.h"

namespace {

using namespace HoleEditOverlayGeom;

// Hole coordinates of the middle of cell (c, r).
Vector4 CellMiddle(int c, int r) { return {4.0f * (c - 31) + 2.0f, 0, 4.0f * (r - 80) + 2.0f, 1}; }

// Copies only the offsets that ThinOffsets reports, so one comparison checks both their values and
// their number.
std::vector<int> Thinned(int n) {
  std::int32_t out[kMaxLinePoints];
  const std::int32_t count = ThinOffsets(n, out, kMaxLinePoints);
  return std::vector<int>(out, out + count);
}

// The end value is included only when the step lands on it: Range(0, 154, 7) has 23 values and
// ends on 154.
std::vector<int> Range(int from, int to, int step) {
  std::vector<int> v;
  for (int i = from; i <= to; i += step) v.push_back(i);
  return v;
}

// The wanted numbers are grid points, not cells. A cell lies between its own index and the next,
// so cells 10 to 14 need points 10 to 15. The cut keeps columns 2 to 60 and rows 2 to 158.
TEST(OverlayGeom, ARectangleCoversBothCornerCellsInEitherOrderAndIsCutToThePlayablePoints) {
  const struct {
    Vector4 a, b;
    PointRect want;
  } cases[] = {
      {CellMiddle(10, 20), CellMiddle(14, 30), {10, 20, 15, 31}},
      {CellMiddle(14, 30), CellMiddle(10, 20), {10, 20, 15, 31}},
      {CellMiddle(14, 20), CellMiddle(10, 30), {10, 20, 15, 31}},
      // One cell: two points each way.
      {CellMiddle(7, 9), CellMiddle(7, 9), {7, 9, 8, 10}},
      // Past the playable area on every side.
      {CellMiddle(0, 0), CellMiddle(61, 159), {2, 2, 60, 158}},
      {{-500, 0, -900, 1}, {500, 0, 900, 1}, {2, 2, 60, 158}},
  };
  for (const auto& c : cases) {
    const PointRect r = CellRect(c.a, c.b);
    EXPECT_EQ(r.c0, c.want.c0);
    EXPECT_EQ(r.r0, c.want.r0);
    EXPECT_EQ(r.c1, c.want.c1);
    EXPECT_EQ(r.r1, c.want.r1);
    EXPECT_FALSE(r.Empty());
  }
  // Wholly outside the playable points: nothing is left to draw.
  EXPECT_TRUE(CellRect(CellMiddle(60, 40), CellMiddle(61, 45)).Empty());
  // Cell row 0 has only points 0 and 1, both above the first playable row 2. In the case before,
  // points 60 to 62 are cut to column 60 alone, and a rectangle without width counts as empty too.
  EXPECT_TRUE(CellRect(CellMiddle(10, 0), CellMiddle(12, 0)).Empty());
}

TEST(OverlayGeom, LongLinesAreThinnedAndAlwaysEndOnTheirLastPoint) {
  // Steps of 2 stop at 26, so the last point, 27, has to be added.
  std::vector<int> w27 = Range(0, 26, 2);
  w27.push_back(27);
  // Steps of 7 stop at 154 and the rest follows singly, 155 as well as 156: 23 + 2 = 25 offsets.
  std::vector<int> w156 = Range(0, 154, 7);
  w156.insert(w156.end(), {155, 156});
  const struct {
    int cells;
    std::vector<int> want;
  } cases[] = {
      {1, {0, 1}}, {24, Range(0, 24, 1)}, {26, Range(0, 26, 2)},
      {27, w27},   {30, Range(0, 30, 2)}, {156, w156},
  };
  for (const auto& c : cases) EXPECT_EQ(Thinned(c.cells), c.want) << c.cells << " cells";
  EXPECT_EQ(Thinned(30).size(), 16u);
  EXPECT_EQ(Thinned(26).size(), 14u);
  EXPECT_EQ(Thinned(156).size(), 25u);
  // The widest rectangle fits a row strip of 31 vertices.
  EXPECT_EQ(Thinned(58).size(), 21u);
  EXPECT_EQ(Thinned(58).back(), 58);
}

TEST(OverlayGeom, BrushCirclesHaveTwoSegmentsPerStepUpToThirtyTwo) {
  // The count is 2 * radius + 12: radius 9 gives 30 and radius 10 just reaches 32. Radius 20 would
  // give 52 but is held at 32.
  const struct { int radius, segments; } cases[] = {{1, 14}, {5, 22}, {9, 30}, {10, 32}, {20, 32}};
  for (const auto& c : cases) EXPECT_EQ(CircleSegments(c.radius), c.segments) << c.radius;
}

// Glyphs stand side by side on their strip, so left plus width is the next left: 'y' at 143 with
// width 14 puts 'm' at 157. In a text each glyph advances by its width less one.
TEST(OverlayGeom, NumberGlyphsLayOutWithOneUnitOfOverlap) {
  const struct {
    char c;
    int glyph, left, width;
  } glyphs[] = {{'0', 0, 0, 15},   {'1', 1, 15, 11},   {'2', 2, 26, 14},   {'5', 5, 70, 14},
                {'9', 9, 128, 15}, {'y', 10, 143, 14}, {'m', 11, 157, 17}, {'.', 12, 174, 10}};
  for (const auto& g : glyphs) {
    EXPECT_EQ(GlyphIndex(g.c), g.glyph) << g.c;
    EXPECT_EQ(GlyphLeft(g.glyph), g.left) << g.c;
    EXPECT_EQ(GlyphWidth(g.glyph), g.width) << g.c;
  }
  for (const char other : {'%', 'Y', ' ', '-', 'x'}) EXPECT_EQ(GlyphIndex(other), -1) << other;
  // "250y": 13 + 13 + 14 + 13 = 53, so the label starts 26 left of its point.
  EXPECT_EQ(TextAdvance("250y"), 53);
  // Half the advance is taken in whole units, 53 / 2 = 26.
  EXPECT_EQ(LabelStartX(0, "250y"), -26);
  EXPECT_EQ(LabelStartX(100, "250y"), 74);
  EXPECT_EQ(TextAdvance(""), 0);
}

// The length alone decides, and it must be exactly four: three, five or no characters all give 80.
TEST(OverlayGeom, LeadersReach72ForFourCharactersAnd80Otherwise) {
  const struct {
    const char* text;
    int end;
  } cases[] = {{"2.5m", 72}, {"12.5m", 80}, {"999", 80}, {"1234", 72}, {"", 80}};
  for (const auto& c : cases) EXPECT_EQ(LeaderEndX(c.text), c.end) << c.text;
}

// The fractions need a float comparison: cut to whole numbers, 350.5 would become 350 and pass.
// Depth must be above zero, so 0 is hidden and 1 is shown.
TEST(OverlayGeom, ReadOutsShowInsideTheirWindowBoundsIncludedAndInFrontOfTheEye) {
  const struct {
    ScreenPoint p;
    bool shown;
  } cases[] = {
      {{0, 0, 100}, true},     {{350, 0, 100}, true},  {{-350, 0, 100}, true}, {{350.5f, 0, 100}, false},
      {{-351, 0, 100}, false}, {{0, -254, 100}, true}, {{0, 254, 100}, true},  {{0, -254.5f, 1}, false},
      {{0, 255, 100}, false},  {{0, 0, 0}, false},     {{0, 0, -5}, false},    {{0, 0, 1}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadOutShown(c.p), c.shown) << c.p.x << ", " << c.p.y << " depth " << c.p.z;
}

// This window is wider than the read-outs' but just as high: 360 is shown here, while ReadOutShown
// already hides 350.5.
TEST(OverlayGeom, MarkerIconsAreCulledBeyond370By254OrBehindTheEye) {
  const struct {
    float left, top;
    int z;
    bool shown;
  } cases[] = {
      {0, 0, 10, true},     {370, 0, 10, true},  {-370, 254, 10, true}, {370.5f, 0, 10, false},
      {-371, 0, 10, false}, {0, -254, 10, true}, {0, -255, 10, false},  {0, 254.5f, 10, false},
      {360, 0, 10, true},   {0, 0, 0, false},    {0, 0, -100, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MarkerIconShown(c.left, c.top, c.z), c.shown) << c.left << ", " << c.top;
}

// Targets share a model and a scale, but ids and icons count on with the kind: CURSOR_TARGET1 + 3
// gives 25 + 3 = 28 and 213 + 3 = 216. The edit cursor has -1 in place of an icon.
TEST(OverlayGeom, MarkersScaleWithDistanceByTheirKindsSize) {
  const struct {
    int kind;
    const char* model;
    int id;
    int icon;
    float scaleAt20;
  } kinds[] = {{CURSOR_EDIT, "cursor", 0, -1, 1.0f},
               {CURSOR_PIN, "pin01", 23, 210, 0.05f},
               {CURSOR_TEE, "tee", 24, 211, 0.4f},
               {CURSOR_TARGET1, "target", 25, 213, 0.05f},
               {CURSOR_TARGET1 + 3, "target", 28, 216, 0.05f}};
  for (const auto& k : kinds) {
    EXPECT_STREQ(HoleEditCursor::ModelName(k.kind), k.model);
    EXPECT_EQ(HoleEditCursor::ObjectId(k.kind), k.id);
    EXPECT_EQ(HoleEditCursor::IconTexture(k.kind), k.icon);
    EXPECT_FLOAT_EQ(HoleEditCursor::ScaleAt(20.0f, k.kind), k.scaleAt20) << k.model;
    // Twice as far, twice as large: the same size on the screen.
    EXPECT_FLOAT_EQ(HoleEditCursor::ScaleAt(40.0f, k.kind), 2.0f * k.scaleAt20) << k.model;
  }
}

}  // namespace
