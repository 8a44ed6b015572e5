/*
 * Reads a compressed file, decodes it into a buffer the object owns and attaches the directory to
 * that buffer.
 */
#include "Lib/File/MemoryPack.h"

#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"

CMemoryPack::Result CMemoryPack::Load(const char* path) {
  CPackDir* previous = g_FileDevice.m_pCurPack;
  // A current pack would be searched first; it is put back before any return, so a failed load
  // does not lose it.
  g_FileDevice.m_pCurPack = nullptr;
  std::size_t packedSize = 0;
  const std::unique_ptr<std::uint8_t[]> packed = ReadWholeFile(path, &packedSize);
  g_FileDevice.m_pCurPack = previous;
  if (!packed) return kMissing;
  const std::uint32_t size = SlzData::GetSize(packed.get(), packedSize, 0);
  if (size == 0) return kDamaged;
  m_pImage.reset(new std::uint8_t[size]);
  if (!SlzData::Decode(packed.get(), packedSize, m_pImage.get(), size, 0) ||
      !m_Dir.Attach(m_pImage.get(), size))
    return kDamaged;
  return kLoaded;
}
