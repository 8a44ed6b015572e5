/*
 * Holds the register cells and walks DMA chains synchronously. ConsoleDmaSend finds the channel
 * number, has the drawing path choose a mode, then either ends the chain at once or runs it, and
 * raises the channel's handlers last. ConsoleDmaRunChain sends a waiting swap packet first, then
 * goes from tag to tag: StepTag sets MADR and the next tag address, and packets of channels 1 and
 * 2 go to the drawing path. The STR bit of CHCR keeps the walk going; damaged, looping or overlong
 * chains are ended by clearing it.
 */
#include "qmk/console/ConsoleDma.h"

#include <set>
#include <tuple>

#include "qmk/console/ConsoleThread.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/console/PacketMemory.h"

namespace {

GifRegisters g_Gif;
Vif0Registers g_Vif0;
Vif1Registers g_Vif1;
// One array, because ConsoleDmaSend derives the channel number from a record's offset in it.
DmaChannel g_Channels[10];
DmacRegisters g_Dmac;
GsPrivRegisters g_GsPriv;
PendingImage g_Image;
const DmaDrawingPath* g_Path;

// A loop of next tags or of call/ret pairs would never end: a chain that comes back to a tag with the
// same call stack is such a loop and ends there. Besides, a chain may move at most this much work
// (tags, plus the quadwords they move), far above any game chain.
constexpr int kMaxChainTags = 262144;
constexpr std::uint64_t kChainWorkBudget = std::uint64_t{1} << 22;
bool g_LoggedSwapShort, g_LoggedLongChain, g_LoggedTagOutside, g_LoggedDataOutside, g_LoggedDeepCall,
    g_LoggedNoChannel, g_LoggedLoop;

void EndChain(DmaChannel& ch) { ch.CHCR.value &= ~CHCR_STR; }

// ASP is the number of return addresses in use, 0 to 2; it tells StepTag which of ASR0 and ASR1 a
// call fills or a ret takes.
int Asp(const DmaChannel& ch) { return static_cast<int>((ch.CHCR.value & CHCR_ASP_MASK) >> CHCR_ASP_SHIFT); }
void SetAsp(DmaChannel& ch, int asp) {
  ch.CHCR.value = (ch.CHCR.value & ~CHCR_ASP_MASK) | (static_cast<std::uint32_t>(asp) << CHCR_ASP_SHIFT);
}

// Decodes the tag at TADR into MADR and the next tag address; false when the chain ends here.
bool StepTag(DmaChannel& ch, const DmaTag& tag, std::uint32_t& next) {
  const std::uint32_t at = ch.TADR.value;
  // The tag's own quadword counts too: a tag at 0x1000 with 3 quadwords is followed by 0x1000 + 4
  // * 16 = 0x1040.
  const std::uint32_t after = at + (tag.Qwc() + 1) * 16;
  switch (tag.Id()) {
    case DMA_CNT:
      ch.MADR.value = at + 16;
      next = after;
      return true;
    case DMA_NEXT:
      ch.MADR.value = at + 16;
      next = tag.addr;
      return true;
    case DMA_REF:
    case DMA_REFS:
      ch.MADR.value = tag.addr;
      // The data lies elsewhere, so the next tag follows this one directly, whatever the quadword
      // count.
      next = at + 16;
      return true;
    case DMA_CALL:
      ch.MADR.value = at + 16;
      next = tag.addr;
      // The first call saves its return address in ASR0, a nested one in ASR1; ret takes them back
      // in reverse order.
      if (Asp(ch) == 0) {
        ch.ASR0.value = after;
        SetAsp(ch, 1);
        return true;
      }
      if (Asp(ch) == 1) {
        ch.ASR1.value = after;
        SetAsp(ch, 2);
        return true;
      }
      LogOnce(g_LoggedDeepCall,
              "ConsoleDmaRunChain: call nested deeper than two levels at %08X ends the chain", at);
      return false;
    case DMA_RET:
      ch.MADR.value = at + 16;
      if (Asp(ch) == 2) {
        next = ch.ASR1.value;
        SetAsp(ch, 1);
        return true;
      }
      if (Asp(ch) == 1) {
        next = ch.ASR0.value;
        SetAsp(ch, 0);
        return true;
      }
      // A ret with no call open has nowhere to go back to and ends the chain.
      return false;
    case DMA_REFE:
      ch.MADR.value = tag.addr;
      return false;
    default:  // end
      ch.MADR.value = at + 16;
      return false;
  }
}

}  // namespace

void ConsoleDmaSetDrawingPath(const DmaDrawingPath* path) { g_Path = path; }

GifRegisters& ConsoleGifRegisters() { return g_Gif; }
Vif1Registers& ConsoleVif1Registers() { return g_Vif1; }
GsPrivRegisters& ConsoleGsPrivRegisters() { return g_GsPriv; }
PendingImage& ConsoleDmaPendingImage() { return g_Image; }
DmaChannel* ConsoleDmaGetChannel(int n) { return &g_Channels[n]; }

#define C(ch, cell) &g_Channels[ch].cell.value
// The order must agree with the CONSOLE_REG_ indices: 10 GIF, 19 VIF0 and 23 VIF1 cells put the
// first DMA cell at 52. Channels have different numbers of cells here, so a channel's place cannot
// be found by multiplying.
void* const ConsoleRegisterTable[CONSOLE_REGISTER_COUNT] = {
    // GIF
    &g_Gif.CTRL,
    &g_Gif.MODE,
    &g_Gif.STAT,
    &g_Gif.TAG0,
    &g_Gif.TAG1,
    &g_Gif.TAG2,
    &g_Gif.TAG3,
    &g_Gif.CNT,
    &g_Gif.P3CNT,
    &g_Gif.P3TAG,
    // VIF0
    &g_Vif0.STAT,
    &g_Vif0.FBRST,
    &g_Vif0.ERR,
    &g_Vif0.MARK,
    &g_Vif0.CYCLE,
    &g_Vif0.MODE,
    &g_Vif0.NUM,
    &g_Vif0.MASK,
    &g_Vif0.CODE,
    &g_Vif0.ITOPS,
    &g_Vif0.ITOP,
    &g_Vif0.R[0],
    &g_Vif0.R[1],
    &g_Vif0.R[2],
    &g_Vif0.R[3],
    &g_Vif0.C[0],
    &g_Vif0.C[1],
    &g_Vif0.C[2],
    &g_Vif0.C[3],
    // VIF1
    &g_Vif1.STAT,
    &g_Vif1.FBRST,
    &g_Vif1.ERR,
    &g_Vif1.MARK,
    &g_Vif1.CYCLE,
    &g_Vif1.MODE,
    &g_Vif1.NUM,
    &g_Vif1.MASK,
    &g_Vif1.CODE,
    &g_Vif1.ITOPS,
    &g_Vif1.BASE,
    &g_Vif1.OFST,
    &g_Vif1.TOPS,
    &g_Vif1.ITOP,
    &g_Vif1.TOP,
    &g_Vif1.R[0],
    &g_Vif1.R[1],
    &g_Vif1.R[2],
    &g_Vif1.R[3],
    &g_Vif1.C[0],
    &g_Vif1.C[1],
    &g_Vif1.C[2],
    &g_Vif1.C[3],
    // DMA channels 0-2
    C(0, CHCR),
    C(0, MADR),
    C(0, QWC),
    C(0, TADR),
    C(0, ASR0),
    C(0, ASR1),
    C(1, CHCR),
    C(1, MADR),
    C(1, QWC),
    C(1, TADR),
    C(1, ASR0),
    C(1, ASR1),
    C(2, CHCR),
    C(2, MADR),
    C(2, QWC),
    C(2, TADR),
    C(2, ASR0),
    C(2, ASR1),
    // 3 from IPU, 4 to IPU, 5-7 SIF, 8 from and 9 to the scratchpad
    C(3, CHCR),
    C(3, MADR),
    C(3, QWC),
    C(4, CHCR),
    C(4, MADR),
    C(4, QWC),
    C(4, TADR),
    C(5, CHCR),
    C(5, MADR),
    C(5, QWC),
    C(6, CHCR),
    C(6, MADR),
    C(6, QWC),
    C(6, TADR),
    C(7, CHCR),
    C(7, MADR),
    C(7, QWC),
    C(8, CHCR),
    C(8, MADR),
    C(8, QWC),
    C(8, SADR),
    C(9, CHCR),
    C(9, MADR),
    C(9, QWC),
    C(9, TADR),
    C(9, SADR),
    // DMA controller
    &g_Dmac.CTRL,
    &g_Dmac.STAT,
    &g_Dmac.PCR,
    &g_Dmac.SQWC,
    &g_Dmac.RBSR,
    &g_Dmac.RBOR,
    &g_Dmac.STADR,
    &g_Dmac.ENABLER,
    &g_Dmac.ENABLEW,
    // GS privileged
    &g_GsPriv.PMODE,
    &g_GsPriv.SMODE2,
    &g_GsPriv.DISPFB1,
    &g_GsPriv.DISPLAY1,
    &g_GsPriv.DISPFB2,
    &g_GsPriv.DISPLAY2,
    &g_GsPriv.EXTBUF,
    &g_GsPriv.EXTDATA,
    &g_GsPriv.EXTWRITE,
    &g_GsPriv.BGCOLOR,
    &g_GsPriv.CSR,
    &g_GsPriv.IMR,
    &g_GsPriv.BUSDIR,
    &g_GsPriv.SIGLBLID,
};
#undef C

// The swap channel has no tag address, so its count comes from the armed packet. For other records
// the tag at TADR is read; an unreadable tag counts as 0.
std::uint32_t ConsoleDmaPacketQwc(const DmaChannel* record) {
  if (record == GsSwapChannel()) return GsSwapTagQwc();
  DmaTag tag;
  return ConsoleRead(record->TADR.value, tag) ? tag.Qwc() : 0;
}

void ConsoleDmaSend(DmaChannel* record, std::uint32_t tag) {
  // Only the ten channel records can be started; any other record would index past them.
  const std::uintptr_t offset =
      reinterpret_cast<std::uintptr_t>(record) - reinterpret_cast<std::uintptr_t>(g_Channels);
  // The subtraction is unsigned, so a record below the array wraps to a huge offset and one
  // comparison covers both sides. The remainder rejects a pointer into the middle of a record.
  if (offset >= sizeof g_Channels || offset % sizeof(DmaChannel) != 0) {
    LogOnce(g_LoggedNoChannel, "ConsoleDmaSend: record is not a DMA channel, nothing sent");
    return;
  }
  const int n = static_cast<int>(offset / sizeof(DmaChannel));
  // A pending swap packet lets decideFrame choose between 1 and 0; without one, channel 1 draws
  // with mode 2. Channels other than 1 and 2 leave the mode as it was.
  if (g_Path && n == 1) {
    g_Path->setDrawingMode(GsSwapPacketPending() ? g_Path->decideFrame() : 2);
  } else if (g_Path && n == 2) {
    g_Path->setDrawingMode(1);
  }
  if (!g_Path || g_Path->drawingMode() == 0) {
    EndChain(*record);
  } else {
    if (tag != 0) {
      record->TADR.value = tag;
      record->QWC.value = 0;
      record->CHCR.value |= CHCR_STR;
    }
    ConsoleDmaRunChain(n);
  }
  // Raised for a skipped transfer as well, so handlers see it finish just like one that was
  // walked.
  ConsoleDmacRaise(n);
  ConsoleIntcRaiseEvent(n);
}

void ConsoleDmaRunChain(int n) {
  if (n < 0 || n >= 10) return;
  DmaChannel& ch = g_Channels[n];
  const DmaDrawingPath* path = g_Path;
  if (path) path->beginTransfer(n);
  g_Image = PendingImage{};
  // The swap packet goes out ahead of the chain, whichever channel was started, so its settings
  // come before the chain's own packets. It stays pending until the swap channel's QWC reaches the
  // count of the tag.
  if (GsSwapPacketPending()) {
    DmaChannel* swap = GsSwapChannel();
    if (path) path->gifPacket(swap);
    // A swap packet that could not be read whole counts as sent, or every send would ask again.
    if (GsSwapPacketPending()) {
      LogOnce(g_LoggedSwapShort, "ConsoleDmaRunChain: swap packet at %08X not read whole", swap->MADR.value);
      swap->QWC.value = GsSwapTagQwc();
    }
  }
  int tags = 0;
  std::uint64_t work = 0;
  std::set<std::tuple<std::uint32_t, int, std::uint32_t, std::uint32_t>> visited;
  while (ch.CHCR.value & CHCR_STR) {
    // Checked before each tag, so the packet that passes the budget is still sent and the walk
    // stops at the next tag. The current tag has been counted but not walked, hence tags - 1 in
    // the message.
    if (++tags > kMaxChainTags || work > kChainWorkBudget) {
      LogOnce(g_LoggedLongChain, "ConsoleDmaRunChain: chain cut after %d tags", tags - 1);
      EndChain(ch);
      break;
    }
    // The tag address with the return addresses in use: the same again means the same path again.
    const int asp = Asp(ch);
    // A return address no longer in use counts as 0; a stale value would make equal states look
    // different and hide a loop.
    const auto state =
        std::make_tuple(ch.TADR.value, asp, asp >= 1 ? ch.ASR0.value : 0u, asp >= 2 ? ch.ASR1.value : 0u);
    if (!visited.insert(state).second) {
      LogOnce(g_LoggedLoop, "ConsoleDmaRunChain: chain comes back to its tag at %08X, ended", ch.TADR.value);
      EndChain(ch);
      break;
    }
    DmaTag tag;
    // DMA moves whole quadwords: a tag or packet off a quadword boundary is as damaged as one outside.
    if ((ch.TADR.value & 15) != 0 || !ConsoleRead(ch.TADR.value, tag)) {
      LogOnce(g_LoggedTagOutside, "ConsoleDmaRunChain: tag address %08X outside memory ends the chain",
              ch.TADR.value);
      EndChain(ch);
      break;
    }
    std::uint32_t next = 0;
    if (!StepTag(ch, tag, next)) {
      EndChain(ch);
      break;
    }
    // The whole packet must resolve before the drawing path gets it; a packet that only starts
    // inside memory ends the chain.
    if ((ch.MADR.value & 15) != 0 || ConsoleResolve(ch.MADR.value, tag.Qwc() * 16u) == nullptr) {
      LogOnce(g_LoggedDataOutside,
              "ConsoleDmaRunChain: data at %08X (%u quadwords) outside memory ends the chain", ch.MADR.value,
              tag.Qwc());
      EndChain(ch);
      break;
    }
    work += 1 + tag.Qwc();
    if (path && n == 1) {
      path->vifPacket(&ch);
    } else if (path && n == 2) {
      path->gifPacket(&ch);
    }
    ch.QWC.value = 0;
    // TADR moves on only after the packet is handed over, because ConsoleDmaPacketQwc reads the
    // current packet's tag through it.
    ch.TADR.value = next;
  }
  // The early ends above leave the loop by break, so they too reach this call and beginTransfer
  // gets its partner.
  if (path) path->endTransfer(n);
}

// The registered drawing path and the log flags survive; the swap packet has its own reset,
// GsSwapResetForTest.
void ConsoleDmaResetForTest() {
  g_Gif = {};
  g_Vif0 = {};
  g_Vif1 = {};
  for (DmaChannel& c : g_Channels) c = {};
  g_Dmac = {};
  g_GsPriv = {};
  g_Image = {};
}
