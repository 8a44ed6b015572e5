#pragma once
// The description of one Direct3D texture: a block of the texture table or, embedded in its own
// records, a slot of the texture manager.
#include <d3d8.h>

#include <cstdint>

struct TextureRecord {
  IDirect3DTexture8* pD3DT;
  std::uint32_t w;
  std::uint32_t h;
  D3DFORMAT nD3DF;
  std::uint16_t nDivX;
  std::uint16_t nDivY;
  std::uint32_t nD3DP;  // 0x4000 or more: no palette
};

constexpr std::uint32_t kNoPalette = 0x4000;
constexpr std::uint32_t kNoBlock = 0x4000;
