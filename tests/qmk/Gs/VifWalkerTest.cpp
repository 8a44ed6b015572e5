/*
 * Builds VIF1 code streams, sends them through DMA channel 1 and checks the registers, the VU1
 * state, the shader constants and the device calls they lead to. A typical stream unpacks
 * constants and a kick block, names a program with MPG, starts it with MSCAL, which settles
 * shader, cull mode and constants, and draws at a following MSCNT. The VU1 state lasts from packet
 * to packet within a test, so a later packet can rely on a program or data sent earlier.
 */
#include <cstring>

#include "GsTestEnv.h"
#include "fixtures/VuVertexArray.h"
#include "qmk/Graphic/GraphicManagerCalls.h"

namespace {

using fixtures::GsPacket;

class VifWalker : public GsTestEnv {
 protected:
  void SetUp() override {
    // The base class resets the GS, so the offset has to be written afterwards.
    GsTestEnv::SetUp();
    // The offsets are 12.4 fixed point: 0x6C00 / 16 = 1728 = 2048 - 320 and 0x7900 / 16 = 1936 =
    // 2048 - 112, a 640 x 224 screen centred on 2048. Program 10 and constant c13 depend on this
    // standard value.
    Write(GS_XYOFFSET_1, fixtures::GsXyoffset(0x6C00, 0x7900));
  }
  // V4-32 unpack of `count` quadwords to a VU1 address (relative to the input area with `flg`).
  static void Unpack(GsPacket& p, std::uint32_t address, std::uint32_t count, bool flg) {
    // Bit 15 of the immediate is the flag that makes the address relative to TOPS. Without it the
    // address is absolute, as the constant blocks need.
    p.Vif(VIF_UNPACK | UNPACK_V4_32, count, address | (flg ? 0x8000 : 0));
  }
  static void Rows(GsPacket& p, std::initializer_list<float> f) { p.Floats(f); }
  // A kick block at VU1 address `at`: GIF tag and PRIM quadword, then one array per attribute.
  static void KickBlock(GsPacket& p, std::uint32_t at, std::uint32_t nloop, int primKind, std::uint64_t prim,
                        int arrays) {
    // The two quadwords announced here are the GIF tag and the PRIM value padded with a zero half;
    // the count must match what is written below.
    Unpack(p, at, 2, true);
    p.Gif(nloop, true, GIF_PACKED, 0, 0);
    // the tag's bits 32-34 carry the primitive kind
    auto* tag =
        reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(addr32::FromAddr(p.Here())) - 16);
    // Here() is already past the 16-byte tag, so the pointer steps back to its start. Word 1
    // begins at bit 32, so kinds 0 to 5 land in bits 32-34.
    tag[1] |= static_cast<std::uint32_t>(primKind);
    p.Reg64(prim);
    p.Reg64(0);
    for (int a = 0; a < arrays; ++a) {
      // Addresses rise by one per array, not by nloop, because the walker notes where each
      // unpack's data lies in the packet under its start address. Three arrays at 0 therefore fill
      // input entries 2, 3 and 4.
      Unpack(p, at + 2 + a, nloop, true);
      for (std::uint32_t v = 0; v < nloop; ++v) p.Floats({0.1f * v, 0.2f, 0.5f, 0.0f});
    }
  }
  static const Vu1State& State() { return Vu1GetState(); }
};

TEST_F(VifWalker, UnpackSizesOfEveryFormat) {
  // NUM 5 with CL = WL: words = ceil(bits per element x elements / 32).
  const std::uint32_t words[4][4] = {{5, 10, 15, 20}, {3, 5, 8, 10}, {2, 3, 4, 5}, {1, 2, 2, 3}};
  // Rows go by vl, columns by vn. An element counts 32 >> vl bits and a vector has vn + 1
  // elements: V3-16 needs 48 x 5 = 240 bits, 7.5 words, so 8. The last row counts 4 bits per
  // element, as V4-5 packs four into 16 bits: 80 bits, so 3 words.
  for (std::uint32_t vn = 0; vn < 4; ++vn) {
    for (std::uint32_t vl = 0; vl < 4; ++vl) {
      // Cleared so that the mark of the previous format cannot pass for this one.
      ConsoleVif1Registers().MARK = 0;
      SendVif([&](GsPacket& p) {
        p.Vif(VIF_STCYCL, 0, 0x0404);
        p.Vif(VIF_UNPACK | vn << 2 | vl, 5, 0);
        // The filler makes a wrong size show: too short a skip takes a filler word for a code, too
        // long a one swallows the MARK.
        for (std::uint32_t i = 0; i < words[vl][vn]; ++i) p.Word(0xFFFFFFFF);
        p.Vif(VIF_MARK, 0, 0x77);
      });
      EXPECT_EQ(ConsoleVif1Registers().MARK, 0x77u) << "vn " << vn << " vl " << vl;
      EXPECT_EQ(VifUnpackWords(VifCode{MakeVifCode(VIF_UNPACK | vn << 2 | vl, 5, 0)}, 0x0404), words[vl][vn]);
    }
  }
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(VifWalker, WriteCyclesSkipAndAreNotCaptured) {
  // NUM 8, V4-32, CL = WL = 4: 32 words, captured; CL 1, WL 4: 8 words, not captured.
  EXPECT_EQ(VifUnpackWords(VifCode{MakeVifCode(0x6C, 8, 0)}, 0x0404), 32u);
  // The low byte is CL and the high byte WL. With WL above CL only CL of every WL vectors come
  // from the packet: 8 / 4 x 1 = 2 quadwords, or 8 words.
  EXPECT_EQ(VifUnpackWords(VifCode{MakeVifCode(0x6C, 8, 0)}, 0x0401), 8u);
  std::uint32_t captured = 0;
  SendVif([&](GsPacket& p) {
    p.Vif(VIF_STCYCL, 0, 0x0401);
    p.Vif(0x6C, 8, 0x8005);
    for (int i = 0; i < 8; ++i) p.Word(0);
    p.Vif(VIF_STCYCL, 0, 0x0404);
    p.Vif(0x6C, 8, 0x8006);
    // Here() right after the code is the address of the first data word, the value the walker
    // should record.
    captured = p.Here();
    for (int i = 0; i < 32; ++i) p.Word(0);
    p.Vif(VIF_MARK, 0, 0x55);
  });
  // A filling unpack holds fewer vectors than it writes, so its packet data cannot serve as a
  // plain array and entry 5 stays 0.
  EXPECT_EQ(State().input[5], 0u);
  EXPECT_EQ(State().input[6], captured);
  EXPECT_EQ(ConsoleVif1Registers().MARK, 0x55u);
}

TEST_F(VifWalker, RegisterCodes) {
  SendVif([](GsPacket& p) {
    p.Vif(VIF_BASE, 0, 180);
    p.Vif(VIF_OFFSET, 0, 420);
    // ITOP keeps 10 bits, so 0x4321 becomes 0x321; STMOD keeps 2 bits, so 6 becomes 2.
    p.Vif(VIF_ITOP, 0, 0x4321);
    p.Vif(VIF_STMOD, 0, 6);
    p.Vif(VIF_STMASK, 0, 0);
    p.Word(0xABCD);
    p.Vif(VIF_STROW, 0, 0);
    p.Word(1), p.Word(2), p.Word(3), p.Word(4);
    p.Vif(VIF_STCOL, 0, 0);
    p.Word(5), p.Word(6), p.Word(7), p.Word(8);
    // NUM counts 64-bit instructions: 3 of them are 6 words to skip. The immediate 12 is what the
    // state keeps as the program number.
    p.Vif(VIF_MPG, 3, 12);
    for (int i = 0; i < 6; ++i) p.Word(0xFFFFFFFF);  // microcode, skipped
    p.Vif(VIF_MSCAL, 0, 0);
  });
  // A reference to the live registers, so the checks after the second packet see its changes
  // without fetching them again.
  const Vif1Registers& v = ConsoleVif1Registers();
  EXPECT_EQ(v.BASE, 180u);
  EXPECT_EQ(v.OFST, 420u);
  EXPECT_EQ(v.ITOPS, 0x321u);
  EXPECT_EQ(v.MODE, 2u);
  EXPECT_EQ(v.MASK, 0xABCDu);
  EXPECT_EQ(v.R[3], 4u);
  EXPECT_EQ(v.C[0], 5u);
  EXPECT_EQ(State().program, 12u);
  // MSCAL: TOP takes the old TOPS (BASE after OFFSET), DBF toggles to 1 and TOPS moves by OFST.
  EXPECT_EQ(v.TOP, 180u);
  EXPECT_EQ(v.ITOP, 0x321u);
  EXPECT_NE(v.STAT & VIF1_STAT_DBF, 0u);
  EXPECT_EQ(v.TOPS, 600u);
  // The second toggle clears DBF and puts TOPS back to BASE. The two input areas thus alternate
  // between 180 and 180 + 420 = 600.
  SendVif([](GsPacket& p) { p.Vif(VIF_MSCNT, 0, 0); });
  EXPECT_EQ(v.STAT & VIF1_STAT_DBF, 0u);
  EXPECT_EQ(v.TOPS, 180u);
}

TEST_F(VifWalker, DirectCarriesGifData) {
  SendVif([](GsPacket& p) {
    p.Vif(VIF_NOP, 0, 0);
    p.Vif(VIF_NOP, 0, 0);
    p.Vif(VIF_NOP, 0, 0);
    // Three NOPs and this code fill one quadword, so the GIF data after them keeps its 16-byte
    // alignment. The immediate 2 counts quadwords: the tag and one A+D pair.
    p.Vif(VIF_DIRECT, 0, 2);
    p.AdPacket({{GS_LABEL, 0x42}});
    p.Vif(VIF_MARK, 0, 1);
  });
  EXPECT_EQ(GsShadow(GS_LABEL), 0x42u);
  EXPECT_EQ(ConsoleVif1Registers().MARK, 1u);
}

TEST_F(VifWalker, DataRunningPastThePacketEndTheWalk) {
  SendVif([](GsPacket& p) {
    // Placed before the oversized unpack to show that codes already walked keep their effect when
    // the walk is cut off.
    p.Vif(VIF_MARK, 0, 3);
    p.Vif(VIF_UNPACK | UNPACK_V4_32, 200, 0);  // 800 words announced
    p.Word(0);
  });
  EXPECT_EQ(ConsoleVif1Registers().MARK, 3u);
  const auto lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("needs data past the packet"), std::string::npos);
}

TEST_F(VifWalker, ProgramTenChoosesItsShaderByTheScreenOffset) {
  SendVif([](GsPacket& p) {
    // With NUM 0 no microcode words follow here; the code only names the program, and the next
    // word is read as a code again.
    p.Vif(VIF_MPG, 0, 10);
    p.Vif(VIF_MSCAL, 0, 0);
  });
  EXPECT_EQ(State().shader, 12);
  EXPECT_EQ(State().cull, 0);
  EXPECT_EQ(State().descriptor.stride, 3u);
  EXPECT_EQ(State().descriptor.layout, 2u);
  // 16 is one whole pixel in 12.4 fixed point, enough to leave the standard offset and switch from
  // shader 12 to 13.
  Write(GS_XYOFFSET_1, fixtures::GsXyoffset(0x6C00 + 16, 0x7900));
  // No MPG is sent: the program number of the earlier packet still holds, and each MSCAL makes the
  // choice anew.
  SendVif([](GsPacket& p) { p.Vif(VIF_MSCAL, 0, 0); });
  EXPECT_EQ(State().shader, 13);
  // Numbers that no builder sends keep the choice.
  SendVif([](GsPacket& p) {
    p.Vif(VIF_MPG, 0, 5);
    p.Vif(VIF_MSCAL, 0, 0);
  });
  EXPECT_EQ(State().shader, 13);
}

TEST_F(VifWalker, ProgramTable) {
  struct Row {
    std::uint32_t program;
    int shader, cull;
  } rows[] = {{0, 5, 1},  {2, 15, 0},  {11, 6, 0}, {12, 3, 0},  {13, 6, 1}, {14, 8, 0},
              {16, 1, 0}, {17, 11, 0}, {9, 14, 0}, {18, 10, 0}, {19, 9, 0}};
  // Program 10 is left out because its shader depends on the screen offset. Programs 11 and 13
  // share shader 6 and differ only in the cull mode, so both values are checked.
  for (const Row& r : rows) {
    SendVif([&](GsPacket& p) {
      p.Vif(VIF_MPG, 0, r.program);
      p.Vif(VIF_MSCAL, 0, 0);
    });
    EXPECT_EQ(State().shader, r.shader) << r.program;
    EXPECT_EQ(State().cull, r.cull) << r.program;
  }
  EXPECT_STREQ(g_MicroProgramTable[14].name, "micro_vu1FOG_UV_DIR_SPECULAR_COLOR_BSCISSOR");
  EXPECT_EQ(g_MicroProgramTable[15].number, 0u);
}

TEST_F(VifWalker, ConstantBlocksBecomeShaderConstants) {
  SendVif([](GsPacket& p) {
    Unpack(p, 0x1C, 1, false);
    Rows(p, {2.0f, 3.0f, 0.0f, 0.0f});
    Unpack(p, 0x2B, 1, false);
    Rows(p, {9.0f, 10.0f, 11.0f, 12.0f});
    // Covers 0x28 to 0x2A and so stops just short of the vector sent to 0x2B, which joins these
    // rows as the fourth.
    Unpack(p, 0x28, 3, false);
    Rows(p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Unpack(p, 0x14, 4, false);  // P = 2 I followed by 3 I
    Rows(p, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2});
    Unpack(p, 0x2C, 4, false);
    Rows(p, {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3});
    Unpack(p, 0xB0, 4, false);
    Rows(p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Seven quadwords: four matrix rows at 0x00 and the direction rows at 0x04 to 0x06. The
    // translation stands in the fourth row.
    Unpack(p, 0x00, 7, false);  // M = translation (1, 2, 3), then three direction rows
    Rows(p, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    Unpack(p, 0x20, 4, false);  // directions scaled by 2
    Rows(p, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    p.Vif(VIF_MPG, 0, 17);
    p.Vif(VIF_MSCAL, 0, 0);
  });
  float c[20][4] = {};
  ASSERT_EQ(device->GetVertexShaderConstant(0, c, 20), D3D_OK);
  EXPECT_EQ(c[1][0], 0.0f);
  // c1 takes the second value of the 0x1C block as it is and the first one negated.
  EXPECT_EQ(c[1][1], 3.0f);
  EXPECT_EQ(c[1][2], -2.0f);
  // c2-c4: the transpose of the three rows with the 0x2B vector as fourth row.
  EXPECT_EQ(c[2][0], 1.0f);
  // c2 is the first column of the four rows, (1, 5, 9, 9); its last 9 comes from the 0x2B vector.
  EXPECT_EQ(c[2][1], 5.0f);
  EXPECT_EQ(c[2][3], 9.0f);
  EXPECT_EQ(c[4][2], 11.0f);
  // c5-c8: transpose of M x P (P = 6 I): the translation is in the fourth column.
  EXPECT_EQ(c[5][0], 6.0f);
  // The translation row (1, 2, 3, 1) times 6 is (6, 12, 18, 6), spread over the w components of c5
  // to c8.
  EXPECT_EQ(c[5][3], 6.0f);
  EXPECT_EQ(c[6][3], 12.0f);
  EXPECT_EQ(c[7][3], 18.0f);
  EXPECT_EQ(c[8][3], 6.0f);
  // c9-c11: the transformed directions, transposed; fourth components 0.
  EXPECT_EQ(c[9][0], 2.0f);
  EXPECT_EQ(c[10][1], 2.0f);
  EXPECT_EQ(c[11][2], 2.0f);
  EXPECT_EQ(c[9][1], 0.0f);
  EXPECT_EQ(c[12][3], 12.0f);
  EXPECT_EQ(c[13][0], 0.0f);  // standard environment: no screen offset
  EXPECT_EQ(c[13][1], 0.0f);
  EXPECT_EQ(c[14][1], 5.0f);  // first two rows of the 0xB0 transpose
  EXPECT_EQ(c[15][0], 2.0f);
}

TEST_F(VifWalker, FirstContinueDrawsOnlyForTheShadowPrograms) {
  auto stream = [](std::uint32_t program) {
    return [program](GsPacket& p) {
      Unpack(p, 0x23, 1, false);
      p.Word(2), p.Word(0), p.Word(1), p.Floats({64.0f});
      KickBlock(p, 0, 3, 4, fixtures::GsPrim(4, false, false, false, false), 3);
      p.Vif(VIF_MPG, 0, program);
      p.Vif(VIF_MSCAL, 0, 0);
      p.Vif(VIF_MSCNT, 0, 0);
    };
  };
  Calls();
  SendVif(stream(10));
  EXPECT_EQ(Count(Calls(), "DrawPrimitiveUP(5"), 0);
  // The kick block is not sent again: this continue draws from the data noted during the previous
  // packet.
  SendVif([](GsPacket& p) { p.Vif(VIF_MSCNT, 0, 0); });  // the second continue draws
  auto calls = Calls();
  EXPECT_TRUE(Has(calls, ShaderCall(12)));
  // Kind 4 is a triangle strip, so three vertices make one triangle; 36 is the vertex stride in
  // bytes.
  EXPECT_TRUE(Has(calls, "DrawPrimitiveUP(5, 1, 36)"));
  // The same stream with program 18 draws within this single packet, at its only continue.
  SendVif(stream(18));
  calls = Calls();
  EXPECT_TRUE(Has(calls, ShaderCall(10)));
  EXPECT_TRUE(Has(calls, "DrawPrimitiveUP(5, 1, 36)"));
}

TEST_F(VifWalker, PrimitiveKindsPickTheirDraw) {
  struct Row {
    int kind;
    const char* draw;
  } rows[] = {{0, "DrawPrimitiveUP(1, 3, 36)"}, {1, "DrawPrimitiveUP(2, 1, 36)"},
              {2, "DrawPrimitiveUP(3, 2, 36)"}, {3, "DrawPrimitiveUP(4, 1, 36)"},
              {4, "DrawPrimitiveUP(5, 1, 36)"}, {5, nullptr}};
  // The Direct3D type is the kind plus one. Three vertices give 3 points, 1 line of a list, 2 of a
  // strip, and 1 triangle as a list or a strip.
  for (const Row& r : rows) {
    Calls();
    SendVif([&](GsPacket& p) {
      KickBlock(p, 0, 3, r.kind, fixtures::GsPrim(0, false, false, false, false), 3);
      p.Vif(VIF_MPG, 0, 2);  // vertex arrays: positions, normals, texture, colours
      p.Vif(VIF_MSCAL, 0, 0);
      // Program 2 sets up at the first continue and draws at the second, so both are needed.
      p.Vif(VIF_MSCNT, 0, 0);
      p.Vif(VIF_MSCNT, 0, 0);
    });
    const auto calls = Calls();
    // The PRIM value in the packet has kind 0, so a matching shadow proves that the kind came from
    // the tag's bits 32-34.
    EXPECT_EQ(GsShadow(GS_PRIM) & 7, static_cast<std::uint64_t>(r.kind));
    if (r.draw) {
      EXPECT_TRUE(Has(calls, r.draw)) << r.kind;
      EXPECT_TRUE(Has(calls, ShaderCall(15)));
    } else {
      EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 0);  // fans are not drawn
    }
  }
}

TEST_F(VifWalker, ModelMarkerDrawsTheVertexBuffer) {
  fixtures::VuVertexArray array;
  // The first two vertices only open the strip; the other two each complete a triangle, hence the
  // 2 primitives expected below.
  array.Vertex(0, 0, 0.5f, fixtures::kNoKick).Vertex(1, 0, 0.5f, fixtures::kNoKick).Vertex(0, 1).Vertex(1, 1);
  // The upload has to come first, because the packet carries only the array's 32-byte header, in
  // the place where a tag and PRIM value would stand.
  ASSERT_TRUE(ModelUploadMode0(array.Record()));
  Calls();
  SendVif([&](GsPacket& p) {
    Unpack(p, 0, 2, true);
    p.Bytes(array.Header(), 32);
    Unpack(p, 2, 4, true);  // arrays that must be ignored
    for (int i = 0; i < 16; ++i) p.Word(0);
    p.Vif(VIF_MPG, 0, 0);
    p.Vif(VIF_MSCAL, 0, 0);
    p.Vif(VIF_MSCNT, 0, 0);
    p.Vif(VIF_MSCNT, 0, 0);
  });
  const auto calls = Calls();
  EXPECT_TRUE(Has(calls, ShaderCall(5)));
  EXPECT_TRUE(Has(calls, "DrawPrimitive(5, 0, 2)"));
  EXPECT_EQ(Count(calls, "DrawPrimitiveUP"), 0);
}

TEST_F(VifWalker, ArraysOutsideMemoryAreNotDrawn) {
  Calls();
  SendVif([](GsPacket& p) {
    KickBlock(p, 0, 3, 4, fixtures::GsPrim(4, false, false, false, false), 0);
    Unpack(p, 2, 1, true);  // positions of three vertices, only one quadword in the packet...
    p.Floats({0, 0, 0, 0});
    p.Vif(VIF_MPG, 0, 2);
    p.Vif(VIF_MSCAL, 0, 0);
    p.Vif(VIF_MSCNT, 0, 0);
  });
  // ...but still inside console memory: drawn. Arrays beyond the memory's end are refused.
  EXPECT_EQ(log.Take().size(), 0u);
  // Only 16 bytes remain before the end, room for one position, while three positions need 48. The
  // batch is refused with one log line.
  Vu1DrawBatch(4, memory.Addr(memory.Base() + memory.Size() - 16), 0, 0, 0, 3);
  EXPECT_EQ(log.Take().size(), 1u);
}

TEST_F(VifWalker, ShadowAndSpecularConstantSets) {
  auto start = [&](std::uint32_t program, std::uint32_t kind, float alpha) {
    SendVif([&](GsPacket& p) {
      Unpack(p, 0x00, 7, false);  // M = I, direction rows x, y, z
      Rows(p, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
      Unpack(p, 0x7F, 4, false);  // shadow matrix: 5 I
      Rows(p, {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5});
      Unpack(p, 0x23, 1, false);
      p.Word(2), p.Word(kind), p.Word(1), p.Floats({alpha});
      Unpack(p, 0x1F, 1, false);  // specular vector (1, 2, 3) scaled by 2
      Rows(p, {1, 2, 3, 2});
      // This block runs over 0x23 as well, yet the kind and alpha sent there before still count:
      // the runs of program 18 differ only in kind and give different constants.
      Unpack(p, 0x20, 4, false);
      Rows(p, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
      p.Vif(VIF_MPG, 0, program);
      p.Vif(VIF_MSCAL, 0, 0);
    });
    float c[20][4] = {};
    device->GetVertexShaderConstant(0, c, 20);
    // Flattens the 20 registers of four floats into 80 values, so register r, component i sits at
    // r * 4 + i.
    std::vector<float> out(&c[0][0], &c[0][0] + 80);
    return out;
  };
  auto c = [](const std::vector<float>& v, int reg, int i) { return v[reg * 4 + i]; };
  auto v = start(18, 0, 64.0f);
  EXPECT_FLOAT_EQ(c(v, 12, 3), 24.0f);
  EXPECT_FLOAT_EQ(c(v, 13, 2), -4.57770657e-5f);
  EXPECT_EQ(State().descriptor.stride, 2u);
  v = start(18, 1, 64.0f);
  // M is the identity here, so the product is the shadow matrix itself and its 5 appears on the
  // diagonal.
  EXPECT_FLOAT_EQ(c(v, 5, 0), 5.0f);  // M followed by the shadow matrix
  EXPECT_FLOAT_EQ(c(v, 12, 3), 1.0f);
  EXPECT_FLOAT_EQ(c(v, 13, 2), 0.0f);
  v = start(19, 0, 64.0f);
  EXPECT_FLOAT_EQ(c(v, 12, 3), 24.0f);
  EXPECT_FLOAT_EQ(c(v, 13, 2), -0.000686655985f);
  v = start(9, 1, 64.0f);
  // Alpha 64 over the GS full scale of 128 gives 0.5. The 200 used further down would give about
  // 1.56 and is held at 1.
  EXPECT_FLOAT_EQ(c(v, 12, 3), 0.5f);
  EXPECT_FLOAT_EQ(c(v, 12, 0), 1.0f);
  v = start(9, 1, 200.0f);
  EXPECT_FLOAT_EQ(c(v, 12, 3), 1.0f);
  v = start(14, 0, 64.0f);
  EXPECT_FLOAT_EQ(c(v, 16, 0), 2.0f);  // (row4 . s) x s.w
  EXPECT_FLOAT_EQ(c(v, 16, 1), 4.0f);
  EXPECT_FLOAT_EQ(c(v, 16, 2), 6.0f);
  EXPECT_FLOAT_EQ(c(v, 17, 0), 1.0f);  // L0 as a row
  EXPECT_FLOAT_EQ(c(v, 18, 1), 1.0f);
  EXPECT_EQ(State().shader, 8);
}

TEST_F(VifWalker, ProgramTenKeepsTheGamesAlphaReference) {
  CGraphic::m_Option.bAFail = 0;
  Write(GS_TEST_1, fixtures::GsTest(1, 5, 0x40, 1, 1, 1));
  // The shadow shows 1 although 0x40 was written. Program 10 brings 0x40 back below, so the
  // written value must be kept apart from the shadow.
  EXPECT_EQ(fixtures::DecodeTest(GsShadow(GS_TEST_1)).aref, 1);
  SendVif([](GsPacket& p) {
    p.Vif(VIF_MPG, 0, 10);
    p.Vif(VIF_MSCAL, 0, 0);
  });
  EXPECT_EQ(fixtures::DecodeTest(GsShadow(GS_TEST_1)).aref, 0x40);
  // The render state gets twice the GS reference, since GS alpha reaches full at 0x80: 0x40
  // becomes 0x80 and 1 becomes 2.
  EXPECT_EQ(Rs(D3DRS_ALPHAREF), 0x80u);
  SendVif([](GsPacket& p) {
    p.Vif(VIF_MPG, 0, 12);
    p.Vif(VIF_MSCAL, 0, 0);
  });
  EXPECT_EQ(fixtures::DecodeTest(GsShadow(GS_TEST_1)).aref, 1);
  EXPECT_EQ(Rs(D3DRS_ALPHAREF), 2u);
}

TEST_F(VifWalker, DynamicShadowTakesItsVerticesFromTheTagsOwnUnpack) {
  Calls();
  SendVif([](GsPacket& p) {
    Unpack(p, 0x23, 1, false);
    p.Word(2), p.Word(0), p.Word(1), p.Floats({64.0f});
    Unpack(p, 0x24, 4, false);  // texture projection
    Rows(p, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // The count 5 is one tag, one PRIM quadword and three positions. No unpack of its own names
    // address 2.
    Unpack(p, 0, 5, true);  // tag (kind 4 in bits 32-34), PRIM quadword and three positions in one unpack
    p.Reg64(MakeGifTagLo(3, true, false, 0, GIF_PACKED, 0) | 4ull << 32);
    p.Reg64(0);
    p.Reg64(fixtures::GsPrim(4, false, false, false, false));
    p.Reg64(0);
    p.Floats({0, 0, 0.5f, 0, 0.1f, 0, 0.5f, 0, 0, 0.1f, 0.5f, 0});
    p.Vif(VIF_MPG, 0, 19);
    p.Vif(VIF_MSCAL, 0, 0);
    p.Vif(VIF_MSCNT, 0, 0);  // the shadow programs draw at their first continue
  });
  const auto calls = Calls();
  EXPECT_TRUE(Has(calls, ShaderCall(9)));
  EXPECT_TRUE(Has(calls, "DrawPrimitiveUP(5, 1, 36)"));
  // The positions are found behind the tag and the PRIM quadword, 2 x 16 = 32 bytes after the
  // start of the same unpack.
  EXPECT_EQ(State().input[2], State().input[0] + 32);
}

}  // namespace
