// The surface attributes of an edited hole's materials and the root node over its parts.
#include <cstring>

#include "Game/GameData/MasterData.h"
#include "HoleEdit/collision/HoleEditCollision.h"
#include "HoleEdit/geom/TileTables.h"

namespace {

constexpr std::uint32_t kAttrRecord = 1048;
constexpr std::uint32_t kAttrRoom = 1308;  // the reader's record, with room for its map
constexpr std::uint32_t kMapSide = 16;

// Per material: the attribute code, or -k for the k-th edge map.
constexpr std::int32_t kCodes[MATERIAL_COUNT] = {5,  8,  11, 2,  37, 13, 51, 1,  0, 24,
                                                 -6, -1, -2, -3, -4, -5, -7, -8, 3};

// Edge maps: the code along the strip's inner rows, the code beyond, and the percentage of its width
// where the second begins.
struct EdgeMap {
  std::int32_t first, second, threshold;
};
constexpr EdgeMap kEdgeMaps[8] = {{8, 5, 50}, {5, 11, 30},  {8, 11, 30}, {51, 8, 30},
                                  {8, 1, 50}, {16, 17, 30}, {8, 37, 30}, {13, 13, 50}};

// The palette colour of a code: its colour-table entry. Hard rough's code lies past the table; its
// side of an edge reads as rough, the nearest lie the table has.
void CodeColour(std::int32_t code, std::uint8_t out[4]) {
  if (code < 0 || code >= MASTER_COLOURS) code = 8;
  MasterData::GetColourTable()[code].GetRgbBytes(&out[0], &out[1], &out[2]);
  out[3] = 0;
}

}  // namespace

std::int32_t HoleEditCollision::AttributeCode(std::int32_t material) {
  return material >= 0 && material < MATERIAL_COUNT ? kCodes[material] : 0;
}

void HoleEditCollision::WriteAttributeTable() {
  PutU32(MATERIAL_COUNT);
  PutU32(MATERIAL_COUNT * kAttrRoom);
  PutZeros(MATERIAL_COUNT * kAttrRoom);
  for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m) {
    const std::int32_t code = kCodes[m];
    PutU32(kAttrRecord);
    PutU32(0);
    PutU32(static_cast<std::uint32_t>(code < 0 ? 0 : code));
    PutU32(code < 0 ? kMapSide : 0);
    PutU32(code < 0 ? kMapSide : 0);
    if (code < 0) {
      std::uint8_t colours[2][4];
      CodeColour(kEdgeMaps[-code - 1].first, colours[0]);
      CodeColour(kEdgeMaps[-code - 1].second, colours[1]);
      for (const auto& colour : colours)
        for (const std::uint8_t byte : colour) PutU8(byte);
      PutZeros(254 * 4);
    } else {
      PutZeros(256 * 4);
    }
    PutU32(0);
    if (code < 0) MakeEdgeAttributeMap(-code - 1);
  }
}

void HoleEditCollision::MakeEdgeAttributeMap(std::int32_t row) {
  const EdgeMap& map = kEdgeMaps[row];
  for (std::uint32_t k = 0; k < kMapSide; ++k) {
    const std::uint8_t index = static_cast<std::int32_t>(100 * (k + 1) / kMapSide) < map.threshold ? 0 : 1;
    for (std::uint32_t i = 0; i < kMapSide; ++i) PutU8(index);
  }
  Align(4);
}

void HoleEditCollision::WriteRootTree() {
  const auto parts = static_cast<std::uint32_t>(m_Parts.size());
  PutPadWord();
  PutBox(m_vMin, m_vMax);
  PutU32(1);
  PutU32(128);
  PutZeros(128);
  for (const std::uint32_t w : {0u, 0u, 12u, 0u, 0u}) PutU32(w);
  PutPadWord();
  PutBox(m_vMin, m_vMax);
  for (const std::uint32_t w : {0u, 0u, 0u, 12u, parts, 1u}) PutU32(w);
  for (std::uint32_t p = 0; p < parts; ++p) PutU16(static_cast<std::uint16_t>(p));
  Align(4);
}
