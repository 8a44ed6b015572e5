/*
 * Steps through a packet's VIF codes where they lie: it sizes a code's data, checks that they fit,
 * executes the code against the VIF1 register cells, then moves MADR past the data. Nothing is
 * unpacked here; an UNPACK only hands its packet address to the VU1 emulation, which reads it when
 * a later MSCAL or MSCNT arrives. Codes must run in stream order, because CYCLE, BASE and OFFSET
 * change how later ones are sized or addressed.
 */
#include "qmk/Gs/VifWalker.h"

#include <algorithm>

#include "qmk/Gs/GifWalker.h"
#include "qmk/Gs/Vu1Micro.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/PacketMemory.h"

namespace {

bool g_LoggedOverrun;

// Data words that follow a code in the stream.
std::uint32_t DataWords(VifCode code, std::uint32_t cycle) {
  if (code.IsUnpack()) return VifUnpackWords(code, cycle);
  switch (code.Cmd()) {
    case VIF_STMASK:
      return 1;
    case VIF_STROW:
    case VIF_STCOL:
      return 4;
    case VIF_MPG:
      return code.Num() * 2;
    case VIF_DIRECT:
    case VIF_DIRECTHL:
      return code.Immediate() * 4;
    default:
      return 0;
  }
}

// MSCAL, MSCALF and MSCNT: the double-buffer registers switch halves.
void SwapInputHalves(Vif1Registers& vif) {
  // TOP must take the old TOPS before the flip. With BASE 0x10 and OFST 0x100, TOPS goes 0x10,
  // 0x110, 0x10 on successive swaps.
  vif.ITOP = vif.ITOPS;
  vif.TOP = vif.TOPS;
  vif.STAT ^= VIF1_STAT_DBF;
  vif.TOPS = vif.BASE + ((vif.STAT & VIF1_STAT_DBF) ? vif.OFST : 0);
}

void Execute(DmaChannel* record, VifCode code, const std::uint32_t* data) {
  Vif1Registers& vif = ConsoleVif1Registers();
  const std::uint32_t imm = code.Immediate();
  if (code.IsUnpack()) {
    // MADR already points at the data here. When WL exceeds CL the packet holds fewer rows than VU
    // memory receives, so such an unpack is not recorded.
    if ((vif.CYCLE >> 8 & 0xFF) <= (vif.CYCLE & 0xFF)) Vu1CaptureUnpack(code, record->MADR.value);
    return;
  }
  switch (code.Cmd()) {
    case VIF_STCYCL:
      vif.CYCLE = imm;
      break;
    case VIF_OFFSET:
      vif.STAT &= ~VIF1_STAT_DBF;
      vif.OFST = imm & 0x3FF;
      // TOPS takes the BASE in force now; a BASE code that comes later reaches TOPS only at the
      // next swap.
      vif.TOPS = vif.BASE;
      break;
    case VIF_BASE:
      vif.BASE = imm & 0x3FF;
      break;
    case VIF_ITOP:
      vif.ITOPS = imm & 0x3FF;
      break;
    case VIF_STMOD:
      vif.MODE = imm & 3;
      break;
    case VIF_MARK:
      vif.MARK = imm;
      vif.STAT &= ~VIF1_STAT_MRK;
      break;
    case VIF_MSCAL:
    case VIF_MSCALF:
      SwapInputHalves(vif);
      Vu1StartMicro();
      break;
    case VIF_MSCNT:
      SwapInputHalves(vif);
      Vu1Kick();
      break;
    case VIF_STMASK:
      vif.MASK = data[0];
      break;
    case VIF_STROW:
      std::copy(data, data + 4, vif.R);
      break;
    case VIF_STCOL:
      std::copy(data, data + 4, vif.C);
      break;
    case VIF_MPG:
      Vu1SetProgram(imm);
      break;
    case VIF_DIRECT:
    case VIF_DIRECTHL:
      GifTransferTo(record, record->MADR.value + imm * 16);
      break;
    default:
      break;
  }
}

}  // namespace

std::uint32_t VifUnpackWords(VifCode code, std::uint32_t cycle) {
  const std::uint32_t cl = cycle & 0xFF;
  const std::uint32_t wl = cycle >> 8 & 0xFF;
  const std::uint32_t num = code.Num();
  // WL of 0 takes the first branch, so the division is never by zero. With NUM 10, WL 4 and CL 2,
  // two full cycles give 4 rows and the remainder gives 2, so 6 rows are read.
  const std::uint32_t n = wl <= cl ? num : (num / wl) * cl + std::min(num % wl, cl);
  const std::uint32_t bits = (32u >> code.Vl()) * (code.Vn() + 1) * n;
  return (bits + 31) / 32;
}

void VifTransfer(DmaChannel* record) {
  const std::uint32_t start = record->MADR.value;
  const std::uint32_t end = start + ConsoleDmaPacketQwc(record) * 16;
  std::uint32_t tagCodes[2] = {};
  int fromTag = 0;
  if (record->CHCR.value & CHCR_TTE) {
    DmaTag tag;
    if (ConsoleRead(record->TADR.value, tag)) {
      tagCodes[0] = tag.code[0];
      tagCodes[1] = tag.code[1];
      fromTag = 2;
    }
  }
  int next = 0;
  for (;;) {
    VifCode code{};
    if (next < fromTag) {
      code.raw = tagCodes[next++];
    } else {
      // The tag's two codes run first and take their data from the packet start, since only codes
      // read from the packet advance MADR.
      if (end - record->MADR.value < 4) break;
      if (!ConsoleRead(record->MADR.value, code.raw)) break;
      record->MADR.value += 4;
    }
    const std::uint32_t words = DataWords(code, ConsoleVif1Registers().CYCLE);
    if ((end - record->MADR.value) / 4 < words) {
      LogOnce(g_LoggedOverrun, "VifTransfer: VIF code %08X needs data past the packet, walk ended", code.raw);
      break;
    }
    const auto* data = reinterpret_cast<const std::uint32_t*>(ConsoleResolve(record->MADR.value, words * 4));
    // Fixed before Execute, because a DIRECT passes the record itself on to the GIF walk.
    const std::uint32_t after = record->MADR.value + words * 4;
    Execute(record, code, data);
    record->MADR.value = after;
    record->QWC.value = (after - start) / 16;
  }
}
