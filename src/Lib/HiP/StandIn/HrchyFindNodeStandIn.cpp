// STAND-IN for the hierarchy plug-in's node search until that plug-in lands: searches the plug's
// hierarchy data in data order (the plug-in searches its linked tree depth first), names read as
// offsets or, once the hierarchy is relocated, as addresses; every name is checked against the block.
#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPlugHrchy.h"

#include <cstring>

void* HiPlugHrchy_FindNode(HiGPlugBlock* plug, const char* name) {
  if (plug == nullptr || name == nullptr) return nullptr;
  auto* payload = static_cast<std::uint8_t*>(HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_HRCHY), 0x01000001u));
  if (payload == nullptr) return nullptr;
  std::uint8_t* head = payload - sizeof(HiGDataBlock);
  const std::uint32_t size = reinterpret_cast<HiGDataBlock*>(head)->rows * 16u;
  std::uint32_t words[4];
  std::memcpy(words, payload, sizeof words);
  const std::uint32_t base = words[1] ? addr32::ToAddr(head) : 0;
  if (size < 32 || words[3] > (size - 32) / 112) return nullptr;
  for (std::uint32_t i = 0; i < words[3]; ++i) {
    std::uint8_t* node = payload + 16 + 112 * i;
    std::uint32_t nameWord;
    std::memcpy(&nameWord, node + 48, 4);
    const std::uint32_t offset = nameWord - base;
    if (offset >= size || std::memchr(head + offset, 0, size - offset) == nullptr) continue;
    if (std::strcmp(reinterpret_cast<const char*>(head + offset), name) == 0) return node;
  }
  return nullptr;
}
