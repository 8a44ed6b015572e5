#pragma once
// The console graphics library's fixed register packets (display and drawing environments, screen
// clear, image transfer records) and the double buffer swap. A swap copies the display half into the
// GS privileged cells and arms the drawing half as the swap packet, which the DMA emulation sends
// before the next drawing transfer.
#include <cstddef>
#include <cstdint>

#include "qmk/console/GsPacketLayout.h"

struct GsDisplayEnv {
  std::uint64_t PMODE, SMODE2, DISPFB, DISPLAY, BGCOLOR;
};
static_assert(sizeof(GsDisplayEnv) == 40);

// Eight A+D quadwords: FRAME_1, ZBUF_1, XYOFFSET_1, SCISSOR_1, PRMODECONT, COLCLAMP, DTHE, TEST_1.
struct GsDrawEnv {
  GsAdQuad frame1, zbuf1, xyoffset1, scissor1, prmodecont, colclamp, dthe, test1;
};
static_assert(sizeof(GsDrawEnv) == 128);

// Six A+D quadwords: TEST_1, PRIM, RGBAQ, XYZ2, XYZ2, TEST_1.
struct GsClear {
  GsAdQuad testa, prim, rgbaq, xyz2a, xyz2b, testb;
};
static_assert(sizeof(GsClear) == 96);

struct GsDoubleBuffer {
  GsDisplayEnv disp[2];
  GifTag giftag0;
  GsDrawEnv draw0;
  GsClear clear0;
  GifTag giftag1;
  GsDrawEnv draw1;
  GsClear clear1;
};
static_assert(sizeof(GsDoubleBuffer) == 560);

// GIF tag, BITBLTBUF, TRXPOS, TRXREG, TRXDIR, GIF tag.
struct GsImageRecord {
  GifTag giftag0;
  GsAdQuad bitbltbuf, trxpos, trxreg, trxdir;
  GifTag giftag1;
};
static_assert(sizeof(GsImageRecord) == 96);
using GsLoadImage = GsImageRecord;
using GsStoreImage = GsImageRecord;

void GsFillDisplayEnv(GsDisplayEnv* record, int psm, int width, int height, int dx, int dy);
int GsFillDrawEnv(GsDrawEnv* record, int psm, int width, int height, int ztest, int zpsm);
int GsFillClear(GsClear* record, int ztest, int x, int y, int width, int height, int r, int g, int b, int a,
                std::uint32_t z);
void GsFillDoubleBuffer(GsDoubleBuffer* record, int psm, int width, int height, int ztest, int zpsm,
                        int clear);
int sceGsSwapDBuff(GsDoubleBuffer* record, int half);
int GsFillLoadImage(GsLoadImage* record, int block, int bufferWidth, int psm, int x, int y, int width,
                    int height);
int GsFillStoreImage(GsStoreImage* record, int block, int bufferWidth, int psm, int x, int y, int width,
                     int height);
// Copies the texture stored at the record's source block into destination, through the texture
// source the graphics side registers; without a source, or for a block without a texture, nothing.
int GsExecStoreImage(const GsStoreImage* record, void* destination);

// The texture manager as the store-image call reads it: the bytes the texture at a block reads back
// into (false when the block holds none), and the copy itself.
struct GsTextureSource {
  bool (*readBackSize)(std::uint32_t block, std::size_t* bytes);
  void (*readBack)(std::uint32_t block, void* destination);
};
// Null clears it.
void GsSetTextureSource(const GsTextureSource* source);

// The swap channel and its tag's quadword count; the swap packet is pending while the channel's
// count is below the tag's.
DmaChannel* GsSwapChannel();
std::uint32_t GsSwapTagQwc();
bool GsSwapPacketPending();
void GsSwapResetForTest();
