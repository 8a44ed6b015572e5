// STAND-IN: see PrimitiveSpriteStandIn.h.
#include "Lib/HiG/StandIn/PrimitiveSpriteStandIn.h"

#include <cstring>

#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiG.h"
#include "qmk/Gs/GsPacketLayout.h"

namespace {

// Two vertices of 24 bytes behind the PRIM tag, the PRIM value and the vertex tag: 96 bytes.
constexpr std::size_t kBytes = (24 * 2 + 63) / 16 * 16;

// Builds a 96-byte GS packet for one sprite and sends it in a packet of its own. Each vertex takes
// 24 bytes: ST, then colour with Q, then position. Screen x and y are moved by 2048 and stored in
// sixteenths, so x = 320 becomes 37888; y is scaled by m_fVScale first. Depth keeps its low 24
// bits, below a fog byte of 0xFF.
void PutVertex(std::uint8_t* at, const SpriteVertex& v) {
  const float st[2] = {0.0f, 0.0f};
  const float q = 1.0f;
  const auto x = static_cast<std::uint16_t>(static_cast<std::int32_t>((v.x + 2048.0f) * 16.0f));
  const auto y =
      static_cast<std::uint16_t>(static_cast<std::int32_t>((g_HiG.m_fVScale * v.y + 2048.0f) * 16.0f));
  const std::uint64_t xyzf = std::uint64_t{x} | std::uint64_t{y} << 16 |
                             (static_cast<std::uint64_t>(static_cast<std::int32_t>(v.z)) & 0xFFFFFF) << 32 |
                             0xFFull << 56;
  std::memcpy(at, st, 8);
  const std::uint8_t rgba[4] = {v.r, v.g, v.b, v.a};
  std::memcpy(at + 8, rgba, 4);
  std::memcpy(at + 12, &q, 4);
  std::memcpy(at + 16, &xyzf, 8);
}

}  // namespace

void DrawSpriteStandIn(const SpriteVertex& first, const SpriteVertex& second) {
  // Zeroing also fills the unused 8 bytes behind the PRIM value.
  alignas(16) std::uint8_t buffer[kBytes] = {};
  const GifTag primTag{MakeGifTagLo(1, false, false, 0, GIF_REGLIST, 1), 0x00000000FFFFFFF0ull};
  const std::uint64_t prim = 6 | 1u << 3 | 1u << 6;  // sprite, Gouraud, blended
  // Registers are read from the low nibble up: 2, 1, 4 for ST, RGBAQ and XYZF2, the order
  // PutVertex writes.
  const GifTag vertexTag{MakeGifTagLo(2, true, false, 0, GIF_REGLIST, 3), 0xF412};
  std::memcpy(buffer, &primTag, 16);
  std::memcpy(buffer + 16, &prim, 8);
  std::memcpy(buffer + 32, &vertexTag, 16);
  PutVertex(buffer + 48, first);
  // Vertices are packed without padding, so the second starts at 48 + 24 = 72 and ends at 96.
  PutVertex(buffer + 72, second);
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  HiDma_AddDirect(&packet, buffer, kBytes / 16);
  HiDma_End(&packet);
}
