// Fuzz target: SLZ block chains, every block unpacked into an output of its declared size and into
// one a byte short.
#include <cstdint>
#include <vector>

#include "Lib/File/Slz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SlzData slz;
  slz.Attach(data, size);
  for (int n = 0; n < 4; ++n) {
    const std::uint32_t unpacked = SlzData::GetSize(data, size, n);
    if (unpacked == 0 || unpacked > (1u << 20)) continue;
    std::vector<std::uint8_t> out(unpacked);
    SlzData::Decode(data, size, out.data(), out.size(), n);
    SlzData::Decode(data, size, out.data(), out.size() - 1, n);
  }
  return 0;
}
