#pragma once
// The GIF walker: reads GIF tags and their register data from a DMA packet in place and hands every
// register write to the GS register interpreter.
#include <cstdint>

#include "qmk/console/GsPacketLayout.h"

// Walks the GIF data of the channel's current packet, from MADR to the packet's end.
void GifTransfer(DmaChannel* record);
// As GifTransfer, for data that end at `end` (the data of a VIF DIRECT code).
void GifTransferTo(DmaChannel* record, std::uint32_t end);

// The three data modes; each reads from MADR, never past `end`. False when the data ran out.
bool GifTransferPacked(DmaChannel* record, const GifTag* tag, std::uint32_t end);
bool GifTransferRegList(DmaChannel* record, const GifTag* tag, std::uint32_t end);
void GifTransferImage(DmaChannel* record, const GifTag* tag, std::uint32_t end);
