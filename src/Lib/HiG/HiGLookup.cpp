/*
 * Finds plug blocks and their data in a parsed image, walking its rows in place and copying
 * nothing. HiGFindEntry gives a top-level plug block by name; the type look-ups then search that
 * block's references, each built on the one before. Parsing must come first, since block fields
 * are followed as addresses and a file holds offsets there.
 */
#include "Lib/HiG/HiGData.h"

#include "Addr32.h"

#include <cstdint>
#include <cstring>

int HiGFindEntry(void* image, const char* name, HiGPlugBlock** out) {
  const auto* header = static_cast<const HiGDataHeader*>(image);
  // `rows` counts the header itself, so below 2 there are no entries.
  if (!HiGIsParsed(header->flags) || header->rows < 2) return HIG_FAILURE;
  const std::size_t length = std::strlen(name);
  const auto* entry = reinterpret_cast<const HiGDataEntry*>(header + 1);
  for (std::uint32_t i = 1; i < header->rows; ++i, ++entry) {
    // A 12-character name fills its field without a terminator, hence strnlen.
    if (strnlen(entry->name, sizeof entry->name) != length || std::memcmp(entry->name, name, length) != 0)
      continue;
    // An entry without a block names nothing: the caller treats it as absent.
    if (entry->block == 0) return HIG_FAILURE;
    *out = static_cast<HiGPlugBlock*>(addr32::FromAddr(entry->block));
    return HIG_OK;
  }
  return HIG_FAILURE;
}

int HiGFindBlockItem(HiGPlugBlock* block, HiGRef** out, std::uint32_t word0, std::uint32_t word1) {
  // The counts are signed bytes here; no block holds more than 127 of either kind.
  const int count = static_cast<std::int8_t>(block->dataRefs) + static_cast<std::int8_t>(block->plugRefs);
  HiGRef* ref = HiGPlugRefs(block);
  for (int k = 0; k < count; ++k) {
    if (HiGTypeMatch(ref[k].type.word0, ref[k].type.word1, word0, word1)) {
      *out = &ref[k];
      return HIG_OK;
    }
  }
  return HIG_FAILURE;
}

// The type should name a data reference: in a plug block, 16 bytes on is still its own head.
int HiGGetBlockData(HiGPlugBlock* block, void** out, std::uint32_t word0, std::uint32_t word1) {
  HiGRef* ref = nullptr;
  if (HiGFindBlockItem(block, &ref, word0, word1) != HIG_OK) return HIG_FAILURE;
  *out = static_cast<std::uint8_t*>(HiGGetRefBlock(ref)) + sizeof(HiGDataBlock);
  return HIG_OK;
}

void* HiGGetPlugData(HiGPlugBlock* block, std::uint32_t word0, std::uint32_t word1) {
  void* data = nullptr;
  if (HiGGetBlockData(block, &data, word0, word1) != HIG_OK) return nullptr;
  return data;
}

void* HiGGetRefBlock(const HiGRef* ref) { return addr32::FromAddr(ref->block); }
