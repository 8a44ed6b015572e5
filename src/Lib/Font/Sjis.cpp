// Shift-JIS to JIS conversion and line counting.
#include "Lib/Font/Sjis.h"

// Walks Shift-JIS text one character at a time without keeping any state. Sjis_CountLine loops
// over SjisNextCode, which uses the lead-byte test to take one or two bytes and passes pairs
// through SjisToJis. Code 0 means the end of the text to both.
bool IsSjisLeadByte(const char* p) {
  const auto c = static_cast<unsigned char>(*p);
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

std::uint16_t SjisToJis(std::uint16_t code) {
  if (code < 256) return code;
  unsigned hi = code >> 8, lo = code & 0xFF;
  // Each lead byte covers two JIS rows, and the trail byte picks one. For 0x82A0, hi becomes 0x11
  // * 2 + 1 = 0x23 and lo drops to 0x9F; that is at least 0x9E, so the result is 0x2422.
  hi = (hi <= 0x9F ? hi - 0x71 : hi - 0xB1) * 2 + 1;
  if (lo > 0x7F) --lo;
  if (lo >= 0x9E) {
    lo -= 0x7D;
    ++hi;
  } else {
    lo -= 0x1F;
  }
  return static_cast<std::uint16_t>((hi & 0xFF) << 8 | (lo & 0xFF));
}

std::uint16_t SjisNextCode(const char* text, const char** next) {
  const auto c = static_cast<unsigned char>(text[0]);
  if (c == 0) {
    *next = text;
    return 0;
  }
  if (!IsSjisLeadByte(text)) {
    *next = text + 1;
    return c;
  }
  // A lead byte cut off by the end of the text ends it.
  if (text[1] == 0) {
    *next = text + 1;
    return 0;
  }
  *next = text + 2;
  return SjisToJis(static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(text[1])));
}

const char* Sjis_CountLine(const char* text, int* count, int mode) {
  const int weight = mode == 2 ? 2 : 1;
  const int spaceWeight = mode == 1 ? 0 : 1;
  int n = 0;
  while (*text != 0) {
    if (*text == '\n') {
      ++text;
      break;
    }
    const char* next = nullptr;
    const std::uint16_t code = SjisNextCode(text, &next);
    text = next;
    if (code == 0) break;
    n += code == ' ' ? spaceWeight : weight;
  }
  *count = n;
  return text;
}
