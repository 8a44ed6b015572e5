#pragma once
// The VIF1 walker: reads the VIF codes of a channel-1 DMA packet in place, keeps the VIF1 register
// cells, records where UNPACK data lie and starts or continues the emulated micro programs.
#include <cstdint>

#include "qmk/console/GsPacketLayout.h"

// Walks the VIF codes of the channel's current packet (and, under TTE, the two codes of its tag).
void VifTransfer(DmaChannel* record);
// Data words that an UNPACK code carries under the CYCLE register value (CL low byte, WL high byte).
std::uint32_t VifUnpackWords(VifCode code, std::uint32_t cycle);
