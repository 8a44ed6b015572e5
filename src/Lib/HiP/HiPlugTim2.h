#pragma once
// The Tim2 plug-in: a model's textures placed in GS memory, their registers written into the
// model's texture-environment packets, the pictures handed to the texture manager, and CLUT
// animation frame by frame.
#include <cstdint>

#include "qmk/qmkTexture/Texture.h"

struct HiGPlugBlock;
struct HiDmaPacket;

// One texture entry of the Tim2 data block (48 bytes).
struct HiTim2Entry {
  std::uint32_t id;   // index of its packet in the texture-environment data
  std::uint8_t kind;  // must be 2
  std::uint8_t relocated;
  std::uint16_t pad;
  std::uint32_t image;      // TIM2 image address, set by the model object
  std::uint32_t imageSize;  // reserved in the file; the image's byte count, set with the image
  std::uint32_t reserved0;
  std::uint32_t name;           // offset from the block start, then an address
  std::uint32_t file;           // offset from the block start, then an address
  std::uint32_t clutAnime;      // CLUT-animation data address, set by the model object
  std::uint32_t clutKey;        // current CLUT-animation key
  std::uint32_t clutAnimeSize;  // reserved in the file; the animation data's byte count
  std::uint32_t reserved1[2];
};
static_assert(sizeof(HiTim2Entry) == 48);

// The plug's work record.
struct HiTim2Work {
  std::int32_t mode;  // upload mode 0, 1, 2; -1 after the end
  std::int32_t countdown;
  std::uint32_t* packet;  // persistent DMA packet handle; null = none
  void* tim2Data;
  void* texEnvData;
  std::int32_t chainHead;
  HiTim2Work* next;
  HiGPlugBlock* plug;
  std::int32_t frame;
  std::int32_t linear;
  std::uint32_t linearNext;
  std::int32_t linearLeft;
  GsTexDesc* desc;       // one per entry
  std::int32_t* status;  // result of each entry's set-up (0 success), one per entry
};

// Plug argument.
struct HiTim2Arg {
  std::uint32_t mode;
  std::uint8_t linear;
};

int HiPlugTim2(HiGPlugBlock* plug, int code);

int HiTim2_GetEntryCount(HiGPlugBlock* plug);
const char* HiTim2_GetEntryName(HiGPlugBlock* plug, int i);
const char* HiTim2_GetEntryFile(HiGPlugBlock* plug, int i);
void* HiTim2_GetImage(HiGPlugBlock* plug, int i);
// The TIM2 image of entry i and its byte count (checked at set-up).
int HiTim2_SetImage(HiGPlugBlock* plug, int i, void* image, std::uint32_t size);
int HiTim2_SetClutAnime(HiGPlugBlock* plug, int i, void* data, std::uint32_t size);
int HiTim2_FreeImage(HiGPlugBlock* plug, int i);
int HiTim2_FreeClutAnime(HiGPlugBlock* plug, int i);
// The texture-environment packet (its GIF tag) of the entry named `name`, or null.
void* HiTim2_FindTexEnv(const char* name, HiTim2Work* work);
void* HiTim2_FindImage(HiTim2Work* work, const char* name);
int HiTim2_Reload(HiGPlugBlock* plug);
int HiTim2_Refresh(HiGPlugBlock* plug);
// The set-up result of entry i: 0 when it was placed and registered, else the status of its failure
// (-1 when the entry was not reached or i is out of range).
int HiTim2_GetEntryStatus(HiGPlugBlock* plug, int i);
