// Relocation of the base matrices, with every name and link checked against its data block.
#include "Lib/HiP/HiPBaseMatrix.h"

#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/Utillty/HiError.h"

namespace {

std::uint8_t* HeadOf(void* payload) { return static_cast<std::uint8_t*>(payload) - sizeof(HiGDataBlock); }
std::uint32_t SizeOf(void* payload) { return reinterpret_cast<HiGDataBlock*>(HeadOf(payload))->rows * 16u; }

// Records that fit the block.
bool CountFits(void* payload) {
  const auto* header = static_cast<const HiPBaseMatrixHeader*>(payload);
  const std::uint32_t size = SizeOf(payload);
  return size >= 32 && header->count <= (size - 32) / sizeof(HiPBaseMatrixRecord);
}

}  // namespace

HiPBaseMatrixRecord* HiPBaseMatrix_GetRecord(void* payload, std::uint32_t i) {
  return reinterpret_cast<HiPBaseMatrixRecord*>(static_cast<std::uint8_t*>(payload) + 16) + i;
}

// The names and links of every record, as file offsets (base 0) or relocated addresses (base = the
// block's address).
static bool CheckRecords(void* payload, std::uint32_t base) {
  const auto* header = static_cast<const HiPBaseMatrixHeader*>(payload);
  if (!CountFits(payload)) {
    HiErrorPrintf("HiP BaseMatrix : %u records do not fit the data block\n", header->count);
    return false;
  }
  std::uint8_t* head = HeadOf(payload);
  const std::uint32_t size = SizeOf(payload);
  // Names lie after the records, which are written every frame, so that they stay intact.
  const std::uint64_t recordsEnd = 32 + std::uint64_t{sizeof(HiPBaseMatrixRecord)} * header->count;
  for (std::uint32_t i = 0; i < header->count; ++i) {
    const HiPBaseMatrixRecord* record = HiPBaseMatrix_GetRecord(payload, i);
    const std::uint32_t name = record->name - base;
    if (name < recordsEnd || name >= size || std::memchr(head + name, 0, size - name) == nullptr) {
      HiErrorPrintf("HiP BaseMatrix : name of record %u lies outside its data block\n", i);
      return false;
    }
    const std::uint32_t expected = i + 1 < header->count ? base + 32 + 160 * (i + 1) : 0;
    if (record->next != expected) {
      HiErrorPrintf("サイズ不一致");
      return false;
    }
  }
  return true;
}

bool HiShape_RelocateBaseMatrices(void* payload) {
  auto* header = static_cast<HiPBaseMatrixHeader*>(payload);
  if (SizeOf(payload) < 32) {
    HiErrorPrintf("HiP BaseMatrix : data block too short\n");
    return false;
  }
  const std::uint32_t base = addr32::ToAddr(HeadOf(payload));
  // A file may carry the relocated mark: relocated data are checked as addresses all the same.
  if (header->state == HIP_BASE_MATRIX_RELOCATED) return CheckRecords(payload, base);
  if (!CheckRecords(payload, 0)) return false;
  for (std::uint32_t i = 0; i < header->count; ++i) {
    HiPBaseMatrixRecord* record = HiPBaseMatrix_GetRecord(payload, i);
    record->name += base;
    if (record->next != 0) record->next += base;
    record->shape = 0;  // the shape plug-in binds it
  }
  header->state = HIP_BASE_MATRIX_RELOCATED;
  return true;
}
