// The vertex-array plug-ins, fed by vertex-array nodes: pieces cut to the budgets with their overlap,
// matrix records, and the micro selector.
#include <cstring>
#include <vector>

#include "Addr32.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/HiP/HiPlugVertexArray.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "PacketTestEnv.h"

namespace {

// What the chain of the current half does, following calls into persistent packets.
struct Unpack {
  std::uint32_t address;
  bool relative;
  std::uint32_t num;
  std::uint32_t cycle;  // the STCYCL immediate before it
  const std::uint8_t* data;
};
struct Walk {
  std::vector<Unpack> unpacks;
  int programs = 0;  // MPG codes
  std::uint32_t lastProgram = 0;
  int kicks = 0;  // MSCNT codes
};

Walk WalkHalf() {
  Walk w;
  const HiDmaBuffer& half = *HiDma_GetBufferRecord(HiDma_GetCurrentIndex());
  std::vector<const std::uint8_t*> stack;
  const std::uint8_t* at = half.base;
  for (int guard = 0; guard < 100000; ++guard) {
    if (stack.empty() && at >= half.write) break;
    DmaTag tag;
    std::memcpy(&tag, at, 16);
    const std::uint8_t* data =
        tag.Id() == DMA_CNT ? at + 16 : static_cast<std::uint8_t*>(addr32::FromAddr(tag.addr));
    std::uint32_t cycle = 0x0101;
    for (std::uint32_t raw : tag.code) {
      const VifCode code{raw};
      if (code.Cmd() == VIF_STCYCL) cycle = code.Immediate();
      if (code.Cmd() == VIF_MPG) ++w.programs, w.lastProgram = code.Immediate();
      if (code.Cmd() == VIF_MSCNT) ++w.kicks;
      if (code.IsUnpack()) w.unpacks.push_back({code.Address(), code.Relative(), code.Num(), cycle, data});
    }
    switch (tag.Id()) {
      case DMA_CNT:
        at += 16 + 16 * tag.Qwc();
        break;
      case DMA_CALL:
        stack.push_back(at + 16);
        at = static_cast<std::uint8_t*>(addr32::FromAddr(tag.addr));
        break;
      case DMA_RET:
        if (stack.empty()) return w;
        at = stack.back();
        stack.pop_back();
        break;
      case DMA_END:
        return w;
      default:
        at += 16;
        break;
    }
  }
  return w;
}

// The pieces of a walk: (first vertex, vertex count) of each positions array, from the x of its first
// vertex (the tests put the vertex index there).
std::vector<std::pair<int, int>> Pieces(const Walk& w) {
  std::vector<std::pair<int, int>> out;
  for (const Unpack& u : w.unpacks) {
    // The positions go to q = 2 (after the header); normals, texture and colours to q + 1 ... q + 3.
    if (!u.relative || u.cycle != 0x0104 || u.address != 2) continue;
    float x;
    std::memcpy(&x, u.data, 4);
    out.emplace_back(static_cast<int>(x), static_cast<int>(u.num));
  }
  return out;
}

std::uint32_t Word(const std::uint8_t* at, int k) {
  std::uint32_t w;
  std::memcpy(&w, at + 4 * k, 4);
  return w;
}

class VertexArray : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    // The game's sizes: a strip of a few hundred vertices fits a frame.
    ASSERT_EQ(Vu1PacketBufInit(HIDMA_HEAP_SIZE, HIDMA_SCRATCH_SIZE, HIDMA_FRAME_SIZE, 1), 0);
    NewHalf();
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
  // Vertex i at (i, 0, 0, 1): the pieces show where they start.
  static void Number(CVertexArrayNode* node) {
    for (std::uint32_t i = 0; i < node->GetVertexCount(); ++i) {
      const float xyzw[4] = {static_cast<float>(i), 0, 0, 1};
      node->SetXYZ(i, xyzw);
    }
  }
  static void NewHalf() {
    HiDma_SwapBuffer();
    HiDma_SwapBuffer();
  }
  std::vector<CVertexArrayNode*> nodes_;
};

// A strip is cut into pieces of at most 48 vertices by the plain member's per-frame budgets and of
// at most 252 by the static member's, each later piece starting 2 vertices before the previous end;
// every piece ends its kick. Sprite arrays are cut into whole pairs.
TEST_F(VertexArray, PiecesFitTheBudgetsWithTheirOverlap) {
  struct Row {
    std::uint32_t strips;
    bool isStatic;
    std::vector<std::pair<int, int>> pieces;
  } rows[] = {
      {98, false, {{0, 48}, {46, 48}, {92, 8}}},
      {598, true, {{0, 252}, {250, 252}, {500, 100}}},
      {2, false, {{0, 4}}},
      {200, true, {{0, 254}, {254, 146}}},  // sprites: pieces of whole pairs
  };
  for (const Row& r : rows) {
    CVertexArrayNode* node = Node();
    const std::uint32_t kind = r.strips == 200 ? 6 : 4;
    node->SetupSingle(r.strips, kind, r.isStatic);
    Number(node);
    NewHalf();
    node->Draw();
    const Walk w = WalkHalf();
    EXPECT_EQ(Pieces(w), r.pieces) << r.strips;
    EXPECT_EQ(w.kicks, 1 + static_cast<int>(r.pieces.size())) << r.strips;
    // Headers: count with the end bit, the kind, and 72 (untextured).
    int headers = 0;
    for (const Unpack& u : w.unpacks) {
      if (!u.relative || u.num != 2 || u.address != 0) continue;
      EXPECT_EQ(Word(u.data, 0), static_cast<std::uint32_t>(r.pieces[headers].second) | 0x8000u);
      EXPECT_EQ(Word(u.data, 1), kind);
      EXPECT_EQ(Word(u.data, 4), 72u);
      ++headers;
    }
    EXPECT_EQ(headers, static_cast<int>(r.pieces.size()));
    node->Release();
  }
}

// A record with flag bit 0, or with id -1, draws nothing.
TEST_F(VertexArray, SkippedMatrixRecordsDrawNothing) {
  for (int variant = 0; variant < 3; ++variant) {
    CVertexArrayNode* node = Node();
    node->SetupSingle(2, 4, variant == 2);
    std::uint8_t* record = HiVA_GetMatrixRecord(node->m_pMatrices + 16, 0);
    if (variant == 0) reinterpret_cast<std::uint32_t*>(record)[2] = 1;
    if (variant >= 1) reinterpret_cast<std::int32_t*>(record)[3] = -1;
    NewHalf();
    node->Draw();
    EXPECT_TRUE(Pieces(WalkHalf()).empty()) << variant;
    node->Release();
  }
}

// Each drawable record sends its world and normal matrices to vector address 0; with billboard on
// the world matrix follows the inverse of the camera's view rotation (its translation dropped).
TEST_F(VertexArray, MatricesAndBillboard) {
  CVertexArrayNode* node = Node();
  node->SetupSingle(2, 4, false);
  Matrix4 world;
  MatUnit(world);
  world.m[3][0] = 3.0f;
  node->SetMatrix(world);
  const Matrix4 view = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}}};
  HiPCamera_SetWorldView(view);
  auto matrixRows = [&] {
    NewHalf();
    node->Draw();
    for (const Unpack& u : WalkHalf().unpacks) {
      if (!u.relative && u.address == 0 && u.num == 8) {
        std::vector<float> rows(32);
        std::memcpy(rows.data(), u.data, 128);
        return rows;
      }
    }
    return std::vector<float>();
  };
  std::vector<float> rows = matrixRows();
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(std::vector<float>(rows.begin(), rows.begin() + 16),
            (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1}));
  EXPECT_EQ(std::vector<float>(rows.begin() + 16, rows.end()),
            (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1}));
  node->SetBillboard(true);
  rows = matrixRows();
  ASSERT_EQ(rows.size(), 32u);
  const float expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1};
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(rows[k], expected[k], 1e-6f) << k;
  EXPECT_EQ(rows[16 + 12], 3.0f);  // the normal matrix as it is
  MatUnit(world);
  HiPCamera_SetWorldView(world);
  node->Release();
}

// Micro id 18 selects no program; the same id twice uploads once.
TEST_F(VertexArray, MicroSelectorUploadsAChangedIdOnce) {
  CVertexArrayNode* node = Node();
  node->SetupSingle(2, 4, false);
  node->m_nMicroArg = 18;
  NewHalf();
  node->Draw();
  EXPECT_EQ(WalkHalf().programs, 0);
  EXPECT_EQ(HiPMicro_GetLastId(), -1);

  node->m_nMicroArg = 2;
  NewHalf();
  node->Draw();
  node->Draw();
  Walk w = WalkHalf();
  EXPECT_EQ(w.programs, 1);
  EXPECT_EQ(w.lastProgram, 2u);  // "micro_vertexarray"
  EXPECT_EQ(HiPMicro_GetLastId(), 2);
  EXPECT_EQ(w.kicks, 4);  // each draw: the program start and one piece

  node->m_nMicroArg = 11;
  NewHalf();
  node->Draw();
  w = WalkHalf();
  EXPECT_EQ(w.programs, 1);
  EXPECT_EQ(w.lastProgram, 11u);
  node->Release();
}

// Process codes without a work record report the plug-stack messages; a micro plug without its data
// refuses set-up.
TEST_F(VertexArray, MissingWorkAndDataAreReported) {
  alignas(16) std::uint8_t plug[48] = {};
  auto* block = reinterpret_cast<HiGPlugBlock*>(plug);
  EXPECT_EQ(HiPlugVertexArray(block, 3), HIG_INVALID_DATA);
  EXPECT_EQ(HiPlugVertexArrayS(block, 4), HIG_INVALID_DATA);
  EXPECT_EQ(HiPlugVertexArray(block, 1), HIG_INVALID_DATA);  // no vertex-array data
  EXPECT_EQ(HiPlugVertexArrayMicro(block, 1), HIG_FAILURE);
  EXPECT_EQ(HiPlugVertexArrayMicro(block, 3), HIG_INVALID_DATA);
  EXPECT_EQ(HiPlugVertexArray(block, 5), HIG_OK);
}

}  // namespace
