#pragma once
// The side-by-side benchmark's drawing through EGL and OpenGL ES 2 on the system's software
// OpenGL driver (forced to its LLVM-based rasterizer), into an off-screen framebuffer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PeerScenes.h"

namespace peer {

class GlesRenderer {
 public:
  // `threads` goes to the driver as LP_NUM_THREADS before its display opens.
  static std::unique_ptr<GlesRenderer> Open(int threads, std::string* error);
  ~GlesRenderer();
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;
  // Draws the scene and waits until every pixel is written (glFinish).
  void Draw(const Scene& scene);
  // The colour buffer as X8R8G8B8 words, top row first.
  std::vector<std::uint32_t> Pixels();
  const std::string& Renderer() const { return renderer_; }

 private:
  GlesRenderer() = default;
  bool Init(std::string* error);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string renderer_;
};

}  // namespace peer
