#pragma once
// A pack file read whole from the archives or the host folder (never from the current memory pack),
// unpacked and opened as a pack directory in memory: the item packs of the props and the ball.
#include <cstdint>
#include <memory>

#include "Lib/File/PackDir.h"

class CMemoryPack {
 public:
  enum Result { kLoaded, kMissing, kDamaged };

  Result Load(const char* path);
  CPackDir* Dir() { return &m_Dir; }

 private:
  std::unique_ptr<std::uint8_t[]> m_pImage;
  CPackDir m_Dir;
};
