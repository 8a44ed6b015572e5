#pragma once
// The frame of the font tests: the texture drawing frame, a texture table, the file device in a
// scratch folder, and fonts made from the font fixture builder.
#include <cstring>
#include <optional>
#include <string>

#include "FileDeviceScope.h"
#include "Lib/Font/Font.h"
#include "Lib/Sprite/Texture.h"
#include "TextureDrawEnv.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/FontFile.h"

class FontTestEnv : public TextureDrawEnv {
 protected:
  void SetUp() override {
    TextureDrawEnv::SetUp();
    device_.emplace();
    Texture_CreateTable(64);
  }
  void TearDown() override {
    Texture_CreateTable(0);
    device_.reset();
    TextureDrawEnv::TearDown();
  }
  void Write(const std::string& path, const fixtures::Bytes& bytes) {
    std::filesystem::create_directories((device_->Folder() / path).parent_path());
    fixtures::WriteBytes(device_->Folder() / path, bytes);
  }
  // Metrics copied into the font's heap and adopted.
  static bool Adopt(CFont& font, const fixtures::Bytes& ffn) {
    void* image = font.m_Heap.Alloc(ffn.size(), __FILE__, __LINE__, -1, 16);
    std::memcpy(image, ffn.data(), ffn.size());
    if (font.SetMetrics(image, static_cast<std::uint32_t>(ffn.size()))) return true;
    font.m_Heap.Free(image);
    return false;
  }
  // Pixel of a pen position (2D coordinates of 448 lines over the 480-line frame).
  static int PixelX(float x) { return static_cast<int>(x); }
  static int PixelY(float y) { return static_cast<int>(y) + 16; }
  // The frame's pixels, read once after drawing.
  void Snap() { pixels_ = Pixels(); }
  bool Ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= 640 || y >= 480 || pixels_.empty()) return false;
    return (pixels_[static_cast<std::size_t>(y) * 640 + x] & 0xFF) > 0x60;
  }

  std::vector<std::uint32_t> pixels_;

  std::optional<support::FileDeviceScope> device_;
};
