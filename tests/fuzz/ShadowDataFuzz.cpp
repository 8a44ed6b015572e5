// Fuzz target: a hole's shadow data file (".swd") as the round hands it to the shadow object: checked,
// then relocated by the shadow object; every record and packet the relocated tree reaches must lie
// inside the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Addr32.h"
#include "Game/GameMain/ShadowData.h"
#include "Lib/HiG/ObbGen.h"
#include "Lib/HiG/PlugShadowObj.h"
#include "Lib/Memory/MainHeap.h"

namespace {

// Walks the relocated tree as the shadow object's drawing does.
void Walk(const std::uint8_t* image, std::size_t size, std::uint32_t address, int depth) {
  if (depth > 64) std::abort();
  const auto* at = static_cast<const std::uint8_t*>(addr32::FromAddr(address));
  if (at < image || at + sizeof(ObbRecord) > image + size) std::abort();
  ObbRecord r;
  std::memcpy(&r, at, sizeof r);
  if (r.size != 0 && r.data != 0) {
    const auto* data = static_cast<const std::uint8_t*>(addr32::FromAddr(r.data));
    if (data < image || data + std::size_t{r.size} * 16 > image + size) std::abort();
  }
  if (r.left) Walk(image, size, r.left, depth + 1);
  if (r.right) Walk(image, size, r.right, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!GetMainHeap()) InitMemory();
  if (size > (1u << 20)) return 0;
  // The round reads the file into a block of the game heap, whose addresses fit the records' fields.
  auto* image = static_cast<std::uint8_t*>(MemAlloc(size ? size : 1, __FILE__, __LINE__, 64));
  if (size) std::memcpy(image, data, size);
  if (ShadowData_Check(image, static_cast<std::uint32_t>(size))) {
    CPlugShadowObj shadow;
    shadow.SetShadowData(image);
    Walk(image, size, addr32::ToAddr(image), 0);
    shadow.SetShadowData(nullptr);
  }
  MemFree(image);
  return 0;
}
