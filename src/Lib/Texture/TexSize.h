#pragma once
// The size of the texture a record's picture lies in: its width and height rounded up to powers of two
// (the TW and TH of its TEX0, the size the device's texture has). Texture coordinates from 0 to 1 span
// it, so an odd-sized picture fills only its upper-left part and texel positions divide by it.
#include <cstdint>

#include "Lib/Texture/TexRecord.h"

namespace tex_size_detail {
inline float Side(std::uint16_t picture, float fallback) {
  if (picture == 0) return fallback;
  std::uint32_t side = 1;
  while (side < picture) side <<= 1;
  return static_cast<float>(side);
}
}  // namespace tex_size_detail

// A null record or an empty picture gives `fallback`.
inline float TexRecord_GetTexWidth(const TexRecord* record, float fallback = 1.0f) {
  return tex_size_detail::Side(record ? record->picture.width : 0, fallback);
}
inline float TexRecord_GetTexHeight(const TexRecord* record, float fallback = 1.0f) {
  return tex_size_detail::Side(record ? record->picture.height : 0, fallback);
}
