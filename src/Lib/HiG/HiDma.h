#pragma once
// The VU1 packet memory and the DMA packet builder: a double-buffered per-frame area (one half is
// filled while the other is sent), a scratch area in which persistent packets are built, and the
// packet heap that keeps them. Every packet lies in the low arena, so the 32-bit addresses in its
// tags are the packet's own; the chain of a frame is walked by the platform's channel-1 walker.
#include <cstdint>

// One buffer record: two halves of the per-frame area and the scratch area.
struct HiDmaBuffer {
  std::uint8_t* base;
  std::uint8_t* write;  // next free byte
  std::uint32_t size;   // bytes
  std::uint32_t used;   // bytes written since the last reset
};

// The builder's handle while a packet is being written.
struct HiDmaPacket {
  std::uint8_t* start;
  std::uint8_t* write;          // null: the packet was not begun
  std::uint32_t unpackAddress;  // open UNPACK: VU1 data address
  std::uint32_t unpackCount;    // open UNPACK: rows added
  std::uint8_t* unpackTag;      // open UNPACK: the reserved tag row
  std::uint32_t doubleMode;     // 1: every UNPACK carries the add-offset bit
  std::uint8_t* limit;          // end of the room the packet may fill
  std::uint32_t overflow;       // 1: a write did not fit; the packet is dropped at its end
};

// A persistent packet is named by the address of the header word that holds its packet address.
typedef std::uint32_t* HiDmaHandle;

// Sizes the HiG context sets up (rounded up to 64 by the set-up).
constexpr std::uint32_t HIDMA_HEAP_SIZE = 1382400;
constexpr std::uint32_t HIDMA_SCRATCH_SIZE = 102400;
constexpr std::uint32_t HIDMA_FRAME_SIZE = 532480;

// --- Set-up ----------------------------------------------------------------------------------------

// Frees earlier blocks, allocates the static block (scratch + heap) and the frame block. 0, or 1
// with "Vu1PacketBufInit: cannot malloc\n" / "Vu1PacketBufInit: pBufDynamic cannot malloc\n".
int Vu1PacketBufInit(std::uint32_t heapSize, std::uint32_t scratchSize, std::uint32_t frameSize, int dbl);
int Vu1PacketBufSetup(void* staticBlock, void* frameBlock, std::uint32_t heapSize, std::uint32_t scratchSize,
                      std::uint32_t frameSize, int dbl);

// Switches to the other half and empties it; returns the new index.
int HiDma_SwapBuffer();
// Ends the current half's chain and sends it on DMA channel 1; then the cached micro program and
// light set are forgotten so that both are sent again.
int HiDma_Kick();
// The light set lives above this layer: its node registers how it is forgotten (null: nothing).
using HiDmaKickHandler = void (*)();
void HiDma_SetKickHandler(HiDmaKickHandler handler);
// The transfer is complete at once here.
int sceHiPDMAWait();

// Buffer records, for the kick and for tests: 0 and 1 the halves, 2 the scratch area.
const HiDmaBuffer* HiDma_GetBufferRecord(int which);
int HiDma_GetCurrentIndex();

// --- Per-frame packets -----------------------------------------------------------------------------

void HiDma_Begin(HiDmaPacket* packet);
// Commits the packet to the current half. A packet that overflowed is dropped (one log line).
void HiDma_End(HiDmaPacket* packet);
// A cnt tag with DIRECT bytes / 16 in the current half; *out = the rows behind it, skipped for the
// caller to fill this frame. 4 and *out = null when the half has no room (one log line).
int HiDma_ReserveDirect(std::uint32_t bytes, void** out);

// --- Persistent packets ----------------------------------------------------------------------------

int HiDma_BeginPersistent(HiDmaPacket* packet);
// Appends a ret tag and moves the packet into the packet heap. 0, or 4 (handle null) when the packet
// overflowed the scratch area or the heap has no room.
int HiDma_EndPersistent(HiDmaPacket* packet, HiDmaHandle* handle);
int HiDma_MakeDirectPacket(HiDmaHandle* handle, std::uint32_t bytes);
int HiDma_GetPacketData(HiDmaHandle handle, void** out);
int HiDma_GetPacketAddress(HiDmaHandle handle, void** out);
int HiDma_FreePacket(HiDmaHandle handle);

// --- Adding to an open packet (0, or 4 with " FAILURE " when the packet was not begun) ----------

int HiDma_AddFlush(HiDmaPacket* packet);
int HiDma_AddMscal(HiDmaPacket* packet);
int HiDma_AddMscnt(HiDmaPacket* packet);
int HiDma_AddDirect(HiDmaPacket* packet, const void* rows, std::uint32_t n);
int HiDma_AddRefDirect(HiDmaPacket* packet, const void* address, std::uint32_t n);
int HiDma_AddRefUnpack(HiDmaPacket* packet, std::uint32_t vuAddress, const void* address, std::uint32_t n);
int HiDma_AddRefUnpackCycle(HiDmaPacket* packet, std::uint32_t vuAddress, const void* address,
                            std::uint32_t n, std::uint32_t w, std::uint32_t c);
int HiDma_OpenUnpack(HiDmaPacket* packet, std::uint32_t vuAddress);
int HiDma_AddRow(HiDmaPacket* packet, const void* row);
int HiDma_CloseUnpack(HiDmaPacket* packet);
int HiDma_AddCall(HiDmaPacket* packet, const void* address);
int HiDma_AddCallHandle(HiDmaPacket* packet, HiDmaHandle handle);
int HiDma_AddBaseOffset(HiDmaPacket* packet, std::uint32_t base, std::uint32_t top);
int HiDma_DoubleOn(HiDmaPacket* packet);
int HiDma_DoubleOff(HiDmaPacket* packet);
