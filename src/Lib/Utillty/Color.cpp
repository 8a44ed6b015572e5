/*
 * Holds a colour as four float channels and converts it to and from bytes and a packed 32-bit
 * value with red in the top byte. Float input is clamped to 0..1 and integer input is cut to its
 * low 8 bits.
 */
#include "Lib/Utillty/Color.h"

namespace {

constexpr float kByteScale = 0.003921569f;  // 1 / 255

// Truncated toward zero, low 8 bits; a NaN channel gives 0 as the processor's conversion does.
std::uint8_t ToByte(float channel) {
  // Nothing is rounded or clamped: 0.5 gives 127.5 and so 127, while 1.5 would give 382, whose low
  // byte is 126.
  const float v = channel * 255.0f;
  // Written as a negated range test because NaN fails both comparisons.
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  return static_cast<std::uint8_t>(static_cast<int>(v));
}

}  // namespace

float ClampUnit(float value) {
  if (value > 1.0f) return 1.0f;
  if (value < 0.0f) return 0.0f;
  // NaN also ends up here and is passed on unchanged.
  return value;
}

void CColor::SetFloats(float red, float green, float blue, float alpha) {
  r = ClampUnit(red);
  g = ClampUnit(green);
  b = ClampUnit(blue);
  a = ClampUnit(alpha);
}

void CColor::SetBytes(int red, int green, int blue, int alpha) {
  r = static_cast<float>(red & 255) * kByteScale;
  g = static_cast<float>(green & 255) * kByteScale;
  b = static_cast<float>(blue & 255) * kByteScale;
  a = static_cast<float>(alpha & 255) * kByteScale;
}

void CColor::SetPacked(std::uint32_t rgba) {
  // The shifted values still carry the higher channels; the mask in SetBytes removes them.
  SetBytes(static_cast<int>(rgba >> 24), static_cast<int>(rgba >> 16), static_cast<int>(rgba >> 8),
           static_cast<int>(rgba));
}

std::uint32_t CColor::ToPacked() const {
  return static_cast<std::uint32_t>(ToByte(r)) << 24 | static_cast<std::uint32_t>(ToByte(g)) << 16 |
         static_cast<std::uint32_t>(ToByte(b)) << 8 | ToByte(a);
}

void CColor::GetBytes(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::uint8_t* alpha) const {
  GetRgbBytes(red, green, blue);
  *alpha = ToByte(a);
}

void CColor::GetRgbBytes(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) const {
  *red = ToByte(r);
  *green = ToByte(g);
  *blue = ToByte(b);
}

void CColor::GetFloats(float* red, float* green, float* blue, float* alpha) const {
  *red = r;
  *green = g;
  *blue = b;
  *alpha = a;
}

// Alpha is scaled too, and clamping loses the excess: 0.8 doubled and then halved ends at 0.5.
void CColor::Scale(float s) { SetFloats(r * s, g * s, b * s, a * s); }

CColor& CColor::Copy(const CColor& other) {
  r = other.r;
  g = other.g;
  b = other.b;
  a = other.a;
  return *this;
}
