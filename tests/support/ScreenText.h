#pragma once
// What a person reads off a frame of the program: a part of the picture, scaled up and turned into
// dark letters on a light ground, read by the OCR engine (Ocr.h). Texts are compared in code page
// 932 with the spaces and line breaks the engine puts between letters left out and full-width
// letters, digits and marks read as their ASCII forms.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Ocr.h"
#include "win32/codepage.h"

namespace screen_text {

// The colour of pixel (x, y) as 0xRRGGBB.
using Pixels = std::function<std::uint32_t(int x, int y)>;

struct Area {
  int x0, y0, x1, y1;
};

enum class Letters { kLight, kDark };

// The text in code page 932 as compared: without blanks, full-width ASCII forms folded to ASCII.
inline std::string Normal(const std::string& cp932) {
  std::u16string wide(cp932.size(), u'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
      932, 0, cp932.data(), static_cast<int>(cp932.size()), wide.data(), static_cast<int>(wide.size()))));
  std::u16string kept;
  for (char16_t c : wide) {
    if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\x3000') continue;
    kept += c >= u'\xFF01' && c <= u'\xFF5E' ? static_cast<char16_t>(c - 0xFF01 + '!') : c;
  }
  std::string out(kept.size() * 2, '\0');
  out.resize(
      static_cast<std::size_t>(WideCharToMultiByte(932, 0, kept.data(), static_cast<int>(kept.size()),
                                                   out.data(), static_cast<int>(out.size()), "?", nullptr)));
  return out;
}

// Reads the area of the picture: its pixels' brightness, turned over for light letters, four times
// as large with smooth steps, read by the OCR engine (Ocr.h) as Japanese and English text. With
// PELMO_TEST_DUMP set to a file prefix the picture the engine read is kept there under name.
// Answers the normal form of what was read, empty when the engine failed.
inline std::string Read(const Pixels& pixels, Area area, Letters letters, const std::string& name) {
  constexpr int kScale = 4;
  const int w = area.x1 - area.x0, h = area.y1 - area.y0;
  std::vector<double> grey(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = pixels(area.x0 + x, area.y0 + y);
      const double v = 0.299 * (p >> 16 & 0xFF) + 0.587 * (p >> 8 & 0xFF) + 0.114 * (p & 0xFF);
      grey[static_cast<std::size_t>(y * w + x)] = letters == Letters::kLight ? 255.0 - v : v;
    }
  auto at = [&](int x, int y) {
    return grey[static_cast<std::size_t>(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))];
  };
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(w * kScale * h * kScale));
  for (int y = 0; y < h * kScale; ++y)
    for (int x = 0; x < w * kScale; ++x) {
      // Bilinear between the pixels' centres.
      const double fx = (x + 0.5) / kScale - 0.5, fy = (y + 0.5) / kScale - 0.5;
      const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
      const double ax = fx - ix, ay = fy - iy;
      const double v = (at(ix, iy) * (1 - ax) + at(ix + 1, iy) * ax) * (1 - ay) +
                       (at(ix, iy + 1) * (1 - ax) + at(ix + 1, iy + 1) * ax) * ay;
      const auto level = static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
      scaled[static_cast<std::size_t>(y * w * kScale + x)] = level * 0x010101u;
    }
  if (const char* prefix = std::getenv("PELMO_TEST_DUMP")) {
    std::ofstream out(std::string(prefix) + name + ".pgm", std::ios::binary);
    out << "P5 " << w * kScale << " " << h * kScale << " 255\n";
    for (std::uint32_t p : scaled) out.put(static_cast<char>(p & 0xFF));
  }
  return Normal(win32::Utf8ToCp932(ocr::ReadText(scaled, w * kScale, h * kScale, 1)));
}

// Whether the text read holds the phrase (both in normal form).
inline bool Holds(const std::string& read, const std::string& phrase) {
  return read.find(Normal(phrase)) != std::string::npos;
}

}  // namespace screen_text
