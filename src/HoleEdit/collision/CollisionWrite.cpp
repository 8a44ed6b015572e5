// The collision image of an edited hole: header, parts with their trees and the course's height map,
// the attribute table and the root node, written twice (count, then fill an exactly sized block).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/collision/HoleEditCollision.h"
#include "HoleEdit/geom/EditGroundHeight.h"
#include "HoleEdit/geom/TileTables.h"
#include "Lib/Memory/GameNew.h"

namespace {

// Runs one writing sequence twice: first without a buffer, when only the write position advances,
// then into a block of exactly the counted size. Both passes must therefore take the same branches
// and advance by the same lengths, or the second would overrun the block. Build gathers the parts
// and unites their boxes before either pass; each part is then followed by its own tree and, if
// flagged, the height map. Offsets and the total size, known only later, are patched back into
// slots already written.
constexpr std::uint32_t kPartTableEntry = 436;  // room the reader's part records take, with spare
constexpr std::uint32_t kChildSlot = 128;       // room a child node record takes in its parent
constexpr std::uint32_t kNodeTail = 12;         // the reserved word of every node
constexpr std::uint32_t kPartHeader = 160;

// Grows min/max to take in the box a..b. Callers start from an inverted box (FLT_MAX down to
// -FLT_MAX), so the first box widened in replaces it entirely.
void Widen(Vector4& min, Vector4& max, const Vector4& a, const Vector4& b) {
  min = {std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z), 1.0f};
  max = {std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z), 1.0f};
}

}  // namespace

HoleEditCollision::HoleEditCollision() {
  m_vMin = m_vMapMin = {FLT_MAX, FLT_MAX, FLT_MAX, 1.0f};
  m_vMax = m_vMapMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
}

HoleEditCollision::~HoleEditCollision() = default;

void HoleEditCollision::PutU32(std::uint32_t word) {
  if (m_pImage) std::memcpy(m_pImage + m_uPos, &word, 4);
  m_uPos += 4;
}

void HoleEditCollision::PutF32(float value) {
  std::uint32_t word;
  std::memcpy(&word, &value, 4);
  PutU32(word);
}

void HoleEditCollision::PutU16(std::uint16_t half) {
  if (m_pImage) std::memcpy(m_pImage + m_uPos, &half, 2);
  m_uPos += 2;
}

void HoleEditCollision::PutU8(std::uint8_t byte) {
  if (m_pImage) m_pImage[m_uPos] = byte;
  m_uPos += 1;
}

void HoleEditCollision::PutBox(const Vector4& min, const Vector4& max) {
  for (const float f : {min.x, min.y, min.z, 1.0f, max.x, max.y, max.z, 1.0f}) PutF32(f);
}

void HoleEditCollision::PutZeros(std::uint32_t count) {
  if (m_pImage) std::memset(m_pImage + m_uPos, 0, count);
  m_uPos += count;
}

void HoleEditCollision::PutPadWord() {
  // The run is counted from behind the word itself: at position 20 the word ends at 24, so 8 zeros
  // follow up to 32; at position 12 the run is 0.
  const std::uint32_t run = (16 - (m_uPos + 4) % 16) % 16;
  PutU32(run);
  PutZeros(run);
}

void HoleEditCollision::Align(std::uint32_t n) {
  while (m_uPos % n != 0) PutU8(0);
}

// Overwrites a word at an earlier position without moving the write position; does nothing in the
// counting pass.
void HoleEditCollision::PatchU32(std::uint32_t at, std::uint32_t word) {
  if (m_pImage) std::memcpy(m_pImage + at, &word, 4);
}

std::uint8_t* HoleEditCollision::Build(const void* terrain, std::uint32_t terrainSize, const void* water,
                                       std::uint32_t waterSize, const HoleEditData& hole) {
  // Only the pointer is kept, and WriteHeightMap reads the hole through it, so the hole must live
  // through both passes.
  m_pHole = &hole;
  if (!CollectParts(static_cast<const std::uint8_t*>(terrain), terrainSize,
                    static_cast<const std::uint8_t*>(water), water ? waterSize : 0))
    return nullptr;
  // Reset on every call, so that boxes from an earlier Build don't leak into this one.
  m_vMin = m_vMapMin = {FLT_MAX, FLT_MAX, FLT_MAX, 1.0f};
  m_vMax = m_vMapMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
  for (const Part& part : m_Parts) {
    Widen(m_vMin, m_vMax, part.m_vMin, part.m_vMax);
    // A large terrain is split into several parts named "course"; the height map has to span them
    // all, but not the other parts.
    if (part.m_Name == "course") Widen(m_vMapMin, m_vMapMax, part.m_vMin, part.m_vMax);
  }
  m_pImage = nullptr;
  m_uPos = 0;
  WriteAll();
  const std::uint32_t size = m_uPos;
  m_pImage = GAME_NEW std::uint8_t[size];
  m_uPos = 0;
  WriteAll();
  std::uint8_t* image = m_pImage;
  // The caller now owns the block. Clearing the member puts the writer back into counting mode, so
  // a later Put cannot touch the block.
  m_pImage = nullptr;
  return image;
}

void HoleEditCollision::WriteAll() {
  WriteHeader();
  for (const Part& part : m_Parts) {
    WritePart(part);
    WritePartTree(part);
    if (part.m_bHeightMap) WriteHeightMap();
  }
  WriteAttributeTable();
  WriteRootTree();
  Align(16);
  // Patched after the final alignment, so the size at byte 8 includes the padding and is a
  // multiple of 16.
  PatchU32(8, m_uPos);
}

void HoleEditCollision::WriteHeader() {
  PutU32(12);
  PutU32(4);
  PutU32(0);  // the size, filled at the end
  PutPadWord();
  PutBox(m_vMin, m_vMax);
  const auto parts = static_cast<std::uint32_t>(m_Parts.size());
  PutU32(parts);
  PutU32(parts * kPartTableEntry);
  // Room is left zeroed for one record per part. With one part the table runs from byte 56 to 492,
  // where the part begins.
  PutZeros(parts * kPartTableEntry);
}

void HoleEditCollision::WritePart(const Part& part) {
  const std::uint32_t start = m_uPos;
  const auto vertices = static_cast<std::uint32_t>(part.m_Vertices.size());
  const auto triangles = static_cast<std::uint32_t>(part.m_Triangles.size());
  // The fields from here through the nine offset slots add up to exactly these 160 bytes; a field
  // added or resized must keep that sum.
  PutU32(kPartHeader);
  PutZeros(12);
  PutBox(part.m_vMin, part.m_vMax);
  PutBox(part.m_vMin, part.m_vMax);
  PutU32(vertices);
  PutU32(triangles);
  PutU32(triangles * 3);
  PutF32(1.0f);
  PutU8(part.m_bHeightMap ? 1 : 0);
  for (const std::uint8_t b : {0, 1, 0, 1}) PutU8(b);
  PutU8(0);
  PutZeros(22);
  const std::uint32_t offsets = m_uPos;
  // Six of these nine slots are patched below with offsets from the part's start; the last three
  // stay zero.
  PutZeros(9 * 4);
  // Alignment counts from the image's start, not the part's: a part at 492 ends its header at 652,
  // its name starts at 656 and the stored offset is 164.
  Align(16);
  PatchU32(offsets, m_uPos - start);
  for (const char c : part.m_Name) PutU8(static_cast<std::uint8_t>(c));
  PutU8(0);
  Align(16);
  PatchU32(offsets + 4, m_uPos - start);
  for (const Vertex& v : part.m_Vertices) {
    for (const float f : {v.m_vPos.x, v.m_vPos.y, v.m_vPos.z, 1.0f}) PutF32(f);
  }
  PatchU32(offsets + 8, m_uPos - start);
  for (const Vertex& v : part.m_Vertices) {
    PutF32(v.m_fU);
    PutF32(v.m_fV);
  }
  PatchU32(offsets + 12, m_uPos - start);
  for (const Triangle& t : part.m_Triangles)
    for (const std::uint16_t i : t.m_uVertex) PutU16(i);
  // An odd number of triangles leaves the 16-bit indices two bytes short of a word: 3 triangles
  // take 18 bytes and are padded to 20.
  Align(4);
  PatchU32(offsets + 16, m_uPos - start);
  for (const Triangle& t : part.m_Triangles) PutU16(t.m_ucMaterial);
  Align(4);
  PatchU32(offsets + 20, m_uPos - start);
  PutU32(0xFCFCFCFCu);
}

void HoleEditCollision::WritePartTree(const Part& part) {
  // An inner node: box, children's room (none without children), then its tail.
  const auto node = [&](const Vector4& min, const Vector4& max, std::uint32_t children, std::uint32_t count) {
    PutPadWord();
    PutBox(min, max);
    PutU32(children);
    if (children != 0) {
      PutU32(children * kChildSlot);
      PutZeros(children * kChildSlot);
    }
    PutU32(count);
    PutU32(0);
    PutU32(kNodeTail);
    PutU32(0);
    PutU32(0);
  };
  const auto shapes = static_cast<std::int32_t>(part.m_Cells.size());
  // Rounded up to groups of eight cells: 17 cells give 3 groups, the last holding one.
  const std::int32_t groups = (shapes + 7) / 8;
  // The subtraction is done in signed 64 bits and floored at 0, so a part with fewer than two
  // vertices cannot wrap to a huge count.
  node(part.m_vMin, part.m_vMax, static_cast<std::uint32_t>(groups),
       static_cast<std::uint32_t>(
           std::max<std::int64_t>(static_cast<std::int64_t>(part.m_Vertices.size()) - 2, 0)));
  for (std::int32_t g = 0; g < groups; ++g) {
    const std::int32_t first = g * 8, last = std::min(first + 8, shapes);
    Vector4 min = {FLT_MAX, FLT_MAX, FLT_MAX, 1.0f}, max = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 1.0f};
    std::uint32_t filled = 0, total = 0;
    for (std::int32_t s = first; s < last; ++s) {
      const Cell& cell = part.m_Cells[static_cast<std::size_t>(s)];
      Widen(min, max, cell.m_vMin, cell.m_vMax);
      // Only cells with triangles get a node below, so only they may count as children; the
      // group's box still takes in the empty ones.
      if (cell.m_nTriangles > 0) ++filled;
      total += static_cast<std::uint32_t>(cell.m_nTriangles);
    }
    // Written even when no cell is filled, since the part's top node has already counted every
    // group as a child.
    node(min, max, filled, total);
    for (std::int32_t s = first; s < last; ++s) {
      const Cell& cell = part.m_Cells[static_cast<std::size_t>(s)];
      if (cell.m_nTriangles == 0) continue;
      std::uint32_t quadrants = 0;
      // Empty quadrants are skipped below, so the child count and the reserved room must leave
      // them out too.
      for (const auto& list : cell.m_Quadrant) quadrants += list.empty() ? 0 : 1;
      node(cell.m_vMin, cell.m_vMax, quadrants, static_cast<std::uint32_t>(cell.m_nTriangles));
      const float cx = (cell.m_vMin.x + cell.m_vMax.x) * 0.5f, cz = (cell.m_vMin.z + cell.m_vMax.z) * 0.5f;
      for (int q = 0; q < 4; ++q) {
        const auto& list = cell.m_Quadrant[q];
        if (list.empty()) continue;
        // Bit 0 of q picks the upper half in x, bit 1 the upper half in z; q = 2 spans min.x..cx
        // and cz..max.z. Height is not split.
        const Vector4 qmin = {q & 1 ? cx : cell.m_vMin.x, cell.m_vMin.y, q & 2 ? cz : cell.m_vMin.z, 1.0f};
        const Vector4 qmax = {q & 1 ? cell.m_vMax.x : cx, cell.m_vMax.y, q & 2 ? cell.m_vMax.z : cz, 1.0f};
        PutPadWord();
        PutBox(qmin, qmax);
        PutU32(0);
        PutU32(static_cast<std::uint32_t>(list.size()));
        // This word is 1 in a leaf, where the triangle list follows, and 0 in an inner node.
        PutU32(1);
        // The reader names a triangle by its first index slot.
        for (const std::uint16_t t : list) PutU16(static_cast<std::uint16_t>(t * 3));
        Align(4);
        PutU32(kNodeTail);
        PutU32(0);
        PutU32(0);
      }
    }
  }
}

// The course's ground in 1 m samples over the box of all its blocks.
void HoleEditCollision::WriteHeightMap() {
  const Vector4& min = m_vMapMin;
  const Vector4& max = m_vMapMax;
  // Whole metres plus the starting sample: a width of 250.7 gives 251 samples, at offsets 0 to
  // 250.
  const auto nx = static_cast<std::uint32_t>(std::trunc(max.x - min.x)) + 1;
  const auto nz = static_cast<std::uint32_t>(std::trunc(max.z - min.z)) + 1;
  // The floor of 1 keeps flat ground from dividing by zero below.
  const float range = std::max(max.y - min.y, 1.0f);
  const auto limit = static_cast<std::uint32_t>(std::trunc(65535.0f / range));
  // Finds the largest power of two that still fits the height range into 16 bits: a range of 20
  // gives limit 3276, so shift 11 (scale 2048), and the top sample is 40960.
  std::int32_t shift = 0;
  while (shift < 30 && (1u << (shift + 1)) <= limit) ++shift;
  PutBox(min, max);
  PutU32(64);
  PutF32(1.0f);
  PutU32(nx);
  PutU32(nz);
  PutF32(min.y);
  PutU32(static_cast<std::uint32_t>(shift));
  PutU32(4);
  PutU32(0);
  const float scale = std::ldexp(1.0f, shift);
  for (std::uint32_t j = 0; j < nz; ++j) {
    for (std::uint32_t i = 0; i < nx; ++i) {
      // The counting pass skips the costly ground lookup, but must advance by the same two bytes a
      // sample takes.
      if (m_pImage == nullptr) {
        m_uPos += 2;
        continue;
      }
      const Vector4 point = {min.x + static_cast<float>(i), 0.0f, min.z + static_cast<float>(j), 1.0f};
      float h = GetEditGroundHeight(*m_pHole, point, true, nullptr, true) - min.y;
      // Heights are stored relative to the box's bottom in unsigned form, so ground below it is
      // raised to 0; points without a surface also get 0.
      if (h < 0.0f || std::fabs(h) < 1.1920929e-7f || m_pHole->GetKind(point) == SURFACE_NONE) h = 0.0f;
      // 65535 would read as "no ground".
      const float scaled = std::min(h * scale, 65534.0f);
      PutU16(static_cast<std::uint16_t>(scaled));
    }
  }
  Align(4);
}
