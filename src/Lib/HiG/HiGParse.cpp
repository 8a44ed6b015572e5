#include "Lib/HiG/HiGData.h"

#include "Lib/Utillty/HiError.h"

#include "Addr32.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <unordered_map>

namespace {

constexpr std::uint32_t kRow = 16;
// Real models nest a container and its plugs; anything this deep is damage, and would exhaust the stack.
constexpr int kMaxPlugDepth = 256;

// Read-only walk over an unparsed image. Every block is checked before any of its fields is read,
// and every row belongs to at most one structure (header, plug block, data block): parsing then
// converts every reference exactly once, and what a plug-in writes into its data can reach neither
// another block nor a plug's work and argument slots.
class ImageCheck {
 public:
  ImageCheck(const std::uint8_t* base, std::uint32_t size) : base_(base), size_(size) {}

  bool Run() {
    if (size_ < sizeof(HiGDataHeader)) return Fail(0);
    const auto* header = reinterpret_cast<const HiGDataHeader*>(base_);
    const std::uint32_t rows = header->rows == 0 ? 1 : header->rows;
    if (!RowsFit(0, rows) || !Claim(0, rows, false)) return Fail(0);
    for (std::uint32_t i = 1; i < header->rows; ++i) {
      const auto* entry = reinterpret_cast<const HiGDataEntry*>(base_ + kRow * i);
      if (entry->block != 0 && !Plug(entry->block, 0)) return false;
    }
    return true;
  }

  std::uint32_t failedAt() const { return failedAt_; }

 private:
  enum : std::uint8_t { kUnseen = 0, kOnPath = 1, kDone = 2 };

  bool Fail(std::uint32_t offset) {
    failedAt_ = offset;
    return false;
  }

  // A block of `rows` rows at `offset` lies inside the image.
  bool RowsFit(std::uint32_t offset, std::uint32_t rows) const {
    return std::uint64_t{offset} + std::uint64_t{rows} * kRow <= size_;
  }

  bool OnRow(std::uint32_t offset) const { return offset != 0 && offset % kRow == 0 && offset < size_; }

  // Gives rows [offset, offset + rows) to the structure starting at offset; refuses a row that
  // already belongs to another one. The range has been checked to fit.
  bool Claim(std::uint32_t offset, std::uint32_t rows, bool data) {
    const std::uint32_t id = (offset / kRow) * 2 + (data ? 2 : 1);
    const std::uint32_t first = offset / kRow, last = first + rows;
    auto it = owner_.upper_bound(first);
    if (it != owner_.begin() && std::prev(it)->second.end > first) --it;
    for (; it != owner_.end() && it->first < last; ++it) {
      if (it->second.id != id) return false;
    }
    // The id names the first row, so a structure claimed again extends its own range.
    Claimed& mine = owner_[first];
    mine.end = std::max(mine.end, last);
    mine.id = id;
    return true;
  }

  bool Plug(std::uint32_t offset, int depth) {
    if (!OnRow(offset) || !RowsFit(offset, 2)) return Fail(offset);
    const std::uint32_t row = offset / kRow;
    if (path_[row] == kDone) return true;
    if (path_[row] == kOnPath || depth >= kMaxPlugDepth) return Fail(offset);  // a plug that reaches itself
    const auto* block = reinterpret_cast<const HiGPlugBlock*>(base_ + offset);
    const std::uint32_t refs = std::uint32_t{block->dataRefs} + block->plugRefs;
    // The work and argument slots are 0 in a file: a plug-in must never take an address from it.
    if (HiGIsParsed(block->type.word0) || block->func != 0 || block->work != 0 || block->args != 0 ||
        !RowsFit(offset, block->rows) || 2 + refs > block->rows || !Claim(offset, block->rows, false)) {
      return Fail(offset);
    }
    path_[row] = kOnPath;
    const HiGRef* ref = HiGPlugRefs(block);
    for (std::uint32_t k = 0; k < refs; ++k) {
      if (HiGIsParsed(ref[k].type.word0)) return Fail(offset + 32 + kRow * k);
      const bool ok = k < block->dataRefs ? Data(ref[k].block) : Plug(ref[k].block, depth + 1);
      if (!ok) return false;
    }
    path_[row] = kDone;
    return true;
  }

  bool Data(std::uint32_t offset) {
    if (!OnRow(offset) || !RowsFit(offset, 1)) return Fail(offset);
    const auto* block = reinterpret_cast<const HiGDataBlock*>(base_ + offset);
    if (block->rows == 0 || !RowsFit(offset, block->rows) || !Claim(offset, block->rows, true))
      return Fail(offset);
    return true;
  }

  const std::uint8_t* base_;
  std::uint32_t size_;
  // The row ranges claimed so far, by first row; they never overlap. Kept sparse, so the cost follows
  // the blocks an image holds, not the size a caller gives for it.
  struct Claimed {
    std::uint32_t end = 0;  // one past the last row
    std::uint32_t id = 0;   // the structure the parse writes there (its first row and kind)
  };
  std::map<std::uint32_t, Claimed> owner_;
  std::unordered_map<std::uint32_t, std::uint8_t> path_;  // plug blocks on the current path / finished
  std::uint32_t failedAt_ = 0;
};

// The images this process has parsed. The parsed flag of an image says only what its bytes say: a
// file can carry it, so it is believed only for an image parsed here and not yet forgotten. An
// address alone does not name an image (a buffer is read into again, freed memory is handed out
// again): each parse writes a fresh stamp into the header's spare word, and the image is the one
// parsed here only while its bytes still carry that stamp and the parsed flag.
struct ParsedImage {
  std::uint32_t size;
  std::uint32_t stamp;
};
std::mutex g_parsedLock;
std::map<const void*, ParsedImage> g_parsed;
std::uint32_t g_stampSeed = 0;

bool ParsedHere(const void* image, std::uint32_t size) {
  std::lock_guard<std::mutex> lock(g_parsedLock);
  auto found = g_parsed.find(image);
  if (found == g_parsed.end() || found->second.size != size) return false;
  const auto* header = static_cast<const HiGDataHeader*>(image);
  return header->reserved == found->second.stamp && (header->flags & 0xFF000000u) == HIG_PARSED_FLAG;
}

// A stamp no image of the address carried before: a running count from a start no file can know.
std::uint32_t NextStamp(const void* image) {
  if (g_stampSeed == 0) g_stampSeed = std::random_device{}() | 1u;
  std::uint32_t stamp;
  do {
    g_stampSeed = g_stampSeed * 1664525u + 1013904223u;
    stamp = g_stampSeed;
  } while (stamp == 0 || stamp == static_cast<const HiGDataHeader*>(image)->reserved);
  return stamp;
}

std::uint32_t AddressIn(void* image, std::uint32_t offset) {
  return addr32::ToAddr(static_cast<std::uint8_t*>(image) + offset);
}

}  // namespace

int HiGCheckData(const void* image, std::uint32_t size) {
  if (image == nullptr || reinterpret_cast<std::uintptr_t>(image) % alignof(HiGPlugBlock) != 0) {
    HiErrorPrintf("HiGParseData: model image missing or misaligned");
    return HIG_INVALID_DATA;
  }
  ImageCheck check(static_cast<const std::uint8_t*>(image), size);
  if (!check.Run()) {
    HiErrorPrintf("HiGParseData: damaged model image at offset 0x%x (size %u)", check.failedAt(), size);
    return HIG_INVALID_DATA;
  }
  return HIG_OK;
}

int HiGParseData(void* image, std::uint32_t size) {
  if (image != nullptr && ParsedHere(image, size)) return HIG_OK;
  if (int result = HiGCheckData(image, size); result != HIG_OK) return result;
  if (!addr32::Fits(static_cast<const std::uint8_t*>(image) + size - 1)) {
    HiErrorPrintf("HiGParseData: model image outside the low arena");
    return HIG_INVALID_DATA;
  }

  auto* header = static_cast<HiGDataHeader*>(image);
  header->flags = (header->flags & 0xFFFFFFu) | HIG_PARSED_FLAG;
  auto* base = static_cast<std::uint8_t*>(image);
  for (std::uint32_t i = 1; i < header->rows; ++i) {
    auto* entry = reinterpret_cast<HiGDataEntry*>(base + kRow * i);
    if (entry->block == 0) continue;
    entry->block = AddressIn(image, entry->block);
    HiGParsePlug(image, static_cast<HiGPlugBlock*>(addr32::FromAddr(entry->block)));
  }
  std::lock_guard<std::mutex> lock(g_parsedLock);
  header->reserved = NextStamp(image);
  g_parsed[image] = {size, header->reserved};
  return HIG_OK;
}

bool HiGWasParsed(const void* image) {
  std::lock_guard<std::mutex> lock(g_parsedLock);
  auto found = g_parsed.find(image);
  if (found == g_parsed.end()) return false;
  const auto* header = static_cast<const HiGDataHeader*>(image);
  return header->reserved == found->second.stamp && (header->flags & 0xFF000000u) == HIG_PARSED_FLAG;
}

void HiGForgetData(const void* image) {
  std::lock_guard<std::mutex> lock(g_parsedLock);
  g_parsed.erase(image);
}

int HiGParsePlug(void* image, HiGPlugBlock* block) {
  if (HiGIsParsed(block->type.word0)) return HIG_OK;  // a plug reached twice is parsed once
  block->type.word0 = (block->type.word0 & 0xFFFFFFu) | HIG_PARSED_FLAG;
  HiGFindPlugTableEntry(block);
  HiGRef* ref = HiGPlugRefs(block);
  const std::uint32_t dataRefs = block->dataRefs;
  const std::uint32_t plugRefs = block->plugRefs;
  for (std::uint32_t k = 0; k < dataRefs; ++k) {
    if (HiGIsParsed(ref[k].type.word0)) continue;
    ref[k].type.word0 |= HIG_PARSED_FLAG;
    ref[k].block = AddressIn(image, ref[k].block);
    HiGMarkDataBlock(image, static_cast<HiGDataBlock*>(addr32::FromAddr(ref[k].block)));
  }
  for (std::uint32_t k = dataRefs; k < dataRefs + plugRefs; ++k) {
    if (HiGIsParsed(ref[k].type.word0)) continue;
    ref[k].type.word0 |= HIG_PARSED_FLAG;
    ref[k].block = AddressIn(image, ref[k].block);
    HiGParsePlug(image, static_cast<HiGPlugBlock*>(addr32::FromAddr(ref[k].block)));
  }
  return HIG_OK;
}

int HiGMarkDataBlock(void*, HiGDataBlock* block) {
  block->type.word0 |= HIG_PARSED_FLAG;
  // Only the low byte counts; it wraps without touching the rest of the word.
  block->refCount = (block->refCount & ~0xFFu) | ((block->refCount + 1) & 0xFFu);
  return HIG_OK;
}
