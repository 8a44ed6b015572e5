#pragma once
// Views of the data the Tim2 plug-in reads: the Tim2 data block's entries, the texture-environment
// packets and CLUT-animation data. Every look-up is checked against its block, so a damaged model
// image gives "none" instead of a read outside it.
#include <cstdint>

#include "Lib/HiP/HiPlugTim2.h"
#include "Lib/Texture/TexRecord.h"

class Tim2DataView {
 public:
  explicit Tim2DataView(void* payload);
  bool Valid() const { return payload_ != nullptr; }
  // Entries the block holds (at most the count its head gives).
  int Count() const { return count_; }
  // True when the head gives more entries than the block holds.
  bool Truncated() const { return truncated_; }
  HiTim2Entry* Entry(int i) const;
  // Turns name and file offsets into addresses. An entry of another kind reports error 11 and ends
  // the relocation; an entry whose names lie outside the block reports error 9 and is skipped.
  void Relocate();
  // The relocated names, checked to lie in the block; null for entries that are not relocated.
  const char* Name(int i) const;
  const char* File(int i) const;
  // The first relocated entry of that name, or -1.
  int Find(const char* name) const;

 private:
  const char* Text(std::uint32_t address) const;
  std::uint8_t* payload_ = nullptr;
  std::uint8_t* head_ = nullptr;
  std::uint32_t blockBytes_ = 0;
  int count_ = 0;
  bool truncated_ = false;
};

class TexEnvView {
 public:
  explicit TexEnvView(void* payload);
  // Packet `id`: its GIF tag and pairs, both null when the block ends first.
  GsAdPacket Packet(std::uint32_t id) const;

 private:
  std::uint8_t* payload_ = nullptr;
  std::uint32_t bytes_ = 0;
};

struct HiTim2ClutKey {
  float start;
  float duration;
  std::uint32_t palette;
};

class ClutAnimeView {
 public:
  ClutAnimeView(void* data, std::uint32_t size) : data_(static_cast<std::uint8_t*>(data)), size_(size) {}
  // Every key and palette inside the data, at least one frame long (one line when not, if `report`).
  bool Check(bool report = true) const;
  int Colors() const;
  int Keys() const;
  int Mode() const;
  HiTim2ClutKey Key(int i) const;
  const std::uint8_t* Palette(std::uint32_t index) const;
  // Frames of one turn: the largest int((start + duration + 0.5) x 0.06) over the keys.
  int Length() const;

 private:
  std::uint8_t* data_;
  std::uint32_t size_;
};

// Frees an image or CLUT-animation block that the model object loaded into the game heap.
void HiTim2_FreeHostBlock(void* block);
