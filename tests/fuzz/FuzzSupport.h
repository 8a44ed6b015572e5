#pragma once
// Small helpers shared by the fuzz targets: an aligned copy of the input, and a private scratch
// folder for targets whose reader takes a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

// The input copied to a 16-byte aligned block of exactly its size (readers use images in place).
class AlignedCopy {
 public:
  AlignedCopy(const std::uint8_t* data, std::size_t size)
      : size_(size), block_(static_cast<std::uint8_t*>(std::aligned_alloc(16, (size + 15) / 16 * 16 + 16))) {
    if (size) std::memcpy(block_, data, size);
  }
  ~AlignedCopy() { std::free(block_); }
  AlignedCopy(const AlignedCopy&) = delete;
  AlignedCopy& operator=(const AlignedCopy&) = delete;
  std::uint8_t* data() const { return block_; }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  std::uint8_t* block_;
};

// Console memory of the DMA target: packets written at this fixed low address by the seed writer are
// replayed there, their tags' addresses unchanged.
constexpr std::uintptr_t kConsoleBase = 0x30000000;
constexpr std::size_t kConsoleSize = 1 << 20;

// A folder of this process under the temporary folder, made once.
const std::string& ScratchFolder();
// Writes the bytes to ScratchFolder()/name; the full path.
// Points the per-user data and config folders (the log, the card, the settings store) into the
// scratch folder, so that a target never writes into the user's own.
void UseScratchHome();
std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
