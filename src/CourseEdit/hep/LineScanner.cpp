/*
 * Walks one line with a single cursor, m_nPos, which the methods share, so each call goes on where
 * the last one stopped. The mode passed to ReadToken picks the delimiters, whether quotes hide
 * them and whether brackets nest.
 */
#include "CourseEdit/hep/LineScanner.h"

#include <cstring>

namespace {

// Lead bytes of two-byte characters in the manner of Shift-JIS; 0xA0-0xDF, with the half-width
// katakana, count as single bytes.
bool IsLeadByte(unsigned char c) { return (c >= 0x80 && c <= 0x9F) || c >= 0xE0; }

// Delimiters of the modes that have no bracket or parenthesis tracking.
const char* Delimiters(int mode) {
  switch (mode) {
    case 0:
      return "\t ";
    case 1:
      return "\"";
    case 2:
      return ">";
    case 3:
      return "\t";
    case 4:
      return "\t (";
    case 5:
      return "\t [;=,(";
    case 6:
      return "\t [;=,(-.";
    case 8:
      return "\t ,)[";
    case 10:
      return ";";
    case 12:
      return ",";
    case 13:
      return ":";
    case 14:
      return "\t [];=.,():+-*/|&^~%!<>?{}";
    case 15:
      return "\t ";
    case 16:
      return "[ ";
    case 17:
      return "]";
    case 18:
      return "\t ,";
    default:
      return "";
  }
}

bool HonoursQuotes(int mode) { return (mode >= 7 && mode <= 13) || mode == 15; }

}  // namespace

int32_t CLineScanner::ReadToken(char* out, uint32_t outSize, int mode) {
  const char* line = m_pLine;
  while (line[m_nPos] == '\t' || (mode != 3 && line[m_nPos] == ' ')) ++m_nPos;
  const char* delimiters = Delimiters(mode);
  const bool quotes = HonoursQuotes(mode);
  bool quoted = false;
  int depth = 0;
  uint32_t n = 0;
  auto put = [&](char c) {
    // Written as n + 1 so that an outSize of 0 stores nothing instead of wrapping.
    if (n + 1 < outSize) out[n++] = c;
  };
  for (;;) {
    const unsigned char c = static_cast<unsigned char>(line[m_nPos]);
    if (c == '\0') break;
    // The second byte of a pair may equal a delimiter, such as '[' (0x5B), so both bytes are
    // copied before any delimiter test.
    if (IsLeadByte(c)) {
      put(static_cast<char>(c));
      ++m_nPos;
      if (line[m_nPos] == '\0') break;  // a lead byte cut by the line end stands alone
      put(line[m_nPos++]);
      continue;
    }
    if (quotes && c == '"') {
      quoted = !quoted;
      put('"');
      ++m_nPos;
      continue;
    }
    if (!quoted) {
      // Nested commas stay in the token: in mode 9, "f(a,b),c" gives "f(a,b)", since the first
      // comma is met at depth 1 and the second at depth 0.
      if (mode == 7 || mode == 9) {
        if (c == '(')
          ++depth;
        else if (c == ')') {
          if (depth == 0) break;
          --depth;
        } else if (mode == 9 && c == ',' && depth == 0)
          break;
      } else if (mode == 11) {
        if (c == '[')
          ++depth;
        else if (c == ']') {
          if (depth == 0) break;
          --depth;
        }
      } else if (std::strchr(delimiters, c)) {
        break;
      }
    }
    put(static_cast<char>(c));
    ++m_nPos;
  }
  if (outSize) out[n] = '\0';
  return m_nPos;
}

void CLineScanner::ReadBracketName(char* out, uint32_t outSize) {
  SkipBlanks();
  if (m_pLine[m_nPos] != '[') {
    if (outSize) out[0] = '\0';
    return;
  }
  Advance(1);
  // Mode 17 stops at ']' alone, so a name may hold spaces, as in "Directional Light".
  ReadToken(out, outSize, 17);
  const size_t len = std::strlen(out);
  if (len && (out[len - 1] == ' ' || out[len - 1] == '\t')) out[len - 1] = '\0';
  if (m_pLine[m_nPos] == ']') Advance(1);
}

void CLineScanner::Advance(int32_t n) {
  const int32_t end = static_cast<int32_t>(std::strlen(m_pLine));
  // Compares n with the distance left, so a huge n cannot overflow the sum.
  m_nPos = (n > end - m_nPos) ? end : m_nPos + n;
}

bool CLineScanner::SkipBlanks() {
  while (m_pLine[m_nPos] == ' ' || m_pLine[m_nPos] == '\t') ++m_nPos;
  return m_pLine[m_nPos] == '\0';
}
