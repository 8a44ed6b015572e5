// The GS state cache: the register values last sent, and the register packets that change them.
#include "Lib/HiG/GsState.h"

#include <cstring>

#include "Lib/HiG/HiDma.h"
#include "qmk/console/GsPacketLayout.h"

namespace {

// Packs drawing state into GS register values, sends them and remembers the last value of each
// cached register. A setter builds the 64-bit word, passes it to GsState_SendRegister and then
// stores it here. The setters for alpha test, depth method and depth write change only their own
// bits of the stored word, so the full TEST and ZBUF setters should run first. A write to these
// registers that bypasses the setters leaves the cache out of step, and later partial changes
// would bring old bits back.
struct GsStateCache {
  std::uint64_t test;
  std::uint64_t alpha;
  int blend;
  std::uint64_t zbuf;
  std::uint64_t xyoffset;
  std::uint64_t scissor;
  std::uint64_t frame;
};

// Blend -1 matches no table id, so the first request for a listed blend is sent. A zero zbuf word
// reads as depth writes on.
constexpr GsStateCache kInitial = {0, 0, -1, 0, 0, 0, 0};
GsStateCache g_Cache = kInitial;

constexpr std::uint64_t kTestAlphaBit = 1;
constexpr int kZTestShift = 17;
constexpr std::uint64_t kZTestMask = 3ull << kZTestShift;
constexpr std::uint64_t kZMaskBit = 1ull << 32;

// A, B, C, D selectors and FIX of each blend id.
struct BlendRow {
  // The id is a key and not an index: 21 directly follows 5, so rows are found by searching.
  int id, a, b, c, d, fix;
};
// Selectors: colour 0 source, 1 destination, 2 zero; C: 0 source alpha, 1 destination alpha, 2 FIX.
constexpr BlendRow kBlends[] = {
    {0, 0, 1, 0, 1, 0},   {1, 0, 2, 2, 2, 128}, {2, 1, 2, 2, 0, 128},  {3, 1, 0, 2, 2, 128},
    {4, 0, 2, 0, 1, 128}, {5, 1, 2, 0, 0, 128}, {21, 2, 1, 1, 0, 128},
};

}  // namespace

void GsState_SendRegister(int reg, std::uint64_t value, HiDmaPacket* packet) {
  // GIF tag: NLOOP 1, EOP, one A+D descriptor; then the value and the register address.
  const std::uint32_t rows[8] = {0x00008001u,
                                 0x10000000u,
                                 0x0000000Eu,
                                 0,
                                 static_cast<std::uint32_t>(value),
                                 static_cast<std::uint32_t>(value >> 32),
                                 static_cast<std::uint32_t>(reg),
                                 0};
  // The caller's packet is only appended to, and the caller must still end it. FLUSH comes first
  // so that drawing already under way in VU1 finishes before the register changes.
  if (packet != nullptr) {
    HiDma_AddFlush(packet);
    HiDma_AddDirect(packet, rows, 2);
    return;
  }
  HiDmaPacket own;
  HiDma_Begin(&own);
  HiDma_AddFlush(&own);
  HiDma_AddDirect(&own, rows, 2);
  HiDma_End(&own);
}

void GsState_SetTest(int alphaEnable, int method, int reference, int fail, int destAlphaEnable,
                     int destAlphaMode, int depthEnable, int depthMethod, HiDmaPacket* packet) {
  (void)depthEnable;  // depth testing stays on: the frame's depth method does the rest
  // Each argument is masked to its field so that an oversized value cannot spill into the next
  // one. With depthMethod 2 and the rest 0, the word is 2 << 17 | 1 << 16 = 0x50000.
  const std::uint64_t v = (std::uint64_t(alphaEnable) & 1) | (std::uint64_t(method) & 7) << 1 |
                          (std::uint64_t(reference) & 0xFF) << 4 | (std::uint64_t(fail) & 3) << 12 |
                          (std::uint64_t(destAlphaEnable) & 1) << 14 |
                          (std::uint64_t(destAlphaMode) & 1) << 15 | 1ull << 16 |
                          (std::uint64_t(depthMethod) & 3) << kZTestShift;
  GsState_SendRegister(GS_TEST_1, v, packet);
  g_Cache.test = v;
}

std::uint64_t GsState_GetTest() { return g_Cache.test; }
bool GsState_IsAlphaTest() { return (g_Cache.test & kTestAlphaBit) != 0; }

void GsState_SetAlphaTest(bool on, HiDmaPacket* packet) {
  // The method, reference and depth bits are carried over from the last TEST value. Unlike
  // GsState_SetZTest, this sends even when nothing changes.
  const std::uint64_t v = (g_Cache.test & ~kTestAlphaBit) | (on ? kTestAlphaBit : 0);
  GsState_SendRegister(GS_TEST_1, v, packet);
  g_Cache.test = v;
}

int GsState_GetZTest() { return static_cast<int>((g_Cache.test & kZTestMask) >> kZTestShift); }

void GsState_SetZTest(int method, HiDmaPacket* packet) {
  if (method >= 0 && GsState_GetZTest() == method) return;
  const std::uint64_t v = (g_Cache.test & ~kZTestMask) | (std::uint64_t(method) & 3) << kZTestShift;
  GsState_SendRegister(GS_TEST_1, v, packet);
  g_Cache.test = v;
}

std::uint64_t GsState_BlendValue(int id) {
  for (const BlendRow& r : kBlends) {
    if (r.id == id) {
      // Id 0 gives 1 << 2 | 1 << 6 = 0x44. Id 2 gives 1 | 2 << 2 | 2 << 4 = 0x29 in the low word
      // and 128 in the high word, where a FIX of 128 counts as 1.0.
      return std::uint64_t(r.a) | std::uint64_t(r.b) << 2 | std::uint64_t(r.c) << 4 |
             std::uint64_t(r.d) << 6 | std::uint64_t(r.fix) << 32;
    }
  }
  return 0;
}

void GsState_SetBlend(int id, HiDmaPacket* packet) {
  // The ids are compared, not the register values, so an id outside the table is also sent once,
  // as 0, and remembered.
  if (id == g_Cache.blend) return;
  const std::uint64_t v = GsState_BlendValue(id);
  GsState_SendRegister(GS_ALPHA_1, v, packet);
  g_Cache.alpha = v;
  g_Cache.blend = id;
}

int GsState_GetBlend() { return g_Cache.blend; }

void GsState_SetZWrite(bool on, HiDmaPacket* packet) {
  const bool masked = (g_Cache.zbuf & kZMaskBit) != 0;
  // The register bit forbids depth writes, so it is the inverse of on; equal states need no
  // packet.
  if (masked == !on) return;
  // The page and format set by GsState_SetZBuf stay in place.
  const std::uint64_t v = (g_Cache.zbuf & ~kZMaskBit) | (on ? 0 : kZMaskBit);
  GsState_SendRegister(GS_ZBUF_1, v, packet);
  g_Cache.zbuf = v;
}

bool GsState_IsZWrite() { return (g_Cache.zbuf & kZMaskBit) == 0; }

void GsState_SetZBuf(int page, int format, int mask, HiDmaPacket* packet) {
  const std::uint64_t v =
      (std::uint64_t(page) & 0x1FF) | (std::uint64_t(format) & 0xF) << 24 | (std::uint64_t(mask) & 1) << 32;
  GsState_SendRegister(GS_ZBUF_1, v, packet);
  g_Cache.zbuf = v;
}

std::uint64_t GsState_GetZBuf() { return g_Cache.zbuf; }

void GsState_SetXYOffset(int x, int y, HiDmaPacket* packet) {
  // The GS reads both offsets as 12.4 fixed point, so callers pass sixteenths of a pixel: 2048
  // pixels is 0x8000.
  const std::uint64_t v = (std::uint64_t(x) & 0xFFFF) | (std::uint64_t(y) & 0xFFFF) << 32;
  GsState_SendRegister(GS_XYOFFSET_1, v, packet);
  g_Cache.xyoffset = v;
}

std::uint64_t GsState_GetXYOffset() { return g_Cache.xyoffset; }

void GsState_SetScissor(int x0, int x1, int y0, int y1, HiDmaPacket* packet) {
  // The arguments run x0, x1, y0, y1, and the bounds are inclusive: a full 640 by 448 picture is
  // 0, 639, 0, 447.
  const std::uint64_t v = (std::uint64_t(x0) & 0x7FF) | (std::uint64_t(x1) & 0x7FF) << 16 |
                          (std::uint64_t(y0) & 0x7FF) << 32 | (std::uint64_t(y1) & 0x7FF) << 48;
  GsState_SendRegister(GS_SCISSOR_1, v, packet);
  g_Cache.scissor = v;
}

std::uint64_t GsState_GetScissor() { return g_Cache.scissor; }

void GsState_SetFrame(int page, int width, int psm, std::uint32_t mask, HiDmaPacket* packet) {
  // The GS counts width in units of 64 pixels, so 640 pixels is 10. Bits set in mask are protected
  // from writing.
  const std::uint64_t v = (std::uint64_t(page) & 0x1FF) | (std::uint64_t(width) & 0x3F) << 16 |
                          (std::uint64_t(psm) & 0x3F) << 24 | std::uint64_t(mask) << 32;
  GsState_SendRegister(GS_FRAME_1, v, packet);
  g_Cache.frame = v;
}

std::uint64_t GsState_GetFrame() { return g_Cache.frame; }

// PABE, like the fog colour and FINISH, has no cached copy, so each call sends a packet.
void GsState_SetPABE(bool on, HiDmaPacket* packet) { GsState_SendRegister(GS_PABE, on ? 1 : 0, packet); }

void GsState_SetFogColor(int r, int g, int b, HiDmaPacket* packet) {
  const std::uint64_t v =
      (std::uint64_t(r) & 0xFF) | (std::uint64_t(g) & 0xFF) << 8 | (std::uint64_t(b) & 0xFF) << 16;
  GsState_SendRegister(GS_FOGCOL, v, packet);
}

void GsState_Finish(HiDmaPacket* packet) { GsState_SendRegister(GS_FINISH, 1, packet); }

// Only the cache is reset; no packet is sent, so the registers themselves keep their values.
void GsState_ResetForTest() { g_Cache = kInitial; }
