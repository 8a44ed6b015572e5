#pragma once
// The side-by-side benchmark's drawing through our Direct3D 8 device.
#include <d3d8.h>

#include <cstdint>
#include <vector>

#include "PeerScenes.h"

namespace peer {

class OurRenderer {
 public:
  explicit OurRenderer(int threads);
  ~OurRenderer();
  OurRenderer(const OurRenderer&) = delete;
  OurRenderer& operator=(const OurRenderer&) = delete;
  // Draws the scene and waits until every pixel is in the back buffer.
  void Draw(const Scene& scene);
  // The back buffer as X8R8G8B8 words, top row first.
  std::vector<std::uint32_t> Pixels();
  // The back buffer's words as they are, the unused top byte included.
  std::vector<std::uint32_t> Words();
  IDirect3DDevice8* Device() const { return device_; }

 private:
  void Finish();
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  IDirect3DTexture8* texture_ = nullptr;
};

}  // namespace peer
