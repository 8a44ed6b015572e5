// Fuzz target: model images in the low arena, checked and parsed in place, then their top-level
// entries looked up and each found plug's references followed.
#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/Utillty/HiError.h"

namespace {
void Quiet(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One low-arena block for every input, ending at an inaccessible page: the image is copied so that
  // it ends right before it, and a read past its end faults.
  constexpr std::size_t kMax = 1u << 20, kPage = 4096;
  static std::uint8_t* const arena = [] {
    auto* base = static_cast<std::uint8_t*>(addr32::ReserveLowArena(kMax + 2 * kPage));
    if (base) mprotect(base + kMax + kPage, kPage, PROT_NONE);
    return base;
  }();
  if (!arena || size > kMax) return 0;
  HiSetErrorCallback(Quiet);
  auto* image = reinterpret_cast<std::uint8_t*>(
      reinterpret_cast<std::uintptr_t>(arena + kMax + kPage - size) & ~std::uintptr_t{15});
  std::memcpy(image, data, size);
  const auto imageSize = static_cast<std::uint32_t>(size);
  if (HiGParseData(image, imageSize) == HIG_OK) {
    // Parsing twice leaves the image as it is.
    HiGParseData(image, imageSize);
    static const char* const kNames[] = {"Frame", "Micro", "Shape", "Hrchy", "Tim2", ""};
    for (const char* name : kNames) {
      HiGPlugBlock* block = nullptr;
      if (HiGFindEntry(image, name, &block) != HIG_OK || !block) continue;
      HiGRef* ref = nullptr;
      HiGFindBlockItem(block, &ref, 0, 0);
      void* payload = nullptr;
      HiGGetBlockData(block, &payload, 0, 0);
      HiGGetPlugData(block, 0, 0);
    }
  }
  HiGForgetData(image);
  return 0;
}
