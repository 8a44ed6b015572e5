#pragma once
// RGBA colour of four floats, each kept in 0..1 by the clamping setters.
#include <cstdint>

// Above 1 gives 1, below 0 gives 0.
float ClampUnit(float value);

class CColor {
 public:
  CColor() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
  CColor(float red, float green, float blue, float alpha) { SetFloats(red, green, blue, alpha); }
  CColor(int red, int green, int blue, int alpha) { SetBytes(red, green, blue, alpha); }
  explicit CColor(std::uint32_t rgba) { SetPacked(rgba); }

  // Each clamped to 0..1.
  void SetFloats(float red, float green, float blue, float alpha);
  void Set(float red, float green, float blue, float alpha) { SetFloats(red, green, blue, alpha); }
  // Each (byte & 255) / 255.
  void SetBytes(int red, int green, int blue, int alpha);
  void SetByteValues(int red, int green, int blue, int alpha) { SetBytes(red, green, blue, alpha); }
  // 0xRRGGBBAA.
  void SetPacked(std::uint32_t rgba);
  void FromPacked(std::uint32_t rgba) { SetPacked(rgba); }
  // Each channel times 255 truncated toward zero: 0xRRGGBBAA.
  std::uint32_t ToPacked() const;
  void GetBytes(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::uint8_t* alpha) const;
  void GetRgbBytes(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) const;
  void GetFloats(float* red, float* green, float* blue, float* alpha) const;
  void SetAlpha(float alpha) { a = ClampUnit(alpha); }
  void SetAlphaByte(std::uint8_t alpha) { a = alpha / 255.0f; }
  // All four times s, then clamped.
  void Scale(float s);
  CColor& Copy(const CColor& other);

  float r, g, b, a;
};
static_assert(sizeof(CColor) == 16);
