// The packet rows of the shadow object.
#include "Lib/HiG/PlugShadowRows.h"

#include <cstring>

#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiDmaWrite.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiG/ShadowCoverage.h"
#include "Addr32.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/console/GsPacketLayout.h"

namespace {

// Builds the rows that set registers, load vector-unit memory and call prepared packets, and
// queues them in the per-frame buffer. Register values arrive packed and are split into fields
// here before they go through the GsState calls. ShadowRows_SelectTarget and
// ShadowRows_RestoreTarget form a pair around drawing into a texture, with the caller's
// ShadowSavedTarget carrying the old offset and scissor between them. The row writers do not check
// for space, so callers ask ShadowRows_Room first where it matters.
std::uint64_t Bits(std::uint64_t v, int at, int n) { return (v >> at) & ((std::uint64_t{1} << n) - 1); }

void PutRows(const void* rows, int count) {
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  hidma::PutBytes(&packet, rows, static_cast<std::size_t>(count) * 16);
  HiDma_End(&packet);
}

std::uint32_t Addr(const void* p) { return addr32::ToAddr(p); }

}  // namespace

// Splits the value by the register's layout: 0x5020B gives alpha test on, comparison 5, reference
// 32, fail action 0, both destination alpha bits 0, depth test on and depth comparison 2.
void ShadowRows_SetTest(std::uint64_t v) {
  GsState_SetTest(static_cast<int>(Bits(v, 0, 1)), static_cast<int>(Bits(v, 1, 3)),
                  static_cast<int>(Bits(v, 4, 8)), static_cast<int>(Bits(v, 12, 2)),
                  static_cast<int>(Bits(v, 14, 1)), static_cast<int>(Bits(v, 15, 1)),
                  static_cast<int>(Bits(v, 16, 1)), static_cast<int>(Bits(v, 17, 2)));
}

void ShadowRows_Upload(std::uint32_t vuAddress, const void* rows, int count) {
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  // The flush goes ahead of the data so that a program still running does not have its memory
  // overwritten.
  HiDma_AddFlush(&packet);
  HiDma_OpenUnpack(&packet, vuAddress);
  for (int i = 0; i < count; ++i) HiDma_AddRow(&packet, static_cast<const std::uint8_t*>(rows) + 16 * i);
  HiDma_CloseUnpack(&packet);
  HiDma_End(&packet);
}

void ShadowRows_UploadDescriptor(std::uint32_t stride, std::uint32_t kind, std::uint32_t layout,
                                 float value) {
  std::uint32_t row[4] = {stride, kind, layout, 0};
  std::memcpy(&row[3], &value, 4);
  ShadowRows_Upload(0x23, row, 1);
}

std::uint64_t ShadowRows_Tex0(std::uint64_t pair, int size) {
  const std::uint64_t field = static_cast<std::uint64_t>(Shadow_SizeField(size));
  // Clears just the fields set below; the address, format and palette fields keep what the pair
  // holds. For size 128 the width becomes 2 and the size field 7 on both axes.
  std::uint64_t v = pair & ~((std::uint64_t{0x3F} << 14) | (std::uint64_t{0xFF} << 26) |
                             (std::uint64_t{7} << 34) | (std::uint64_t{7} << 61));
  v |= static_cast<std::uint64_t>(size / 64) << 14;
  v |= field << 26 | field << 30;
  v |= std::uint64_t{1} << 34;  // colour with alpha; modulate (0)
  v |= std::uint64_t{1} << 61;  // palette loaded
  return v;
}

bool ShadowRows_Room(int rows) {
  const HiDmaBuffer* half = HiDma_GetBufferRecord(HiDma_GetCurrentIndex());
  if (half == nullptr || half->base == nullptr) return false;
  const std::size_t left = half->size - static_cast<std::size_t>(half->write - half->base);
  // Asks for one row more than requested, so 7 rows need 128 bytes left.
  return left >= static_cast<std::size_t>(rows + 1) * 16;
}

void ShadowRows_CallProgram(const std::uint32_t* program) {
  if (program == nullptr) return;
  const std::uint32_t row[4] = {0x50000000u, Addr(program), 0x11000000u, 0};
  PutRows(row, 1);
}

void ShadowRows_CallWithMatrix(const std::uint32_t* packet, const Matrix4& matrix) {
  // The call tag first sends the five rows after it, the matrix and the program start, and only
  // then goes to the packet, which therefore finds the matrix loaded.
  std::uint32_t rows[24] = {0x50000005u, Addr(packet), 0x01000404u, 0x6C040000u};
  std::memcpy(&rows[4], matrix.m, 64);
  rows[20] = 0x14000000u;
  PutRows(rows, 6);
}

void ShadowRows_RefWithMatrix(std::uint32_t address, std::uint32_t quadwords, const Matrix4& matrix) {
  std::uint32_t rows[24] = {0x10000004u, 0, 0x01000404u, 0x6C040000u};
  std::memcpy(&rows[4], matrix.m, 64);
  rows[20] = quadwords + 0x30000000u;
  rows[21] = address;
  // The start code sits in the reference tag's own row, so it is handled before the data the tag
  // refers to.
  rows[22] = 0x14000000u;
  PutRows(rows, 6);
}

void ShadowRows_ClearTarget(int size) {
  // Coordinates are in sixteenths of a pixel around 2048: size 128 starts at 1984 * 16 = 31744,
  // which the target's offset maps to pixel 0.
  const std::uint32_t x0 = static_cast<std::uint32_t>(2048 - size / 2) * 16;
  const std::uint32_t y0 = static_cast<std::uint32_t>(2048 - size / 2 - 8) * 16;
  const std::uint32_t span = static_cast<std::uint32_t>(size + 1) * 16;
  GsState_SendRegister(GS_PRIM, 6);
  GsState_SendRegister(GS_RGBAQ, 0);
  GsState_SendRegister(GS_XYZ2, std::uint64_t{x0} | std::uint64_t{y0} << 16);
  GsState_SendRegister(GS_XYZ2, std::uint64_t{x0 + span} | std::uint64_t{y0 + span} << 16);
}

void ShadowRows_SelectTarget(std::uint64_t pair, std::uint32_t address, int size, ShadowSavedTarget* saved) {
  // Both values have to be read before the calls below replace them.
  saved->xyoffset = GsState_GetXYOffset();
  saved->scissor = GsState_GetScissor();
  // The frame base counts in steps of 8192 bytes and is rounded up: address 0x2100 gives 2, which
  // is 0x4000.
  GsState_SetFrame(static_cast<int>((address + 0x1FFF) >> 13), 2, static_cast<int>(Bits(pair, 20, 6)),
                   static_cast<std::uint32_t>(Bits(pair, 0, 14)));
  GsState_SetScissor(0, size - 1, 0, size - 1);
  // Depth comparison 1 passes everything, so old depth cannot hold back the clearing sprite.
  ShadowRows_SetTest(0x30000);
  GsState_SetXYOffset((2048 - size / 2) * 16, (2048 - size / 2) * 16);
  ShadowRows_ClearTarget(size);
  // Narrowed only after the clear, so that casters stay out of the outer two texels.
  GsState_SetScissor(2, size - 3, 2, size - 3);
}

void ShadowRows_RestoreTarget(const ShadowSavedTarget& saved) {
  // The frame's own offset comes from the drawing environment, which every buffer swap sends past
  // the state cache: the cached offset may be one the frame never drew with.
  const std::uint64_t xyoffset = g_HiG.m_pDBuff ? g_HiG.m_pDBuff->draw0.xyoffset1.data : saved.xyoffset;
  GsState_SetXYOffset(static_cast<int>(Bits(xyoffset, 0, 16)), static_cast<int>(Bits(xyoffset, 32, 16)));
  std::uint64_t frame = 0;
  // The frame is asked for afresh, not saved, so it is the one in use for drawing now.
  g_HiG.GetDrawFrame(&frame);
  GsState_SetFrame(static_cast<int>(Bits(frame, 0, 9)), static_cast<int>(Bits(frame, 16, 6)),
                   static_cast<int>(Bits(frame, 24, 6)), static_cast<std::uint32_t>(frame >> 32));
  GsState_SetScissor(
      static_cast<int>(Bits(saved.scissor, 0, 11)), static_cast<int>(Bits(saved.scissor, 16, 11)),
      static_cast<int>(Bits(saved.scissor, 32, 11)), static_cast<int>(Bits(saved.scissor, 48, 11)));
}
