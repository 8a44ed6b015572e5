#pragma once
// What the texture-coordinate and visibility animation plug-ins share: the head of their track
// data, the argument record the model object drives them with, the running frame each track
// reduces for the next, and the check of the data's offsets against their block.
#include <cstdint>

// Payload head of track data (items 0x00130101/1 and 0x00140101/1); 32-byte tracks follow it.
struct HiPTrackHeader {
  std::uint32_t unused;
  std::uint32_t format;     // 2: texture-coordinate tracks, 1: visibility tracks
  std::uint32_t relocated;  // 0 in the file, 1 once relocated
  std::uint32_t tracks;
};
static_assert(sizeof(HiPTrackHeader) == 16);

// The owner's argument record.
struct HiPTrackArgs {
  std::uint32_t frame;
  std::uint32_t useFrame;  // non-zero: play `frame` instead of the plug's own counter
  std::uint32_t outFrame;  // the frame played
};
static_assert(sizeof(HiPTrackArgs) == 12);

// The frame a track plays: the running frame modulo the track's last key frame, 0 when that is 0.
// The result is also the running frame the next track starts from.
inline std::uint32_t HiPTrack_ReduceFrame(std::uint32_t running, std::uint32_t lastKey) {
  return lastKey != 0 ? running % lastKey : 0;
}

// Offsets of one data block, given as file offsets (base 0) or as relocated addresses (base = the
// block's address), each checked to lie with its extent inside the block.
class HiPTrackBlock {
 public:
  explicit HiPTrackBlock(HiPTrackHeader* data);
  // False when the head row or the track table does not fit the block.
  bool TableFits() const;
  // The block's first `bytes` at the word lie inside it, at a multiple of `align`.
  bool Span(std::uint32_t word, std::uint64_t bytes, std::uint32_t align) const;
  // A name: after the track table (whose bound fields are written at set-up) and ended inside the block.
  bool Name(std::uint32_t word) const;
  std::uint32_t Base() const { return base_; }
  std::uint8_t* Head() const { return head_; }
  void* At(std::uint32_t word) const { return head_ + (word - base_); }

 private:
  HiPTrackHeader* data_;
  std::uint8_t* head_;
  std::uint32_t size_;
  std::uint32_t base_;
};

struct HiGPlugBlock;
struct HiShapeHeader;

// The shape plug whose shapes a track plug binds to: the one in cache slot 3, which has checked,
// relocated and bound its shapes. The plug's own shape data, when it has some, must be that plug's.
HiGPlugBlock* HiPTrack_ShapePlug(HiGPlugBlock* plug);

// The shape data a texture-coordinate plug binds to: its own, checked and relocated, when it has
// some; otherwise that of the set-up shape plug in cache slot 3. Null when neither is usable.
HiShapeHeader* HiPTrack_ShapeData(HiGPlugBlock* plug);

// Track i of the data.
void* HiPTrack_Get(HiPTrackHeader* data, std::uint32_t i);

// The length of an animation: the largest last key frame over its tracks (`Track` has `keys` and
// `keyFrames`); tracks whose key frames do not fit the block count as empty.
template <typename Track>
int HiPTrack_Length(HiPTrackHeader* data) {
  if (data == nullptr) return 0;
  const HiPTrackBlock block(data);
  if (!block.TableFits()) return 0;
  std::uint32_t length = 0;
  for (std::uint32_t t = 0; t < data->tracks; ++t) {
    const Track* track = static_cast<const Track*>(HiPTrack_Get(data, t));
    if (track->keys == 0 || !block.Span(track->keyFrames, 4ull * track->keys, 4)) continue;
    const std::uint32_t last = static_cast<const std::uint32_t*>(block.At(track->keyFrames))[track->keys - 1];
    if (last > length) length = last;
  }
  return length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(length);
}
