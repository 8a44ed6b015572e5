// Texture residency: placement of a record's image and CLUT in GS memory, its TEX0 and transfer
// descriptors, the hand-over to the texture manager, and the per-draw step by residency state.
#include "Lib/HiG/TexResidency.h"

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiTim2.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Utillty/HiError.h"
#include "qmk/qmkTexture/Texture.h"
#include "qmk/Graphic/GraphicManagerCalls.h"

namespace {

// Gives a texture record its places in GS memory and keeps its registers and upload descriptors in
// step with them. TexRecord_MakeResident chooses the work by gsState, and both placing states run
// PlaceBoth, image first and CLUT second. An unlocked placement hands the texture to the texture
// manager and then frees the unlocked blocks; a locked one keeps its blocks in the record. A
// record already unlocked and not queued is registered again from its stored descriptors.
constexpr int kPsmNone = 15;  // no console mode: a texture-manager slot or a render target

std::uint64_t Field(std::uint64_t v, int at, int bits) { return v >> at & ((1ull << bits) - 1); }
void SetField(std::uint64_t& v, int at, int bits, std::uint64_t value) {
  const std::uint64_t mask = ((1ull << bits) - 1) << at;
  // The shift binds before the mask, so a value too wide for its field loses its high bits and
  // cannot spill into the next field: 65 in six bits is stored as 1.
  v = (v & ~mask) | (value << at & mask);
}

// TEX0 fields.
constexpr int kTbp0 = 0, kTbw = 14, kPsm = 20, kTw = 26, kTh = 30, kCbp = 37, kCpsm = 51, kCsm = 55,
              kCsa = 56, kCld = 61;
// TEX1 fields.
constexpr int kMxl = 2, kMmin = 6, kMtba = 9;

// The manager's owner tag of a record: its 32-bit address.
int OwnerOf(TexRecord* record) { return static_cast<int>(addr32::ToAddr(record)); }

std::uint32_t DataAddress(const void* data) { return addr32::ToAddr(data); }

// Picture 0 of the record's image, null (reported) when there is none.
Tim2PictureHeader* Picture0(TexRecord* record) {
  Tim2PictureHeader* picture = nullptr;
  if (record->image == nullptr || HiTim2_GetPicture0(record->image, &picture) != HIG_OK) return nullptr;
  return picture;
}

// Declared ahead for PlaceBoth. The taken pointer hands back the new block even without a lock,
// when the record itself does not keep it.
int PlaceImage(const Tim2PictureHeader* picture, TexRecord* record, int lock, GsMemBlock** taken);

// Both placements with the given lock. On a failure the image block this call took is given back, so
// no block is kept for a texture that is not resident.
bool PlaceBoth(Tim2PictureHeader* picture, TexRecord* record, int lock) {
  GsMemBlock* imageBlock = nullptr;
  const int image = PlaceImage(picture, record, lock, &imageBlock);
  const int clut = TexRecord_PlaceClut(picture, record, lock);
  if (image == HIG_OK && clut == HIG_OK) return true;
  if (imageBlock != nullptr) {
    // The record's pointer is cleared before the block is freed, or it would go on naming freed
    // memory.
    if (record->imageBlock == imageBlock) record->imageBlock = nullptr;
    g_GsMemoryMgr.Free(imageBlock);
  }
  return false;
}

}  // namespace

int TexRecord_PsmOfImageType(int imageType) {
  // Types 1 to 3 are the 16, 24 and 32-bit modes, 4 and 5 the 4 and 8-bit indexed ones. The range
  // test below keeps the index inside the table.
  static const int kPsmOfType[6] = {-1, 2, 1, 0, 20, 19};
  return imageType >= 1 && imageType <= 5 ? kPsmOfType[imageType] : -1;
}

int TexRecord_PsmOfClutType(int clutType) {
  // The low six bits give the colour format; the upper bits tell how the colours are arranged,
  // which TexRecord_PlaceClut looks at.
  switch (clutType & 0x3F) {
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return 0;
  }
}

int TexRecord_PlaceImage(const Tim2PictureHeader* picture, TexRecord* record, int lock) {
  return PlaceImage(picture, record, lock, nullptr);
}

namespace {

int PlaceImage(const Tim2PictureHeader* picture, TexRecord* record, int lock, GsMemBlock** taken) {
  const int levels = picture->mipMapTextures;
  const int psm = TexRecord_PsmOfImageType(picture->imageType);
  // An image type without a storage mode has no image data that could be placed.
  if (levels == 0 || psm < 0) {
    HiErrorPrintf("_NO_IMAGE_DATA");
    return HIG_INVALID_DATA;
  }
  const int width = picture->imageWidth, height = picture->imageHeight;
  std::uint32_t total = 0;
  // The storage mode is chosen by the size of all levels together, though the block taken below
  // holds level 0 alone. A 64 x 64 image with three levels adds up 64, 32 and 16 texels square.
  for (int k = 0; k < levels; ++k) total += GsImageSize(width / (1 << k), height / (1 << k), psm, 1, 256);
  const int direction = lock ? 1 : 0;
  const int chosen = g_GsMemoryMgr.GetAllocTypeChoice(total, psm, direction);
  GsMemBlock* block = nullptr;
  // A negative choice skips the allocation and ends in the same out-of-memory result as a failed
  // one.
  if (chosen >= 0) {
    block = g_GsMemoryMgr.AllocN(GsImageSize(width, height, chosen, 0, 256), chosen, lock, direction,
                                 OwnerOf(record), record, 256, "VertexArrayNode", 486, 0);
  }
  if (block == nullptr) {
    // Full GS memory: the texture is not made resident.
    HiErrorPrintf("GS Memory 不足");
    return HIG_NO_MEMORY;
  }
  // Without a lock the record keeps no pointer, since such blocks are freed in bulk.
  if (lock) record->imageBlock = block;
  if (taken) *taken = block;

  // The chosen mode is written back into the picture header, so the caller's image data must be
  // writable despite the const parameter.
  auto* own = const_cast<Tim2PictureHeader*>(picture);
  std::uint64_t pictureTex0 = own->gsTex0;
  SetField(pictureTex0, kPsm, 6, static_cast<std::uint64_t>(chosen));
  own->gsTex0 = pictureTex0;
  // Register addresses count in units of 256 bytes: a block at 16384 has base 64.
  const std::uint32_t tbp = block->address / 256;
  const auto tbw = static_cast<std::uint32_t>(GsPagesWide(width, chosen));
  record->imageUpload =
      TexUpload{static_cast<std::uint32_t>(chosen), tbp, tbw, static_cast<std::uint32_t>(width),
                static_cast<std::uint32_t>(height), 0,   0,   DataAddress(Tim2GetImageData(own, 0))};

  std::uint64_t& tex0 = record->regs.tex0.data;
  // Mode 15 marks a TEX0 whose address and format are not set from this block; the size fields
  // below are written either way.
  if (Field(tex0, kPsm, 6) != kPsmNone) {
    SetField(tex0, kTbp0, 14, tbp);
    SetField(tex0, kTbw, 6, tbw);
  }
  if (Field(tex0, kPsm, 6) != kPsmNone) SetField(tex0, kPsm, 6, static_cast<std::uint64_t>(chosen));
  // TW and TH hold exponents, so a width of 256 is stored as 8.
  SetField(tex0, kTw, 4, static_cast<std::uint64_t>(Log2Ceil(width)));
  SetField(tex0, kTh, 4, static_cast<std::uint64_t>(Log2Ceil(height)));
  // Only level 0 is used.
  std::uint64_t& tex1 = record->regs.tex1.data;
  SetField(tex1, kMtba, 1, 0);
  SetField(tex1, kMxl, 3, 0);
  // Minifying filters from 2 up read mipmap levels; with level 0 alone they become 1, plain
  // linear.
  if (Field(tex1, kMmin, 3) >= 2) SetField(tex1, kMmin, 3, 1);
  return HIG_OK;
}

}  // namespace

int TexRecord_PlaceClut(const Tim2PictureHeader* picture, TexRecord* record, int lock) {
  const int clutType = picture->clutType;
  // A picture without a CLUT counts as success, so PlaceBoth can treat direct-colour images like
  // the others.
  if (clutType == 0) return HIG_OK;
  const int colours = picture->clutColors;
  int width, height;
  switch (picture->imageType) {
    case TIM2_IDTEX4:
      // 16 colours take 8 x 2 texels here, and 256 colours take 16 x 16 in the case below.
      width = 8, height = colours / 8;
      break;
    case TIM2_IDTEX8:
      width = 16, height = colours / 16;
      break;
    default:
      HiErrorPrintf("_INVALID_CLUT_FORMAT_ID");
      return HIG_INVALID_DATA;
  }
  const int cpsm = TexRecord_PsmOfClutType(clutType);
  GsMemBlock* block =
      g_GsMemoryMgr.Alloc(width, height, cpsm, lock, lock != 0 ? 1 : 0, OwnerOf(record), record, 256);
  if (block == nullptr) {
    HiErrorPrintf("GS Memory 不足");
    return HIG_NO_MEMORY;
  }
  if (lock) record->clutBlock = block;
  const std::uint32_t cbp = block->address / 256;

  auto* own = const_cast<Tim2PictureHeader*>(picture);
  const auto* data = static_cast<const std::uint8_t*>(Tim2GetClutData(own));
  // The arrangement decides the descriptor: one rectangle 16 colours wide, tiles of 8 x 2, or the
  // record's earlier descriptor left as it is.
  enum { kUnchanged, kSingle, kTiles } form = kUnchanged;
  const bool type4 = picture->imageType == TIM2_IDTEX4;
  switch (clutType) {
    case 0x01:
    case 0x02:
    case 0x03:
      form = type4 ? kTiles : kSingle;
      break;
    case 0x41:
    case 0x42:
    case 0x43:
      form = type4 ? kSingle : kUnchanged;
      break;
    case 0x81:
    case 0x82:
    case 0x83:
      form = kTiles;
      break;
    default:
      break;
  }
  TexUpload& upload = record->clutUpload;
  const auto ucpsm = static_cast<std::uint32_t>(cpsm);
  if (form == kSingle) {
    upload = TexUpload{ucpsm, cbp, 1, 16, static_cast<std::uint32_t>(colours / 16), 0, 0, DataAddress(data)};
  } else if (form == kTiles && colours >= 16) {
    // 8 x 2 tiles of 16 colours, side by side in pairs; the descriptor keeps the last tile.
    const std::uint32_t step = (clutType & 0x3F) == 1 ? 32 : (clutType & 0x3F) == 2 ? 48 : 64;
    // The step is 16 colours of 2, 3 or 4 bytes. Tile 5 lies at x = 8, y = 4: odd tiles go to the
    // right half, and y is the tile number rounded down to even.
    for (int t = 0; t < colours / 16; ++t) {
      upload = TexUpload{ucpsm,
                         cbp,
                         1,
                         8,
                         2,
                         8u * static_cast<std::uint32_t>(t % 2),
                         static_cast<std::uint32_t>(t & ~1),
                         DataAddress(data)};
      data += step;
    }
  }

  std::uint64_t& tex0 = record->regs.tex0.data;
  // Mode 15 in CPSM protects the CLUT format and base alike, as the image mode does above.
  if (Field(tex0, kCpsm, 4) != kPsmNone) SetField(tex0, kCpsm, 4, ucpsm);
  if (Field(tex0, kCpsm, 4) != kPsmNone) SetField(tex0, kCbp, 14, cbp);
  SetField(tex0, kCsm, 1, 0);
  SetField(tex0, kCsa, 5, 0);
  // CLD 2 has the GS load its CLUT buffer when this TEX0 is set.
  SetField(tex0, kCld, 3, 2);
  return HIG_OK;
}

void TexRecord_Place(TexRecord* record) {
  if (record == nullptr) return;
  Tim2PictureHeader* picture = Picture0(record);
  // On failure gsState stays unplaced, so the next TexRecord_MakeResident tries again.
  if (picture == nullptr || !PlaceBoth(picture, record, 0)) return;
  // A record in mode 15 gets no upload, though it still ends up unlocked.
  if (Field(record->regs.tex0.data, kPsm, 6) != kPsmNone) {
    GsTexDesc desc = TexRecord_GetTexDesc(record);
    TextureUploadMode0(&desc);
  }
  // The bulk free must follow the hand-over, because until then the blocks taken for this texture
  // have to stay reserved.
  g_GsMemoryMgr.FreeUnlocked(false);
  record->gsState = TEX_STATE_UNLOCKED;
}

void TexRecord_MakeResident(TexRecord* record, HiDmaPacket*) {
  if (record == nullptr) return;
  switch (record->gsState) {
    case TEX_STATE_UNPLACED:
      TexRecord_Place(record);
      break;
    case TEX_STATE_PLACE_LOCKED: {
      // Blocks from the top of GS memory, kept across bulk frees.
      Tim2PictureHeader* picture = Picture0(record);
      // The state advances when both placements succeed; otherwise the locked placement is tried
      // again on the next call.
      if (picture != nullptr && PlaceBoth(picture, record, 1)) record->gsState = TEX_STATE_LOCKED;
      break;
    }
    case TEX_STATE_UNLOCKED: {
      // A queued record needs no new registration.
      if (record->queued) break;
      // A bulk free dropped the record's blocks: register it again.
      const bool linear = g_GsMemoryMgr.IsSimpleAddressCalc();
      for (TexUpload* upload : {&record->imageUpload, &record->clutUpload}) {
        // A zero data address marks a descriptor that was not filled in, such as the CLUT of a
        // direct-colour image.
        if (upload->data == 0) continue;
        // Without simple addressing an empty block is registered for the owner and the descriptor
        // keeps its base.
        if (!linear) {
          g_GsMemoryMgr.AddEmptyBlock(0, OwnerOf(record), record);
          continue;
        }
        GsMemBlock* block =
            g_GsMemoryMgr.Alloc(static_cast<int>(upload->width), static_cast<int>(upload->height),
                                static_cast<int>(upload->psm), 0, 0, OwnerOf(record), record, 256);
        if (block == nullptr) {
          HiErrorPrintf("GS Memory 不足");
          // A failed image allocation does not keep the CLUT from being tried.
          continue;
        }
        upload->block = block->address / 256;
      }
      g_GsMemoryMgr.FreeUnlocked(false);
      break;
    }
    // A locked record lands here and needs no work, as its blocks are kept.
    default:
      break;
  }
}
