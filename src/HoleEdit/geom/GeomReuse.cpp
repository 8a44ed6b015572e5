// Editor rebuilds: a block whose cells did not change since the previous build is copied from the
// previous image instead of being built again.
#include <cfloat>
#include <cstring>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/collision/HoleEditCollision.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"

namespace {

// Bytes from a shape's entry to its first geometry record. Record g then starts at entry + 128 +
// 112 * g, so for g = 2 it is entry + 352.
constexpr std::uint32_t kShapeHead = 128;
constexpr std::uint32_t kGeometry = 112;
// Tested in the raw bits of a position's fourth word, not in its value as a float.
constexpr std::uint32_t kNoDraw = 0x8000u;

// Copies the bytes, so the offset needs no alignment. It knows no image size: the caller must keep
// at + 4 within the image.
std::uint32_t WordAt(const std::uint8_t* image, std::uint64_t at) {
  std::uint32_t w;
  std::memcpy(&w, image + at, 4);
  return w;
}

float FloatAt(const std::uint8_t* image, std::uint64_t at) {
  float f;
  std::memcpy(&f, image + at, 4);
  return f;
}

// A float colour channel as the byte it was written from.
std::uint8_t Channel(float f) {
  // The negated test sends NaN to 0 together with zero and the negatives. Above it the fraction is
  // cut off, so 127.9 gives 127.
  if (!(f > 0.0f)) return 0;
  return f >= 255.0f ? 255 : static_cast<std::uint8_t>(static_cast<std::int32_t>(f));
}

}  // namespace

// Keeps the pointers without copying what they point to. The image bytes, the grid and the counts
// must therefore stay alive and unchanged until the build that reads them is over.
void HoleEditMakeGeom::UsePrevious(const ModelImage& image, const WorkCell* grid,
                                   const std::unordered_map<std::string, std::int32_t>* counts) {
  m_Previous = image;
  m_pPreviousGrid = grid;
  m_pPreviousCounts = counts;
}

// Both column and row bounds are inclusive. The previous grid is read without a null test, so
// UsePrevious must have set one before this is called.
bool HoleEditMakeGeom::IsBlockUnchanged(std::int32_t c0, std::int32_t c1, std::int32_t r0,
                                        std::int32_t r1) const {
  const WorkCell* now = m_pHole->GetWork();
  const WorkCell* before = m_pPreviousGrid;
  for (std::int32_t r = r0; r <= r1; ++r)
    for (std::int32_t c = c0; c <= c1; ++c) {
      const std::int32_t n = c + GRID_COLUMNS * r;
      // Kind, pattern and height decide alone. Any other cell field that comes to influence the
      // geometry has to be compared here too, or stale blocks would be copied.
      if (now[n].Kind() != before[n].Kind() || now[n].Pattern() != before[n].Pattern() ||
          now[n].m_sHeight != before[n].m_sHeight)
        return false;
    }
  return true;
}

// Finds the block's shape by name in the previous image and turns each of its geometries back into
// vertices, one strip and a material record. The strips are already joined, so JoinStrips has
// nothing to do for them. On false the block may already hold bounds and some geometries, so the
// caller must not take it as empty.
bool HoleEditMakeGeom::ReuseBlock(GeomBlock& block) {
  const auto* image = static_cast<const std::uint8_t*>(m_Previous.m_pData);
  const std::uint32_t size = m_Previous.m_uSize;
  const std::uint32_t data = HoleEditCollision::FindShapeData(image, size);
  const std::int32_t shapes = HoleEditCollision::GetShapeCount(image, size);
  const std::string wanted = "shape_" + block.m_Name;
  std::uint32_t entry = 0;
  // Entry 0 means not found, which also ends the search at the first match.
  for (std::int32_t s = 0; s < shapes && entry == 0; ++s) {
    const std::uint32_t at = HoleEditCollision::GetShapeEntry(image, size, s);
    if (at == 0) return false;
    // Names are offsets from the shape data. The sum is made in 64 bits, so a huge offset cannot
    // wrap round and pass the size test.
    const std::uint64_t name = std::uint64_t{data} + WordAt(image, at);
    // The limit keeps the comparison inside the image. The terminator of the wanted name takes
    // part, so a longer name with the same beginning does not match.
    if (name < size &&
        std::strncmp(reinterpret_cast<const char*>(image + name), wanted.c_str(), size - name) == 0)
      entry = at;
  }
  if (entry == 0) return false;
  // Unlit shapes carry normals between their positions and texture coordinates.
  const bool normals = image[entry + 19] == 9;
  const std::uint32_t geometries = WordAt(image, std::uint64_t{entry} + 4);
  // Inverted bounds: the first vertex replaces both, whatever its position.
  block.m_vMin = {FLT_MAX, FLT_MAX, FLT_MAX, 1.0f};
  block.m_vMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
  for (std::uint32_t g = 0; g < geometries; ++g) {
    const std::uint64_t record = std::uint64_t{entry} + kShapeHead + kGeometry * g;
    if (record + kGeometry > size) return false;
    const std::uint64_t texture = std::uint64_t{data} + WordAt(image, record);
    const std::uint64_t group = std::uint64_t{data} + WordAt(image, record + 96);
    if (texture >= size || group + 16 > size) return false;
    // The name is handed on as a plain C string, so its terminator must lie inside the image.
    if (std::memchr(image + texture, 0, size - texture) == nullptr) return false;
    const std::int32_t material =
        HoleEditCollision::MaterialOfTexture(reinterpret_cast<const char*>(image + texture));
    const std::uint32_t n = WordAt(image, group + 12);
    // The arrays follow one another at 16 bytes a vertex. With n = 4 and normals, positions start
    // at group + 16, normals at + 80, texture coordinates at + 144 and colours at + 208, ending at
    // + 272. Without normals the last two move up by 64.
    const std::uint64_t positions = group + 16, normalsAt = positions + 16ull * n;
    const std::uint64_t uvs = normalsAt + (normals ? 16ull * n : 0), colours = uvs + 16ull * n;
    // The colours come last, so testing their end covers the arrays before them.
    if (material < 0 || colours + 16ull * n > size) return false;
    MaterialRecord& record_ = block.m_Material[material];
    // Not the real cells: a single entry that makes the list non-empty, which is how the count
    // step below recognises a material in use.
    record_.m_Cells.assign(1, 1);
    record_.m_nFirstStrip = static_cast<std::int32_t>(block.m_Strips.size());
    record_.m_nStrips = 1;
    record_.m_nTriangles = 0;
    StripEntry strip{};
    for (std::uint32_t k = 0; k < n; ++k) {
      TerrainVertex v{};
      v.Reset();
      const std::uint64_t p = positions + 16ull * k;
      v.m_vPos = {FloatAt(image, p), FloatAt(image, p + 4), FloatAt(image, p + 8), FloatAt(image, p + 12)};
      const std::uint64_t q = normalsAt + 16ull * k;
      v.m_vNormal = normals ? Vector4{FloatAt(image, q), FloatAt(image, q + 4), FloatAt(image, q + 8), 1.0f}
                            : Vector4{0, 0, 0, 1.0f};
      const std::uint64_t c = colours + 16ull * k;
      v.m_ucR = Channel(FloatAt(image, c));
      v.m_ucGreen = Channel(FloatAt(image, c + 4));
      v.m_ucB = Channel(FloatAt(image, c + 8));
      v.m_ucAlpha = Channel(FloatAt(image, c + 12));
      v.m_nOriginal = static_cast<std::int32_t>(block.m_Vertices.size());
      // The flag shares the word that was just loaded as the position's w, so it is read again as
      // an integer.
      const bool noDraw = (WordAt(image, p + 12) & kNoDraw) != 0;
      strip.m_Points.push_back({static_cast<std::int32_t>(block.m_Vertices.size()),
                                static_cast<std::uint8_t>(noDraw), FloatAt(image, uvs + 16ull * k),
                                FloatAt(image, uvs + 16ull * k + 4)});
      block.m_vMin = {std::min(block.m_vMin.x, v.m_vPos.x), std::min(block.m_vMin.y, v.m_vPos.y),
                      std::min(block.m_vMin.z, v.m_vPos.z), 1.0f};
      block.m_vMax = {std::max(block.m_vMax.x, v.m_vPos.x), std::max(block.m_vMax.y, v.m_vPos.y),
                      std::max(block.m_vMax.z, v.m_vPos.z), 1.0f};
      block.m_Vertices.push_back(v);
    }
    // Without the previous counts, the block's polygons are its drawn triangles with an area.
    for (std::uint32_t t = 2; t < n; ++t) {
      if (strip.m_Points[t].m_bNoDraw) continue;
      const Vector4& a = block.m_Vertices[strip.m_Points[t - 2].m_nVertex].m_vPos;
      const Vector4& b = block.m_Vertices[strip.m_Points[t - 1].m_nVertex].m_vPos;
      const Vector4& c = block.m_Vertices[strip.m_Points[t].m_nVertex].m_vPos;
      // Each point received a vertex of its own above, so indices never coincide here. Only equal
      // positions reveal an empty triangle.
      const auto same = [](const Vector4& x, const Vector4& y) {
        return x.x == y.x && x.y == y.y && x.z == y.z;
      };
      if (!same(a, b) && !same(b, c) && !same(a, c)) ++record_.m_nTriangles;
    }
    block.m_Strips.push_back(std::move(strip));
  }
  // The polygons of a block include its border cells' (which shape its normals but are drawn by
  // the neighbour): the count of the build it is copied from, when known.
  if (m_pPreviousCounts) {
    const auto known = m_pPreviousCounts->find(block.m_Name);
    if (known != m_pPreviousCounts->end()) {
      // The known count covers the whole block, so it goes to the first material in use and the
      // others get 0. Counts of 30 and 12 with a known 50 become 50 and 0, and the block's sum is
      // right.
      for (MaterialRecord& material : block.m_Material) material.m_nTriangles = 0;
      for (MaterialRecord& material : block.m_Material)
        if (!material.m_Cells.empty()) {
          material.m_nTriangles = known->second;
          break;
        }
    }
  }
  return !block.m_Vertices.empty();
}
