#pragma once
// One texture of the texture table: the TIM2 image it holds, the console texture descriptor under
// which the texture manager keeps it, its GS register packet and the GS residency state that the GS
// memory manager and the drawing nodes drive.
#include <cstdint>

#include "qmk/console/GsPacketLayout.h"
#include "qmk/qmkTexture/Texture.h"

struct GsMemBlock;

// Level-0 image data of picture 0 and its size.
struct TexPicture {
  void* data;
  std::uint16_t width;
  std::uint16_t height;
};

// The A+D packet of a texture: a GIF tag of five loops and five (value, register) pairs.
struct alignas(16) TexRegPacket {
  GifTag tag;
  GsAdQuad tex1;     // TEX1_1
  GsAdQuad tex0;     // TEX0_1
  GsAdQuad clamp;    // CLAMP_1
  GsAdQuad miptbp1;  // MIPTBP1_1
  GsAdQuad miptbp2;  // MIPTBP2_1
};
static_assert(sizeof(TexRegPacket) == 96);

// Transfer descriptor of an image or CLUT into GS memory; a data address of 0 means nothing to send.
struct TexUpload {
  std::uint32_t psm;
  std::uint32_t block;  // GS byte address / 256
  std::uint32_t bufferWidth;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t x;
  std::uint32_t y;
  std::uint32_t data;  // 32-bit console address
};
static_assert(sizeof(TexUpload) == 32);

// Residency states of gsState.
enum : std::uint32_t {
  TEX_STATE_UNPLACED = 1,
  TEX_STATE_PLACE_LOCKED = 2,
  TEX_STATE_LOCKED = 4,
  TEX_STATE_UNLOCKED = 8,
};

struct alignas(16) TexRecord {
  char name[32]{};  // the key: at most 31 characters
  std::uint16_t refCount{};
  void* image{};  // the TIM2 file image, owned by the record
  TexPicture picture{};
  void* clut{};           // CLUT data of picture 0, null without CLUT
  std::uint64_t* tex0{};  // the TEX0 value inside regs
  std::uint8_t inUse{};
  TexRegPacket regs{};
  TexUpload imageUpload{};
  TexUpload clutUpload{};
  std::uint32_t gsState{};
  std::uint8_t queued{};  // 1 while linked in the GS memory manager's upload list
  TexRecord* next{};
  GsMemBlock* imageBlock{};
  GsMemBlock* clutBlock{};
  std::uint32_t imageSize{};  // bytes of the TIM2 image, checked once when it was taken
};

// Initial TEX1: linear magnification and minification; TEX0: only the colour component bit (RGBA).
constexpr std::uint64_t kTexRecordTex1Initial = (1ull << 5) | (1ull << 6);
constexpr std::uint64_t kTexRecordTex0Initial = 1ull << 34;

// Constructor: clears everything but regs, which gets its initial values; gsState 1.
void TexRecord_Init(TexRecord* record);

void TexRecord_SetImage(TexRecord* record, void* data, int width, int height);
void TexRecord_SetClut(TexRecord* record, void* clut);
std::uint8_t TexRecord_IsQueued(const TexRecord* record);
void TexRecord_SetQueued(TexRecord* record, std::uint8_t queued);
TexRecord* TexRecord_GetNext(const TexRecord* record);
void TexRecord_SetNext(TexRecord* record, TexRecord* next);
std::uint32_t TexRecord_GetState(const TexRecord* record);
std::uint32_t TexRecord_SetState(TexRecord* record, std::uint32_t state);
TexRegPacket* TexRecord_GetRegPacket(TexRecord* record);
TexUpload* TexRecord_GetImageUpload(TexRecord* record);
TexUpload* TexRecord_GetClutUpload(TexRecord* record);
// The console texture descriptor (picture, CLUT, TEX0) the texture manager keys the texture by.
GsTexDesc TexRecord_GetTexDesc(TexRecord* record);

// An A+D packet as a pair of pointers: its GIF tag and its first (value, register) pair.
struct GsAdPacket {
  const GifTag* tag;
  GsAdQuad* pairs;
};
// The (value, register) pair of a GS register in an A+D packet, null when absent.
GsAdQuad* GsPacket_FindReg(GsAdPacket packet, int reg);
// The record's regs as such a pair.
GsAdPacket TexRecord_GetGsPacket(TexRecord* record);
