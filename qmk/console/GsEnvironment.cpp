/*
 * Fills the GS environment packets in the caller's records and arms the swap packet.
 * GsFillDoubleBuffer builds two halves from the display, draw and clear fillers; sceGsSwapDBuff
 * copies one half's display settings to the privileged registers and points the swap channel at
 * its packet, which ConsoleDmaRunChain sends ahead of the next chain. The image fillers describe
 * transfers in the same way, and GsExecStoreImage copies a stored texture back through the
 * registered source. Many fields are set bit by bit, so the other bits keep what the record held.
 */
#include "qmk/console/GsEnvironment.h"

#include <cstring>

#include "Addr32.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/PacketMemory.h"

namespace {

DmaChannel g_SwapChannel;
std::uint32_t g_SwapTagQwc;
bool g_LoggedZeroWidth, g_LoggedSwapOutside, g_LoggedStoreOutside;
const GsTextureSource* g_TextureSource;

// Replaces `count` bits at `lo` of v.
void SetBits(std::uint64_t& v, int lo, int count, std::uint64_t field) {
  // Surplus bits of the field are cut off: lo 9 and count 6 change bits 9 to 14 only. The count
  // must stay below 64 for the shift.
  const std::uint64_t mask = ((1ull << count) - 1) << lo;
  v = (v & ~mask) | ((field << lo) & mask);
}

void Ad(GsAdQuad& q, int reg, std::uint64_t data) {
  q.data = data;
  q.reg = static_cast<std::uint64_t>(reg);
}

std::uint64_t Test1(int ztest) {
  // Without a depth test the method is 1, which passes every pixel: Test1(0) is 0x30000, Test1(2)
  // is 0x50000.
  const std::uint64_t ztst = ztest == 0 ? 1 : (ztest & 3);
  return (1ull << 16) | (ztst << 17);
}

std::uint64_t Xyz2(int x, int y, std::uint32_t z) {
  // Coordinates are fixed point with 4 fraction bits, so x = 1728 is stored as 27648.
  return static_cast<std::uint64_t>((x & 0xFFF) * 16) | (static_cast<std::uint64_t>((y & 0xFFF) * 16) << 16) |
         (static_cast<std::uint64_t>(z) << 32);
}

// One frame's pages: 64 x 32 pixels each.
int FramePages(int w, int h) { return (h + 31) / 32 * ((w + 63) / 64); }

GifTag HalfTag(bool clear) {
  // The tag covers the 8 quadwords of GsFillDrawEnv, plus the 6 of GsFillClear when the half also
  // clears: 14.
  return GifTag{MakeGifTagLo(clear ? 14 : 8, true, false, 0, GIF_PACKED, 1), GIF_REG_AD};
}

}  // namespace

void GsFillDisplayEnv(GsDisplayEnv* record, int psm, int width, int, int dx, int) {
  record->PMODE = 0x66;
  record->SMODE2 = 3;
  SetBits(record->DISPFB, 15, 5, static_cast<std::uint64_t>(psm & 0x1F));
  SetBits(record->DISPFB, 9, 6, 0);
  const int w = static_cast<std::int16_t>(width);
  // A zero width would divide by zero; the game always passes 640.
  int step = 0;
  if (w == 0) {
    LogOnce(g_LoggedZeroWidth, "GsFillDisplayEnv: width 0, display offset left at 636");
  } else {
    // For width 640 the step is 4, so each unit of dx moves the picture by 4 from the base of 636.
    step = 2560 / w;
  }
  SetBits(record->DISPLAY, 0, 12, static_cast<std::uint64_t>(step * dx + 636));
  SetBits(record->DISPLAY, 12, 15, 0);
  SetBits(record->DISPLAY, 32, 23, 0);
  record->BGCOLOR = 0;
}

int GsFillDrawEnv(GsDrawEnv* record, int psm, int width, int height, int ztest, int zpsm) {
  const int w = static_cast<std::int16_t>(width);
  const int h = static_cast<std::int16_t>(height);
  // Starts from the record's old value, so its frame base and buffer width survive; only the pixel
  // format is replaced.
  std::uint64_t frame = record->frame1.data;
  SetBits(frame, 24, 6, static_cast<std::uint64_t>(psm & 0x3F));
  Ad(record->frame1, GS_FRAME_1, frame);
  // The depth buffer follows two frame buffers: 2 * 140 = 280 pages for 640 x 448. With ztest 0,
  // bit 32 masks depth writes.
  const std::uint64_t zbp = static_cast<std::uint64_t>(FramePages(w, h) * 2) & 0x1FF;
  Ad(record->zbuf1, GS_ZBUF_1,
     zbp | (static_cast<std::uint64_t>(zpsm & 0xF) << 24) | (static_cast<std::uint64_t>(ztest == 0) << 32));
  // Puts the picture's centre at 2048: width 640 gives (2048 - 320) * 16 = 27648. The clear
  // rectangle of GsFillDoubleBuffer starts at the same corner, so both must change together.
  const std::uint64_t ofx = static_cast<std::uint64_t>((2048 - (w >> 1)) * 16) & 0xFFFF;
  const std::uint64_t ofy = static_cast<std::uint64_t>((2048 - (h >> 1)) * 16) & 0xFFFF;
  Ad(record->xyoffset1, GS_XYOFFSET_1, ofx | (ofy << 32));
  // The scissor limits are inclusive, hence 639 for a width of 640.
  Ad(record->scissor1, GS_SCISSOR_1,
     (static_cast<std::uint64_t>((w - 1) & 0x7FF) << 16) |
         (static_cast<std::uint64_t>((h - 1) & 0x7FF) << 48));
  Ad(record->prmodecont, GS_PRMODECONT, 1);
  Ad(record->colclamp, GS_COLCLAMP, 1);
  Ad(record->dthe, GS_DTHE, 0);
  Ad(record->test1, GS_TEST_1, Test1(ztest));
  return 8;
}

int GsFillClear(GsClear* record, int ztest, int x, int y, int width, int height, int r, int g, int b, int a,
                std::uint32_t z) {
  // The clear must cover pixels whatever depth they hold, so the test lets all pass here; testb
  // puts the caller's test back after it.
  Ad(record->testa, GS_TEST_1, Test1(0));
  // Primitive 6 is a sprite: the two XYZ2 writes below are opposite corners of the rectangle.
  Ad(record->prim, GS_PRIM, 6);
  const float q = 1.0f;
  std::uint32_t qBits;
  std::memcpy(&qBits, &q, 4);
  const std::uint32_t rgba = static_cast<std::uint32_t>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16) |
                             static_cast<std::uint32_t>(a & 0xFF) << 24;
  Ad(record->rgbaq, GS_RGBAQ, rgba | static_cast<std::uint64_t>(qBits) << 32);
  Ad(record->xyz2a, GS_XYZ2, Xyz2(x, y, z));
  Ad(record->xyz2b, GS_XYZ2, Xyz2(x + width, y + height, z));
  Ad(record->testb, GS_TEST_1, Test1(ztest));
  return 6;
}

void GsFillDoubleBuffer(GsDoubleBuffer* record, int psm, int width, int height, int ztest, int zpsm,
                        int clear) {
  const int w = static_cast<std::int16_t>(width);
  const int h = static_cast<std::int16_t>(height);
  const auto pages = static_cast<std::uint64_t>(FramePages(w, h));
  GsFillDisplayEnv(&record->disp[0], psm, width, height, 0, 0);
  GsFillDisplayEnv(&record->disp[1], psm, width, height, 0, 0);
  // The halves are crossed: half 0 draws into the second buffer, while half 1 displays it. The
  // frame bases of disp[0] and draw1 are not written here, so the record must bring them.
  SetBits(record->disp[1].DISPFB, 0, 9, pages);
  GsFillDrawEnv(&record->draw0, psm, width, height, ztest, zpsm);
  GsFillDrawEnv(&record->draw1, psm, width, height, ztest, zpsm);
  SetBits(record->draw0.frame1.data, 0, 9, pages);
  GsFillClear(&record->clear0, ztest, 2048 - (w >> 1), 2048 - (h >> 1), width, height, 0, 0, 0, 0, 0);
  GsFillClear(&record->clear1, ztest, 2048 - (w >> 1), 2048 - (h >> 1), width, height, 0, 0, 0, 0, 0);
  record->giftag0 = HalfTag(clear != 0);
  record->giftag1 = HalfTag(clear != 0);
}

int sceGsSwapDBuff(GsDoubleBuffer* record, int half) {
  const GsDisplayEnv& disp = record->disp[half & 1];
  GsPrivRegisters& priv = ConsoleGsPrivRegisters();
  priv.PMODE = disp.PMODE;
  priv.SMODE2 = disp.SMODE2;
  priv.DISPFB2 = disp.DISPFB;
  priv.DISPLAY2 = disp.DISPLAY;
  priv.BGCOLOR = disp.BGCOLOR;
  const GifTag* tag = (half & 1) ? &record->giftag1 : &record->giftag0;
  bool fits = false;
  const std::uint32_t address = addr32::ToAddr(tag, &fits);
  // By now the display registers are already switched; only the packet is left out, and one armed
  // earlier stays as it was.
  if (!fits) {
    LogOnce(g_LoggedSwapOutside,
            "sceGsSwapDBuff: double buffer outside console memory, swap packet not armed");
    return 0;
  }
  // The tag itself is sent too: 14 loops make 15 quadwords. QWC = 0 below makes the packet
  // pending, and arming again replaces one not yet sent.
  g_SwapTagQwc = (tag->Nloop() + 1) & 0xFFFF;
  g_SwapChannel.TADR.value = 0;
  g_SwapChannel.QWC.value = 0;
  g_SwapChannel.MADR.value = address;
  return 0;
}

namespace {

// The destination fields of a transfer lie in the upper words of BITBLTBUF and TRXPOS, the source
// fields in the lower words, at the same places.
void FillImageRecord(GsImageRecord* record, int half, int block, int bufferWidth, int psm, int x, int y,
                     int width, int height) {
  // half is 32 for the destination fields and 0 for the source fields. Only data words are
  // written, so the record must already carry its register numbers and tags.
  SetBits(record->bitbltbuf.data, half, 14, static_cast<std::uint64_t>(block & 0x3FFF));
  SetBits(record->bitbltbuf.data, half + 16, 6, static_cast<std::uint64_t>(bufferWidth & 0x3F));
  SetBits(record->bitbltbuf.data, half + 24, 6, static_cast<std::uint64_t>(psm & 0x3F));
  SetBits(record->trxpos.data, half, 11, static_cast<std::uint64_t>(x & 0x7FF));
  SetBits(record->trxpos.data, half + 16, 11, static_cast<std::uint64_t>(y & 0x7FF));
  SetBits(record->trxreg.data, 0, 12, static_cast<std::uint64_t>(width & 0xFFF));
  SetBits(record->trxreg.data, 32, 12, static_cast<std::uint64_t>(height & 0xFFF));
}

}  // namespace

int GsFillLoadImage(GsLoadImage* record, int block, int bufferWidth, int psm, int x, int y, int width,
                    int height) {
  FillImageRecord(record, 32, block, bufferWidth, psm, x, y, width, height);
  return 6;
}

int GsFillStoreImage(GsStoreImage* record, int block, int bufferWidth, int psm, int x, int y, int width,
                     int height) {
  FillImageRecord(record, 0, block, bufferWidth, psm, x, y, width, height);
  // Direction 1 moves the image from GS memory to main memory.
  SetBits(record->trxdir.data, 0, 2, 1);
  return 7;
}

void GsSetTextureSource(const GsTextureSource* source) { g_TextureSource = source; }

int GsExecStoreImage(const GsStoreImage* record, void* destination) {
  const auto sbp = static_cast<std::uint32_t>(Bits64(record->bitbltbuf.data, 0, 14));
  const GsTextureSource* source = g_TextureSource;
  std::size_t bytes = 0;
  // Without a source, or when it has no texture for this block, the destination stays untouched;
  // the result is 0 either way.
  if (source == nullptr || !source->readBackSize(sbp, &bytes)) return 0;
  // The copy is as large as the stored texture: the destination must hold it inside console memory.
  bool fits = false;
  const std::uint32_t address = addr32::ToAddr(destination, &fits);
  if (!fits || ConsoleResolveWritable(address, bytes) == nullptr) {
    LogOnce(g_LoggedStoreOutside, "GsExecStoreImage: destination outside console memory, nothing copied");
    return 0;
  }
  source->readBack(sbp, destination);
  return 0;
}

DmaChannel* GsSwapChannel() { return &g_SwapChannel; }
std::uint32_t GsSwapTagQwc() { return g_SwapTagQwc; }
// An armed packet of 15 quadwords is pending while QWC is 0 to 14; after a reset both are 0 and
// nothing is pending.
bool GsSwapPacketPending() { return g_SwapChannel.QWC.value < g_SwapTagQwc; }
void GsSwapResetForTest() {
  g_SwapChannel = {};
  g_SwapTagQwc = 0;
}
