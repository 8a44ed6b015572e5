#pragma once
// Reads back what a primitive node holds for vertex i: the screen position (centre-origin pixels;
// y in the 448-line screen at the context's vertical scale of one half), the texture coordinates
// and the stored colour bytes.
#include <cstdint>
#include <cstring>

#include "Lib/Scene/PrimitiveNode.h"

namespace support {

struct PrimVertexValue {
  float x, y, z;
  float s, t;
  std::uint8_t r, g, b, a;
};

inline PrimVertexValue PrimVertex(const CPrimitiveNode& node, std::uint32_t i) {
  const std::uint8_t* v = node.GetBuffer() + 48 + 24 * i;
  PrimVertexValue out{};
  std::memcpy(&out.s, v, 4);
  std::memcpy(&out.t, v + 4, 4);
  out.r = v[8], out.g = v[9], out.b = v[10], out.a = v[11];
  std::uint16_t x, y;
  std::uint32_t z;
  std::memcpy(&x, v + 16, 2);
  std::memcpy(&y, v + 18, 2);
  std::memcpy(&z, v + 20, 4);
  out.x = x / 16.0f - 2048.0f;
  out.y = (y / 16.0f - 2048.0f) * 2.0f;
  out.z = static_cast<float>(z & 0xFFFFFF);
  return out;
}

}  // namespace support
