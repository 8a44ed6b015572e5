// The packet builder's writes through an open cursor: tags with their VIF codes, copied rows, open
// UNPACK blocks, calls and the VU1 double-buffer set-up. Every write is checked against the room of
// the buffer the cursor was begun on.
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiDmaWrite.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace hidma {

// Does no bounds check: the row at `at` must already be reserved, by Room in PutTag or by
// HiDma_OpenUnpack for the tag that HiDma_CloseUnpack fills in.
void WriteTag(std::uint8_t* at, int id, std::uint32_t qwc, std::uint32_t addr, std::uint32_t code0,
              std::uint32_t code1) {
  const DmaTag tag{MakeDmaTagWord(id, qwc), addr, {code0, code1}};
  std::memcpy(at, &tag, sizeof tag);
}

bool Room(HiDmaPacket* packet, std::size_t bytes) {
  // Overflow sticks: with 32 bytes left a 48-byte request fails, and a 16-byte one after it is
  // refused too, so a packet has no gap where a write was dropped.
  if (packet->overflow || static_cast<std::size_t>(packet->limit - packet->write) < bytes) {
    packet->overflow = 1;
    return false;
  }
  return true;
}

bool PutTag(HiDmaPacket* packet, int id, std::uint32_t qwc, std::uint32_t addr, std::uint32_t code0,
            std::uint32_t code1) {
  if (!Room(packet, 16)) return false;
  WriteTag(packet->write, id, qwc, addr, code0, code1);
  packet->write += 16;
  return true;
}

bool PutBytes(HiDmaPacket* packet, const void* data, std::size_t bytes) {
  if (!Room(packet, bytes)) return false;
  std::memcpy(packet->write, data, bytes);
  packet->write += bytes;
  return true;
}

}  // namespace hidma

using namespace hidma;

namespace {

constexpr std::uint32_t kNop = MakeVifCode(VIF_NOP, 0, 0);
constexpr std::uint32_t kStcycl11 = MakeVifCode(VIF_STCYCL, 0, 0x0101);
constexpr std::uint32_t kUnpackV4_32 = VIF_UNPACK | UNPACK_V4_32;  // 0x6C
constexpr int kFailure = 4;

// A cursor that was not begun writes nothing.
bool Begun(const HiDmaPacket* packet) {
  // HiDma_EndPersistent zeroes its cursor, so a finished packet is refused here as well as one not
  // begun.
  if (packet != nullptr && packet->write != nullptr) return true;
  DebugPrintf(" FAILURE ");
  return false;
}

std::uint32_t Unpack(const HiDmaPacket* packet, std::uint32_t vuAddress, std::uint32_t n) {
  // Bit 15 makes VIF1 add the current double-buffer address (TOPS): with doubleMode on, address
  // 0x12 becomes 0x8012, relative to the half being filled.
  const std::uint32_t imm = (vuAddress & 0x3FF) | (packet->doubleMode ? 0x8000u : 0u);
  return MakeVifCode(kUnpackV4_32, n, imm);
}

// A 32-bit address for a tag; a pointer outside the low arena is refused.
bool Addr(const void* p, std::uint32_t& out) {
  bool ok = false;
  out = addr32::ToAddr(p, &ok);
  return ok;
}

int Result(bool written) { return written ? 0 : kFailure; }

}  // namespace

int HiDma_AddFlush(HiDmaPacket* packet) {
  if (!Begun(packet)) return kFailure;
  return Result(PutTag(packet, DMA_CNT, 0, 0, kNop, MakeVifCode(VIF_FLUSH, 0, 0)));
}

int HiDma_AddMscal(HiDmaPacket* packet) {
  if (!Begun(packet)) return kFailure;
  return Result(PutTag(packet, DMA_CNT, 0, 0, kNop, MakeVifCode(VIF_MSCAL, 0, 0)));
}

int HiDma_AddMscnt(HiDmaPacket* packet) {
  if (!Begun(packet)) return kFailure;
  return Result(PutTag(packet, DMA_CNT, 0, 0, kNop, MakeVifCode(VIF_MSCNT, 0, 0)));
}

int HiDma_AddDirect(HiDmaPacket* packet, const void* rows, std::uint32_t n) {
  if (!Begun(packet)) return kFailure;
  // Tag and rows are reserved together, so a tag announcing n rows is not left behind without
  // them. For n = 4 that is 16 + 64 = 80 bytes.
  if (!Room(packet, 16u + std::size_t{n} * 16u)) return kFailure;
  PutTag(packet, DMA_CNT, n, 0, kNop, MakeVifCode(VIF_DIRECT, 0, n));
  return Result(PutBytes(packet, rows, std::size_t{n} * 16u));
}

int HiDma_AddRefDirect(HiDmaPacket* packet, const void* address, std::uint32_t n) {
  if (!Begun(packet)) return kFailure;
  std::uint32_t addr = 0;
  if (!Addr(address, addr)) return kFailure;
  // The rows stay where they are and the packet holds just their address, so they must remain
  // valid until the transfer has run.
  return Result(PutTag(packet, DMA_REF, n, addr, kNop, MakeVifCode(VIF_DIRECT, 0, n)));
}

int HiDma_AddRefUnpack(HiDmaPacket* packet, std::uint32_t vuAddress, const void* address, std::uint32_t n) {
  if (!Begun(packet)) return kFailure;
  std::uint32_t addr = 0;
  if (!Addr(address, addr)) return kFailure;
  return Result(PutTag(packet, DMA_REF, n, addr, kStcycl11, Unpack(packet, vuAddress, n)));
}

int HiDma_AddRefUnpackCycle(HiDmaPacket* packet, std::uint32_t vuAddress, const void* address,
                            std::uint32_t n, std::uint32_t w, std::uint32_t c) {
  if (!Begun(packet)) return kFailure;
  std::uint32_t addr = 0;
  if (!Addr(address, addr)) return kFailure;
  // The low byte is the cycle length, the high byte the rows written per cycle: w = 1 and c = 2
  // give 0x0103, one row written and two VU rows skipped.
  const std::uint32_t stcycl = MakeVifCode(VIF_STCYCL, 0, ((w & 0xFF) << 8) | ((c + 1) & 0xFF));
  return Result(PutTag(packet, DMA_REF, n, addr, stcycl, Unpack(packet, vuAddress, n)));
}

int HiDma_OpenUnpack(HiDmaPacket* packet, std::uint32_t vuAddress) {
  if (!Begun(packet)) return kFailure;
  packet->unpackAddress = vuAddress;
  packet->unpackCount = 0;
  // Cleared before the room test, so that after a failed open HiDma_CloseUnpack reports failure
  // instead of overwriting an earlier block's tag.
  packet->unpackTag = nullptr;
  if (!Room(packet, 16)) return kFailure;
  packet->unpackTag = packet->write;
  // The row is skipped because the count is unknown until the close. Until then add data through
  // HiDma_AddRow alone, as other writes would land in the block uncounted.
  packet->write += 16;
  return 0;
}

int HiDma_AddRow(HiDmaPacket* packet, const void* row) {
  if (!Begun(packet)) return kFailure;
  if (!PutBytes(packet, row, 16)) return kFailure;
  ++packet->unpackCount;
  return 0;
}

int HiDma_CloseUnpack(HiDmaPacket* packet) {
  if (!Begun(packet)) return kFailure;
  if (packet->unpackTag == nullptr) return kFailure;  // the open row did not fit
  const std::uint32_t n = packet->unpackCount;
  // doubleMode is read here, not at the open, so a switch in between changes the mode of the whole
  // block.
  WriteTag(packet->unpackTag, DMA_CNT, n, 0, kStcycl11, Unpack(packet, packet->unpackAddress, n));
  packet->unpackTag = nullptr;
  return 0;
}

int HiDma_AddCall(HiDmaPacket* packet, const void* address) {
  if (!Begun(packet)) return kFailure;
  std::uint32_t addr = 0;
  if (!Addr(address, addr)) return kFailure;
  return Result(PutTag(packet, DMA_CALL, 0, addr, kNop, kNop));
}

int HiDma_AddCallHandle(HiDmaPacket* packet, HiDmaHandle handle) {
  if (!Begun(packet)) return kFailure;
  if (handle == nullptr) return kFailure;
  // The address is copied out of the handle now, so the called packet must not be freed before
  // this chain has run.
  return Result(PutTag(packet, DMA_CALL, 0, *handle, kNop, kNop));
}

int HiDma_AddBaseOffset(HiDmaPacket* packet, std::uint32_t base, std::uint32_t top) {
  if (!Begun(packet)) return kFailure;
  // Each half gets (top - base) / 2 rows: base 16 and top 1008 give an offset of 496, with halves
  // at 16 and 512. The subtraction is unsigned, so top must not be below base.
  return Result(PutTag(packet, DMA_CNT, 0, 0, MakeVifCode(VIF_BASE, 0, base),
                       MakeVifCode(VIF_OFFSET, 0, (top - base) / 2)));
}

int HiDma_DoubleOn(HiDmaPacket* packet) {
  if (!Begun(packet)) return kFailure;
  if (packet->doubleMode) {
    DebugPrintf(" FAILURE ");
    return kFailure;
  }
  packet->doubleMode = 1;
  return 0;
}

int HiDma_DoubleOff(HiDmaPacket* packet) {
  if (!Begun(packet)) return kFailure;
  if (!packet->doubleMode) {
    DebugPrintf(" FAILURE ");
    return kFailure;
  }
  packet->doubleMode = 0;
  return 0;
}
