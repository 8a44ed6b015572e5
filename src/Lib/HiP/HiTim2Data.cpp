// Checked views of the Tim2 data block, the texture-environment packets and CLUT-animation data.
#include "Lib/HiP/HiTim2Data.h"

#include <cmath>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiTim2.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/HiError.h"

namespace {

// Copies the bytes, so the source needs no alignment for T.
template <class T>
T Read(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Steps back from the payload to the block header in front of it. The size counts from that
// header, so callers subtract the header bytes themselves.
std::uint32_t BlockBytes(const std::uint8_t* payload) {
  return reinterpret_cast<const HiGDataBlock*>(payload - sizeof(HiGDataBlock))->rows * 16u;
}

}  // namespace

// The 32 bytes taken off are the block header and the payload's own 16-byte header. A larger count
// in the data is cut to what fits, so later loops can trust count_.
Tim2DataView::Tim2DataView(void* payload) : payload_(static_cast<std::uint8_t*>(payload)) {
  if (!payload_) return;
  head_ = payload_ - sizeof(HiGDataBlock);
  blockBytes_ = BlockBytes(payload_);
  const std::uint32_t capacity = blockBytes_ >= 32 ? (blockBytes_ - 32) / sizeof(HiTim2Entry) : 0;
  const std::uint32_t count = blockBytes_ >= 32 ? Read<std::uint32_t>(payload_ + 12) : 0;
  truncated_ = count > capacity;
  count_ = static_cast<int>(truncated_ ? capacity : count);
}

// Points into the block itself, so what Relocate writes through it stays in the data.
HiTim2Entry* Tim2DataView::Entry(int i) const {
  if (i < 0 || i >= count_) return nullptr;
  return reinterpret_cast<HiTim2Entry*>(payload_ + 16 + sizeof(HiTim2Entry) * static_cast<std::uint32_t>(i));
}

// Besides the range, a terminating zero must lie inside the block, so string functions on the
// result cannot run past its end. The test against base is needed because the subtraction wraps
// for lower addresses.
const char* Tim2DataView::Text(std::uint32_t address) const {
  const std::uint32_t base = addr32::ToAddr(head_);
  const std::uint32_t offset = address - base;
  if (address < base || offset >= blockBytes_) return nullptr;
  if (!std::memchr(head_ + offset, 0, blockBytes_ - offset)) return nullptr;
  return reinterpret_cast<const char*>(head_ + offset);
}

void Tim2DataView::Relocate() {
  if (!payload_) return;
  // Only a report: the entries that do fit are still relocated.
  if (truncated_) HiTim2_Error(HITIM2_ERR_DATA_BROKEN);
  const std::uint32_t base = addr32::ToAddr(head_);
  for (int i = 0; i < count_; ++i) {
    HiTim2Entry* entry = Entry(i);
    // Makes a second call harmless, since base would otherwise be added twice.
    if (entry->relocated) continue;
    if (entry->kind != 2) {
      HiTim2_Error(HITIM2_ERR_NOT_VERSION);
      return;
    }
    // Both strings are checked before either field is changed, so a refused entry keeps its plain
    // offsets.
    if (!Text(base + entry->name) || !Text(base + entry->file)) {
      HiTim2_Error(HITIM2_ERR_DATA_BROKEN);
      continue;
    }
    entry->name += base;
    entry->file += base;
    entry->relocated = 1;
  }
}

const char* Tim2DataView::Name(int i) const {
  HiTim2Entry* entry = Entry(i);
  return entry && entry->relocated == 1 ? Text(entry->name) : nullptr;
}

const char* Tim2DataView::File(int i) const {
  HiTim2Entry* entry = Entry(i);
  return entry && entry->relocated == 1 ? Text(entry->file) : nullptr;
}

// Entries without a valid relocated name are passed over, so Relocate must have run first. The
// name must not be null, and of duplicates the lowest index wins.
int Tim2DataView::Find(const char* name) const {
  for (int i = 0; i < count_; ++i) {
    const char* entryName = Name(i);
    if (entryName && std::strcmp(entryName, name) == 0) return i;
  }
  return -1;
}

TexEnvView::TexEnvView(void* payload) : payload_(static_cast<std::uint8_t*>(payload)) {
  if (payload_) {
    const std::uint32_t block = BlockBytes(payload_);
    bytes_ = block >= 16 ? block - 16 : 0;
  }
}

// Packets vary in length, so reaching one means walking all before it. The low 15 bits of the tag
// give the pairs: 3 pairs make (3 + 1) x 16 = 64 bytes, and the next packet starts 64 bytes on.
// Even an empty packet advances 16 bytes, so the walk ends.
GsAdPacket TexEnvView::Packet(std::uint32_t id) const {
  if (!payload_) return {nullptr, nullptr};
  std::uint64_t offset = 0;
  for (std::uint32_t k = 0;; ++k) {
    if (offset + 16 > bytes_) return {nullptr, nullptr};
    const std::uint64_t pairs = Read<std::uint32_t>(payload_ + offset) & 0x7FFF;
    const std::uint64_t length = (pairs + 1) * 16;
    if (offset + length > bytes_) return {nullptr, nullptr};
    if (k == id) {
      return {reinterpret_cast<const GifTag*>(payload_ + offset),
              reinterpret_cast<GsAdQuad*>(payload_ + offset + 16)};
    }
    offset += length;
  }
}

// This and the other field readers test nothing themselves; Check must have passed before their
// results are used.
int ClutAnimeView::Colors() const { return Read<std::int16_t>(data_ + 4); }
int ClutAnimeView::Keys() const { return Read<std::int16_t>(data_ + 8); }
int ClutAnimeView::Mode() const { return Read<std::int16_t>(data_ + 10); }

HiTim2ClutKey ClutAnimeView::Key(int i) const {
  const std::uint8_t* at = data_ + Read<std::uint32_t>(data_ + 16) + 12u * static_cast<std::uint32_t>(i);
  return {Read<float>(at), Read<float>(at + 4), Read<std::uint32_t>(at + 8)};
}

// A colour takes 4 bytes, so with 256 colours palette 2 starts 2048 bytes into the palettes.
const std::uint8_t* ClutAnimeView::Palette(std::uint32_t index) const {
  return data_ + Read<std::uint32_t>(data_ + 12) + std::uint64_t{index} * Colors() * 4;
}

// For start 0 and duration 100 a key ends at 100.5 x 0.06 = 6.03, giving 6 frames. The latest end
// counts, whatever the key order.
int ClutAnimeView::Length() const {
  int length = 0;
  for (int i = 0; i < Keys(); ++i) {
    const HiTim2ClutKey key = Key(i);
    double frames = (static_cast<double>(key.start) + key.duration + 0.5) * 0.06;
    // Written as a negated test so that a NaN is caught too; the cast to int below would be
    // undefined for it or for a huge value.
    if (!(frames < 1e9)) frames = 1e9;
    const int n = frames > 0 ? static_cast<int>(frames) : 0;
    if (n > length) length = n;
  }
  return length;
}

// The order matters: the size test covers the header fields, the key table is checked before any
// key is read, and Length runs only once all keys are known to be finite.
bool ClutAnimeView::Check(bool report) const {
  const char* fault = nullptr;
  if (!data_ || size_ < 20) {
    fault = "too short";
  } else if (Colors() <= 0 || Keys() <= 0) {
    fault = "no colours or no keys";
  } else {
    const std::uint64_t keysAt = Read<std::uint32_t>(data_ + 16);
    const std::uint64_t palettesAt = Read<std::uint32_t>(data_ + 12);
    if (keysAt + 12ull * Keys() > size_) {
      fault = "keys past the end";
    } else {
      for (int i = 0; i < Keys() && !fault; ++i) {
        const HiTim2ClutKey key = Key(i);
        // Adding 1 tests the end of the palette, not its start; 64-bit arithmetic keeps a huge
        // index from wrapping back into range.
        if (palettesAt + (std::uint64_t{key.palette} + 1) * Colors() * 4 > size_)
          fault = "palette past the end";
        if (!std::isfinite(key.start) || !std::isfinite(key.duration)) fault = "key times not numbers";
      }
      if (!fault && Length() <= 0) fault = "no frame long";
    }
  }
  if (!fault) return true;
  if (report) HiErrorPrintf("HiP Tim2 : CLUT animation refused: %s\n", fault);
  return false;
}

void HiTim2_FreeHostBlock(void* block) {
  if (block) MemFree(block);
}
