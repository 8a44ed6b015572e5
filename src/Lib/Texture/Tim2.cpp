// The TIM2 readers: the header and structure check of a whole image, picture look-up and the image
// and CLUT data of a picture. Messages go to standard output; they are diagnostics only.
#include "Lib/Texture/Tim2.h"

#include <cstdio>
#include <cstring>

namespace {

const Tim2FileHeader* Header(const void* image) { return static_cast<const Tim2FileHeader*>(image); }

// Any non-zero format id selects 128. The header check restricts the id to 0 or 1 for version 4
// only.
std::uint32_t FirstPictureOffset(const Tim2FileHeader* header) { return header->formatId != 0 ? 128 : 16; }

// Bytes per CLUT colour by CLUT type (low 6 bits): 16-bit, 24-bit, otherwise 32-bit.
std::uint32_t ClutColorBytes(int clutType) {
  // The mask drops the two top bits, so 0x82 counts as type 2 and takes three bytes.
  switch (clutType & 0x3F) {
    case 1:
      return 2;
    case 2:
      return 3;
    default:
      return 4;
  }
}

// Returns false so that a failed test can log and leave CheckPicture in one statement.
bool Damaged(int picture, const char* what) {
  std::printf("Tim2CheckFileHeader: TIM2 is damaged, picture %d: %s\n", picture, what);
  return false;
}

// Every size and offset of picture n lies inside its picture, and the picture inside the image.
bool CheckPicture(const std::uint8_t* image, std::uint64_t offset, std::uint32_t size, int n, int kind,
                  std::uint64_t* next) {
  // Comes first because every later test reads header fields. The offset is 64 bits wide, so
  // adding to it cannot wrap round to a small value.
  if (offset + sizeof(Tim2PictureHeader) > size) return Damaged(n, "header past the end of the image");
  const auto* picture = reinterpret_cast<const Tim2PictureHeader*>(image + offset);
  std::uint64_t headerSize = picture->headerSize;
  if (headerSize < sizeof(Tim2PictureHeader)) return Damaged(n, "header size too small");
  int levels = picture->mipMapTextures;
  // The extension holds 16 bytes of register values and then 4 bytes per level. Three levels need
  // a header of at least 48 + 16 + 12 = 76 bytes, otherwise Tim2LevelSize would read its sizes
  // from beyond the header.
  if (levels > 1 && headerSize < sizeof(Tim2PictureHeader) + 16 + 4ull * levels) {
    return Damaged(n, "mipmap sizes past the header");
  }
  // Summed in 64 bits: in 32 bits, an image size of 0xFFFFFFF0 and a CLUT size of 0x20 would add
  // up to 0x10 and pass.
  if (headerSize + std::uint64_t{picture->imageSize} + picture->clutSize > picture->totalSize ||
      offset + picture->totalSize > size) {
    return Damaged(n, "sizes past the end of the picture");
  }
  // Tim2GetImageData reaches a level by adding up the sizes before it, so together they must stay
  // within the image data.
  if (levels > 1) {
    std::uint64_t sum = 0;
    for (int k = 0; k < levels; ++k) sum += Tim2LevelSize(picture, k);
    if (sum > picture->imageSize) return Damaged(n, "mipmap levels larger than the image data");
  }
  int bits = Tim2BitsPerPixel(picture->imageType);
  // CLT2 files and pictures with no levels skip the pixel test; for the latter Tim2GetImageData
  // returns null.
  if (kind == 1 && levels >= 1) {
    if (bits == 0) return Damaged(n, "unknown image type");
    // Adding 7 rounds up to whole bytes: 5 x 3 pixels at 4 bits are 60 bits and need 8 bytes.
    std::uint64_t pixels = std::uint64_t{picture->imageWidth} * picture->imageHeight;
    if ((pixels * bits + 7) / 8 > Tim2LevelSize(picture, 0))
      return Damaged(n, "image data smaller than its pixels");
  }
  if (picture->clutColors != 0) {
    std::uint64_t colors = picture->clutColors;
    // The texture manager reads a whole palette of an indexed image.
    if (bits == 4 || bits == 8) colors = colors > (1u << bits) ? colors : (1u << bits);
    // Ten declared colours on a 4-bit image have been raised to 16 by now, so with 4-byte colours
    // the CLUT must hold 64 bytes.
    if (colors * ClutColorBytes(picture->clutType) > picture->clutSize) {
      return Damaged(n, "CLUT smaller than its colours");
    }
  }
  *next = offset + picture->totalSize;
  return true;
}

}  // namespace

int Tim2BitsPerPixel(int imageType) {
  // Entry 0 is only a filler that lets the image type index the table directly.
  static const int kBits[] = {0, 16, 24, 32, 4, 8};
  return imageType >= 1 && imageType <= 5 ? kBits[imageType] : 0;
}

std::uint32_t Tim2LevelSize(const Tim2PictureHeader* picture, int level) {
  // A picture with at most one level has no size table, so the image size stands for level 0.
  if (picture->mipMapTextures <= 1) return level == 0 ? picture->imageSize : 0;
  if (level < 0 || level >= picture->mipMapTextures) return 0;
  const auto* mip = reinterpret_cast<const Tim2MipMapHeader*>(picture + 1);
  std::uint32_t value;
  // The sizes start after the two 8-byte register values, so level 2 is read at byte 24 of the
  // extension. The copy works at any alignment, which matters because a picture may start on any
  // byte.
  std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(mip) + 16 + 4 * level, sizeof value);
  return value;
}

int Tim2CheckFileHeader(const void* image, std::uint32_t size) {
  if (!image || size < sizeof(Tim2FileHeader)) {
    std::printf("Tim2CheckFileHeader: TIM2 is damaged, %u bytes are no header\n", size);
    return 0;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(image);
  const Tim2FileHeader* header = Header(image);
  int kind;
  if (std::memcmp(header->id, "TIM2", 4) == 0) {
    kind = 1;
  } else if (std::memcmp(header->id, "CLT2", 4) == 0) {
    kind = 2;
  } else {
    std::printf("Tim2CheckFileHedaer: TIM2 is broken %02X,%02X,%02X,%02X\n", bytes[0], bytes[1], bytes[2],
                bytes[3]);
    return 0;
  }
  // The version decides how strict the format id test is: version 3 passes with any id, version 4
  // only with 0 or 1.
  if (!(header->version == 3 || (header->version == 4 && header->formatId <= 1))) {
    std::printf("Tim2CheckFileHeader: TIM2 is broken (2)\n");
    return 0;
  }
  std::uint64_t offset = FirstPictureOffset(header);
  // Each picture's end becomes the start of the next. A file with no pictures passes, so callers
  // still have to test the result of Tim2GetPictureHeader for null.
  for (int n = 0; n < header->pictures; ++n) {
    if (!CheckPicture(bytes, offset, size, n, kind, &offset)) return 0;
  }
  return kind;
}

Tim2PictureHeader* Tim2GetPictureHeader(void* image, int n) {
  const Tim2FileHeader* header = Header(image);
  if (n < 0 || n >= header->pictures) {
    std::printf("Tim2GetPictureHeader: Illegal image no.(%d)\n", n);
    return nullptr;
  }
  auto* bytes = static_cast<std::uint8_t*>(image) + FirstPictureOffset(header);
  // Follows the same chain of total sizes as the header check, but without bounds tests of its
  // own.
  for (int i = 0; i < n; ++i) bytes += reinterpret_cast<Tim2PictureHeader*>(bytes)->totalSize;
  return reinterpret_cast<Tim2PictureHeader*>(bytes);
}

void* Tim2GetImageData(Tim2PictureHeader* picture, int level) {
  if (level < 0 || level >= picture->mipMapTextures) return nullptr;
  auto* data = reinterpret_cast<std::uint8_t*>(picture) + picture->headerSize;
  // Level 2 starts at the header size plus the sizes of levels 0 and 1.
  for (int k = 0; k < level; ++k) data += Tim2LevelSize(picture, k);
  return data;
}

void* Tim2GetClutData(Tim2PictureHeader* picture) {
  if (picture->clutColors == 0) return nullptr;
  // The CLUT lies directly behind the image data of all levels.
  return reinterpret_cast<std::uint8_t*>(picture) + picture->headerSize + picture->imageSize;
}

namespace {

// Picture 0 of a picture file, without messages; null when there is none.
Tim2PictureHeader* Picture0(void* image) {
  if (!image) return nullptr;
  const Tim2FileHeader* header = Header(image);
  // Only the id and the picture count are tested here; sizes and offsets are taken as they are.
  if (std::memcmp(header->id, "TIM2", 4) != 0 || header->pictures == 0) return nullptr;
  return reinterpret_cast<Tim2PictureHeader*>(static_cast<std::uint8_t*>(image) + FirstPictureOffset(header));
}

}  // namespace

void Tim2_GetSize(void* image, int* width, int* height) {
  Tim2PictureHeader* picture = Picture0(image);
  if (!picture) {
    *width = *height = -1;
    return;
  }
  int levels = picture->mipMapTextures;
  // The extension is 16 + 4 bytes per level, rounded up to 16: three levels give 28, hence 32, and
  // five give 36, hence 48.
  int extension = levels <= 1 ? 0 : levels <= 4 ? 32 : 48;
  if (levels <= 7 && picture->headerSize == sizeof(Tim2PictureHeader) + extension + 16) {
    // A user area of 16 bytes after the mipmap extension carries the size the picture stands for.
    const auto* user = reinterpret_cast<const std::uint8_t*>(picture + 1) + extension;
    std::uint32_t w, h;
    std::memcpy(&w, user, 4);
    std::memcpy(&h, user + 4, 4);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return;
  }
  *width = picture->imageWidth;
  *height = picture->imageHeight;
}

// Ignores the user area, so its size can differ from that of Tim2_GetSize for the same image. An
// unknown image type gives 0 bits beside a valid size.
void Tim2_GetInfo(void* image, int* width, int* height, int* bits) {
  Tim2PictureHeader* picture = Picture0(image);
  if (!picture) {
    *width = *height = *bits = -1;
    return;
  }
  *width = picture->imageWidth;
  *height = picture->imageHeight;
  *bits = Tim2BitsPerPixel(picture->imageType);
}
