// The HiG context: start-up of the drawing layer, buffer placement in GS memory, the per-frame
// rotation of the three frame buffers and the display registers.
#include "Lib/HiG/HiG.h"

#include <cstring>

#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiGPlugRegistry.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

constexpr int kPsm = 1;       // 24-bit colour
constexpr int kZFormat = 49;  // 24-bit depth
constexpr int kZMethod = 2;   // greater or equal
constexpr std::uint64_t kPageMask = 0x1FF;
constexpr std::uint32_t kFieldBit = 1u << 13;
constexpr std::uint64_t kQOne = 0x3F800000ull << 32;  // Q = 1.0 in RGBAQ

// Replaces the base page, the low nine bits of a FRAME or ZBUF value, and leaves the other fields
// as they are.
void SetPage(std::uint64_t& reg, std::uint32_t page) { reg = (reg & ~kPageMask) | (page & kPageMask); }

// TEST (1, 5, 40, 3, 0, 0, 1, 2): alpha test greater-or-equal 40 keeping RGB, depth greater-or-equal.
void SendDefaultTest() { GsState_SetTest(1, 5, 40, 3, 0, 0, 1, kZMethod); }

}  // namespace

int ToggleSettingBit0(int on) {
  std::uint64_t& smode2 = ConsoleGsPrivRegisters().SMODE2;
  const int old = static_cast<int>(smode2 & 1);
  smode2 = (smode2 & ~1ull) | (on ? 1 : 0);
  return old;
}

CHiG::CHiG()
    : m_BgColor{0, 0, 0, 0},
      m_nWidth(640),
      m_nHeight(224),
      m_nColorBits(24),
      m_nDepthBits(24),
      m_bInterlaced(1),
      m_nFrameCount(0),
      m_pDBuff(nullptr),
      m_nField(0),
      m_nToggle(0),
      m_fVScale(0.5f),
      m_bTriple(1),
      m_nFrameBuf{0, 0, 0},
      m_nDispPage(0),
      m_nSparePage(0),
      m_nFbpBufAddr{},
      m_nFbpBufCount(0) {}

void CHiG::Init() {
  HiGSetPlugTable(HiGRegisteredPlugs(), HiGRegisteredPlugCount());
  Vu1PacketBufInit(HIDMA_HEAP_SIZE, HIDMA_SCRATCH_SIZE, HIDMA_FRAME_SIZE, 1);
  ToggleSettingBit0(1);

  // The double buffer's drawing half is read by the DMA emulation: it lives in the low arena.
  if (m_pDBuff == nullptr) {
    m_pDBuff = static_cast<GsDoubleBuffer*>(HiMemAlloc(sizeof(GsDoubleBuffer), __FILE__, __LINE__));
  }
  GsDoubleBuffer& db = *m_pDBuff;
  GsFillDoubleBuffer(&db, kPsm, static_cast<int>(m_nWidth), static_cast<int>(m_nHeight), kZMethod, kZFormat,
                     1);

  // A 640 x 224 buffer at 4 bytes a pixel takes 573440 bytes, or 70 pages of 8192, which is the
  // distance between pages 232, 302, 372 and 442.
  m_nFrameBuf[0] = kPageA;
  m_nFrameBuf[1] = kPageB;
  m_nFrameBuf[2] = kPageDraw;
  SetPage(db.draw0.zbuf1.data, kDepthPage);
  SetPage(db.draw1.zbuf1.data, kDepthPage);
  SetPage(db.draw0.frame1.data, kPageDraw);
  SetPage(db.draw1.frame1.data, kPageDraw);
  // Highest address first: the spare upper byte of each 24-bit buffer, then the texture area.
  for (std::uint32_t page : {kDepthPage, kPageDraw, kPageB, kPageA}) {
    // Colour and depth use 24 of every 32 bits; the free byte of each buffer adds up to 573440 / 4
    // = 143360 bytes.
    g_GsMemoryMgr.AddRegion(page * kPageBytes, kUpperByteRegion, 4);
  }
  // 232 pages of 8192 bytes: the area ends where kPageA begins.
  g_GsMemoryMgr.AddRegion(0, kTextureAreaSize, 1);

  // The register form of the SendDefaultTest settings, for instance 0x28 = 40 as the alpha
  // reference; change both together.
  constexpr std::uint64_t kDefaultTest = 0x5328B;
  for (GsClear* clear : {&db.clear0, &db.clear1}) {
    clear->rgbaq.data = 0x80000000ull | kQOne;
    clear->testb.data = kDefaultTest;
  }
  db.draw0.test1.data = kDefaultTest;
  db.draw1.test1.data = kDefaultTest;

  SendDefaultTest();
  GsState_SetZBuf(kDepthPage, 1, 0);
  GsState_SetZWrite(false);
  GsState_SetZWrite(true);
  GsState_SetBlend(GS_BLEND_ADD);
  GsState_SetBlend(GS_BLEND_ALPHA);
  GsState_SetPABE(true);
  GsState_SetPABE(false);
  const std::uint64_t frame = db.draw0.frame1.data;
  // FRAME holds the page in bits 0-8, the width in units of 64 pixels in bits 16-21 and the format
  // in bits 24-29.
  GsState_SetFrame(static_cast<int>(frame & kPageMask), static_cast<int>(frame >> 16 & 0x3F),
                   static_cast<int>(frame >> 24 & 0x3F), 0);
  GsState_SetScissor(0, static_cast<int>(m_nWidth) - 1, 0, static_cast<int>(m_nHeight) - 1);

  for (GsDisplayEnv& env : db.disp) env.PMODE = (env.PMODE & 0xFFFF467Full) | 0x4623;
  GsDisplayEnv env{};
  GsFillDisplayEnv(&env, kPsm, 640, 224, 0, 0);
  GsPrivRegisters& gs = ConsoleGsPrivRegisters();
  gs.DISPFB1 = env.DISPFB & ~kPageMask;
  gs.DISPLAY1 = env.DISPLAY;

  SetBgColor(0, 0, 0, 0);
}

void CHiG::SetBgColor(int r, int g, int b, int a) {
  m_BgColor[0] = static_cast<std::uint8_t>(r);
  m_BgColor[1] = static_cast<std::uint8_t>(g);
  m_BgColor[2] = static_cast<std::uint8_t>(b);
  m_BgColor[3] = static_cast<std::uint8_t>(a);
  // Before Init there is no double buffer and just the stored colour changes; Init then resets it
  // to black at its end.
  if (m_pDBuff == nullptr) return;
  const std::uint64_t rgbaq = std::uint64_t(m_BgColor[0]) | std::uint64_t(m_BgColor[1]) << 8 |
                              std::uint64_t(m_BgColor[2]) << 16 | std::uint64_t(m_BgColor[3]) << 24 | kQOne;
  m_pDBuff->clear0.rgbaq.data = rgbaq;
  m_pDBuff->clear1.rgbaq.data = rgbaq;
}

void CHiG::NextFrame() {
  // The toggle picks the slot SwapBuffers replaces, so call this once before each swap; otherwise
  // the same slot is exchanged twice running.
  m_nToggle ^= 1;
  ++m_nFrameCount;
}

void CHiG::SwapBuffers() {
  // The finished drawing buffer moves into a display slot and that slot's old page is drawn next.
  // From {232, 302, 372}, toggle 1 gives {372, 302, 232}, then toggle 0 gives {372, 232, 302}.
  std::uint32_t& slot = m_nToggle ? m_nFrameBuf[0] : m_nFrameBuf[1];
  const std::uint32_t old = slot;
  slot = m_nFrameBuf[2];
  m_nFrameBuf[2] = old;
  if (m_pDBuff != nullptr) {
    SetPage(m_pDBuff->draw0.frame1.data, m_nFrameBuf[2]);
    SetPage(m_pDBuff->draw1.frame1.data, m_nFrameBuf[2]);
    if (sceGsSwapDBuff(m_pDBuff, 0) == -1) DebugPrintf("sceGsSwapDBuff ==1 time out\n");
  }
  GsState_SetZWrite(true);
  GsState_SetScissor(0, static_cast<int>(m_nWidth) - 1, 0, static_cast<int>(m_nHeight) - 1);
  SendDefaultTest();
  if (m_nField == 1) {
    ProgramDisplay(m_nFrameBuf[0], m_nFrameBuf[1], m_nField);
  } else {
    ProgramDisplay(m_nFrameBuf[1], m_nFrameBuf[0], m_nField);
  }
}

void CHiG::FlushFrames() {
  // Four is even, so the toggle ends as it began, and each of the three buffers becomes the
  // drawing buffer on the way.
  for (int i = 0; i < 4; ++i) {
    NextFrame();
    SwapBuffers();
  }
}

void CHiG::ProgramDisplay(std::uint32_t first, std::uint32_t second, std::uint32_t field) {
  GsPrivRegisters& gs = ConsoleGsPrivRegisters();
  GsDisplayEnv env{};
  GsFillDisplayEnv(&env, kPsm, 640, 224, 0, 0);
  gs.DISPFB2 = (env.DISPFB & ~kPageMask) | (first & kPageMask);
  // In field 1 the last argument is -1 instead of 0, so DISPLAY1 depends on the field and is
  // written on every call.
  GsFillDisplayEnv(&env, kPsm, 640, 224, 0, field == 1 ? -1 : 0);
  gs.DISPFB1 = (env.DISPFB & ~kPageMask) | (second & kPageMask);
  gs.DISPLAY1 = env.DISPLAY;
}

void CHiG::ReadField() {
  // Without interlacing the field keeps its last value, 0 from the constructor.
  if (m_bInterlaced) m_nField = (ConsoleGsPrivRegisters().CSR & kFieldBit) ? 1 : 0;
}

void CHiG::OnVBlank() {
  ReadField();
  // The page is remembered so that OnVBlankKeep can show this picture again after SwapBuffers has
  // rotated m_nFrameBuf.
  m_nDispPage = m_nField == 1 ? m_nFrameBuf[0] : m_nFrameBuf[1];
  m_nSparePage = m_nField == 1 ? m_nFrameBuf[1] : m_nFrameBuf[0];
  ProgramDisplay(m_nDispPage, m_nSparePage, m_nField);
}

void CHiG::OnVBlankKeep() {
  ReadField();
  ProgramDisplay(m_nDispPage, m_nDispPage, m_nField);
}

void CHiG::GetDrawFrame(std::uint64_t* out) const {
  std::uint64_t frame = m_pDBuff ? m_pDBuff->draw0.frame1.data : 0;
  // The page comes from the display slot that SwapBuffers leaves alone at the current toggle.
  // `frame` is a copy, so the drawing environment is untouched.
  SetPage(frame, m_nToggle ? m_nFrameBuf[1] : m_nFrameBuf[0]);
  *out = frame;
}

void CHiG::GetZBuf(std::uint64_t* out) const { *out = m_pDBuff ? m_pDBuff->draw0.zbuf1.data : 0; }

void CHiG::GetScissor(std::uint64_t* out) const { *out = GsState_GetScissor(); }

void CHiG::SetFbpBufAddr(std::uint32_t page) {
  // With ten pages stored a further one is dropped; ClearFbpBufAddr makes room by resetting the
  // count.
  if (m_nFbpBufCount >= kMaxFbp) {
    DebugPrintf("CHiG::SetFbpBufAddr num over");
    return;
  }
  m_nFbpBufAddr[m_nFbpBufCount++] = page;
}

void CHiG::ClearFbpBufAddr() { m_nFbpBufCount = 0; }
