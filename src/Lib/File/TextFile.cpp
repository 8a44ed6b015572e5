// CTextFile: a whole text file, or a caller's buffer, read line by line.
#include "Lib/File/TextFile.h"

#include "Lib/File/File.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Utillty/HiError.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

CTextFile::CTextFile()
    : m_pData(nullptr), m_nSize(0), m_bOwned(false), m_nPos(0), m_nLine(0), m_bLineCut(false), m_szName{} {}

CTextFile::~CTextFile() { FreeData(); }

// Deletes only an owned buffer and leaves m_nSize alone, so a caller has to set the size along
// with the new pointer. Clearing m_bOwned is what lets SetBuffer store borrowed memory afterwards.
void CTextFile::FreeData() {
  if (m_bOwned) delete[] m_pData;
  m_pData = nullptr;
  m_bOwned = false;
}

bool CTextFile::Open(const char* path) {
  if (std::strlen(path) >= kNameSize) {
    HiErrorPrintf("CTextFile::Open: a path of more than %u characters is refused.\n", kNameSize - 1);
    return false;
  }
  CFile file;
  if (!file.Open(path)) return false;
  const uint32_t size = file.GetExactSize();  // host sizes are whole sectors
  // ReadSync takes and returns an int, so a larger size could not be passed or compared.
  if (size > INT32_MAX) return false;
  char* data = GAME_NEW char[size ? size : 1];
  if (file.ReadSync(data, static_cast<int>(size)) != static_cast<int>(size)) {
    delete[] data;
    return false;
  }
  file.Close();
  // The old text is dropped only once the new one is read completely; a failed Open leaves the
  // previous text and position in place.
  FreeData();
  std::snprintf(m_szName, sizeof m_szName, "%s", path);
  m_pData = data;
  m_nSize = size;
  m_bOwned = true;
  Rewind();
  return true;
}

void CTextFile::SetBuffer(const char* name, const char* data, uint32_t size) {
  FreeData();
  std::snprintf(m_szName, sizeof m_szName, "%s", name ? name : "");
  m_pData = data;
  m_nSize = size;
  Rewind();
}

void CTextFile::Rewind() {
  m_nPos = 0;
  m_nLine = 0;
  m_bLineCut = false;
}

void CTextFile::StripComments() {
  // Each input byte yields at most one output byte, so the input size is enough. The result is an
  // owned copy, even when the text was a caller's buffer. The read position is not reset, so strip
  // before the first ReadLine.
  char* out = GAME_NEW char[m_nSize ? m_nSize : 1];
  uint32_t n = 0;
  bool quoted = false;
  bool lineComment = false;
  bool blockComment = false;
  for (uint32_t i = 0; i < m_nSize; ++i) {
    const char c = m_pData[i];
    const char next = i + 1 < m_nSize ? m_pData[i + 1] : '\0';
    if (c == '\r') continue;
    if (c == '\n' || c == '\0') {
      out[n++] = '\0';  // a line end inside a comment still ends the line
      // Quotes and line comments end with the line, while a block comment stays open across it.
      quoted = false;
      lineComment = false;
      continue;
    }
    if (lineComment) continue;
    if (blockComment) {
      if (c == '*' && next == '/') {
        blockComment = false;
        ++i;
      }
      continue;
    }
    if (!quoted) {
      if ((c == '/' && next == '/') || c == ';') {
        lineComment = true;
        continue;
      }
      if (c == '/' && next == '*') {
        blockComment = true;
        ++i;
        continue;
      }
    }
    if (c == '"') quoted = !quoted;
    out[n++] = c;
  }
  FreeData();
  m_pData = out;
  m_nSize = n;
  m_bOwned = true;
}

bool CTextFile::ReadLine(char* out, uint32_t outSize) {
  if (m_nPos >= m_nSize) return false;
  uint32_t n = 0;
  m_bLineCut = false;
  while (m_nPos < m_nSize) {
    const char c = m_pData[m_nPos++];
    if (c == '\n' || c == '\0') break;
    if (c == '\r') continue;
    // One byte is kept for the NUL. The rest of a long line is still consumed, so the next call
    // starts on a new line: "abcdef" with outSize 4 gives "abc" and sets m_bLineCut.
    if (n + 1 < outSize)
      out[n++] = c;
    else
      m_bLineCut = true;
  }
  if (outSize) out[n] = '\0';
  ++m_nLine;
  return true;
}
