#pragma once
// Byte layout of collision files (.col). Little-endian; "aligned" means aligned to 16 bytes from the
// start of the image. These records are read with memcpy from any position of the image, so they
// carry plain float arrays rather than the 16-byte vector type.
#include <cstddef>
#include <cstdint>

namespace col {

constexpr std::uint32_t kVersion = 4;
constexpr std::uint32_t kGuardWord = 0xFCFCFCFCu;

// Run-time record sizes that a file reserves room for: the reader of the original builds its part
// records (352 bytes) and octree child records (92 bytes, placed 96 apart) inside declared areas.
constexpr std::uint32_t kPartRecordSize = 352;
constexpr std::uint32_t kOctreeChildRecordSize = 92;
constexpr std::uint32_t kOctreeChildStride = 96;
// An attribute record at run time: the 1,048 file bytes and the in-image flag, word aligned.
constexpr std::uint32_t kAttrRecordRunSize = 1052;

struct FileHeader {
  std::uint32_t headerSize;  // 12
  std::uint32_t version;     // 4
  std::uint32_t totalSize;
};
static_assert(sizeof(FileHeader) == 12);

struct PartHeader {
  std::uint32_t headerSize;  // 160
  std::uint32_t reserved4[3];
  float localMin[4];
  float localMax[4];
  float worldMin[4];
  float worldMax[4];
  std::uint32_t vertexCount;
  std::uint32_t triangleCount;
  std::uint32_t indexCount;
  float one;  // 1.0
  std::uint8_t hasHeightMap;
  std::uint8_t moving;
  std::uint8_t collidable;
  std::uint8_t inImage;
  std::uint8_t reserved100;  // written 1
  std::uint8_t exclusion;
  std::uint8_t reserved102[2];
  std::uint32_t instanceComponent;
  std::uint32_t currentMatrix;
  std::uint32_t previousMatrix;
  std::uint16_t reserved116[2];
  std::uint32_t reserved120;
  std::uint32_t nameOffset;
  std::uint32_t verticesOffset;
  std::uint32_t uvsOffset;
  std::uint32_t indicesOffset;
  std::uint32_t triAttrsOffset;
  std::uint32_t blockSize;
  std::uint32_t reserved148[3];
};
static_assert(sizeof(PartHeader) == 160);
static_assert(offsetof(PartHeader, vertexCount) == 80);
static_assert(offsetof(PartHeader, hasHeightMap) == 96);
static_assert(offsetof(PartHeader, instanceComponent) == 104);
static_assert(offsetof(PartHeader, reserved120) == 120);
static_assert(offsetof(PartHeader, nameOffset) == 124);
static_assert(offsetof(PartHeader, blockSize) == 144);

constexpr std::size_t kPaletteEntries = 256;

struct AttrRecord {
  std::uint32_t reserved0;
  std::uint32_t reserved4;
  std::uint32_t value;                       // the surface code reported in query results
  std::uint32_t width;                       // colour map texels (0 = none)
  std::uint32_t height;                      // colour map texels (0 = none)
  std::uint8_t palette[kPaletteEntries][4];  // red, green, blue, alpha per byte value
  std::uint32_t colourMap;                   // placeholder in the file
};
static_assert(sizeof(AttrRecord) == 1048);
static_assert(offsetof(AttrRecord, palette) == 20);
static_assert(offsetof(AttrRecord, colourMap) == 1044);

struct HeightMapHeader {
  float min[4];
  float max[4];
  std::uint32_t reserved32;
  float cellSize;
  std::uint32_t width;
  std::uint32_t depth;
  float baseHeight;
  std::uint32_t shift;
  std::uint32_t reserved56;
  std::uint32_t gridPlaceholder;
};
static_assert(sizeof(HeightMapHeader) == 64);

// Length of the zero run of an alignment block written at `pos` (its u32 included before the run) so
// that the field after it starts on a 16-byte boundary.
constexpr std::uint32_t AlignmentRun(std::size_t pos) {
  return static_cast<std::uint32_t>((16 - ((pos + 4) % 16)) % 16);
}

constexpr std::size_t RoundUp4(std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); }
constexpr std::size_t RoundUp16(std::size_t n) { return (n + 15) & ~static_cast<std::size_t>(15); }

}  // namespace col
