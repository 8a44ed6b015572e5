// The primitive node: buffer sizes and headers, the vertex encoding and colour halving, partial
// draws and the buffer modes, as the packets the builder holds show them.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "../HiG/PacketTestEnv.h"
#include "Addr32.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Texture/TexRecord.h"

namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

class PrimitiveNode : public PacketTestEnv {
 protected:
  void TearDown() override {
    for (void* block : blocks_) HiMemFree(block);
    PacketTestEnv::TearDown();
  }
  TexRecord* Record() {
    auto* record = static_cast<TexRecord*>(HiMemAlloc(sizeof(TexRecord), __FILE__, __LINE__));
    blocks_.push_back(record);
    TexRecord_Init(record);
    record->gsState = 4;  // placed and locked: drawing it needs no GS memory
    return record;
  }
  static GifTag GifAt(const std::uint8_t* at) {
    GifTag tag;
    std::memcpy(&tag, at, 16);
    return tag;
  }
  static std::uint64_t U64(const std::uint8_t* at) {
    std::uint64_t v;
    std::memcpy(&v, at, 8);
    return v;
  }
  static Rgba Colour(const CPrimitiveNode& node, std::uint32_t i) {
    Rgba c{};
    node.GetRGBA(i, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // The DMA tags of the current half: (id, quadword count, address of the data after the tag).
  struct Sent {
    int id;
    std::uint32_t qwc;
    const std::uint8_t* data;
  };
  static std::vector<Sent> SentTags() {
    std::vector<Sent> out;
    for (const std::uint8_t* at = Half().base; at < Half().write;) {
      const DmaTag tag = TagAt(at);
      out.push_back({tag.Id(), tag.Qwc(), at + 16});
      at += 16 + (tag.Id() == DMA_CNT ? tag.Qwc() * 16 : 0);
    }
    return out;
  }
  std::vector<void*> blocks_;
};

TEST_F(PrimitiveNode, VertexCountsOfEveryKind) {
  const std::uint32_t expected[8] = {3, 6, 4, 9, 5, 5, 6, 0};
  for (std::uint32_t kind = 0; kind < 8; ++kind) EXPECT_EQ(PrimVertexCount(3, kind), expected[kind]) << kind;
  for (std::uint32_t kind = 0; kind < 8; ++kind)
    EXPECT_EQ(PrimGsKind(kind), kind >= 1 && kind <= 6 ? kind : 0u);
}

// Setup(2, 6): 4 vertices in 144 bytes (9 quadwords); Setup(1, 0): 1 vertex in 80 bytes. The headers:
// a PRIM tag and value, then the REGLIST tag of ST, RGBAQ and XYZF2.
TEST_F(PrimitiveNode, SetupSizesAndHeaders) {
  struct Row {
    std::uint32_t n, kind, vertices, quadwords;
  } rows[] = {{2, 6, 4, 9}, {1, 0, 1, 5}, {3, 4, 5, 11}};
  for (const Row& r : rows) {
    CPrimitiveNode node;
    EXPECT_TRUE(node.Setup(r.n, r.kind));
    EXPECT_EQ(node.m_nVertexCount, r.vertices);
    EXPECT_EQ(node.m_nQwc, r.quadwords);
    const std::uint8_t* b = node.GetBuffer();
    ASSERT_NE(b, nullptr);
    const GifTag prim = GifAt(b);
    EXPECT_EQ(prim.Nloop(), 1u);
    EXPECT_FALSE(prim.Eop());
    EXPECT_EQ(prim.Flg(), GIF_REGLIST);
    EXPECT_EQ(prim.Nreg(), 1u);
    EXPECT_EQ(prim.regs, 0x00000000FFFFFFF0ull);
    EXPECT_EQ(U64(b + 16), PrimGsKind(r.kind) | 8u | 64u);  // IIP, ABE; no texture
    EXPECT_EQ(U64(b + 24), 0u);
    const GifTag vertices = GifAt(b + 32);
    EXPECT_EQ(vertices.Nloop(), r.vertices);
    EXPECT_TRUE(vertices.Eop());
    EXPECT_EQ(vertices.Flg(), GIF_REGLIST);
    EXPECT_EQ(vertices.Nreg(), 3u);
    EXPECT_EQ(vertices.regs, 0xF412u);
  }
}

TEST_F(PrimitiveNode, SameSetupKeepsBufferAndVertices) {
  CPrimitiveNode node;
  node.Setup(2, 6);
  std::uint8_t* buffer = node.GetBuffer();
  node.SetRGBA(3, 1, 2, 3, 4);
  node.Setup(2, 6);
  EXPECT_EQ(node.GetBuffer(), buffer);
  EXPECT_EQ(Colour(node, 3), (Rgba{1, 2, 3, 4}));
  node.Setup(3, 6);
  EXPECT_EQ(node.m_nVertexCount, 6u);
  EXPECT_EQ(Colour(node, 3), (Rgba{0, 0, 0, 0}));
}

TEST_F(PrimitiveNode, VertexEncoding) {
  ASSERT_EQ(g_HiG.m_fVScale, 0.5f);
  CPrimitiveNode node;
  node.Setup(2, 6);
  const float origin[3] = {0, 0, 0};
  const float low[3] = {-320.0f, 448.0f, 0x123456 + 0x1000000};
  const float wild[3] = {std::numeric_limits<float>::infinity(), 1e30f, std::nanf("")};
  node.SetXYZ(0, origin);
  node.SetXYZ(1, low);
  node.SetXYZ(2, wild);
  const float st[2] = {0.25f, 0.75f};
  node.SetUV(1, st);
  node.SetRGBA(1, 0x10, 0x20, 0x30, 0x40);
  const std::uint8_t* v = node.GetBuffer() + 48;
  EXPECT_EQ(U64(v + 16), 0xFF00000080008000ull);  // X = Y = 0x8000, Z 0, F 0xFF
  const std::uint64_t xyzf = U64(v + 24 + 16);
  EXPECT_EQ(xyzf & 0xFFFF, (2048u - 320u) * 16u);
  EXPECT_EQ(xyzf >> 16 & 0xFFFF, 0x8E00u);  // (224 + 2048) x 16
  EXPECT_EQ(xyzf >> 32 & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(xyzf >> 56, 0xFFu);
  EXPECT_EQ(U64(v + 48 + 16) >> 56, 0xFFu);  // out-of-range values give a defined encoding
  float read[2];
  std::memcpy(read, v + 24, 8);
  EXPECT_EQ(read[0], 0.25f);
  EXPECT_EQ(read[1], 0.75f);
  float q;
  std::memcpy(&q, v + 24 + 12, 4);
  EXPECT_EQ(q, 1.0f);
  EXPECT_EQ(Colour(node, 1), (Rgba{0x10, 0x20, 0x30, 0x40}));
}

// Colour halving: alpha always; r, g, b only under a texture, where 0x80 is full intensity.
TEST_F(PrimitiveNode, ColourHalvingAndTexture) {
  CPrimitiveNode plain, textured;
  plain.Setup(2, 6);
  textured.Setup(2, 6);
  TexRecord* record = Record();
  textured.SetTexture(record);
  plain.SetColor32(0, 0xFF804020);
  textured.SetColor32(0, 0xFF804020);
  EXPECT_EQ(Colour(plain, 0), (Rgba{0xFF, 0x80, 0x40, 0x10}));
  EXPECT_EQ(Colour(textured, 0), (Rgba{0x7F, 0x40, 0x20, 0x10}));
  textured.SetColorAll(0xFFFFFFFF);
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Colour(textured, i), (Rgba{0x7F, 0x7F, 0x7F, 0x7F}));
  textured.SetAlphaAll(0x80);
  EXPECT_EQ(Colour(textured, 3), (Rgba{0x7F, 0x7F, 0x7F, 0x80}));

  // The texture sets TME and, unless kept, the record's clamp (shared by every node drawing it).
  EXPECT_EQ(U64(textured.GetBuffer() + 16), 6u | 8u | 16u | 64u);
  EXPECT_EQ(record->regs.clamp.data, 1u | 1u << 2 | 1u << 14 | 1ull << 34);
  textured.SetTextureClamp(0, 0, 0, 0, 0, 0);
  textured.SetTexture(record, true);
  EXPECT_EQ(record->regs.clamp.data, 0u);
  textured.SetTexture(nullptr);
  EXPECT_EQ(U64(textured.GetBuffer() + 16), 6u | 8u | 64u);
}

// Indexes at or above the vertex count are ignored; setters without a buffer do nothing.
TEST_F(PrimitiveNode, OutOfRangeVerticesAreIgnored) {
  CPrimitiveNode empty;
  const float xyz[3] = {1, 2, 3};
  empty.SetXYZ(0, xyz);
  empty.SetColorAll(0xFFFFFFFF);
  empty.Draw();
  EXPECT_EQ(Half().used, 0u);

  CPrimitiveNode node;
  node.Setup(1, 6);
  const std::vector<std::uint8_t> before(node.GetBuffer(), node.GetBuffer() + 16 * node.m_nQwc);
  node.SetXYZ(2, xyz);
  node.SetRGBA(7, 1, 1, 1, 1);
  const float st[2] = {1, 1};
  node.SetUV(100, st);
  EXPECT_EQ(std::vector<std::uint8_t>(node.GetBuffer(), node.GetBuffer() + 16 * node.m_nQwc), before);
  EXPECT_EQ(Colour(node, 9), (Rgba{0, 0, 0, 0}));
}

// DrawPartial(1) on 4 sprites sends 2 vertices and then 8 again; -1 sends all; a count above the
// set-up is clamped (the tag would send past the buffer).
TEST_F(PrimitiveNode, DrawPartial) {
  CPrimitiveNode node;
  node.Setup(4, 6);
  ASSERT_EQ(node.m_nQwc, 15u);
  auto sentVertices = [&](std::int32_t n) {
    HiDma_SwapBuffer();
    HiDma_SwapBuffer();
    node.DrawPartial(n);
    const std::vector<Sent> tags = SentTags();
    EXPECT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].id, DMA_CNT);
    const GifTag tag = GifAt(tags[0].data + 32);
    EXPECT_EQ(tags[0].qwc, (24 * tag.Nloop() + 63) / 16);
    return tag.Nloop();
  };
  EXPECT_EQ(sentVertices(1), 2u);
  EXPECT_EQ(GifAt(node.GetBuffer() + 32).Nloop(), 8u);
  EXPECT_EQ(node.m_nQwc, 15u);
  EXPECT_EQ(sentVertices(-1), 8u);
  EXPECT_EQ(sentVertices(0), 0u);
  EXPECT_EQ(sentVertices(9), 8u);
  EXPECT_EQ(node.SetDrawCount(2), 9u);  // 4 vertices
  node.m_bVisible = 0;
  HiDma_SwapBuffer();
  HiDma_SwapBuffer();
  node.Draw();
  EXPECT_EQ(Half().used, 0u);
}

// A textured draw sends the record's register packet first, then the vertices.
TEST_F(PrimitiveNode, TexturedDrawSendsTheRegisterPacketFirst) {
  CPrimitiveNode node;
  node.Setup(1, 6);
  TexRecord* record = Record();
  node.SetTexture(record);
  node.Draw();
  const std::vector<Sent> tags = SentTags();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].qwc, 6u);
  EXPECT_EQ(std::memcmp(tags[0].data, &record->regs, 96), 0);
  EXPECT_EQ(tags[1].qwc, node.m_nQwc);
  EXPECT_EQ(std::memcmp(tags[1].data, node.GetBuffer(), 16 * node.m_nQwc), 0);
}

// Mode 1: the buffer lies in this frame's area (after the texture's registers) and nothing is sent
// at the draw. Mode 2 with two buffers: persistent packets called in turn, the node flipping after
// each draw.
TEST_F(PrimitiveNode, FrameAndPersistentModes) {
  CPrimitiveNode frame;
  TexRecord* record = Record();
  frame.SetTexture(record);
  ASSERT_TRUE(frame.SetupEx(1, 6, 1));
  std::uint8_t* buffer = frame.GetBuffer();
  ASSERT_NE(buffer, nullptr);
  std::vector<Sent> tags = SentTags();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].qwc, 6u);
  EXPECT_EQ(tags[1].data, buffer);
  EXPECT_EQ(GifAt(buffer + 32).Nloop(), 2u);
  const std::uint32_t used = Half().used;
  frame.Draw();
  EXPECT_EQ(Half().used, used);
  frame.Release();
  EXPECT_EQ(frame.GetBuffer(), nullptr);
  EXPECT_EQ(frame.m_nMode, 1u);

  HiDma_SwapBuffer();
  HiDma_SwapBuffer();
  CPrimitiveNode twin;
  ASSERT_TRUE(twin.SetupEx(1, 6, 2 | 4));
  ASSERT_NE(twin.m_pBuffer[0], nullptr);
  ASSERT_NE(twin.m_pBuffer[1], nullptr);
  EXPECT_EQ(GifAt(twin.m_pBuffer[1] + 32).Nloop(), 2u);
  twin.Draw();
  EXPECT_EQ(twin.m_nCurrent, 1u);
  twin.Draw();
  EXPECT_EQ(twin.m_nCurrent, 0u);
  tags = SentTags();
  ASSERT_EQ(tags.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(tags[k].id, DMA_CALL);
    void* packet = nullptr;
    HiDma_GetPacketAddress(twin.m_hPacket[k], &packet);
    EXPECT_EQ(TagAt(tags[k].data - 16).addr, addr32::ToAddr(packet));
  }
  // Heap buffers again: the persistent packets go back to the packet heap.
  twin.Setup(1, 6);
  EXPECT_EQ(twin.m_hPacket[0], nullptr);
  EXPECT_EQ(twin.m_nMode, 0u);
}

}  // namespace
