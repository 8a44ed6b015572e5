/*
 * Hands out a stream's bytes in order from two buffer halves. SetFilled states how much a half
 * holds, Read drains the current half and moves to the other, and InitBuffer must come first.
 */
#include "Lib/Sound/vagFileStream.h"

#include <algorithm>
#include <cstring>

#include "Lib/Memory/GameNew.h"

vagFileStream::vagFileStream()
    : m_nReadUnit(0),
      m_nHalfSize(0),
      m_pBuffer(nullptr),
      m_nCurrent(0),
      m_nReadOffset{},
      m_nFill{},
      m_nPosition(0) {}

vagFileStream::~vagFileStream() { delete[] m_pBuffer; }

void vagFileStream::InitBuffer(std::uint32_t readUnit, std::uint32_t halfSize) {
  delete[] m_pBuffer;
  m_nReadUnit = readUnit;
  m_nHalfSize = halfSize;
  m_pBuffer = new ("src/Lib/Sound/vagFileStream", 64) std::uint8_t[std::size_t(halfSize) * 2];
  m_nCurrent = 0;
  m_nReadOffset[0] = m_nReadOffset[1] = 0;
  m_nFill[0] = m_nFill[1] = 0;
  m_nPosition = 0;
}

void vagFileStream::SetFilled(int half, std::uint32_t bytes) {
  m_nFill[half & 1] = std::min(bytes, m_nHalfSize);
  m_nReadOffset[half & 1] = 0;
}

std::uint32_t vagFileStream::Read(void* out, std::uint32_t n, std::uint32_t streamSize) {
  if (!m_pBuffer) return 0;
  // The test keeps the unsigned difference from wrapping past the end. At position 950 of 1,000, a
  // request for 100 becomes 50.
  n = std::min(n, streamSize > m_nPosition ? streamSize - m_nPosition : 0);
  if (IsOpen()) Sync();
  auto* dst = static_cast<std::uint8_t*>(out);
  std::uint32_t given = 0;
  int h = m_nCurrent;
  std::uint32_t held = m_nFill[h] - m_nReadOffset[h];
  if (held >= n) {
    std::memcpy(dst, Half(h) + m_nReadOffset[h], n);
    m_nReadOffset[h] += n;
    given = n;
  } else {
    // The rest of this half, then the other half when it holds enough.
    std::memcpy(dst, Half(h) + m_nReadOffset[h], held);
    given = held;
    m_nReadOffset[h] = m_nFill[h] = 0;
    m_nCurrent = h ^= 1;
    const std::uint32_t rest = n - held;
    // The other half is used only if it covers the whole rest. With 300 bytes held, 500 wanted and
    // 100 in the other half, the call gives 300 and leaves the 100 for the next one.
    if (m_nFill[h] - m_nReadOffset[h] >= rest) {
      std::memcpy(dst + held, Half(h) + m_nReadOffset[h], rest);
      m_nReadOffset[h] += rest;
      given += rest;
    }
  }
  m_nPosition += given;
  return given;
}
