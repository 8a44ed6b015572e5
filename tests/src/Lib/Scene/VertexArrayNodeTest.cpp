// The vertex-array node: the blocks it builds, vertex access across and within its arrays, skipped
// vertices, and the texture fields of its headers.
#include <vector>

#include "../HiG/PacketTestEnv.h"
#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "Lib/HiP/HiPlugVertexArray.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "Lib/Texture/TexRecord.h"
#include "fixtures/ModelImage.h"

namespace {

// k counts 32-bit words, not bytes: Word(p, 3) reads the four bytes at offset 12, the last word of
// a 16-byte row.
std::uint32_t Word(const std::uint8_t* at, int k) { return fixtures::GetU32(at, 4 * k); }

// Tests get their nodes from Node() and never delete them. The list owns them, and TearDown
// deletes them while the packet environment still stands.
class VertexArrayNode : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    // The game's sizes, as the plug-ins are set up by the node.
    ASSERT_EQ(Vu1PacketBufInit(HIDMA_HEAP_SIZE, HIDMA_SCRATCH_SIZE, HIDMA_FRAME_SIZE, 1), 0);
    HiDma_SwapBuffer();
    HiDma_SwapBuffer();
    HiP_RegisterPlugins();
    HiPMicro_SetLastId(-1);
  }
  void TearDown() override {
    for (CVertexArrayNode* node : nodes_) delete node;
    PacketTestEnv::TearDown();
  }
  // In the game heap: the plugs keep the node's argument fields by 32-bit address.
  CVertexArrayNode* Node() {
    nodes_.push_back(GAME_NEW CVertexArrayNode);
    return nodes_.back();
  }
  std::vector<CVertexArrayNode*> nodes_;
};

TEST_F(VertexArrayNode, NodeBuildsItsBlocks) {
  CVertexArrayNode* node = Node();
  const std::uint32_t counts[2] = {1, 3};
  // Each count gives twice as many vertices: 1 and 3 become arrays of 2 and 6, 8 in all.
  ASSERT_TRUE(node->Setup(2, counts, 6, false));
  EXPECT_EQ(node->GetVertexCount(), 8u);
  const auto* head = reinterpret_cast<const HiGDataBlock*>(node->m_pData);
  EXPECT_EQ(head->type.word0, 0x00150101u);
  EXPECT_EQ(head->type.word1, 0x01000001u);
  EXPECT_EQ(head->refCount, 1u);
  // Rows are 16 bytes and include the block's own header: 1 for that header, 3 before the first
  // array, 1 header for each array and 4 for each vertex, so 4 + 2 + 32 = 38.
  EXPECT_EQ(head->rows, 4u + 2u + 4u * 8u);
  const std::uint8_t* p = node->m_pData + 16;
  EXPECT_EQ(Word(p, 3), 1u);
  // 512 bytes of vertices plus two array headers of 16 bytes: 544.
  EXPECT_EQ(Word(p + 16, 1), 64u * 8u + 32u);
  EXPECT_EQ(Word(p + 16, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Word(p + 32, 1), 2u);
  const std::uint8_t* second = node->GetArrayHeader(1);
  // Array 0 starts 48 bytes in and takes a 16-byte header and two 64-byte vertices, so array 1's
  // header lies at 192.
  EXPECT_EQ(second, p + 48 + 16 + 64 * 2);
  EXPECT_EQ(Word(second, 0), 1u);
  EXPECT_EQ(Word(second, 1), 64u * 6u);
  // The primitive type given to Setup sits in the low bits of PRIM; 8 is Gouraud shading and 64
  // alpha blending.
  EXPECT_EQ(Word(second, 2), 6u | 8u | 64u);
  EXPECT_EQ(Word(second, 3), 6u);
  const auto* matrices = reinterpret_cast<const HiGDataBlock*>(node->m_pMatrices);
  EXPECT_EQ(matrices->rows, 11u);
  EXPECT_EQ(Word(node->m_pMatrices + 16, 3), 1u);
  EXPECT_EQ(node->m_pWorld->m[0][0], 1.0f);
  EXPECT_EQ(node->m_pSecond->m[3][3], 1.0f);
  EXPECT_EQ(node->m_pSecond->m[3][0], 0.0f);
  EXPECT_EQ(HiGGetPlugFunc(node->m_pMicroPlug), &HiPlugVertexArrayMicro);
  EXPECT_NE(node->m_pPlug->work, 0u);
  EXPECT_NE(node->m_pMicroPlug->work, 0u);

  // Vertex i across arrays; an index at or above the total is ignored.
  const float xyzw[4] = {1, 2, 3, 4};
  // Array 0 holds vertices 0 and 1, so index 3 is vertex 1 of array 1.
  node->SetXYZ(3, xyzw);
  EXPECT_EQ(HiVA_GetPosition(const_cast<std::uint8_t*>(second), 1)[2], 3.0f);
  // The whole block is copied, so a stray write anywhere in it would show. Index 8 equals the
  // total, array 0 has no vertex 2, and there is no array 2.
  const std::vector<std::uint8_t> before(node->m_pData, node->m_pData + 16 * head->rows);
  node->SetXYZ(8, xyzw);
  node->SetSegXYZ(0, 2, xyzw);
  node->SetSegRGBA(2, 0, 1, 1, 1, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(node->m_pData, node->m_pData + 16 * head->rows), before);
  // Vertex 7 is vertex 5 of array 1. The top byte 0x10 becomes the first component, 16, and the
  // low byte 0x40 the last, 64.
  node->SetColor32(7, 0x10203040);
  const float* colour = HiVA_GetColour(const_cast<std::uint8_t*>(second), 5);
  EXPECT_EQ(colour[0], 16.0f);
  EXPECT_EQ(colour[3], 64.0f);
  const float st[2] = {0.5f, 0.25f};
  node->SetUV(0, st);
  // The caller passes only two floats; the 1 and 0 behind them come from the node.
  const float* uv = HiVA_GetST(node->GetArrayHeader(0), 0);
  EXPECT_EQ(uv[2], 1.0f);
  EXPECT_EQ(uv[3], 0.0f);
  // Release empties the node but leaves the object alive; TearDown still deletes it.
  node->Release();
  EXPECT_EQ(node->GetVertexCount(), 0u);
  EXPECT_EQ(node->m_pData, nullptr);
}

// SetSegVertexCount(0, 2) on a strip of 8: vertices 4-7 skipped, 0-3 drawn.
TEST_F(VertexArrayNode, SegmentVertexCountMarksSkippedVertices) {
  CVertexArrayNode* node = Node();
  node->SetupSingle(6, 4, false);
  std::uint8_t* array = node->GetArrayHeader(0);
  // This is 1.0f with the skip bit 0x8000 already set, on a vertex that will be drawn.
  // SetSegVertexCount therefore has to clear the bit as well as set it, and leave the rest of the
  // word alone.
  reinterpret_cast<std::uint32_t*>(HiVA_GetPosition(array, 1))[3] = 0x3F808000u;
  node->SetSegVertexCount(0, 2);
  for (std::uint32_t i = 0; i < 8; ++i) {
    const std::uint32_t w = reinterpret_cast<std::uint32_t*>(HiVA_GetPosition(array, i))[3];
    EXPECT_EQ((w & 0x8000u) != 0, i >= 4) << i;
  }
  EXPECT_EQ(reinterpret_cast<std::uint32_t*>(HiVA_GetPosition(array, 1))[3], 0x3F800000u);
}

// A texture puts its register packet into the group header and TME into every PRIM word; null
// takes both away.
TEST_F(VertexArrayNode, TextureFieldsFollowTheRecord) {
  auto* record = static_cast<TexRecord*>(HiMemAlloc(sizeof(TexRecord), __FILE__, __LINE__));
  TexRecord_Init(record);
  CVertexArrayNode* node = Node();
  const std::uint32_t counts[2] = {1, 1};
  node->Setup(2, counts, 4, false);
  // The third row after the block header, the same row whose word 1 holds the number of arrays.
  const std::uint8_t* group = node->m_pData + 16 + 32;
  node->SetAntiAlias(true);
  node->SetTexture(record);
  EXPECT_EQ(Word(group, 2), addr32::ToAddr(&record->regs));
  EXPECT_EQ(Word(group, 3), 1u);
  // Type 4 with 8 and 64 as before, plus 16 from the texture and 128 from anti-aliasing.
  // SetTexture must keep the flag that was set before it.
  for (std::uint32_t k = 0; k < 2; ++k)
    EXPECT_EQ(Word(node->GetArrayHeader(k), 2), 4u | 8u | 16u | 64u | 128u);
  node->SetAntiAlias(false);
  node->SetTexture(nullptr);
  EXPECT_EQ(Word(group, 2), 0u);
  EXPECT_EQ(Word(group, 3), 0u);
  for (std::uint32_t k = 0; k < 2; ++k) EXPECT_EQ(Word(node->GetArrayHeader(k), 2), 4u | 8u | 64u);
  node->Release();
  HiMemFree(record);
}

}  // namespace
