#pragma once
// A frame the program saved: a 24-bit bottom-up BMP as the frame capture writes it, read top-down.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct Picture {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // top-down, three bytes a pixel (blue, green, red)

  const std::uint8_t* At(int x, int y) const {
    return &rgb[3 * (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x))];
  }
  int R(int x, int y) const { return At(x, y)[2]; }
  int G(int x, int y) const { return At(x, y)[1]; }
  int B(int x, int y) const { return At(x, y)[0]; }
  // Whether the pixel shows the colour 0xRRGGBB within the tolerance on each channel.
  bool Near(int x, int y, std::uint32_t rgb, int tolerance = 24) const {
    return std::abs(R(x, y) - static_cast<int>(rgb >> 16 & 0xFF)) <= tolerance &&
           std::abs(G(x, y) - static_cast<int>(rgb >> 8 & 0xFF)) <= tolerance &&
           std::abs(B(x, y) - static_cast<int>(rgb & 0xFF)) <= tolerance;
  }
};

inline bool ReadPicture(const std::string& path, Picture& out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
  };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || u32(10) != 54 || (b[28] | b[29] << 8) != 24)
    return false;
  out.width = u32(18);
  out.height = u32(22);
  const std::size_t stride = (out.width * 3 + 3) & ~std::size_t(3);
  if (b.size() < 54 + stride * out.height) return false;
  out.rgb.resize(std::size_t(out.width) * out.height * 3);
  for (std::uint32_t y = 0; y < out.height; ++y)
    std::copy_n(b.begin() + 54 + std::ptrdiff_t((out.height - 1 - y) * stride), out.width * 3,
                out.rgb.begin() + std::ptrdiff_t(y * out.width * 3));
  return true;
}
