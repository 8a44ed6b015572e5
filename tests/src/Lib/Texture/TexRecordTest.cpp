/*
 * Checks how a texture record is set up and how a register is found in its packet. The first test
 * initialises a record and reads its fields and GIF packet directly. The second gets the packet
 * through TexRecord_GetGsPacket and expects GsPacket_FindReg to return pointers into the record
 * itself, or null for a register the packet lacks.
 */
#include "Lib/Texture/TexRecord.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TexRecord, InitGivesTheRegisterPacketAndStateOne) {
  TexRecord record;
  // The 0xCD fill makes a field that TexRecord_Init leaves alone fail its check instead of being
  // zero by luck.
  std::memset(static_cast<void*>(&record), 0xCD, sizeof record);
  TexRecord_Init(&record);
  EXPECT_EQ(record.name[0], 0);
  EXPECT_EQ(record.refCount, 0);
  EXPECT_EQ(record.inUse, 0);
  EXPECT_EQ(record.image, nullptr);
  EXPECT_EQ(record.clut, nullptr);
  EXPECT_EQ(record.queued, 0);
  EXPECT_EQ(record.next, nullptr);
  EXPECT_EQ(record.imageBlock, nullptr);
  EXPECT_EQ(record.clutBlock, nullptr);
  EXPECT_EQ(record.imageUpload.data, 0u);
  EXPECT_EQ(TexRecord_GetState(&record), 1u);
  const TexRegPacket& regs = *TexRecord_GetRegPacket(&record);
  // With one register per loop, the loop count is the number of address/data pairs: TEX1, TEX0,
  // CLAMP, MIPTBP1 and MIPTBP2.
  EXPECT_EQ(regs.tag.Nloop(), 5u);
  EXPECT_TRUE(regs.tag.Eop());
  EXPECT_EQ(regs.tag.Nreg(), 1u);
  EXPECT_EQ(regs.tag.Reg(0), GIF_REG_AD);
  EXPECT_EQ(regs.tex1.reg, std::uint64_t{GS_TEX1_1});
  EXPECT_EQ(regs.tex1.data, 0x60u);  // MMAG and MMIN linear
  EXPECT_EQ(regs.tex0.reg, std::uint64_t{GS_TEX0_1});
  EXPECT_EQ(regs.tex0.data, 1ull << 34);  // TCC
  EXPECT_EQ(regs.clamp.data, 0u);
  EXPECT_EQ(regs.miptbp2.reg, std::uint64_t{GS_MIPTBP2_1});
  EXPECT_EQ(record.tex0, &record.regs.tex0.data);
  GsTexDesc desc = TexRecord_GetTexDesc(&record);
  EXPECT_EQ(desc.pTex0, record.tex0);
}

TEST(TexRecord, FindRegInTheRegisterPacket) {
  TexRecord record;
  TexRecord_Init(&record);
  GsAdPacket packet = TexRecord_GetGsPacket(&record);
  EXPECT_EQ(GsPacket_FindReg(packet, GS_TEX0_1), &record.regs.tex0);
  EXPECT_EQ(GsPacket_FindReg(packet, GS_TEX1_1), &record.regs.tex1);
  EXPECT_EQ(GsPacket_FindReg(packet, GS_MIPTBP1_1), &record.regs.miptbp1);
  EXPECT_EQ(GsPacket_FindReg(packet, GS_MIPTBP2_1), &record.regs.miptbp2);
  EXPECT_EQ(GsPacket_FindReg(packet, GS_ALPHA_1), nullptr);
  // Only the loop count of the tag is searched.
  record.regs.tag.lo = MakeGifTagLo(2, true, false, 0, GIF_PACKED, 1);
  // The clamp pair is still in memory but lies beyond the two counted pairs, while TEX0_1 lies
  // within them.
  EXPECT_EQ(GsPacket_FindReg(packet, GS_CLAMP_1), nullptr);
  EXPECT_EQ(GsPacket_FindReg(packet, GS_TEX0_1), &record.regs.tex0);
}
