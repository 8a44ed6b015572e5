// The tile tables, made once on first use; making them again gives the same values.
#include "HoleEdit/geom/TileTables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Indexed directly by material number, so the order must follow the material constants.
const char* const kMaterialNames[MATERIAL_COUNT] = {"fairway",
                                                    "rough",
                                                    "banker",
                                                    "green",
                                                    "cartway",
                                                    "barepond",
                                                    "hard_rough",
                                                    "teeground",
                                                    "none",
                                                    "water",
                                                    "cup",
                                                    "fair_edge",
                                                    "banker_fair_edge",
                                                    "banker_rough_edge",
                                                    "hard_rough_edge",
                                                    "tee_edge",
                                                    "cart_edge",
                                                    "bare_pond_edge",
                                                    "color"};

// Row a, column b. The table is not symmetric: row 0, column 1 holds -11 and row 1, column 0 holds
// 11, so callers must keep the order of the two materials.
const std::int8_t kMix[9][9] = {{-99, -11, -12, -18, -16, -17, 0, 0, 0},
                                {11, -99, -13, -18, -16, -17, -14, -15, 1},
                                {12, 13, -99, 12, 13, 2, 13, 12, 2},
                                {18, 18, -12, -99, 3, -17, 3, 3, 3},
                                {16, 16, -13, 4, -99, -17, 16, 4, 4},
                                {17, 17, 5, 17, 17, -99, 17, 5, 5},
                                {6, 14, -13, 3, 16, 17, -99, 6, 6},
                                {7, 15, 12, 7, 7, 7, 7, -99, 7},
                                {8, 8, 8, 8, 8, 8, 8, 8, -99}};

// Points of a 4 x 4 cell as x, y, z, where y is 0 or -0.4. The patterns name them by their index,
// so an entry may not be moved or removed, even where two coincide, as 60 and 67 do.
const float kPoints[73][3] = {
    {0, -0.4f, 0},       {4, -0.4f, 0},       {0, -0.4f, 4},       {4, -0.4f, 4},       {0, 0, 0},
    {4, 0, 0},           {1.15f, 0, 1.15f},   {0, 0, 4},           {1.5f, -0.4f, 1.5f}, {0.5f, -0.4f, 4},
    {4, -0.4f, 0.5f},    {0.5f, 0, 0},        {0, 0, 0.5f},        {4, 0, 4},           {0.5f, -0.4f, 0},
    {2.15f, 0, 1.15f},   {1.5f, 0, 4},        {2, -0.4f, 4},       {2.5f, -0.4f, 1.5f}, {1.5f, 0, 0},
    {0.25f, 0, 2},       {2, -0.4f, 0},       {0.75f, -0.4f, 2},   {0.5f, 0, 2},        {1, -0.4f, 2},
    {2.65f, 0, 2.65f},   {3, -0.4f, 3},       {3.5f, -0.4f, 0},    {3.5f, -0.4f, 4},    {0.5f, -0.4f, 0.5f},
    {3.5f, -0.4f, 0.5f}, {1, 0, 2},           {1.5f, -0.4f, 2},    {4, -0.4f, 2},       {4, 0, 2.5f},
    {2.5f, 0, 4},        {0.5f, -0.4f, 1.5f}, {0, 0, 1.5f},        {0, -0.4f, 2},       {4, -0.4f, 3.5f},
    {3.5f, -0.4f, 2.5f}, {0, -0.4f, 0.5f},    {3.5f, -0.4f, 1.5f}, {4, 0, 1.5f},        {3.5f, 0, 0},
    {0, 0, 3.5f},        {2, 0, 2},           {2.5f, -0.4f, 2},    {0.5f, -0.4f, 3.5f}, {3.5f, -0.4f, 3.5f},
    {3, -0.4f, 4},       {3.25f, -0.4f, 2},   {2.75f, 0, 2},       {1.75f, -0.4f, 4},   {3, -0.4f, 0},
    {1.25f, 0, 4},       {2.5f, 0, 0},        {1.75f, -0.4f, 0},   {1.25f, 0, 0},       {2, 0, 0},
    {2.5f, -0.4f, 0},    {3, 0, 4},           {3.5f, 0, 0.5f},     {2.5f, -0.4f, 4},    {2, 0, 4},
    {3, 0, 0},           {1.5f, -0.4f, 4},    {2.5f, -0.4f, 0},    {1, 0, 4},           {1.5f, -0.4f, 0},
    {1, 0, 0},           {2, -0.4f, 2},       {1.65f, 0, 1.65f}};

// Patterns 1-54 but the cup: items split by ';', a layer letter, the points, and on the edge layer
// '/' and the u of each point.
const char* const kPatterns[TILE_PATTERN_COUNT] = {
    nullptr,
    "A 9 3 8 10; E 7 9 6 8 5 10 / 0 0 0.5 0.5 1 1; B 5 4 6 7",
    "A 41 2 14 3 1; E 4 41 14 / 0.0625 0 0.125",
    "A 14 9 1 3; E 4 7 14 9 / 1 0 1 0",
    "A 9 3 26 10; E 7 9 25 26 5 10 / 0 0 0.5 0.5 1 1; B 5 4 25 7",
    "A 9 3 22 1 21; E 7 9 20 22 19 21 / 0 0 0.5 0.5 1 1; B 19 4 20 7",
    "A 17 3 24 1 21; E 16 17 23 24 19 21 / 0 0 0.5 0.5 1 1; B 19 4 23 7 16",
    "A 9 3 71 10; E 7 9 72 71 5 10 / 0 0 0.5 0.5 1 1; B 5 4 72 7",
    "A 14 9 27 28; E 4 7 14 9 9 27 27 28 5 13 / 1 0 1 0 0 0 0 1 0 1",
    "A 29 9 30 28; E 7 9 4 29 5 30 13 28 / 0 0 1 0.875 2 1.875 3 3",
    "A 9 3 32 1 14; E 7 9 31 32 4 14 / 0 0 0.5 0.5 1 1; B 4 7 31",
    "A 33 1 17 0 2; E 17 35 33 34 / 0.5 0.5 0 0; B 35 13 34",
    "A 14 9 27 3 10; E 7 9 4 14 14 27 27 10 5 / 0 0 1 1 1 0 0 0.125 0.0625",
    "A 38 2 36 28 14 39 1; E 14 4 36 37 38 38 39 39 13 28 / 0.5 0.5 0.125 0.125 0 0 0 0 0.0625 0.125",
    "A 38 2 36 3 14 1; E 14 4 36 37 38 / 0.5 0.5 0.125 0.125 0",
    "A 9 3 10; E 7 9 5 10 / 0 0 1 1; B 4 7 5",
    "A 38 2 36 28 14 40 1 33; E 14 4 36 37 38 38 33 33 34 40 13 28 / 0.5 0.5 0.125 0.125 0 0 0 0 "
    "0.125 0.125 0.5 0.5",
    "A 41 2 14 28 1 39; E 14 4 41 41 39 39 13 28 / 0.125 0.0625 0 0 0 0 0.0625 0.125",
    "A 2 3 38 33 36 42 14 27; E 14 4 36 37 38 38 27 27 5 42 43 33 / 0.5 0.5 0.125 0.125 0 0 0.5 0.5 "
    "0.5 0.125 0.125 0",
    "A 41 2 14 17 1 33; E 14 4 41 41 35 35 17 34 33 / 0.125 0.0625 0 0 0.5 0.5 0.5 0 0; B 35 13 34",
    "A 8 9 10 28 39; E 7 9 6 8 5 10 10 39 39 28 13 / 0 0 0.5 0.5 1 1 1 0 0 0.125 0.0625; B 5 4 6 7",
    "A 10 47 39; E 13 39 46 47 5 10 / 0 0 0.5 0.5 1 1; B 5 4 46 7 13",
    "A 41 2 14 3 27 10; E 14 4 41 41 5 5 10 27 / 0.125 0.0625 0 0 0.0625 0.0625 0.125 0",
    "A 29 48 30 49; E 7 48 4 29 5 30 13 49 7 48 / 0 0.125 1 0.875 2 1.875 3 2.875 4 3.875",
    "A 9 3 60 1; E 7 9 59 60 / 0 0 1 1; B 7 59 4",
    "A 50 3 51 10; E 35 50 52 51 5 10 / 0 0 0.5 0.5 1 1; B 7 35 4 52 5",
    "A 53 3 47 1 54; E 55 53 46 47 56 54 / 0 0 0.5 0.5 1 1; B 7 55 4 46 56",
    "A 9 3 24 1 57; E 7 9 23 24 58 57 / 0 0 0.5 0.5 1 1; B 58 4 23 7",
    "A 9 3 24 1 14; E 7 9 23 24 4 14 / 0 0 0.5 0.5 1 1; B 4 7 23",
    "A 10 17 3; E 16 17 5 10 / 0 0 1 1; B 5 4 16 7",
    "A 9 3 21 1; E 7 9 19 21 / 0 0 1 1; B 19 4 7",
    "A 28 3 10; E 61 28 62 10 5 / 0 0 0.875 0.875 1; B 7 61 4 62 5",
    "A 63 3 27 1; E 64 63 65 27 / 0 0 1 1; B 7 64 4 65",
    "A 66 3 67 1; E 68 66 59 67 / 0 0 1 1; B 7 68 4 59",
    "A 9 3 69 1; E 7 9 70 69 / 0 0 1 1; B 7 70 4",
    "A 35 13 34; E 17 35 33 34 / 0.5 0.5 0 0; B 1 0 33 2 17",
    "A 2 3 38 10 36 27 14; E 14 4 36 37 38 38 27 27 5 10 / 0.5 0.5 0.125 0.125 0 0 0 0 0.0625 0.125",
    "A 9 28 24 39 57 1; E 7 9 23 24 58 57 57 39 39 28 13 / 0 0 0.5 0.5 1 1 1 0 0 0.125 0.0625; "
    "B 58 4 23 7",
    "A 2 28 38 27 36 14; E 14 4 36 37 38 38 28 28 27 13 5 / 0.5 0.5 0.125 0.125 0 0 1 1 0 1 0",
    "A 9 28 69 39 1; E 7 9 70 69 69 39 39 28 13 / 0 0 1 1 1 0 0 0.125 0.0625; B 7 70 4",
    "A 9 28 21 39 1; E 7 9 19 21 21 39 39 28 13 / 0 0 1 1 1 0 0 0.125 0.0625; B 7 19 4",
    nullptr,
    "A 9 28 10 39; E 7 9 5 10 10 28 28 13 39 / 0 0 1 1 1 0.125 0.125 0.0625 0; B 4 7 5",
    "A 9 3 32 10 14 27; E 7 9 31 32 4 14 14 27 27 10 5 / 0 0 0.5 0.5 1 1 1 0 0 0.125 0.0625; "
    "B 4 7 31",
    "A 66 28 67 39 1; E 68 66 59 67 67 39 39 28 13 / 0 0 1 1 1 0 0 0.125 0.0625; B 7 68 4 59",
    "A 9 28 69 27; E 7 9 70 69 69 27 27 28 5 13 / 0 0 1 1 1 0 0 1 0 1; B 7 70 4",
    "A 53 28 47 39 54 1; E 55 53 46 47 56 54 54 39 39 28 13 / 0 0 0.5 0.5 1 1 1 0 0 0.125 0.0625; "
    "B 7 55 4 46 56",
    "A 9 28 24 27 57; E 7 9 23 24 58 57 57 27 27 28 5 13 / 0 0 0.5 0.5 1 1 1 0 0 1 0 1; B 58 4 23 7",
    "A 50 28 51 39 10; E 35 50 52 51 5 10 10 39 39 28 13 / 0 0 0.5 0.5 1 1 1 0 0 0.125 0.0625; "
    "B 7 35 4 52 5",
    "A 53 28 47 27 54; E 55 53 46 47 56 54 54 27 27 28 5 13 / 0 0 0.5 0.5 1 1 1 0 0 1 0 1; "
    "B 7 55 4 46 56",
    "A 9 28 60 39 1; E 7 9 59 60 60 39 39 28 13 / 0 0 1 1 1 0 0 0.125 0.0625; B 7 59 4",
    "A 33 1 17 21 2 38; E 17 35 33 34 34 37 37 38 19 21 / 0.5 0.5 0 0 0 0.5 0.5 0.5 0 0; "
    "B 35 13 34 34 37 37 4 19",
    "A 33 1 17 2; E 17 35 33 34 34 45 45 2 44 1 / 0.5 0.5 0 0 0 0.5 0.5 0.5 0 0; "
    "B 35 13 34 34 45 45 4 44",
    "A 9 3 24 10 57 27; E 7 9 23 24 58 57 57 27 27 10 5 / 0 0 0.5 0.5 1 1 1 0.125 0.125 0 0.0625; "
    "B 58 4 23 7",
    "A 9 3 69 10 27; E 7 9 70 69 69 27 27 10 5 / 0 0 1 1 1 0 0 0.125 0.0625; B 7 70 4",
};

// Texture coordinates of the A and B layers that do not follow the point's position.
struct UvException {
  // The item counts from 0 through the pattern's string, and the point is a place in that item's
  // list, not a point number. {7, 2, 2} means the third item of pattern 7, B 5 4 72 7, and in it
  // point 72, whose u becomes 0.375 instead of the derived 0.4125.
  std::int32_t pattern, item, point;
  float u, v;
};
const UvException kUvExceptions[] = {
    {7, 2, 2, 0.375f, 0.375f}, {14, 0, 5, 0, 0},    {28, 0, 2, 0.1875f, 0.5f}, {28, 2, 2, 0.25f, 0.5f},
    {32, 0, 2, 0.75f, 0},      {33, 0, 2, 0.5f, 0}, {35, 2, 0, 1, 1},          {40, 0, 2, 0.375f, 0},
    {40, 2, 1, 0.25f, 0},      {51, 0, 5, 0.5f, 1}};

// Points are held ready for each of the eight orientations, while the patterns hold point numbers
// only. One pattern thus serves all orientations: the reader picks the row of points.
struct Tables {
  TilePoint points[8][TILE_POINT_COUNT];
  TilePattern patterns[TILE_PATTERN_COUNT];
  Tables();
};

// Keeps the count per layer in step with the list. The layer is read before the item is moved
// away.
void AddItem(TilePattern& pattern, TileItem item) {
  ++pattern.layerItems[item.layer];
  pattern.items.push_back(std::move(item));
}

// The points of orientation 0 must be complete first: the other orientations, the texture
// coordinates and the cup are all derived from them.
Tables::Tables() {
  TilePoint* t = points[0];
  // Numbers that get no point below, such as 73 to 79, stay at the origin.
  std::memset(t, 0, sizeof points[0]);
  for (int k = 0; k < 73; ++k) t[k] = {kPoints[k][0], kPoints[k][1], kPoints[k][2]};
  constexpr double kDegree = 3.14159265358979323846 / 180.0;
  for (int k = 0; k < 24; ++k) {
    const float c = static_cast<float>(std::cos(k * 15 * kDegree));
    const float s = static_cast<float>(std::sin(k * 15 * kDegree));
    // The rim of the hole: 24 points, 15 degrees apart, at a radius of 0.06 around the middle of
    // the cell. Point 80 lies at x 2.06, z 2 and point 86 at x 2, z 2.06.
    t[80 + k] = {(c * 0.015f + 0.5f) * 4.0f, 0.0f, (s * 0.015f + 0.5f) * 4.0f};
  }
  // Orientations 1 to 3 are quarter turns about the middle of the cell, 4 is the mirror image in
  // x, and 5 to 7 are turns of that mirror image. Point 1 at x 4, z 0 goes to (4, 4), (0, 4) and
  // (0, 0) under 1, 2 and 3. Mirroring reverses the winding of a strip, so 4 to 7 need the
  // opposite one.
  for (int k = 0; k < TILE_POINT_COUNT; ++k) {
    const TilePoint p = t[k];
    const TilePoint m = {4.0f - p.x, p.y, p.z};
    points[1][k] = {4.0f - p.z, p.y, p.x};
    points[2][k] = {4.0f - p.x, p.y, 4.0f - p.z};
    points[3][k] = {p.z, p.y, 4.0f - p.x};
    points[4][k] = m;
    points[5][k] = {4.0f - m.z, m.y, m.x};
    points[6][k] = {4.0f - m.x, m.y, 4.0f - m.z};
    points[7][k] = {m.z, m.y, 4.0f - m.x};
  }
  // The plain cell: marker coordinates that strip joining recognises.
  AddItem(patterns[0], {LAYER_A, {0, 2, 1, 3}, {-7, -7, -6, -6}, {-7, -6, -7, -6}});
  for (int p = 1; p < TILE_PATTERN_COUNT; ++p) {
    // Patterns without a string are passed over; the cup is put together further down.
    if (!kPatterns[p]) continue;
    const char* s = kPatterns[p];
    // Counts the items in the order of the string, the number that the exceptions refer to.
    std::int32_t index = 0;
    while (*s) {
      while (*s == ' ' || *s == ';') ++s;
      if (!*s) break;
      TileItem item;
      // A letter other than A or E is taken as layer B.
      item.layer = *s == 'A' ? LAYER_A : *s == 'E' ? LAYER_EDGE : LAYER_B;
      ++s;
      char* end = nullptr;
      bool readingU = false;
      // Numbers before a slash are points, numbers after it are u values. An edge item must give
      // one u for each point, as nothing here fills in a shorter list.
      while (*s && *s != ';') {
        while (*s == ' ') ++s;
        if (*s == '/') {
          readingU = true;
          ++s;
          continue;
        }
        // Skipping blanks may have led to the end of the item. Parsing a number there would
        // consume nothing, and the loop would not advance.
        if (!*s || *s == ';') break;
        if (readingU) {
          item.u.push_back(std::strtof(s, &end));
        } else {
          item.points.push_back(static_cast<std::int32_t>(std::strtol(s, &end, 10)));
        }
        s = end;
      }
      const std::size_t n = item.points.size();
      if (item.layer == LAYER_EDGE) {
        item.v.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
          // Comparing exactly with 0 works because the heights are copied unchanged from the
          // table.
          const bool upper = t[item.points[i]].y == 0.0f;
          // On an edge v is 0 at the upper points and 1 at the lower ones, and pattern 35 has it
          // the other way round. E 7 9 5 10 of pattern 15 gets 0 1 0 1.
          item.v[i] = (upper != (p == 35)) ? 0.0f : 1.0f;
        }
      } else {
        item.u.resize(n);
        item.v.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
          // The cell's 4 units map to 0 to 1, so point 8 at x 1.5, z 1.5 gets 0.375 for both.
          item.u[i] = t[item.points[i]].x * 0.25f;
          item.v[i] = t[item.points[i]].z * 0.25f;
        }
        // Has to follow the derived values, which it overwrites. Edge items do not come through
        // here, so an exception for one would have no effect.
        for (const UvException& e : kUvExceptions) {
          if (e.pattern == p && e.item == index) {
            item.u[e.point] = e.u;
            item.v[e.point] = e.v;
          }
        }
      }
      AddItem(patterns[p], std::move(item));
      ++index;
    }
  }
  // The cup: the green around the hole, then the wall and the floor.
  static const std::int32_t kCupGreen[] = {
      80,  81,  13, 82,  83, 83, 83, 84, 13, 85, 86, 86, 86, 87, 7,  88, 89, 89, 89,  90,  7,
      91,  92,  92, 92,  93, 4,  94, 95, 95, 95, 96, 4,  97, 98, 98, 98, 99, 5,  100, 101, 101,
      101, 102, 5,  103, 80, 80, 80, 13, 5,  5,  98, 4,  4,  4,  92, 7,  7,  7,  86,  13};
  // One strip around the four corners 13, 7, 4 and 5. Runs such as 83 83 83 or 4 4 4 close only
  // empty triangles and carry the strip to its next part; JoinedStrip::Copy collapses such
  // repeats.
  TileItem green{LAYER_A, {}, {}, {}};
  for (const std::int32_t k : kCupGreen) {
    green.points.push_back(k);
    green.u.push_back(t[k].x * 0.25f);
    green.v.push_back(t[k].z * 0.25f);
  }
  AddItem(patterns[TILE_PATTERN_CUP], std::move(green));
  TileItem cup{LAYER_B, {}, {}, {}};
  // Runs to 24 inclusive, so the last pair repeats point 80 and closes the wall. By then u has
  // reached 4, the texture having gone round four times.
  for (int j = 0; j <= 24; ++j) {
    const std::int32_t k = 80 + j % 24;
    const float u = static_cast<float>(j) / 6.0f;
    // The pair is a rim point and, as the negated number, the point below it on the floor.
    // OrientedPoint does not understand the sign and would return point 0, so a reader of the item
    // must remove it first.
    cup.points.insert(cup.points.end(), {k, -k});
    cup.u.insert(cup.u.end(), {u, u});
    cup.v.insert(cup.v.end(), {0.0f, 0.5f});
  }
  static const std::int32_t kFloor[] = {80, 103, 81, 102, 82, 101, 83, 100, 84, 99, 85, 98, 86,
                                        97, 87,  96, 88,  95, 89,  94, 90,  94, 91, 93, 92};
  // The floor goes on in the same strip, crossing from one side of the ring to the other. It
  // begins with -80, the point where the wall ended, so the passage between the two closes only
  // empty triangles.
  for (const std::int32_t k : kFloor) {
    const double angle = (k - 80) * 15 * kDegree;
    cup.points.push_back(-k);
    cup.u.push_back(static_cast<float>((std::cos(angle) + 1.0) / 2.0));
    // The wall takes v from 0 to 0.5 and the floor the half from 0.5 to 1. Point 80 gets u 1, v
    // 0.75 and point 86 gets u 0.5, v 1.
    cup.v.push_back(static_cast<float>((std::sin(angle) + 1.0) / 4.0 + 0.5));
  }
  AddItem(patterns[TILE_PATTERN_CUP], std::move(cup));
}

const Tables& GetTables() {
  // Built by the first call and then kept, so references handed out by the functions below stay
  // valid while the program runs.
  static const Tables tables;
  return tables;
}

}  // namespace

const char* MaterialName(std::int32_t material) {
  // An unknown material gives an empty string, never null.
  return material >= 0 && material < MATERIAL_COUNT ? kMaterialNames[material] : "";
}

std::int32_t MixMaterial(std::int32_t a, std::int32_t b) {
  // The table covers materials 0 to 8 only; a number outside that range on either side gives
  // MIX_NONE.
  if (a < 0 || b < 0 || a >= 9 || b >= 9) return MIX_NONE;
  return kMix[a][b];
}

const TilePoint& OrientedPoint(std::int32_t orientation, std::int32_t point) {
  // The mask wraps the orientation, so 8 is 0 and -1 is 7. A point number out of range, negative
  // ones included, falls back to point 0.
  return GetTables().points[orientation & 7][point >= 0 && point < TILE_POINT_COUNT ? point : 0];
}

const TilePattern& GetTilePattern(std::int32_t pattern) {
  // A number out of range gives pattern 0, the plain cell, so the reference can be used without a
  // test.
  return GetTables().patterns[pattern >= 0 && pattern < TILE_PATTERN_COUNT ? pattern : 0];
}
