/*
 * Checks the GS register records that the fill functions build, and what the swap and store-image
 * calls then do with them. Most records are compared field by field against values worked out from
 * a 640 by 224 field. The swap tests fill a double buffer, arm one half with sceGsSwapDBuff and
 * let the next channel send carry the packet out. The store-image tests go through a texture
 * source, either the real texture manager or a small recording one, and compare the destination
 * memory afterwards.
 */
#include <cstring>

#include "GraphicQueueProbe.h"
#include "GsTestEnv.h"

namespace {

using fixtures::GsPacket;

class GsEnvironment : public GsTestEnv {};

// The return value is the number of A+D writes in the record, which the double buffer relies on
// for its packet size.
TEST_F(GsEnvironment, DrawEnvironmentForTheField) {
  GsDrawEnv env{};
  env.frame1.data = 0x1F;  // the frame base is the caller's
  EXPECT_EQ(GsFillDrawEnv(&env, 0x02, 640, 224, 2, 0x31), 8);
  EXPECT_EQ(env.frame1.reg, static_cast<std::uint64_t>(GS_FRAME_1));
  EXPECT_EQ(env.frame1.data, 0x1Full | 0x02ull << 24);
  // Depth starts behind two frame buffers. One field of this size takes 70 units, the base that
  // the second buffer gets in the double-buffer test, so depth begins at 140.
  EXPECT_EQ(Bits64(env.zbuf1.data, 0, 9), 140u);
  EXPECT_EQ(Bits64(env.zbuf1.data, 24, 4), 1u);
  EXPECT_EQ(Bits64(env.zbuf1.data, 32, 1), 0u);
  // Offsets have four fraction bits and centre the field in the 4096 wide drawing space: (4096 -
  // 640) / 2 = 1728, times 16 is 0x6C00, and (4096 - 224) / 2 = 1936 gives 0x7900.
  EXPECT_EQ(fixtures::DecodeXyoffset(env.xyoffset1.data).ofx, 0x6C00);
  EXPECT_EQ(fixtures::DecodeXyoffset(env.xyoffset1.data).ofy, 0x7900);
  const auto sc = fixtures::DecodeScissor(env.scissor1.data);
  EXPECT_EQ(sc.x0, 0);
  // Scissor bounds are inclusive, so the last column is the width minus one.
  EXPECT_EQ(sc.x1, 639);
  EXPECT_EQ(sc.y0, 0);
  EXPECT_EQ(sc.y1, 223);
  EXPECT_EQ(env.prmodecont.data, 1u);
  EXPECT_EQ(env.colclamp.data, 1u);
  EXPECT_EQ(env.dthe.data, 0u);
  const int regs[8] = {GS_FRAME_1,    GS_ZBUF_1,   GS_XYOFFSET_1, GS_SCISSOR_1,
                       GS_PRMODECONT, GS_COLCLAMP, GS_DTHE,       GS_TEST_1};
  // Reads the record as a plain array from its first member. The writes must therefore lie side by
  // side in this order, as they are sent to the GIF as they stand.
  const GsAdQuad* q = &env.frame1;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(q[i].reg, static_cast<std::uint64_t>(regs[i]));
  const auto test = fixtures::DecodeTest(env.test1.data);
  EXPECT_EQ(test.zte, 1);
  EXPECT_EQ(test.ztst, 2);

  GsFillDrawEnv(&env, 0, 640, 224, 0, 0);  // no depth test: always, and no depth writes
  EXPECT_EQ(fixtures::DecodeTest(env.test1.data).ztst, 1);
  EXPECT_EQ(Bits64(env.zbuf1.data, 32, 1), 1u);
}

TEST_F(GsEnvironment, DisplayEnvironmentAndClear) {
  GsDisplayEnv d{};
  // Starting from set bits shows which ones the fill leaves alone: in DISPLAY, bits 27 to 31 keep
  // their ones while the fields around them are rewritten.
  d.DISPFB = 0xFFFFFFFF000001FFull;
  d.DISPLAY = 0xFFFFFFFFFFFFFFFFull;
  GsFillDisplayEnv(&d, 0x21, 640, 448, 3, 99);
  EXPECT_EQ(d.PMODE, 0x66u);
  EXPECT_EQ(d.SMODE2, 3u);
  EXPECT_EQ(d.DISPFB, 0xFFFFFFFF000001FFull | 1ull << 15);  // PSM 1, FBW 0, FBP and upper word kept
  // The horizontal start is the magnification times the offset plus 636, here 4 * 3 + 636 = 648.
  // With a width of 0 the magnification counts as 0, which leaves the bare 636 checked further
  // down.
  EXPECT_EQ(Bits64(d.DISPLAY, 0, 12), 4u * 3 + 636);
  EXPECT_EQ(Bits64(d.DISPLAY, 12, 15), 0u);
  EXPECT_EQ(Bits64(d.DISPLAY, 32, 23), 0u);
  EXPECT_EQ(Bits64(d.DISPLAY, 27, 5), 0x1Fu);
  EXPECT_EQ(d.BGCOLOR, 0u);
  GsFillDisplayEnv(&d, 0, 0, 448, 3, 0);  // a zero width would divide by zero
  EXPECT_EQ(Bits64(d.DISPLAY, 0, 12), 636u);
  EXPECT_EQ(log.Take().size(), 1u);

  GsClear c{};
  EXPECT_EQ(GsFillClear(&c, 3, 1728, 1936, 640, 224, 1, 2, 3, 4, 0x1234), 6);
  // The first TEST write lets the sprite pass whatever depth is stored. The last one puts back the
  // depth test given by the caller, 3 here.
  EXPECT_EQ(fixtures::DecodeTest(c.testa.data).ztst, 1);
  EXPECT_EQ(c.prim.data, 6u);
  // The upper word is 1.0 as a float, the Q value, and the lower one holds the colour bytes 1, 2,
  // 3, 4 from red up to alpha.
  EXPECT_EQ(c.rgbaq.data, 0x3F80000004030201ull);
  const auto a = fixtures::DecodeXyz(c.xyz2a.data), b = fixtures::DecodeXyz(c.xyz2b.data);
  EXPECT_EQ(a.x, 1728 * 16);
  EXPECT_EQ(a.y, 1936 * 16);
  // The opposite corner is the start plus the size, 1728 + 640 = 2368 and 1936 + 224 = 2160, again
  // in sixteenths.
  EXPECT_EQ(b.x, 2368 * 16);
  EXPECT_EQ(b.y, 2160 * 16);
  EXPECT_EQ(b.z, 0x1234u);
  EXPECT_EQ(fixtures::DecodeTest(c.testb.data).ztst, 3);
  const int regs[6] = {GS_TEST_1, GS_PRIM, GS_RGBAQ, GS_XYZ2, GS_XYZ2, GS_TEST_1};
  const GsAdQuad* q = &c.testa;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(q[i].reg, static_cast<std::uint64_t>(regs[i]));
}

TEST_F(GsEnvironment, DoubleBufferSwapArmsTheDrawingHalf) {
  GsDoubleBuffer* db = memory.New<GsDoubleBuffer>();
  GsFillDoubleBuffer(db, 0, 640, 224, 1, 0, 1);
  for (const GifTag* t : {&db->giftag0, &db->giftag1}) {
    const auto tag = fixtures::DecodeGifTag(t);
    // Eight draw-environment writes and six clear writes make 14 loops. The tag itself makes the
    // 15 quadwords of the swap, and without the clear it is 8 + 1 = 9.
    EXPECT_EQ(tag.nloop, 14u);
    EXPECT_TRUE(tag.eop);
    EXPECT_EQ(tag.nreg, 1u);
    EXPECT_EQ(tag.flg, GIF_PACKED);
    EXPECT_EQ(tag.regs, 0xEu);
    EXPECT_FALSE(tag.pre);
  }
  // The halves are crossed: while buffer 0 is shown, draw0 renders into the one at 70, and the
  // other way round for the second half.
  EXPECT_EQ(Bits64(db->disp[1].DISPFB, 0, 9), 70u);
  EXPECT_EQ(Bits64(db->disp[0].DISPFB, 0, 9), 0u);
  EXPECT_EQ(Bits64(db->draw0.frame1.data, 0, 9), 70u);
  EXPECT_EQ(Bits64(db->draw1.frame1.data, 0, 9), 0u);
  EXPECT_EQ(sceGsSwapDBuff(db, 1), 0);
  EXPECT_EQ(GsSwapTagQwc(), 15u);
  EXPECT_TRUE(GsSwapPacketPending());
  EXPECT_EQ(ConsoleGsPrivRegisters().DISPFB2, db->disp[1].DISPFB);
  EXPECT_EQ(ConsoleGsPrivRegisters().PMODE, 0x66u);
  GsFillDoubleBuffer(db, 0, 640, 224, 1, 0, 0);
  sceGsSwapDBuff(db, 0);
  EXPECT_EQ(GsSwapTagQwc(), 9u);  // without the clear
}

TEST_F(GsEnvironment, TheSwapPacketGoesFirstOnceAndShiftsTheClearHalfAPixel) {
  GsDoubleBuffer* db = memory.New<GsDoubleBuffer>();
  GsFillDoubleBuffer(db, 0, 640, 224, 1, 0, 1);
  sceGsSwapDBuff(db, 0);
  Calls();
  SendVif([](GsPacket& p) { p.Vif(VIF_NOP, 0, 0); });
  EXPECT_EQ(GsSwapChannel()->QWC.value, 15u);
  EXPECT_FALSE(GsSwapPacketPending());
  // The offset moves by 0x80, which is 8 lines in sixteenths.
  EXPECT_EQ(fixtures::DecodeXyoffset(GsShadow(GS_XYOFFSET_1)).ofy, 0x7900 - 0x80);
  EXPECT_EQ(fixtures::DecodeScissor(GsShadow(GS_SCISSOR_1)).x1, 639);
  auto calls = Calls();
  EXPECT_TRUE(Has(calls, "DrawPrimitiveUP(5, 2, 28)"));  // the clear sprite
  EXPECT_FLOAT_EQ(CGraphicQueueProbe::Slots()[0].x, -0.5f);
  // Those 8 lines, doubled to 448-line output, put the top at 16, less half a pixel. The bottom is
  // (8 + 224) * 2 - 0.5 = 463.5, and slots 0 and 3 are opposite corners of the strip.
  EXPECT_FLOAT_EQ(CGraphicQueueProbe::Slots()[0].y, 15.5f);
  EXPECT_FLOAT_EQ(CGraphicQueueProbe::Slots()[3].x, 639.5f);
  EXPECT_FLOAT_EQ(CGraphicQueueProbe::Slots()[3].y, 463.5f);
  SendGif([](GsPacket& p) { p.AdPacket({{GS_LABEL, 1}}); });
  EXPECT_EQ(Count(Calls(), "DrawPrimitiveUP"), 0);  // sent once only
}

// Which branch runs depends on where the heap places the buffer. In both, the trouble is logged
// once, and a packet that was armed stops being pending even though it could not be read, so later
// sends do not retry it.
TEST_F(GsEnvironment, UnreadableSwapPacketIsSentOnce) {
  GsDoubleBuffer* db = new GsDoubleBuffer{};  // host memory: not console memory
  GsFillDoubleBuffer(db, 0, 640, 224, 1, 0, 1);
  if (sceGsSwapDBuff(db, 0) == 0 && GsSwapPacketPending()) {
    SendVif([](GsPacket& p) { p.Vif(VIF_NOP, 0, 0); });
    EXPECT_FALSE(GsSwapPacketPending());
    EXPECT_EQ(log.Take().size(), 1u);
  } else {
    EXPECT_EQ(log.Take().size(), 1u);  // above 4 GB: not armed at all
  }
  delete db;
}

TEST_F(GsEnvironment, ImageRecords) {
  GsLoadImage li{};
  // The low half of BITBLTBUF is set beforehand because the load fills only the destination fields
  // and must keep the rest.
  li.bitbltbuf.data = 0xFFFF;
  // The arguments are deliberately too large for their fields. Each is cut to its width, so 0x4123
  // becomes 0x0123 and 0x1040 becomes 0x040, instead of spilling into the neighbouring field.
  EXPECT_EQ(GsFillLoadImage(&li, 0x4123, 0x45, 0x13, 0x812, 0x803, 0x1040, 0x1020), 6);
  EXPECT_EQ(li.bitbltbuf.data, fixtures::GsBitbltbuf(0x0123, 0x05, 0x13) | 0xFFFF);
  EXPECT_EQ(li.trxpos.data, fixtures::GsTrxpos(0x012, 0x003));
  EXPECT_EQ(li.trxreg.data, fixtures::GsTrxreg(0x040, 0x020));
  GsStoreImage si{};
  EXPECT_EQ(GsFillStoreImage(&si, 0x123, 4, 0, 5, 6, 64, 32), 7);
  EXPECT_EQ(si.bitbltbuf.data, 0x123ull | 4ull << 16);
  EXPECT_EQ(si.trxpos.data, 5ull | 6ull << 16);
  EXPECT_EQ(si.trxreg.data, fixtures::GsTrxreg(64, 32));
  EXPECT_EQ(si.trxdir.data, 1u);
}

TEST_F(GsEnvironment, StoreImageCopiesTheManagersTextureIntoConsoleMemory) {
  CGraphic::m_nMaxTextureWidth = CGraphic::m_nMaxTextureHeight = 256;
  std::vector<std::uint8_t> img(4 * 4 * 4, 0x40);
  std::uint64_t tex0 = fixtures::GsTex0(0, 0, 0);
  GsTexDesc desc{img.data(), 4, 4, nullptr, &tex0};
  ASSERT_TRUE(CGraphic::m_Texture.Upload(&desc, 0));
  // Upload writes the block it chose into tex0, so the slot can be read only after the call.
  const int slot = static_cast<int>(tex0 & 0x3FFF);
  GsStoreImage* si = memory.New<GsStoreImage>();
  GsFillStoreImage(si, slot, 1, 0, 0, 0, 4, 4);
  auto* out = static_cast<std::uint32_t*>(memory.Alloc(4 * 4 * 4));
  EXPECT_EQ(GsExecStoreImage(si, out), 0);
  EXPECT_EQ(out[5], 0x80404040u);
  // A destination outside console memory is refused.
  std::vector<std::uint32_t> host(16, 7);
  // The refusal also returns 0, so only the untouched buffer and the log line tell it from a copy.
  EXPECT_EQ(GsExecStoreImage(si, host.data()), 0);
  EXPECT_EQ(host[5], 7u);
  EXPECT_EQ(log.Take().size(), 1u);
  // The texture manager is static and outlives this test, so the upload has to be undone here.
  CGraphic::m_Texture.Unload(&desc);
  CGraphic::m_Texture.Term();
}

// A texture source that answers one block and records its copies.
std::vector<std::uint32_t> g_readBacks;
// The size is stored only for block 0x21, as && stops before it otherwise. 64 bytes match the 4 by
// 4 image of 4-byte pixels that is asked for below.
const GsTextureSource kOneTexture{
    [](std::uint32_t block, std::size_t* bytes) { return block == 0x21 && (*bytes = 64, true); },
    [](std::uint32_t block, void* destination) {
      g_readBacks.push_back(block);
      std::memset(destination, 0x5A, 64);
    },
};

TEST_F(GsEnvironment, StoreImageReadsBackThroughTheRegisteredTextureSource) {
  const struct {
    const GsTextureSource* source;
    int block;
    std::vector<std::uint32_t> readBacks;
  } cases[] = {
      {&kOneTexture, 0x21, {0x21}},
      {&kOneTexture, 0x22, {}},  // a block without a texture
      {nullptr, 0x21, {}},       // nothing registered
  };
  for (const auto& c : cases) {
    g_readBacks.clear();
    GsSetTextureSource(c.source);
    GsStoreImage* si = memory.New<GsStoreImage>();
    GsFillStoreImage(si, c.block, 1, 0, 0, 0, 4, 4);
    auto* out = static_cast<std::uint8_t*>(memory.Alloc(64));
    EXPECT_EQ(GsExecStoreImage(si, out), 0);
    EXPECT_EQ(g_readBacks, c.readBacks) << c.block;
    // The last byte shows that the copy covers the full 64 bytes, and that nothing is written when
    // no texture answers.
    EXPECT_EQ(out[63], c.readBacks.empty() ? 0 : 0x5A);
  }
}

}  // namespace
