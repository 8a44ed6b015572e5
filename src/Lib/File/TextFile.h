#pragma once
// Line reader over a whole text file held in memory (course descriptions, collision attachments).
#include <cstdint>

class CTextFile {
 public:
  static constexpr uint32_t kNameSize = 512;  // file name: up to 511 characters

  CTextFile();
  ~CTextFile();
  CTextFile(const CTextFile&) = delete;
  CTextFile& operator=(const CTextFile&) = delete;

  // Reads the whole file into an owned buffer; false when it cannot be opened or its path does not
  // fit the name field.
  bool Open(const char* path);
  // Reads from the caller's memory, which stays the caller's.
  void SetBuffer(const char* name, const char* data, uint32_t size);
  // Drops comments and turns every line end into a NUL, keeping the line numbers of the file.
  void StripComments();
  // Copies the next line (without its LF and CRs) into out, at most outSize - 1 bytes and a NUL;
  // a longer line is cut and IsLineCut() tells so. False at the end of the data.
  bool ReadLine(char* out, uint32_t outSize);

  bool IsLineCut() const { return m_bLineCut; }
  uint32_t GetLineNumber() const { return m_nLine; }
  const char* GetFileName() const { return m_szName; }

  const char* m_pData;
  uint32_t m_nSize;
  bool m_bOwned;
  uint32_t m_nPos;
  uint32_t m_nLine;
  bool m_bLineCut;
  char m_szName[kNameSize];

 private:
  void FreeData();
};
