#pragma once
// The console's DMA registers as plain memory cells, and the synchronous chain transfer of DMA
// channels 1 (VIF1) and 2 (GIF) into the drawing path the layer above registers.
#include <cstdint>

#include "qmk/console/GsPacketLayout.h"

// GIF registers. CNT holds the GIF walker's tag position: loop index bits 0-14, register index 16-19.
struct GifRegisters {
  std::uint32_t CTRL, MODE, STAT, TAG0, TAG1, TAG2, TAG3, CNT, P3CNT, P3TAG;
};
struct Vif0Registers {
  std::uint32_t STAT, FBRST, ERR, MARK, CYCLE, MODE, NUM, MASK, CODE, ITOPS, ITOP;
  std::uint32_t R[4], C[4];
};
struct Vif1Registers {
  std::uint32_t STAT, FBRST, ERR, MARK, CYCLE, MODE, NUM, MASK, CODE, ITOPS, BASE, OFST, TOPS, ITOP, TOP;
  std::uint32_t R[4], C[4];
};
struct DmacRegisters {
  std::uint32_t CTRL, STAT, PCR, SQWC, RBSR, RBOR, STADR, ENABLER, ENABLEW;
};
struct GsPrivRegisters {
  std::uint64_t PMODE, SMODE2, DISPFB1, DISPLAY1, DISPFB2, DISPLAY2, EXTBUF, EXTDATA, EXTWRITE, BGCOLOR, CSR,
      IMR, BUSDIR, SIGLBLID;
};

GifRegisters& ConsoleGifRegisters();
Vif1Registers& ConsoleVif1Registers();
GsPrivRegisters& ConsoleGsPrivRegisters();

// VIF1 STAT bits the walker writes.
constexpr std::uint32_t VIF1_STAT_MRK = 1u << 6;
constexpr std::uint32_t VIF1_STAT_DBF = 1u << 7;

// The addresses of the register cells in the console's order: GIF (10), VIF0 (19), VIF1 (23), DMA
// channels 0-9 (44), DMA controller (9), GS privileged (14, 64-bit cells).
constexpr int CONSOLE_REGISTER_COUNT = 119;
extern void* const ConsoleRegisterTable[CONSOLE_REGISTER_COUNT];
// Indices of the first cell of each group in the table.
constexpr int CONSOLE_REG_GIF = 0;
constexpr int CONSOLE_REG_VIF0 = 10;
constexpr int CONSOLE_REG_VIF1 = 29;
constexpr int CONSOLE_REG_DMA = 52;
constexpr int CONSOLE_REG_DMAC = 96;
constexpr int CONSOLE_REG_GS = 105;

// What channels 1 and 2 feed. The console walks the chains; the drawing path reads each packet,
// brackets each transfer and paces the frames. The shell registers it at start-up.
struct DmaDrawingPath {
  // Asked when channel 1 starts with the swap packet pending: 1 draw that frame, 0 skip it.
  int (*decideFrame)();
  // Drawing mode of the transfer being started: 0 skip, 1 draw and present at the end, 2 draw.
  void (*setDrawingMode)(int mode);
  int (*drawingMode)();
  void (*beginTransfer)(int channel);
  void (*endTransfer)(int channel);
  void (*vifPacket)(DmaChannel* record);  // channel 1
  void (*gifPacket)(DmaChannel* record);  // channel 2 and the swap packet
};
// Null clears it: a send then ends its chain unwalked (nothing draws), as a skipped frame does.
void ConsoleDmaSetDrawingPath(const DmaDrawingPath* path);

// The record of channel n (no range check).
DmaChannel* ConsoleDmaGetChannel(int n);
// Starts a chain transfer and runs it to its end before returning. Tag address 0: the caller has
// already set TADR, QWC and CHCR.
void ConsoleDmaSend(DmaChannel* record, std::uint32_t tag);
// Walks the chain of a started channel.
void ConsoleDmaRunChain(int n);

// The image transfer waiting for its data packets, cleared at the start of each chain.
struct PendingImage {
  std::int32_t remaining;
  std::int32_t copy;
  std::uint32_t start;
};
PendingImage& ConsoleDmaPendingImage();

// The quadword count of the packet the channel is sending (the swap channel's own tag included).
std::uint32_t ConsoleDmaPacketQwc(const DmaChannel* record);

// Zeroes every cell and the transfer state (a new run in the same process, as in tests).
void ConsoleDmaResetForTest();
