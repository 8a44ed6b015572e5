// The Tim2 plug-in: set-up (entries relocated, pictures and CLUTs placed in GS memory, texture
// registers written, pictures registered with the texture manager), per-frame CLUT animation and
// packet sending over the chain of plugs, and the end.
#include "Lib/HiP/HiPlugTim2.h"

#include <cmath>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/TexResidency.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiG/HiTim2.h"
#include "Lib/HiP/HiTim2Data.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/Tim2.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/console/GsPacketLayout.h"
#include "qmk/Graphic/GraphicManagerCalls.h"

namespace {

// Pictures go from their file images to GS memory by way of registers written into texture
// environment packets. Setup and HiTim2_Reload call Upload, which runs ImageSetup and then
// ClutSetup for each entry; both draw memory through Take and describe the result in a GsTexDesc
// whose pTex0 points into the packet. PerFrame, run at POST_CALC, animates CLUTs and queues the
// stored packets. In cache mode the work records form a chain: its head does the frame work for
// the others and holds the linear area they share.
constexpr std::uint32_t kMarker = 15;  // the texture manager's mark in a TEX0 storage-mode field
// 128 KB, the limit for a single mip level when memory comes from the manager; the linear path
// doesn't apply it.
constexpr std::uint32_t kMaxLevelBytes = 0x20000;
constexpr std::uint32_t kGsAlignment = 256;

// Reads `bits` bits from bit `lo` up; `bits` must stay below 64, or the shift is undefined.
std::uint64_t Field(std::uint64_t v, int lo, int bits) { return (v >> lo) & ((1ull << bits) - 1); }
// Replaces one bit field and drops whatever of x doesn't fit, so neighbouring fields stay intact.
// For bit 14 and width 6, the value 8 becomes 0x20000.
std::uint64_t SetField(std::uint64_t v, int lo, int bits, std::uint64_t x) {
  const std::uint64_t mask = ((1ull << bits) - 1) << lo;
  return (v & ~mask) | ((x << lo) & mask);
}

// Reads through the plug at once, so the plug must not be null; a plug without a work record gives
// null.
HiTim2Work* WorkOf(HiGPlugBlock* plug) { return static_cast<HiTim2Work*>(addr32::FromAddr(plug->work)); }

// The GS memory a picture takes: from the plug's linear area or from the GS memory manager.
struct Placement {
  HiTim2Work* area;  // linear area record, null in normal mode
  int lock;
  HiGPlugBlock* plug;
  // Eight places are enough for one entry: at most seven mip levels and one CLUT.
  GsMemBlock* taken[8];  // blocks of the manager taken for the entry being set up
  int count;
};

// A GS byte address for `size` bytes, or false (one line) when there is no room.
bool Take(Placement& at, std::uint32_t size, int psm, std::uint32_t* address) {
  if (at.area) {
    // The size is subtracted before the test and not added back. With 1000 bytes left, a request
    // for 2000 leaves -1000, and later requests fail too until the area is reset.
    at.area->linearLeft -= static_cast<std::int32_t>(size);
    if (at.area->linearLeft < 0) {
      HiErrorPrintf("GS Memory 不足 AllocSize[%d]", static_cast<int>(size));
      return false;
    }
    *address = at.area->linearNext;
    at.area->linearNext += size;
    return true;
  }
  GsMemBlock* block = g_GsMemoryMgr.AllocN(size, psm, at.lock, 0, static_cast<int>(addr32::ToAddr(at.plug)),
                                           nullptr, kGsAlignment, __FILE__, __LINE__, 0);
  // A block that can't be recorded is freed at once, since GiveBack could not find it later.
  if (!block || at.count >= 8) {
    if (block) g_GsMemoryMgr.Free(block);
    HiErrorPrintf("GS Memory 不足");
    return false;
  }
  at.taken[at.count++] = block;
  *address = block->address;
  return true;
}

// An entry that failed gives back the blocks it took.
void GiveBack(Placement& at) {
  // Frees nothing for the linear area, because Take records only blocks of the manager. Blocks of
  // entries placed earlier are kept.
  for (int i = 0; i < at.count; ++i) g_GsMemoryMgr.Free(at.taken[i]);
  at.count = 0;
}

// Takes memory for each level and writes TEX0, TEX1 and the mip registers. TEX0 and TEX1 are
// changed in local copies and stored at the end, so a failure leaves them as they were; the mip
// registers are written level by level. Upload gives the memory back on failure.
int ImageSetup(Tim2PictureHeader* picture, GsAdPacket env, GsTexDesc* desc, Placement& at) {
  if (picture->mipMapTextures == 0) return HiTim2_Error(HITIM2_ERR_NO_IMAGE);
  // Used without a null test because Upload has already refused packets without TEX0. TEX1 may be
  // missing.
  GsAdQuad* tex0 = GsPacket_FindReg(env, GS_TEX0_1);
  GsAdQuad* tex1 = GsPacket_FindReg(env, GS_TEX1_1);
  const int width = picture->imageWidth, height = picture->imageHeight;
  int psm = TexRecord_PsmOfImageType(picture->imageType);
  if (psm < 0) return HiTim2_Error(HITIM2_ERR_NOT_ALLOWED);
  *desc = GsTexDesc{Tim2GetImageData(picture, 0), static_cast<std::int16_t>(width),
                    static_cast<std::int16_t>(height), nullptr, &tex0->data};
  // The GS knows the base level and six more, three in each MIPTBP register, hence the limit of 7.
  const int levels = picture->mipMapTextures < 7 ? picture->mipMapTextures : 7;
  std::uint32_t address = 0;
  // The linear area takes the picture's own format as it is. Only the manager path checks level
  // sizes and lets the manager choose a format.
  if (at.area) {
    if (!Take(at, GsImageSize(width, height, psm, 1, kGsAlignment), psm, &address)) return HIG_NO_MEMORY;
  } else {
    std::uint32_t total = 0;
    // Adds up all levels before any memory is taken, so the format choice sees the whole need. A
    // side never drops below 1: a width of 4 gives 4, 2, 1, 1.
    for (int k = 0; k < levels; ++k) {
      const int w = width >> k > 0 ? width >> k : 1, h = height >> k > 0 ? height >> k : 1;
      const std::uint32_t size = GsImageSize(w, h, psm, 1, kGsAlignment);
      if (size > kMaxLevelBytes) {
        HiErrorPrintf("画像サイズがでかすぎます！ W[%d] H[%d] D[%d]bit", width, height,
                      Tim2BitsPerPixel(picture->imageType));
        return HIG_INVALID_DATA;
      }
      total += size;
    }
    // The choice may replace psm, so sizes from here on are computed with the new format. A
    // negative result means there is no room.
    psm = g_GsMemoryMgr.GetAllocTypeChoice(total, psm, 0);
    if (psm < 0) {
      HiErrorPrintf("GS Memory 不足");
      return HIG_NO_MEMORY;
    }
    if (!Take(at, GsImageSize(width, height, psm, 1, kGsAlignment), psm, &address)) return HIG_NO_MEMORY;
  }

  std::uint64_t t0 = tex0->data;
  // A picture the texture manager holds already keeps its mark and slot.
  if (Field(t0, 20, 6) != kMarker) {
    t0 = SetField(t0, 20, 6, static_cast<std::uint64_t>(psm));
    t0 = SetField(t0, 0, 14, address / 256);
  }
  // The format in use is also noted in the picture's own header, even for a picture the manager
  // already holds.
  picture->gsTex0 = SetField(picture->gsTex0, 20, 6, static_cast<std::uint64_t>(psm));
  const int tbw = (psm == 19 || psm == 20) ? (width + 127) / 128 * 2 : (width + 63) / 64;
  t0 = SetField(t0, 14, 6, static_cast<std::uint64_t>(tbw));
  // TW and TH hold the exponent of the size, so a side that is no power of two is rounded up: 100
  // gives 7, for 128.
  t0 = SetField(t0, 26, 4, static_cast<std::uint64_t>(Log2Ceil(width)));
  t0 = SetField(t0, 30, 4, static_cast<std::uint64_t>(Log2Ceil(height)));

  std::uint64_t t1 = tex1 ? tex1->data : kTexRecordTex1Initial;
  // MTBA 0 makes the GS take level addresses from the MIPTBP registers instead of deriving them.
  t1 = SetField(t1, 9, 1, 0);  // MTBA
  t1 = SetField(t1, 2, 3, 0);  // MXL
  // MMIN values from 2 up need mip levels. They become 1, plain linear, and the level loop below
  // sets a mip filter again if there are levels.
  if (Field(t1, 6, 3) >= 2) t1 = SetField(t1, 6, 3, 1);
  // LCM and L come from the picture, while K is cleared.
  t1 = SetField(t1, 0, 1, Field(picture->gsTex1, 0, 1));
  t1 = SetField(t1, 19, 2, Field(picture->gsTex1, 19, 2));
  t1 = SetField(t1, 32, 12, 0);

  GsAdQuad* mip1 = GsPacket_FindReg(env, GS_MIPTBP1_1);
  GsAdQuad* mip2 = GsPacket_FindReg(env, GS_MIPTBP2_1);
  const std::uint64_t pictureMin = Field(picture->gsTex1, 6, 3);
  for (int k = 1; k < levels; ++k) {
    const int w = width >> k > 0 ? width >> k : 1, h = height >> k > 0 ? height >> k : 1;
    std::uint32_t levelAddress = 0;
    // The level's memory is taken even when the packet has no register for its address.
    if (!Take(at, GsImageSize(w, h, psm, 1, kGsAlignment), psm, &levelAddress)) return HIG_NO_MEMORY;
    GsAdQuad* mip = k <= 3 ? mip1 : mip2;
    // Levels 1 to 3 go to MIPTBP1 and 4 to 6 to MIPTBP2, 20 bits each. Level 5 is slot 1 of
    // MIPTBP2: address at bit 20, width at bit 34.
    const int slot = (k - 1) % 3;
    // Buffer width counts in units of 64 pixels. Formats 19 and 20, PSMT8 and PSMT4, have pages
    // 128 pixels wide and need an even value: a width of 200 gives 327 / 128 * 2 = 4, against 263
    // / 64 = 4 in other formats, and a width of 64 gives 2 against 1.
    const int levelTbw = (psm == 19 || psm == 20) ? (w + 127) / 128 * 2 : (w + 63) / 64;
    if (mip) {
      mip->data = SetField(mip->data, 20 * slot, 14, levelAddress / 256);
      mip->data = SetField(mip->data, 20 * slot + 14, 6, static_cast<std::uint64_t>(levelTbw));
    }
    t1 = SetField(t1, 2, 3, static_cast<std::uint64_t>(k));
    // The picture's own filter is kept if it is a mip filter; otherwise 4 is used, linear within
    // the nearest level.
    t1 = SetField(t1, 6, 3, pictureMin >= 2 ? pictureMin : 4);
  }
  // The texture manager reads the mip count here to convert every level of a mipmapped upload.
  t0 = SetField(t0, 14, 6, Field(t1, 2, 3));
  // TEX0 goes out with the mip count, 0 for a single level, in the bits that usually hold the
  // buffer width.
  tex0->data = t0;
  if (tex1) tex1->data = t1;
  return HIG_OK;
}

// Must follow ImageSetup, because it continues the TEX0 value that desc->pTex0 points to. A
// picture without a CLUT is no error and takes no memory.
int ClutSetup(Tim2PictureHeader* picture, GsTexDesc* desc, Placement& at) {
  if (picture->clutColors == 0 || (picture->clutType & 0x3F) == 0) return HIG_OK;
  desc->pClut = Tim2GetClutData(picture);
  int width;
  // The GS reads 16 colours as 8 x 2 and 256 colours as 16 x 16, so the index depth decides the
  // width and the colour count the rows. Other image types can't use a CLUT.
  if (picture->imageType == TIM2_IDTEX4) {
    width = 8;
  } else if (picture->imageType == TIM2_IDTEX8) {
    width = 16;
  } else {
    return HiTim2_Error(HITIM2_ERR_INVALID_CLUT);
  }
  const int rows = picture->clutColors / width > 0 ? picture->clutColors / width : 1;
  const int cpsm = TexRecord_PsmOfClutType(picture->clutType);
  std::uint32_t address = 0;
  if (!Take(at, GsImageSize(width, rows, cpsm, 1, kGsAlignment), cpsm, &address)) return HIG_NO_MEMORY;
  std::uint64_t t0 = *desc->pTex0;
  // As with the image, a CLUT that the texture manager has marked keeps its mark and slot.
  if (Field(t0, 51, 4) != kMarker) {
    t0 = SetField(t0, 51, 4, static_cast<std::uint64_t>(cpsm));
    t0 = SetField(t0, 37, 14, address / 256);
  }
  // CSM 0 and CSA 0 select the CSM1 layout from the first entry. CLD 2 loads the CLUT and copies
  // its base pointer to CBP0.
  t0 = SetField(t0, 55, 1, 0);
  t0 = SetField(t0, 56, 5, 0);
  t0 = SetField(t0, 61, 3, 2);
  *desc->pTex0 = t0;
  return HIG_OK;
}

int FailEntry(HiTim2Work* work, int i, int status) {
  work->status[i] = status;
  return status;
}

// Places every entry of one plug; the result is that of closing its packet, or the first failed
// entry's status.
int Upload(HiTim2Work* work, int lock, int first) {
  HiTim2Work* area = nullptr;
  if (work->linear) {
    // In cache mode the chain's plugs take from the head's area one after another. With an area
    // each, they would all start at the same address and overwrite each other.
    area = work;
    if (GetHiPlugCacheMode()) {
      if (HiGPlugBlock* head = sceHiPlugGetPluginCache(HIP_CACHE_TIM2_SECOND)) {
        if (HiTim2Work* headWork = WorkOf(head)) area = headWork;
      }
    }
    // Only the first plug rewinds the area to the start of the region. Without a region nothing is
    // left, so a request of one byte or more fails.
    if (first) {
      const GsMemBlock* region = g_GsMemoryMgr.FirstPlainRegion();
      area->linearNext = region ? region->address : 0;
      area->linearLeft = region ? static_cast<std::int32_t>(region->size) : 0;
    }
  }
  Tim2DataView data(work->tim2Data);
  TexEnvView env(work->texEnvData);
  const int count = data.Count();
  // -1 means not placed. The loop below stops at the first failure, so the entries after it keep
  // this value.
  for (int i = 0; i < count; ++i) work->status[i] = -1;

  HiDmaPacket packet{};
  HiDma_BeginPersistent(&packet);
  int failed = HIG_OK;
  for (int i = 0; i < count; ++i) {
    HiTim2Entry* entry = data.Entry(i);
    if (!entry) {
      failed = FailEntry(work, i, HiTim2_Error(HITIM2_ERR_DATA_BROKEN));
      break;
    }
    if (entry->image == 0) {
      failed = FailEntry(work, i, HiTim2_Error(HITIM2_ERR_DATA_NULL));
      break;
    }
    void* image = addr32::FromAddr(entry->image);
    Tim2PictureHeader* picture = nullptr;
    if (Tim2CheckFileHeader(image, entry->imageSize) != 1 || HiTim2_GetPicture0(image, &picture) != HIG_OK) {
      HiErrorPrintf("tim2 error");
      failed = FailEntry(work, i, HIG_INVALID_DATA);
      break;
    }
    GsAdPacket texEnv = env.Packet(entry->id);
    if (!texEnv.tag || !GsPacket_FindReg(texEnv, GS_TEX0_1)) {
      failed = FailEntry(work, i, HiTim2_Error(HITIM2_ERR_TEXENV_BROKEN));
      break;
    }
    Placement at{area, lock, work->plug, {}, 0};
    int status = ImageSetup(picture, texEnv, &work->desc[i], at);
    if (status == HIG_OK) status = ClutSetup(picture, &work->desc[i], at);
    if (status != HIG_OK) {
      HiErrorPrintf("tim2 error");
      GiveBack(at);
      // Clearing the descriptor makes ReleaseDescriptors skip this entry, whose memory has just
      // been given back.
      work->desc[i] = GsTexDesc{};
      failed = FailEntry(work, i, status);
      break;
    }
    // The mark means the texture manager already holds the picture, so this upload is left out.
    if (Field(*work->desc[i].pTex0, 20, 6) != kMarker) TextureUploadMode2(&work->desc[i]);
    work->status[i] = HIG_OK;
  }
  g_JobThread.YieldPoint();
  // Setup and HiTim2_Reload arrive without a packet; one still present is reported and freed
  // before its handle is overwritten.
  if (work->packet) {
    HiErrorPrintf("TIM2Plug tim2->id != -1 IDすでにチェインが作成されています");
    HiDma_FreePacket(work->packet);
    work->packet = nullptr;
  }
  HiDmaHandle handle = nullptr;
  // The packet is closed after a failure too. A failure in closing it takes precedence over an
  // entry's status in the result.
  const int closed = HiDma_EndPersistent(&packet, &handle);
  work->packet = handle;
  if (!work->linear && first) g_GsMemoryMgr.FreeUnlocked(false);
  return closed != HIG_OK ? closed : failed;
}

// Without an argument record the plug runs in mode 2, which sends its packet every frame, and
// takes its memory from the manager.
void ReadArgument(HiGPlugBlock* plug, HiTim2Work* work) {
  work->mode = 2;
  work->linear = 0;
  if (const auto* arg = static_cast<const HiTim2Arg*>(addr32::FromAddr(plug->args))) {
    work->mode = static_cast<std::int32_t>(arg->mode);
    work->linear = arg->linear;
  }
}

void ReleaseDescriptors(HiTim2Work* work, int count) {
  for (int i = 0; i < count; ++i) {
    // A null pTex0 marks a descriptor that was never filled or was cleared after a failure.
    if (work->desc[i].pTex0) TextureRelease(&work->desc[i]);
    work->desc[i] = GsTexDesc{};
  }
}

// Builds the work record, uploads and joins the chain. Running out of host memory leaves the plug
// untouched, but a failed upload still leaves its record attached and chained, so END must run in
// that case as well.
int Setup(HiGPlugBlock* plug) {
  auto* work = static_cast<HiTim2Work*>(HiMemAlloc(sizeof(HiTim2Work), __FILE__, __LINE__));
  if (!work) return HiTim2_Error(HITIM2_ERR_NO_MEMORY);
  work->chainHead = 1;
  work->countdown = 60;
  work->packet = nullptr;
  work->frame = 0;
  work->plug = plug;
  work->tim2Data = HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_TIM2), HiGTypeWord1(1));
  work->texEnvData = HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_TEXENV), HiGTypeWord1(2));
  Tim2DataView data(work->tim2Data);
  const int count = data.Count();
  if (count > 0) {
    work->desc = static_cast<GsTexDesc*>(HiMemAlloc(sizeof(GsTexDesc) * count, __FILE__, __LINE__));
    work->status = static_cast<std::int32_t*>(HiMemAlloc(sizeof(std::int32_t) * count, __FILE__, __LINE__));
    if (!work->desc || !work->status) {
      HiMemFree(work->desc);
      HiMemFree(work->status);
      HiMemFree(work);
      return HiTim2_Error(HITIM2_ERR_NO_MEMORY);
    }
  }
  // Must come before Upload, which reads the entries' image fields as addresses.
  data.Relocate();
  ReadArgument(plug, work);
  HiGPlugBlock* head = GetHiPlugCacheMode() ? sceHiPlugGetPluginCache(HIP_CACHE_TIM2_SECOND) : nullptr;
  // Decided before this plug can become the head itself; 0 tells Upload to go on in the area where
  // the plugs before it stopped.
  const int first = head ? 0 : 1;
  plug->work = addr32::ToAddr(work);
  // Mode 0 asks for locked memory; the other modes don't.
  const int result = Upload(work, work->mode == 0, first);
  if (GetHiPlugCacheMode()) {
    if (head && WorkOf(head)) {
      HiTim2Work* last = WorkOf(head);
      while (last->next) last = last->next;
      last->next = work;
      // A record behind the head is served by the head's PerFrame call. Outside cache mode each
      // plug stays the head of its own chain of one.
      work->chainHead = 0;
    } else {
      sceHiPlugSetPluginCache(HIP_CACHE_TIM2_SECOND, plug);
    }
  }
  sceHiPlugSetPluginCache(HIP_CACHE_TIM2, plug);
  return result;
}

void ClutAnimate(HiTim2Work* work, HiTim2Entry* entry) {
  Tim2PictureHeader* picture = nullptr;
  // HiTim2_FreeImage clears the image but not the entry's status, so the image has to be tested
  // here again.
  if (!entry->image || HiTim2_GetPicture0(addr32::FromAddr(entry->image), &picture) != HIG_OK) return;
  ClutAnimeView anime(addr32::FromAddr(entry->clutAnime), entry->clutAnimeSize);
  auto* clut = static_cast<std::uint8_t*>(Tim2GetClutData(picture));
  if (!clut || (picture->clutType & 0x3F) == 0) {
    HiErrorPrintf("TIM2 : ClutAnime パレットが存在しません");
    return;
  }
  // Equal colour counts ensure that the byte loop below fits both the palettes and the picture's
  // CLUT.
  if (anime.Colors() != picture->clutColors) {
    HiErrorPrintf("!nColors");
    return;
  }
  // The blend works on 4 bytes per colour, so CLUT types 1 and 2 are turned away.
  if ((picture->clutType & 0x3F) == 1 || (picture->clutType & 0x3F) == 2) {
    HiErrorPrintf("SCE_GS_PSMCT32 は 未対応");
    return;
  }
  const int length = anime.Length();
  if (length <= 0) return;  // every key ends before the first frame: nothing to animate
  // Turns the looping frame number into milliseconds at 60 frames a second. With a length of 60,
  // frame 90 counts as 30 and gives 500.
  const float t = static_cast<float>(work->frame % length) * 1000.0f / 60.0f;
  const int keys = anime.Keys();
  // The key index is kept in the entry between frames, so it has to return to 0 whenever the loop
  // restarts.
  if (t == 0.0f || entry->clutKey >= static_cast<std::uint32_t>(keys)) entry->clutKey = 0;
  HiTim2ClutKey current = anime.Key(static_cast<int>(entry->clutKey));
  // Moves on by at most one key per call; keys shorter than a frame are caught up over the
  // following frames.
  if (t > current.start + current.duration && entry->clutKey + 1 < static_cast<std::uint32_t>(keys)) {
    ++entry->clutKey;
    current = anime.Key(static_cast<int>(entry->clutKey));
  }
  // After the last key the blend runs towards key 0, which closes the loop.
  const HiTim2ClutKey next =
      anime.Key(entry->clutKey + 1 < static_cast<std::uint32_t>(keys) ? entry->clutKey + 1 : 0);
  const std::uint8_t* from = anime.Palette(current.palette);
  const std::uint8_t* to = anime.Palette(next.palette);
  const int bytes = picture->clutColors * 4;
  // Mode 1 shows each key's palette unblended until the next key takes over.
  if (anime.Mode() == 1) {
    std::memcpy(clut, from, static_cast<std::size_t>(bytes));
    return;
  }
  // At 750 ms, a key that starts at 500 and lasts 500 gives 0.5, and a byte going from 100 to 201
  // becomes 150, the fraction being cut off. A key without duration shows its own palette.
  float s = current.duration > 0.0f ? (t - current.start) / current.duration : 0.0f;
  // Keys that leave gaps would carry the blend outside its two palettes.
  s = s < 0.0f ? 0.0f : s > 1.0f ? 1.0f : s;
  for (int b = 0; b < bytes; ++b)
    clut[b] = static_cast<std::uint8_t>(static_cast<int>(to[b] * s + from[b] * (1.0f - s)));
}

int PerFrame(HiGPlugBlock* plug) {
  HiTim2Work* work = WorkOf(plug);
  if (!work) return HiTim2_Error(HITIM2_ERR_PLUG_BROKEN);
  // The head has already served, or will serve, this plug's record in its own call; going on here
  // would animate and send it twice.
  if (!work->chainHead) return HIG_OK;
  HiDmaPacket packet{};
  HiDma_Begin(&packet);
  for (HiTim2Work* w = work; w; w = w->next) {
    Tim2DataView data(w->tim2Data);
    for (int i = 0; i < data.Count(); ++i) {
      HiTim2Entry* entry = data.Entry(i);
      // Only a picture that passed its checks at the upload, and animation data that pass theirs.
      if (entry && entry->clutAnime && w->status[i] == HIG_OK &&
          ClutAnimeView(addr32::FromAddr(entry->clutAnime), entry->clutAnimeSize).Check(false)) {
        ClutAnimate(w, entry);
      }
    }
    // Mode 0 sends its packet for a limited time. With the countdown at 60, the packet goes out in
    // 61 frames: 60 that count down to 0 and one that switches to mode 1, which sends nothing.
    if (w->mode == 0) {
      if (w->packet) HiDma_AddCallHandle(&packet, w->packet);
      if (w->countdown < 1) {
        w->mode = 1;
      } else {
        --w->countdown;
      }
    } else if (w->mode == 2) {
      if (w->packet) HiDma_AddCallHandle(&packet, w->packet);
    }
    ++w->frame;
  }
  HiDma_End(&packet);
  return HIG_OK;
}

// Releases the textures while the descriptors and the data block still exist, then frees the
// arrays and the packet, leaves the chain and frees the record last.
int End(HiGPlugBlock* plug) {
  HiTim2Work* work = WorkOf(plug);
  if (!work) return HiTim2_Error(HITIM2_ERR_PLUG_BROKEN);
  Tim2DataView data(work->tim2Data);
  ReleaseDescriptors(work, data.Count());
  HiMemFree(work->desc);
  HiMemFree(work->status);
  if (work->packet) HiDma_FreePacket(work->packet);
  HiGPlugBlock* headPlug = sceHiPlugGetPluginCache(HIP_CACHE_TIM2_SECOND);
  if (work->chainHead) {
    if (work->next) {
      // The next record becomes the head; without this PerFrame would return early for each
      // remaining plug and the chain would stand still.
      work->next->chainHead = 1;
      if (headPlug == plug) sceHiPlugSetPluginCache(HIP_CACHE_TIM2_SECOND, work->next->plug);
    } else if (headPlug == plug) {
      sceHiPlugSetPluginCache(HIP_CACHE_TIM2_SECOND, nullptr);
    }
  } else if (headPlug && WorkOf(headPlug)) {
    // Inside the chain the walk from the head finds the predecessor and links past this record.
    for (HiTim2Work* w = WorkOf(headPlug); w; w = w->next) {
      if (w->next == work) {
        w->next = work->next;
        break;
      }
    }
  }
  work->mode = -1;
  HiMemFree(work);
  plug->work = 0;
  plug->args = 0;
  if (sceHiPlugGetPluginCache(HIP_CACHE_TIM2) == plug) sceHiPlugSetPluginCache(HIP_CACHE_TIM2, nullptr);
  if (sceHiPlugGetPluginCache(HIP_CACHE_TIM2_SECOND) == plug)
    sceHiPlugSetPluginCache(HIP_CACHE_TIM2_SECOND, nullptr);
  return HIG_OK;
}

// Looks the data block up from the plug instead of the work record, so the accessors below don't
// depend on a finished set-up. A null plug gives a view without data.
Tim2DataView PlugData(HiGPlugBlock* plug) {
  return Tim2DataView(plug ? HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_TIM2), HiGTypeWord1(1)) : nullptr);
}

}  // namespace

int HiPlugTim2(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT:
      return Setup(plug);
    // The work waits for POST_CALC, where PerFrame runs.
    case HIG_PROCESS_PRE_CALC:
      return HIG_OK;
    case HIG_PROCESS_POST_CALC:
      return PerFrame(plug);
    case HIG_PROCESS_END:
      return End(plug);
    case HIG_PROCESS_RELOAD:
      sceHiPlugSetPluginCache(HIP_CACHE_TIM2, plug);
      return HIG_OK;
    default:
      HiErrorPrintf("想定外");
      return HIG_OK;
  }
}

// -1 tells missing or unusable data apart from a valid block with no entries.
int HiTim2_GetEntryCount(HiGPlugBlock* plug) {
  Tim2DataView data = PlugData(plug);
  return data.Valid() ? data.Count() : -1;
}

const char* HiTim2_GetEntryName(HiGPlugBlock* plug, int i) { return PlugData(plug).Name(i); }
const char* HiTim2_GetEntryFile(HiGPlugBlock* plug, int i) {
  const char* file = PlugData(plug).File(i);
  return file && file[0] ? file : nullptr;
}

void* HiTim2_GetImage(HiGPlugBlock* plug, int i) {
  HiTim2Entry* entry = PlugData(plug).Entry(i);
  return entry ? addr32::FromAddr(entry->image) : nullptr;
}

// Stores the address only, so the image must outlive its use here. The new picture reaches GS
// memory with the next HiTim2_Reload.
int HiTim2_SetImage(HiGPlugBlock* plug, int i, void* image, std::uint32_t size) {
  HiTim2Entry* entry = PlugData(plug).Entry(i);
  if (!entry) return HIG_INVALID_DATA;
  entry->image = addr32::ToAddr(image);
  entry->imageSize = image ? size : 0;
  // A new picture is checked at the next upload; until then it is not animated.
  if (HiTim2Work* work = WorkOf(plug)) work->status[i] = -1;
  return HIG_OK;
}

int HiTim2_SetClutAnime(HiGPlugBlock* plug, int i, void* data, std::uint32_t size) {
  HiTim2Entry* entry = PlugData(plug).Entry(i);
  if (!entry) return HIG_INVALID_DATA;
  // Checked before it is stored, so refused data leaves the current animation running. Null data
  // is allowed and ends the animation.
  if (data && !ClutAnimeView(data, size).Check()) return HIG_INVALID_DATA;
  entry->clutAnime = addr32::ToAddr(data);
  entry->clutAnimeSize = data ? size : 0;
  // The old key index belongs to the old data.
  entry->clutKey = 0;
  return HIG_OK;
}

int HiTim2_FreeImage(HiGPlugBlock* plug, int i) {
  HiTim2Entry* entry = PlugData(plug).Entry(i);
  if (!entry) return HIG_INVALID_DATA;
  HiTim2_FreeHostBlock(addr32::FromAddr(entry->image));
  entry->image = 0;
  entry->imageSize = 0;
  return HIG_OK;
}

// PerFrame skips entries whose animation address is 0. The CLUT keeps the colours written last.
int HiTim2_FreeClutAnime(HiGPlugBlock* plug, int i) {
  HiTim2Entry* entry = PlugData(plug).Entry(i);
  if (!entry) return HIG_INVALID_DATA;
  HiTim2_FreeHostBlock(addr32::FromAddr(entry->clutAnime));
  entry->clutAnime = 0;
  entry->clutAnimeSize = 0;
  return HIG_OK;
}

// Goes from the name to the entry and from its id to the packet. The result points into the
// texture environment data, so writing through it changes the registers in place.
void* HiTim2_FindTexEnv(const char* name, HiTim2Work* work) {
  if (!work || !name) return nullptr;
  Tim2DataView data(work->tim2Data);
  const int i = data.Find(name);
  if (i < 0) return nullptr;
  return const_cast<GifTag*>(TexEnvView(work->texEnvData).Packet(data.Entry(i)->id).tag);
}

void* HiTim2_FindImage(HiTim2Work* work, const char* name) {
  if (!work || !name) return nullptr;
  Tim2DataView data(work->tim2Data);
  const int i = data.Find(name);
  if (i < 0) return nullptr;
  HiTim2Entry* entry = data.Entry(i);
  // An entry that exists but has no image is reported as an error, while an unknown name gives
  // null silently.
  if (!entry->image) {
    HiTim2_Error(HITIM2_ERR_DATA_NULL);
    return nullptr;
  }
  return addr32::FromAddr(entry->image);
}

// Places the plug's pictures anew, for instance after HiTim2_SetImage. The argument record is read
// again, so mode and memory source can change, and mode 0 gets its full countdown back.
int HiTim2_Reload(HiGPlugBlock* plug) {
  HiTim2Work* work = plug ? WorkOf(plug) : nullptr;
  if (!work) return HiTim2_Error(HITIM2_ERR_PLUG_BROKEN);
  ReadArgument(plug, work);
  work->countdown = 60;
  // Has to come before Upload, which overwrites the descriptors and would lose the textures they
  // hold.
  ReleaseDescriptors(work, Tim2DataView(work->tim2Data).Count());
  if (work->packet) HiDma_FreePacket(work->packet);
  work->packet = nullptr;
  // 0 only if another plug heads the chain in cache mode; the memory then continues behind what
  // the head's area has given out. Reloading the head rewinds that area.
  const int first = GetHiPlugCacheMode() && sceHiPlugGetPluginCache(HIP_CACHE_TIM2_SECOND) != plug &&
                            sceHiPlugGetPluginCache(HIP_CACHE_TIM2_SECOND)
                        ? 0
                        : 1;
  const int result = Upload(work, work->mode == 0, first);
  // Runs after Upload, once the texture registers have their new values.
  HiShape_BindTextures();
  return result;
}

// Only resets the memory bookkeeping and uploads nothing. With linear memory it rewinds this
// plug's own area record, otherwise it frees the manager's unlocked blocks.
int HiTim2_Refresh(HiGPlugBlock* plug) {
  HiTim2Work* work = plug ? WorkOf(plug) : nullptr;
  if (!work) return HiTim2_Error(HITIM2_ERR_PLUG_BROKEN);
  if (work->linear) {
    const GsMemBlock* region = g_GsMemoryMgr.FirstPlainRegion();
    work->linearNext = region ? region->address : 0;
    work->linearLeft = region ? static_cast<std::int32_t>(region->size) : 0;
  } else {
    g_GsMemoryMgr.FreeUnlocked(false);
  }
  return HIG_OK;
}

// -1 stands for an entry not placed as well as for a bad index or a missing work record. HIG_OK
// means placed, and other values are the error that stopped the upload.
int HiTim2_GetEntryStatus(HiGPlugBlock* plug, int i) {
  HiTim2Work* work = plug ? WorkOf(plug) : nullptr;
  if (!work || i < 0 || i >= Tim2DataView(work->tim2Data).Count()) return -1;
  return work->status[i];
}
