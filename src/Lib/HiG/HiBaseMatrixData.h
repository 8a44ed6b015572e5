#pragma once
// Base matrices as the drawing context reads them: one 160-byte record per hierarchy node holding
// the node's world and normal matrices, bound to the shape it moves.
#include <cstdint>

#include "qmk/console/VuMath.h"

// Payload head: byte 8 is 0 in the file and 2 once relocated; word 3 is the number of records,
// which follow the head row 160 bytes apart.
struct HiPBaseMatrixHeader {
  std::uint32_t unused[2];
  std::uint8_t state;  // 2: relocated
  std::uint8_t pad[3];
  std::uint32_t count;
};
static_assert(sizeof(HiPBaseMatrixHeader) == 16);

constexpr std::uint8_t HIP_BASE_MATRIX_RELOCATED = 2;

struct HiPBaseMatrixRecord {
  Matrix4 world;
  Matrix4 normal;         // rotation and scale, zero translation
  std::uint32_t name;     // offset from the block head; an address once relocated
  std::uint32_t shape;    // back link to the bound shape (0 in the file)
  std::uint32_t next;     // offset of the next record (0 for the last); an address once relocated
  std::uint8_t culling;   // 0: not culled; else 1, plus 2 outside the view, 4 across, 8 inside the guard band
  std::uint8_t kinds[3];  // drawing-variant bytes of the shape plug-in
  std::uint32_t reserved[4];
};
static_assert(sizeof(HiPBaseMatrixRecord) == 160);
