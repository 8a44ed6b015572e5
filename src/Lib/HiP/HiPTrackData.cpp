// The track data the texture-coordinate and visibility animation plug-ins share: tracks by index and
// the offsets checked against the data block.
#include "Lib/HiP/HiPTrackData.h"

#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugShape.h"

namespace {

// Turns the words stored in track data into checked places in their block, and picks the shape
// plug or shape data that a track plug binds to. TableFits must hold before Name or HiPTrack_Get
// is used, since both rely on the track count.
constexpr std::uint32_t kTrackSize = 32;
constexpr std::uint32_t kTableAt = sizeof(HiGDataBlock) + sizeof(HiPTrackHeader);

}  // namespace

HiPTrackBlock::HiPTrackBlock(HiPTrackHeader* data)
    : data_(data),
      head_(reinterpret_cast<std::uint8_t*>(data) - sizeof(HiGDataBlock)),
      size_(reinterpret_cast<HiGDataBlock*>(head_)->rows * 16u),
      base_(0) {
  // The head row is read only when the block holds it.
  if (size_ >= kTableAt && data->relocated) base_ = addr32::ToAddr(head_);
}

bool HiPTrackBlock::TableFits() const {
  // The size test comes first because the subtraction would wrap on a shorter block. Dividing
  // avoids overflow from a huge track count.
  return size_ >= kTableAt && data_->tracks <= (size_ - kTableAt) / kTrackSize;
}

bool HiPTrackBlock::Span(std::uint32_t word, std::uint64_t bytes, std::uint32_t align) const {
  // A word below the base wraps to a large offset, which the size test normally rejects. Comparing
  // against size_ - offset avoids an overflowing sum: with size 128 and offset 96, 32 bytes pass
  // and 33 fail.
  const std::uint32_t offset = word - base_;
  return offset <= size_ && bytes <= size_ - offset && offset % align == 0;
}

bool HiPTrackBlock::Name(std::uint32_t word) const {
  const std::uint32_t offset = word - base_;
  // The product is taken in 64 bits so that it cannot wrap.
  const std::uint64_t tableEnd = kTableAt + std::uint64_t{kTrackSize} * data_->tracks;
  return offset >= tableEnd && offset < size_ && std::memchr(head_ + offset, 0, size_ - offset) != nullptr;
}

void* HiPTrack_Get(HiPTrackHeader* data, std::uint32_t i) {
  return reinterpret_cast<std::uint8_t*>(data + 1) + kTrackSize * i;
}

HiShapeHeader* HiPTrack_ShapeData(HiGPlugBlock* plug) {
  if (void* own = HiGGetPlugData(plug, HISHAPE_TYPE_WORD0, HISHAPE_DATA_WORD1))
    return HiShape_PrepareData(own);
  HiGPlugBlock* shape = sceHiPlugGetPluginCache(HIP_CACHE_SHAPE);
  if (shape == nullptr || shape->work == 0) return nullptr;
  return static_cast<HiShapeHeader*>(HiGGetPlugData(shape, HISHAPE_TYPE_WORD0, HISHAPE_DATA_WORD1));
}

HiGPlugBlock* HiPTrack_ShapePlug(HiGPlugBlock* plug) {
  HiGPlugBlock* shape = sceHiPlugGetPluginCache(HIP_CACHE_SHAPE);
  if (shape == nullptr || shape->work == 0) return nullptr;
  void* own = HiGGetPlugData(plug, HISHAPE_TYPE_WORD0, HISHAPE_DATA_WORD1);
  // Own data is accepted when it is the very block the cached plug uses, compared by address.
  if (own != nullptr && own != HiGGetPlugData(shape, HISHAPE_TYPE_WORD0, HISHAPE_DATA_WORD1)) return nullptr;
  return shape;
}
