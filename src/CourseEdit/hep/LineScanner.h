#pragma once
// Cuts one NUL-terminated text line into tokens.
#include <cstdint>

class CLineScanner {
 public:
  explicit CLineScanner(const char* line) : m_pLine(line), m_nPos(0) {}

  // Skips spaces and tabs (mode 3: tabs only), then copies characters up to one of the mode's
  // delimiters (not consumed). At most outSize - 1 bytes are stored; the scan still runs to the
  // delimiter. Returns the new position.
  int32_t ReadToken(char* out, uint32_t outSize, int mode);
  // "[name]" after optional blanks; empty when no "[" follows. One trailing blank is dropped.
  void ReadBracketName(char* out, uint32_t outSize);
  // Moves forward by n, at most to the end of the line.
  void Advance(int32_t n);
  // Skips spaces and tabs; true when the end of the line is reached.
  bool SkipBlanks();

  const char* m_pLine;
  int32_t m_nPos;
};
