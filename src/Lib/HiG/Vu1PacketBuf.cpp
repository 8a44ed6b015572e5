// The VU1 packet memory: the per-frame halves, the scratch area and the packet heap, the per-frame
// packet cursor, the swap of halves and the kick of a finished frame on DMA channel 1.
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiDmaWrite.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiMicroState.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Only blocks allocated by Vu1PacketBufInit are kept here. Memory passed straight to
// Vu1PacketBufSetup is not recorded, so it stays the caller's to free.
void* g_pStaticBlock = nullptr;
void* g_pFrameBlock = nullptr;
HiDmaKickHandler g_pKickHandler = nullptr;

// Rounds up by carrying past the low six bits: 100 becomes 163 and then 128, while 128 and 0 stay
// as they are.
std::uint32_t RoundUp64(std::uint32_t n) { return (n + 63u) & ~63u; }

// The end row of the chain (and a persistent packet's ret) always finds room behind the limit.
std::uint8_t* Limit(const HiDmaBuffer& b) { return b.size >= 16 ? b.base + b.size - 16 : b.base; }

}  // namespace

namespace hidma {

HiDmaBuffer g_Half[2];
HiDmaBuffer g_Scratch;
int g_nCurrent = 0;
bool g_bLoggedFrameOverflow = false;

HiDmaBuffer& Current() { return g_Half[g_nCurrent]; }

// The packet only borrows the space: the buffer's write pointer stays put until HiDma_End. Two
// packets open on the same buffer would therefore start at the same address and overwrite each
// other.
void BeginOn(HiDmaPacket* packet, const HiDmaBuffer& buffer) {
  std::memset(packet, 0, sizeof *packet);
  packet->start = buffer.write;
  packet->write = buffer.write;
  packet->limit = Limit(buffer);
}

void LogFrameOverflow(const char* what, std::uint32_t bytes) {
  // One line per frame: a scene that overflows does so every frame.
  if (g_bLoggedFrameOverflow) return;
  g_bLoggedFrameOverflow = true;
  AppLog("HiDma: %s of %u bytes does not fit the frame's packet half (%u of %u used), dropped", what, bytes,
         Current().used, Current().size);
}

}  // namespace hidma

using namespace hidma;

// Returns 0 on success and 1 when either allocation fails. The old blocks are freed first, so
// pointers into the previous packet memory must not be used after this call.
int Vu1PacketBufInit(std::uint32_t heapSize, std::uint32_t scratchSize, std::uint32_t frameSize, int dbl) {
  HiMemFree(g_pStaticBlock);
  HiMemFree(g_pFrameBlock);
  g_pStaticBlock = g_pFrameBlock = nullptr;
  heapSize = RoundUp64(heapSize);
  scratchSize = RoundUp64(scratchSize);
  // Rounding to 64 keeps both halves a multiple of 16 bytes after the split: 100 becomes 128,
  // which gives two halves of 64.
  frameSize = RoundUp64(frameSize);
  g_pStaticBlock = HiMemAlloc(heapSize + scratchSize, __FILE__, __LINE__);
  if (!g_pStaticBlock) {
    DebugPrintf("Vu1PacketBufInit: cannot malloc\n");
    return 1;
  }
  g_pFrameBlock = HiMemAlloc(frameSize, __FILE__, __LINE__);
  if (!g_pFrameBlock) {
    DebugPrintf("Vu1PacketBufInit: pBufDynamic cannot malloc\n");
    HiMemFree(g_pStaticBlock);
    g_pStaticBlock = nullptr;
    return 1;
  }
  return Vu1PacketBufSetup(g_pStaticBlock, g_pFrameBlock, heapSize, scratchSize, frameSize, dbl);
}

int Vu1PacketBufSetup(void* staticBlock, void* frameBlock, std::uint32_t heapSize, std::uint32_t scratchSize,
                      std::uint32_t frameSize, int dbl) {
  auto* s = static_cast<std::uint8_t*>(staticBlock);
  auto* f = static_cast<std::uint8_t*>(frameBlock);
  // The scratch area fills the front of the static block and the packet heap follows directly
  // behind it, so the block must hold scratchSize + heapSize bytes.
  g_Scratch = HiDmaBuffer{s, s, scratchSize, 0};
  hidma::SetupPacketHeap(s + scratchSize, heapSize);
  if (dbl == 1) {
    const std::uint32_t half = frameSize / 2;
    g_Half[0] = HiDmaBuffer{f, f, half, 0};
    g_Half[1] = HiDmaBuffer{f + half, f + half, half, 0};
  } else {
    // Without double buffering half 0 takes everything. Half 1 has size 0, so Limit returns its
    // base, reservations in it fail and a kick of it returns early.
    g_Half[0] = HiDmaBuffer{f, f, frameSize, 0};
    g_Half[1] = HiDmaBuffer{f + frameSize, f + frameSize, 0, 0};
  }
  return 0;
}

// HiDma_Kick sends the current half, so a finished frame is kicked before the swap. The half that
// becomes current is rewound and its earlier contents are overwritten.
int HiDma_SwapBuffer() {
  g_nCurrent = 1 - g_nCurrent;
  HiDmaBuffer& half = Current();
  half.write = half.base;
  half.used = 0;
  g_bLoggedFrameOverflow = false;
  return g_nCurrent;
}

int HiDma_Kick() {
  HiDmaBuffer& half = Current();
  if (half.base == nullptr || half.size < 16) return 0;
  // Limit holds back the last 16 bytes of the half for this row, so it fits even when the frame
  // has filled up to the limit.
  std::memset(half.write, 0, 16);  // end of chain, not counted
  bool ok = false;
  // If ok stays false nothing is sent, but the micro state is still forgotten and the kick handler
  // still runs.
  const std::uint32_t start = addr32::ToAddr(half.base, &ok);
  if (ok) {
    DmaChannel* ch = ConsoleDmaGetChannel(1);
    ch->QWC.value = 0;
    // The chain starts at the half's base, not at its write pointer, so one kick sends everything
    // committed since the last swap.
    ch->TADR.value = start;
    ch->CHCR.value = 0x145;
    *static_cast<std::uint32_t*>(ConsoleRegisterTable[CONSOLE_REG_DMAC + 1]) = 2;
    ConsoleDmaSend(ch, 0);
  }
  // Both are sent again by the first model of the next frame.
  HiPMicro_ForgetAtKick();
  if (g_pKickHandler) g_pKickHandler();
  return 0;
}

void HiDma_SetKickHandler(HiDmaKickHandler handler) { g_pKickHandler = handler; }

int sceHiPDMAWait() { return 0; }

const HiDmaBuffer* HiDma_GetBufferRecord(int which) {
  if (which == 0 || which == 1) return &g_Half[which];
  return which == 2 ? &g_Scratch : nullptr;
}

int HiDma_GetCurrentIndex() { return g_nCurrent; }

void HiDma_Begin(HiDmaPacket* packet) { BeginOn(packet, Current()); }

// Commits the packet by moving the half's write pointer to the packet's end. An overflowed packet
// is dropped whole: the pointer stays, and the next packet reuses the space.
void HiDma_End(HiDmaPacket* packet) {
  if (packet->write != nullptr) {
    const auto bytes = static_cast<std::uint32_t>(packet->write - packet->start);
    if (packet->overflow) {
      LogFrameOverflow("packet", bytes);
    } else if (packet->start == Current().write) {  // not when a swap or another packet came between
      Current().write = packet->write;
      Current().used += bytes;
    }
  }
  // Clearing the packet makes a second HiDma_End on it do nothing, because write is then null.
  std::memset(packet, 0, sizeof *packet);
}

// Returns 0 with the data area in out, or 4 with null when it does not fit. The caller fills the
// area before the kick. A packet opened earlier and still open no longer starts at the write
// pointer, so its HiDma_End will not commit it.
int HiDma_ReserveDirect(std::uint32_t bytes, void** out) {
  HiDmaBuffer& half = Current();
  const std::uint32_t qwc = bytes / 16;
  if (qwc > 0xFFFF || half.base == nullptr ||
      static_cast<std::size_t>(Limit(half) - half.write) < 16u + qwc * 16u) {
    LogFrameOverflow("reserved DIRECT area", bytes);
    *out = nullptr;
    return 4;
  }
  WriteTag(half.write, DMA_CNT, qwc, 0, MakeVifCode(VIF_NOP, 0, 0), MakeVifCode(VIF_DIRECT, 0, qwc));
  *out = half.write + 16;
  // One row for the tag plus the data rows: 48 bytes give a qwc of 3 and move the pointer by 64.
  half.write += 16 + qwc * 16;
  half.used += 16 + qwc * 16;
  return 0;
}
