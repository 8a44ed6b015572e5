// Enumerator names of formats and presentation intervals for the log lines. Two buffers used in
// turn, so both names of one line with an arrow survive.
#include <cstdio>
#include <cstring>

#include "qmk/qmkTexture/GraphicDevice.h"

namespace {
char g_szName[2][32];
int g_nNext = 0;

// Copies the text into the buffer whose turn it is. The result stays valid through one further
// call and is overwritten by the second. No lock guards the buffers, so the names must be used on
// one thread at a time.
const char* Keep(const char* text) {
  char* out = g_szName[g_nNext];
  g_nNext ^= 1;
  // The longest name passed in, D3DPRESENT_INTERVAL_IMMEDIATE, takes 30 bytes with its terminator;
  // anything over 31 characters would be cut.
  std::snprintf(out, sizeof g_szName[0], "%s", text);
  return out;
}

// Puts the first character in the lowest byte, as Direct3D does for its four-character formats:
// 'D', 'X', 'T', '1' gives 0x31545844. The casts to unsigned char keep a negative char from
// filling the upper bytes.
constexpr unsigned FourCC(char a, char b, char c, char d) {
  return static_cast<unsigned>(static_cast<unsigned char>(a)) |
         (static_cast<unsigned>(static_cast<unsigned char>(b)) << 8) |
         (static_cast<unsigned>(static_cast<unsigned char>(c)) << 16) |
         (static_cast<unsigned>(static_cast<unsigned char>(d)) << 24);
}
}  // namespace

const char* CGraphicDevice::GetFormatName(D3DFORMAT format) {
  struct Name {
    unsigned value;
    const char* text;
  };
  // Keyed by the numeric values of the Direct3D 8 enumeration, which has gaps, so the table is
  // searched and not indexed.
  static const Name kNames[] = {{0, "D3DFMT_UNKNOWN"},
                                {20, "D3DFMT_R8G8B8"},
                                {21, "D3DFMT_A8R8G8B8"},
                                {22, "D3DFMT_X8R8G8B8"},
                                {23, "D3DFMT_R5G6B5"},
                                {24, "D3DFMT_X1R5G5B5"},
                                {25, "D3DFMT_A1R5G5B5"},
                                {26, "D3DFMT_A4R4G4B4"},
                                {27, "D3DFMT_R3G3B2"},
                                {28, "D3DFMT_A8"},
                                {29, "D3DFMT_A8R3G3B2"},
                                {30, "D3DFMT_X4R4G4B4"},
                                {40, "D3DFMT_A8P8"},
                                {41, "D3DFMT_P8"},
                                {50, "D3DFMT_L8"},
                                {51, "D3DFMT_A8L8"},
                                {52, "D3DFMT_A4L4"},
                                {60, "D3DFMT_V8U8"},
                                {61, "D3DFMT_L6V5U5"},
                                {62, "D3DFMT_X8L8V8U8"},
                                {63, "D3DFMT_Q8W8V8U8"},
                                {64, "D3DFMT_V16U16"},
                                {65, "D3DFMT_W11V11U10"},
                                {70, "D3DFMT_D16_LOCKABLE"},
                                {71, "D3DFMT_D32"},
                                {73, "D3DFMT_D15S1"},
                                {75, "D3DFMT_D24S8"},
                                {77, "D3DFMT_D24X8"},
                                {79, "D3DFMT_D24X4S4"},
                                {80, "D3DFMT_D16"},
                                {100, "D3DFMT_VERTEXDATA"},
                                {101, "D3DFMT_INDEX16"},
                                {102, "D3DFMT_INDEX32"},
                                {FourCC('U', 'Y', 'V', 'Y'), "D3DFMT_UYVY"},
                                {FourCC('Y', 'U', 'Y', '2'), "D3DFMT_YUY2"},
                                {FourCC('D', 'X', 'T', '1'), "D3DFMT_DXT1"},
                                {FourCC('D', 'X', 'T', '2'), "D3DFMT_DXT2"},
                                {FourCC('D', 'X', 'T', '3'), "D3DFMT_DXT3"},
                                {FourCC('D', 'X', 'T', '4'), "D3DFMT_DXT4"},
                                {FourCC('D', 'X', 'T', '5'), "D3DFMT_DXT5"},
                                {0x7FFFFFFF, "D3DFMT_FORCE_DWORD"}};
  for (const Name& n : kNames)
    if (n.value == static_cast<unsigned>(format)) return Keep(n.text);
  // Value 0 has its own entry; this text stands for values absent from the table, such as 42.
  return Keep("D3DFMT_UNKNOWN_OTHER");
}

// The intervals are single-bit flags and not counts, so THREE is 4 and FOUR is 8. A value of 3, or
// any other combination of bits, ends in the default case.
const char* CGraphicDevice::GetIntervalName(UINT interval) {
  switch (interval) {
    case 0:
      return Keep("D3DPRESENT_INTERVAL_DEFAULT");
    case 1:
      return Keep("D3DPRESENT_INTERVAL_ONE");
    case 2:
      return Keep("D3DPRESENT_INTERVAL_TWO");
    case 4:
      return Keep("D3DPRESENT_INTERVAL_THREE");
    case 8:
      return Keep("D3DPRESENT_INTERVAL_FOUR");
    case 0x80000000u:
      return Keep("D3DPRESENT_INTERVAL_IMMEDIATE");
    default:
      return Keep("D3DPRESENT_INTERVAL_????????");
  }
}
