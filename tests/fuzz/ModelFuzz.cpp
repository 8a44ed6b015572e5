// Fuzz target: model images in the low arena, checked and parsed in place, then their top-level
// entries looked up and each found plug's references followed.
#include <cstdint>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiError.h"
#include "Lib/HiG/HiGData.h"

namespace {
void Quiet(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  HiSetErrorCallback(Quiet);
  const std::size_t length = (size + 16 + 4095) / 4096 * 4096;
  auto* base = static_cast<std::uint8_t*>(addr32::ReserveLowArena(length));
  if (!base) return 0;
  std::memcpy(base, data, size);
  const auto imageSize = static_cast<std::uint32_t>(size);
  if (HiGParseData(base, imageSize) == HIG_OK) {
    // Parsing twice leaves the image as it is.
    HiGParseData(base, imageSize);
    static const char* const kNames[] = {"Frame", "Micro", "Shape", "Hrchy", "Tim2", ""};
    for (const char* name : kNames) {
      HiGPlugBlock* block = nullptr;
      if (HiGFindEntry(base, name, &block) != HIG_OK || !block) continue;
      HiGRef* ref = nullptr;
      HiGFindBlockItem(block, &ref, 0, 0);
      void* payload = nullptr;
      HiGGetBlockData(block, &payload, 0, 0);
      HiGGetPlugData(block, 0, 0);
    }
  }
  HiGForgetData(base);
  addr32::ReleaseLowArena(base, length);
  return 0;
}
