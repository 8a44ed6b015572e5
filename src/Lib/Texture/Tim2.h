#pragma once
// The TIM2 picture file format and its readers. Images come from files, so the header check takes
// the image's byte count and checks every picture's offsets and sizes against it; the other readers
// are for images that have passed that check.
#include <cstdint>

struct Tim2FileHeader {
  char id[4];  // "TIM2", or "CLT2" for a CLUT-only file
  std::uint8_t version;
  std::uint8_t formatId;  // 0: first picture at 16; 1: at 128
  std::uint16_t pictures;
  std::uint8_t reserved[8];
};
static_assert(sizeof(Tim2FileHeader) == 16);

// Picture header. Packed: in a damaged file a picture may start on any byte.
struct __attribute__((packed)) Tim2PictureHeader {
  std::uint32_t totalSize;
  std::uint32_t clutSize;
  std::uint32_t imageSize;
  std::uint16_t headerSize;
  std::uint16_t clutColors;
  std::uint8_t pictFormat;
  std::uint8_t mipMapTextures;
  std::uint8_t clutType;
  std::uint8_t imageType;
  std::uint16_t imageWidth;
  std::uint16_t imageHeight;
  std::uint64_t gsTex0;
  std::uint64_t gsTex1;
  std::uint32_t gsRegs;
  std::uint32_t gsTexClut;
};
static_assert(sizeof(Tim2PictureHeader) == 48);

// The mipmap extension after the picture header of a picture with more than one level.
struct __attribute__((packed)) Tim2MipMapHeader {
  std::uint64_t gsMiptbp1;
  std::uint64_t gsMiptbp2;
  std::uint32_t levelSizes[8];
};

enum : int {
  TIM2_NONE = 0,
  TIM2_RGB16 = 1,
  TIM2_RGB24 = 2,
  TIM2_RGB32 = 3,
  TIM2_IDTEX4 = 4,
  TIM2_IDTEX8 = 5,
};

// 1 for a TIM2 picture file, 2 for a CLUT2 file, 0 for a broken header or a damaged image (one
// line on standard output).
int Tim2CheckFileHeader(const void* image, std::uint32_t size);
// Picture header n, or null (logged) when n is not below the picture count.
Tim2PictureHeader* Tim2GetPictureHeader(void* image, int n);
// Image data of mipmap level `level`, null when the picture has no such level.
void* Tim2GetImageData(Tim2PictureHeader* picture, int level);
// CLUT data, null when the picture has no CLUT colours.
void* Tim2GetClutData(Tim2PictureHeader* picture);

// Bits per pixel of an image type (1-5), 0 for any other.
int Tim2BitsPerPixel(int imageType);
// Byte size of level `level` of a picture (from the mipmap extension when it has more than one).
std::uint32_t Tim2LevelSize(const Tim2PictureHeader* picture, int level);

// Size of picture 0: from the 16-byte user area after the mipmap extension when the header carries
// one, else from the header.
void Tim2_GetSize(void* image, int* width, int* height);
// Size and bits per pixel of picture 0; all -1 when it cannot be read.
void Tim2_GetInfo(void* image, int* width, int* height, int* bits);
