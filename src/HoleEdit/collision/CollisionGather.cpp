// The triangles of an edited hole's collision, read back from its model images: the shapes and their
// strips as the engine draws them, tagged with materials and filed per block into quadrants.
#include <algorithm>
#include <cfloat>
#include <cstring>

#include "HoleEdit/collision/HoleEditCollision.h"
#include "HoleEdit/geom/TileTables.h"

namespace {

// Turns the terrain and water model images into collision parts, each with vertices, triangles and
// one cell per shape. CollectParts splits the terrain into course and cup shapes, AddParts groups
// shapes so that a part stays within its limits, and CollectPart counts the points, reads the
// triangles and then files them into the cells' quadrants. Offsets found in an image are relative
// to its Shape or Hrchy data block, and 0 stands for a block or entry that was not found. A read
// that fails makes the collection return false, with the parts gathered so far left in m_Parts.
constexpr std::uint32_t kVersion1 = 0x01000001u;
constexpr std::uint32_t kHeadEntry = 16;    // a plug name of 12 bytes and its offset
constexpr std::uint32_t kShapeHead = 128;   // a shape record before its geometries
constexpr std::uint32_t kGeometry = 112;    // a geometry record
constexpr std::uint32_t kNodeBytes = 112;   // a hierarchy node
constexpr std::uint32_t kNoDraw = 0x8000u;  // bit 15 of a strip point's w: it closes no triangle

bool Word(const std::uint8_t* image, std::uint32_t size, std::uint64_t at, std::uint32_t* out) {
  // The offset is 64 bits wide, so adding 4 cannot wrap past the size test. On failure the output
  // keeps its old value.
  if (image == nullptr || at + 4 > size) return false;
  std::memcpy(out, image + at, 4);
  return true;
}

float Float(const std::uint8_t* image, std::uint64_t at) {
  // There is no range test here: callers must first prove that the bytes lie inside the image.
  float f;
  std::memcpy(&f, image + at, 4);
  return f;
}

// The string at an offset, only when its terminator lies inside the image.
const char* String(const std::uint8_t* image, std::uint32_t size, std::uint64_t at) {
  // A null result is passed on as it is; MaterialOfTexture turns it into -1.
  if (image == nullptr || at >= size) return nullptr;
  const void* end = std::memchr(image + at, 0, size - at);
  return end ? reinterpret_cast<const char*>(image + at) : nullptr;
}

// The first data block of version 1 that the named plug refers to.
std::uint32_t FindPlugData(const std::uint8_t* image, std::uint32_t size, const char* plug) {
  std::uint32_t rows = 0;
  if (!Word(image, size, 12, &rows)) return 0;
  // The row count includes the 16 bytes ahead of the first entry: with 3 rows the entries lie at
  // 16 and 32, and the header ends at 48.
  const std::uint64_t headEnd = std::uint64_t{rows} * 16;
  for (std::uint64_t at = 16; at + kHeadEntry <= headEnd && at + kHeadEntry <= size; at += kHeadEntry) {
    // The 13th byte stays zero, so a name that fills all 12 bytes is still terminated for strcmp.
    char name[13] = {};
    std::memcpy(name, image + at, 12);
    if (std::strcmp(name, plug) != 0) continue;
    std::uint32_t offset = 0, refs = 0;
    if (!Word(image, size, at + 12, &offset) || !Word(image, size, std::uint64_t{offset} + 16, &refs))
      return 0;
    // Bits 8-15 hold the number of references: 0x0300 gives 3. They start 32 bytes into the plug
    // and take 16 bytes each, with the version at 4 and the data offset at 8.
    const std::uint32_t count = (refs >> 8) & 0xFF;
    for (std::uint32_t r = 0; r < count; ++r) {
      const std::uint64_t ref = std::uint64_t{offset} + 32 + 16 * r;
      std::uint32_t version = 0, data = 0;
      if (!Word(image, size, ref + 4, &version) || !Word(image, size, ref + 8, &data)) return 0;
      if (version == kVersion1) return data;
    }
    // The first plug of that name decides; a later one with the same name is not tried.
    return 0;
  }
  return 0;
}

}  // namespace

std::uint32_t HoleEditCollision::FindShapeData(const std::uint8_t* image, std::uint32_t size) {
  return FindPlugData(image, size, "Shape");
}

std::uint32_t HoleEditCollision::FindHrchyData(const std::uint8_t* image, std::uint32_t size) {
  return FindPlugData(image, size, "Hrchy");
}

std::int32_t HoleEditCollision::GetShapeCount(const std::uint8_t* image, std::uint32_t size) {
  const std::uint32_t data = FindShapeData(image, size);
  std::uint32_t count = 0;
  // An unreadable image and an image without shapes both give 0, which lets CollectParts treat
  // missing water as no water.
  if (data == 0 || !Word(image, size, std::uint64_t{data} + 28, &count) || count > 0xFFFF) return 0;
  return static_cast<std::int32_t>(count);
}

std::uint32_t HoleEditCollision::GetShapeEntry(const std::uint8_t* image, std::uint32_t size,
                                               std::int32_t n) {
  const std::uint32_t data = FindShapeData(image, size);
  if (data == 0 || n < 0 || n >= GetShapeCount(image, size)) return 0;
  std::uint64_t at = std::uint64_t{data} + 32;
  // Shape records vary in length, so entry n is reached by adding up the sizes of those before it.
  // A size below the record head cannot be right and ends the walk.
  for (std::int32_t i = 0; i < n; ++i) {
    std::uint32_t bytes = 0;
    if (!Word(image, size, at + 8, &bytes) || bytes < kShapeHead) return 0;
    at += bytes;
  }
  // Only the 128-byte head is known to fit when this succeeds; the geometry records behind it need
  // their own range tests.
  return at + kShapeHead <= size ? static_cast<std::uint32_t>(at) : 0;
}

std::int32_t HoleEditCollision::FindShapeByName(const std::uint8_t* image, std::uint32_t size,
                                                const char* prefix) {
  const std::uint32_t data = FindShapeData(image, size);
  const std::int32_t count = GetShapeCount(image, size);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = GetShapeEntry(image, size, i);
    std::uint32_t name = 0;
    // An unreadable record ends the search, whereas a shape whose name cannot be read is merely
    // passed over.
    if (entry == 0 || !Word(image, size, entry, &name)) return -1;
    const char* text = String(image, size, std::uint64_t{data} + name);
    if (text == nullptr) continue;
    // The exporter-style prefix is optional: "shape_cupcap00" and "cupcap00" both match "cupcap".
    if (std::strncmp(text, "shape_", 6) == 0) text += 6;
    if (std::strncmp(text, prefix, std::strlen(prefix)) == 0) return i;
  }
  return -1;
}

std::int32_t HoleEditCollision::MaterialOfTexture(const char* path) {
  if (path == nullptr) return -1;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  // The dot is searched after the last slash, so a dot in a folder name does not cut the path. The
  // name ends at its first dot.
  const char* dot = std::strchr(name, '.');
  const std::size_t length = dot ? static_cast<std::size_t>(dot - name) : std::strlen(name);
  // The whole chip name: "banker" must not take the banker's edge strips.
  for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m) {
    const char* chip = MaterialName(m);
    if (std::strlen(chip) == length && std::strncmp(chip, name, length) == 0) return m;
  }
  return -1;
}

bool HoleEditCollision::CollectParts(const std::uint8_t* terrain, std::uint32_t terrainSize,
                                     const std::uint8_t* water, std::uint32_t waterSize) {
  m_Parts.clear();
  const std::int32_t shapes = GetShapeCount(terrain, terrainSize);
  if (shapes <= 0) return false;
  const std::int32_t cap = FindShapeByName(terrain, terrainSize, "cupcap");
  // The cup shapes must come last, since everything from the first one on is filed as cup: with 40
  // shapes and cap 38, shapes 0-37 are course and 38-39 cup. A cap of 0 leaves no course shapes,
  // and AddParts then fails.
  const std::int32_t courseShapes = cap >= 0 ? cap : shapes;
  if (!AddParts("course", terrain, terrainSize, 0, courseShapes)) return false;
  // m_Parts was cleared above and the course goes in first, so front() is the first course part.
  m_Parts.front().m_bHeightMap = true;
  if (cap >= 0 && !AddParts("cupcap00", terrain, terrainSize, cap, shapes - cap)) return false;
  const std::int32_t waterShapes = GetShapeCount(water, waterSize);
  if (waterShapes > 0 && !AddParts("water", water, waterSize, 0, waterShapes)) return false;
  return true;
}

// Shapes past the vertices or triangle slots a part can name are filed in further parts of the same
// name, split between blocks.
bool HoleEditCollision::AddParts(const char* name, const std::uint8_t* image, std::uint32_t size,
                                 std::int32_t first, std::int32_t count) {
  const std::int32_t end = first + count;
  if (count <= 0) return false;
  while (first < end) {
    std::int32_t n = 0;
    std::int64_t points = 0;
    while (first + n < end) {
      const std::int32_t p = ShapePoints(image, size, first + n);
      if (p < 0) return false;
      // Triangles name vertices with 16 bits, hence 65536 points. Shapes of 30000, 30000 and 10000
      // points give a part of two and a part of one. A shape too large by itself still gets in
      // through n > 0 and is then refused by CollectPart.
      if (n > 0 && points + p > 65536) break;
      points += p;
      ++n;
    }
    if (m_Parts.size() >= kMaxParts) return false;
    m_Parts.emplace_back();
    Part& part = m_Parts.back();
    part.m_Name = name;
    part.m_pImage = image;
    part.m_uImageSize = size;
    part.m_nFirstShape = first;
    part.m_nShapes = n;
    if (!CollectPart(part)) return false;
    // The triangle count is known only after collecting. The leading shapes that fit are kept and
    // the part is collected again, so that its vertices, cells and box no longer include the
    // dropped shapes.
    if (static_cast<std::int32_t>(part.m_Triangles.size()) > kMaxPartTriangles) {
      std::int32_t keep = 0, triangles = 0;
      for (const Cell& cell : part.m_Cells) {
        if (triangles + cell.m_nTriangles > kMaxPartTriangles) break;
        triangles += cell.m_nTriangles;
        ++keep;
      }
      if (keep == 0) return false;
      // n shrinks too, so first moves on by the shapes kept and the dropped ones open the next
      // part.
      part.m_nShapes = n = keep;
      if (!CollectPart(part)) return false;
    }
    first += n;
  }
  return true;
}

bool HoleEditCollision::CollectPart(Part& part) {
  // Everything is reset because AddParts may collect the same part twice with a different shape
  // count.
  part.m_Vertices.clear();
  part.m_Triangles.clear();
  part.m_Cells.assign(static_cast<std::size_t>(part.m_nShapes), Cell{});
  // An inverted box, so the first cell box merged in SortIntoCells replaces both corners.
  part.m_vMin = {FLT_MAX, FLT_MAX, FLT_MAX, 1.0f};
  part.m_vMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
  const std::int32_t points = CountTriangles(part);
  if (points < 0 || points > 65536) return false;
  part.m_Vertices.reserve(static_cast<std::size_t>(points));
  // A strip of n points closes at most n - 2 triangles, so the point total less 2 is enough for
  // all strips.
  part.m_Triangles.reserve(static_cast<std::size_t>(std::max(points - 2, 0)));
  // The order matters: sorting reads the vertices and triangles that collecting has just filled.
  return CollectTriangles(part) && SortIntoCells(part);
}

// The strip points of one shape (-1 when the image cannot be read).
std::int32_t HoleEditCollision::ShapePoints(const std::uint8_t* image, std::uint32_t size,
                                            std::int32_t shape) {
  const std::uint32_t data = FindShapeData(image, size), entry = GetShapeEntry(image, size, shape);
  std::uint32_t geometries = 0;
  if (entry == 0 || !Word(image, size, std::uint64_t{entry} + 4, &geometries)) return -1;
  std::int64_t points = 0;
  for (std::uint32_t g = 0; g < geometries; ++g) {
    // Each geometry names a point group by its offset from the data block, and the group's point
    // count lies 12 bytes into it.
    std::uint32_t group = 0, n = 0;
    if (!Word(image, size, std::uint64_t{entry} + kShapeHead + kGeometry * g + 96, &group) ||
        !Word(image, size, std::uint64_t{data} + group + 12, &n))
      return -1;
    points += n;
    // Keeps the sum within the 32-bit result.
    if (points > 0x7FFFFFFF) return -1;
  }
  return static_cast<std::int32_t>(points);
}

// The strip points of the part's shapes (-1 when the image cannot be read).
std::int32_t HoleEditCollision::CountTriangles(const Part& part) const {
  std::int64_t points = 0;
  // The result counts points, including those that close no triangle, so it is an upper bound on
  // the triangles.
  for (std::int32_t s = part.m_nFirstShape; s < part.m_nFirstShape + part.m_nShapes; ++s) {
    const std::int32_t n = ShapePoints(part.m_pImage, part.m_uImageSize, s);
    if (n < 0) return -1;
    points += n;
    if (points > 0x7FFFFFFF) return -1;
  }
  return static_cast<std::int32_t>(points);
}

bool HoleEditCollision::CollectTriangles(Part& part) {
  const std::uint8_t* image = part.m_pImage;
  const std::uint32_t size = part.m_uImageSize, data = FindShapeData(image, size);
  for (std::int32_t k = 0; k < part.m_nShapes; ++k) {
    const std::uint32_t entry = GetShapeEntry(image, size, part.m_nFirstShape + k);
    std::uint32_t geometries = 0;
    if (entry == 0 || !Word(image, size, std::uint64_t{entry} + 4, &geometries)) return false;
    // Lit shapes carry no normals between their positions and texture coordinates.
    const bool normals = image[entry + 19] == 9;
    const auto before = part.m_Triangles.size();
    for (std::uint32_t g = 0; g < geometries; ++g) {
      const std::uint64_t record = std::uint64_t{entry} + kShapeHead + kGeometry * g;
      std::uint32_t texture = 0, group = 0, n = 0;
      if (!Word(image, size, record, &texture) || !Word(image, size, record + 96, &group) ||
          !Word(image, size, std::uint64_t{data} + group + 12, &n))
        return false;
      const std::int32_t material = MaterialOfTexture(String(image, size, std::uint64_t{data} + texture));
      const std::uint64_t positions = std::uint64_t{data} + group + 16;
      // Each block holds 16 bytes per point. For 10 points the texture coordinates start 320 bytes
      // after the positions with normals, 160 without.
      const std::uint64_t uvs = positions + 16ull * n * (normals ? 2 : 1);
      // The texture coordinates come last, so this one test also covers the positions and the
      // unchecked reads below.
      if (uvs + 16ull * n > size) return false;
      // Strips share no vertices: each one appends its own points, and its triangles count from
      // this index.
      const auto first = static_cast<std::uint32_t>(part.m_Vertices.size());
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint64_t p = positions + 16ull * i, t = uvs + 16ull * i;
        part.m_Vertices.push_back({{Float(image, p), Float(image, p + 4), Float(image, p + 8), 1.0f},
                                   Float(image, t),
                                   Float(image, t + 4),
                                   static_cast<std::int32_t>(part.m_Vertices.size())});
      }
      // Written as t + 2 < n because n - 2 would wrap for a strip of fewer than two points.
      for (std::uint32_t t = 0; t + 2 < n; ++t) {
        std::uint32_t w = 0;
        std::memcpy(&w, image + positions + 16ull * (t + 2) + 12, 4);
        // The skipped point still advances t, so the winding of later triangles follows their
        // place in the strip, not the number drawn.
        if (w & kNoDraw) continue;
        const std::uint32_t a = first + t, b = first + t + 1, c = first + t + 2;
        const auto same = [&](std::uint32_t i, std::uint32_t j) {
          const Vector4& p = part.m_Vertices[i].m_vPos;
          const Vector4& q = part.m_Vertices[j].m_vPos;
          return p.x == q.x && p.y == q.y && p.z == q.z;
        };
        // A triangle with two equal corners has no area; the comparison is exact, so corners that
        // merely lie close together are kept.
        if (same(a, b) || same(b, c) || same(a, c)) continue;
        Triangle triangle;
        // Every second triangle of a strip runs the other way round. Swapping its outer corners
        // gives them all one winding: points 1, 2, 3 at t = 1 are stored as 3, 2, 1.
        if (t % 2 == 0) {
          triangle.m_uVertex[0] = static_cast<std::uint16_t>(a);
          triangle.m_uVertex[2] = static_cast<std::uint16_t>(c);
        } else {
          triangle.m_uVertex[0] = static_cast<std::uint16_t>(c);
          triangle.m_uVertex[2] = static_cast<std::uint16_t>(a);
        }
        triangle.m_uVertex[1] = static_cast<std::uint16_t>(b);
        // A texture that matches no material falls back to material 8, since -1 would not fit the
        // unsigned byte.
        triangle.m_ucMaterial = static_cast<std::uint8_t>(material < 0 ? 8 : material);
        // Counted from the part's first shape, so it indexes m_Cells directly.
        triangle.m_nShape = k;
        part.m_Triangles.push_back(triangle);
      }
    }
    // Covers all geometries of the shape; AddParts uses these counts to find where to cut a part
    // that is too large.
    part.m_Cells[static_cast<std::size_t>(k)].m_nTriangles =
        static_cast<std::int32_t>(part.m_Triangles.size() - before);
  }
  return true;
}

bool HoleEditCollision::SortIntoCells(Part& part) {
  const std::uint8_t* image = part.m_pImage;
  const std::uint32_t size = part.m_uImageSize, data = FindHrchyData(image, size);
  std::uint32_t nodes = 0;
  if (data == 0 || !Word(image, size, std::uint64_t{data} + 28, &nodes)) return false;
  for (std::int32_t k = 0; k < part.m_nShapes; ++k) {
    Cell& cell = part.m_Cells[static_cast<std::size_t>(k)];
    // Node n of the hierarchy supplies the box of shape n, so both lists must be in the same
    // order. The node index is the image's, while the cell index is the part's.
    const std::uint32_t node = static_cast<std::uint32_t>(part.m_nFirstShape + k);
    std::uint32_t box = 0;
    if (node >= nodes || !Word(image, size, std::uint64_t{data} + 32 + kNodeBytes * node + 80, &box) ||
        std::uint64_t{data} + box + 32 > size)
      return false;
    const std::uint64_t at = std::uint64_t{data} + box;
    cell.m_vMin = {Float(image, at), Float(image, at + 4), Float(image, at + 8), 1.0f};
    cell.m_vMax = {Float(image, at + 16), Float(image, at + 20), Float(image, at + 24), 1.0f};
    part.m_vMin = {std::min(part.m_vMin.x, cell.m_vMin.x), std::min(part.m_vMin.y, cell.m_vMin.y),
                   std::min(part.m_vMin.z, cell.m_vMin.z), 1.0f};
    part.m_vMax = {std::max(part.m_vMax.x, cell.m_vMax.x), std::max(part.m_vMax.y, cell.m_vMax.y),
                   std::max(part.m_vMax.z, cell.m_vMax.z), 1.0f};
    for (auto& list : cell.m_Quadrant) list.clear();
  }
  for (std::size_t t = 0; t < part.m_Triangles.size(); ++t) {
    const Triangle& triangle = part.m_Triangles[t];
    Cell& cell = part.m_Cells[static_cast<std::size_t>(triangle.m_nShape)];
    const float cx = (cell.m_vMin.x + cell.m_vMax.x) * 0.5f, cz = (cell.m_vMin.z + cell.m_vMax.z) * 0.5f;
    for (int q = 0; q < 4; ++q) {
      // Bit 0 of q picks the half in x and bit 1 the half in z, split at the middle of the cell's
      // box.
      const float x0 = q & 1 ? cx : cell.m_vMin.x, x1 = q & 1 ? cell.m_vMax.x : cx;
      const float z0 = q & 2 ? cz : cell.m_vMin.z, z1 = q & 2 ? cell.m_vMax.z : cz;
      bool reaches = false;
      for (int e = 0; e < 3 && !reaches; ++e) {
        const Vector4& a = part.m_Vertices[triangle.m_uVertex[e]].m_vPos;
        const Vector4& b = part.m_Vertices[triangle.m_uVertex[(e + 1) % 3]].m_vPos;
        // Compares the edge's bounding box, not the edge itself, so a quadrant may list a triangle
        // that only passes near it. Limits are inclusive: a triangle spanning x 6 to 10 and z 1 to
        // 3 in a cell from 0 to 16 goes into quadrants 0 and 1.
        reaches = std::min(a.x, b.x) <= x1 && std::max(a.x, b.x) >= x0 && std::min(a.z, b.z) <= z1 &&
                  std::max(a.z, b.z) >= z0;
      }
      // The index fits 16 bits because 65536 points close at most 65534 triangles.
      if (reaches) cell.m_Quadrant[q].push_back(static_cast<std::uint16_t>(t));
    }
  }
  return true;
}
