#pragma once
// Internal helpers of the packet builder: raw tag rows, bounds-checked writes through a cursor, and
// the packet memory records shared by its files.
#include <cstddef>
#include <cstdint>

#include "Lib/HiG/HiDma.h"
#include "qmk/console/GsPacketLayout.h"

namespace hidma {

extern HiDmaBuffer g_Half[2];
extern HiDmaBuffer g_Scratch;
extern int g_nCurrent;

HiDmaBuffer& Current();
void BeginOn(HiDmaPacket* packet, const HiDmaBuffer& buffer);
void LogFrameOverflow(const char* what, std::uint32_t bytes);
void SetupPacketHeap(std::uint8_t* area, std::uint32_t size);

// One 16-byte DMA tag row at `at`.
void WriteTag(std::uint8_t* at, int id, std::uint32_t qwc, std::uint32_t addr, std::uint32_t code0,
              std::uint32_t code1);
// True when `bytes` more fit the packet; otherwise the packet is marked overflowed.
bool Room(HiDmaPacket* packet, std::size_t bytes);
// A tag row through the cursor; false when it did not fit.
bool PutTag(HiDmaPacket* packet, int id, std::uint32_t qwc, std::uint32_t addr, std::uint32_t code0,
            std::uint32_t code1);
bool PutBytes(HiDmaPacket* packet, const void* data, std::size_t bytes);

}  // namespace hidma
