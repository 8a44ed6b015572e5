#include "qmk/Gs/GifWalker.h"

#include <cstring>

#include "qmk/Gs/GsInterpreter.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/PacketMemory.h"

namespace {

bool g_LoggedNoEop, g_LoggedShortData, g_LoggedSplitImage, g_LoggedImageOverrun;

void SetTagPosition(std::uint32_t loop, std::uint32_t reg) {
  ConsoleGifRegisters().CNT = (loop & 0x7FFF) | (reg & 0xF) << 16;
}

// The next `bytes` of data at MADR when they lie before `end` and in memory.
const void* Take(const DmaChannel* record, std::uint32_t end, std::uint32_t bytes) {
  const std::uint32_t at = record->MADR.value;
  if (at > end || end - at < bytes) return nullptr;
  return ConsoleResolve(at, bytes);
}

// A tag none of whose registers takes data (NREG 0, or every descriptor a no-op) consumes nothing
// however large its loop count: its walk is skipped, leaving the position where it would end.
bool ConsumesNothing(const GifTag* tag) {
  for (std::uint32_t i = 0; i < tag->Nreg(); ++i)
    if (tag->Reg(i) != GIF_REG_NOP) return false;
  if (tag->Nloop() != 0 && tag->Nreg() != 0) SetTagPosition(tag->Nloop() - 1, tag->Nreg() - 1);
  return true;
}

bool DataRanOut() {
  LogOnce(g_LoggedShortData, "GifTransfer: GIF tag data run past the end of the packet");
  return false;
}

// Image data of an earlier IMAGE tag: the whole packet counts towards the pending quadwords.
void TakeImagePacket(DmaChannel* record, std::uint32_t end) {
  PendingImage& image = ConsoleDmaPendingImage();
  if (image.start == 0) image.start = record->MADR.value;
  const std::uint32_t qwc = (end - record->MADR.value) / 16;
  image.remaining -= static_cast<std::int32_t>(qwc);
  record->MADR.value += qwc * 16;
  record->QWC.value += qwc;
  if (image.remaining == 0) {
    GsImageTransfer();
  } else if (image.remaining < 0) {
    // More data than the image holds: the image is dropped so that later packets are read as GIF data.
    LogOnce(g_LoggedImageOverrun, "GifTransfer: image data run past the image, image dropped");
    image = PendingImage{};
  }
}

}  // namespace

void GifTransferTo(DmaChannel* record, std::uint32_t end) {
  if (ConsoleDmaPendingImage().remaining != 0) {
    TakeImagePacket(record, end);
    return;
  }
  for (bool first = true;; first = false) {
    const void* at = Take(record, end, sizeof(GifTag));
    if (at == nullptr) {
      // A packet whose last tag lacks end-of-packet stops at the packet's end (an empty packet,
      // such as a call or ret tag's, has no tag at all).
      if (!first && record->MADR.value >= end) {
        LogOnce(g_LoggedNoEop, "GifTransfer: packet ends without an end-of-packet tag");
      }
      return;
    }
    GifTag copy;
    std::memcpy(&copy, at, sizeof copy);
    const GifTag* tag = &copy;
    record->MADR.value += 16;
    record->QWC.value += 1;
    bool more = true;
    switch (tag->Flg()) {
      case GIF_PACKED:
        more = GifTransferPacked(record, tag, end);
        break;
      case GIF_REGLIST:
        more = GifTransferRegList(record, tag, end);
        break;
      case GIF_IMAGE:
        GifTransferImage(record, tag, end);
        break;
      default:
        break;
    }
    if (!more || tag->Eop()) return;
  }
}

void GifTransfer(DmaChannel* record) {
  const std::uint32_t qwc = ConsoleDmaPacketQwc(record);
  const std::uint32_t done = record->QWC.value < qwc ? record->QWC.value : qwc;
  GifTransferTo(record, record->MADR.value + (qwc - done) * 16);
}

bool GifTransferPacked(DmaChannel* record, const GifTag* tag, std::uint32_t end) {
  if (tag->Pre()) GsWriteRegister(tag, GS_PRIM, tag, GS_FORM_TAG);
  if (ConsumesNothing(tag)) return true;
  for (std::uint32_t loop = 0; loop < tag->Nloop(); ++loop) {
    for (std::uint32_t i = 0; i < tag->Nreg(); ++i) {
      SetTagPosition(loop, i);
      const int d = tag->Reg(i);
      if (d == GIF_REG_NOP) continue;
      const void* at = Take(record, end, 16);
      if (at == nullptr) return DataRanOut();
      Quadword q;
      std::memcpy(&q, at, sizeof q);
      if (d == GIF_REG_AD) {
        GsWriteRegister(tag, static_cast<int>(q.w[2]), &q, GS_FORM_REGISTER);
      } else {
        GsWriteRegister(tag, d, &q, GS_FORM_PACKED);
      }
      record->MADR.value += 16;
      record->QWC.value += 1;
    }
  }
  return true;
}

bool GifTransferRegList(DmaChannel* record, const GifTag* tag, std::uint32_t end) {
  std::uint32_t items = 0;
  if (ConsumesNothing(tag)) return true;
  for (std::uint32_t loop = 0; loop < tag->Nloop(); ++loop) {
    for (std::uint32_t i = 0; i < tag->Nreg(); ++i) {
      SetTagPosition(loop, i);
      const int d = tag->Reg(i);
      if (d == GIF_REG_NOP) continue;
      const void* item = Take(record, end, 8);
      if (item == nullptr) return DataRanOut();
      GsWriteRegister(tag, d, item, GS_FORM_REGISTER);
      record->MADR.value += 8;
      if (++items % 2 == 0) record->QWC.value += 1;
    }
  }
  if (items % 2 != 0) {
    record->MADR.value += 8;
    record->QWC.value += 1;
  }
  return true;
}

void GifTransferImage(DmaChannel* record, const GifTag* tag, std::uint32_t end) {
  PendingImage& image = ConsoleDmaPendingImage();
  const std::uint32_t nloop = tag->Nloop();
  if (record->MADR.value >= end) {
    // The image data follow in the next packets of the chain.
    image = PendingImage{static_cast<std::int32_t>(nloop), static_cast<std::int32_t>(nloop), 0};
    return;
  }
  // The data follow the tag in the same packet: the image is complete when all of them are there.
  if ((end - record->MADR.value) / 16 < nloop) {
    LogOnce(g_LoggedSplitImage, "GifTransfer: image data split between packets, image dropped");
    record->QWC.value += (end - record->MADR.value) / 16;
    record->MADR.value = end;
    return;
  }
  image = PendingImage{0, static_cast<std::int32_t>(nloop), record->MADR.value};
  record->MADR.value += nloop * 16;
  record->QWC.value += nloop;
  GsImageTransfer();
  image = PendingImage{};
}
