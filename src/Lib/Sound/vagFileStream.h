#pragma once
// vagFileStream: a file read through a double buffer of two halves. On this platform the voice
// arrives through the sound kernel's voice stream, so the readers only hold their buffers.
#include <cstdint>

#include "Lib/File/File.h"

class vagFileStream : public CFile {
 public:
  vagFileStream();
  ~vagFileStream() override;

  // Two halves of halfSize bytes, filled in units of readUnit bytes.
  void InitBuffer(std::uint32_t readUnit, std::uint32_t halfSize);
  // Marks n bytes of half h as filled (the console's stream steps fill the halves).
  void SetFilled(int half, std::uint32_t bytes);
  std::uint8_t* Half(int half) { return m_pBuffer ? m_pBuffer + std::uint32_t(half) * m_nHalfSize : nullptr; }
  // Copies up to n bytes, at most what remains of the stream (streamSize); returns the bytes given.
  std::uint32_t Read(void* out, std::uint32_t n, std::uint32_t streamSize);

  std::uint32_t m_nReadUnit;
  std::uint32_t m_nHalfSize;
  std::uint8_t* m_pBuffer;
  int m_nCurrent;
  std::uint32_t m_nReadOffset[2];
  std::uint32_t m_nFill[2];
  std::uint32_t m_nPosition;
};
