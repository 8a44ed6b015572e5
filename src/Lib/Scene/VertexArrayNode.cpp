// The vertex-array node: its plug and data blocks, vertex access and drawing through the
// vertex-array plug-ins.
#include "Lib/Scene/VertexArrayNode.h"

#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/TexResidency.h"
#include "Lib/HiP/HiPlugVertexArray.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Texture/TexRecord.h"

namespace {

// Builds vertex-array data in heap blocks, edits it in place and hands it to the plug-ins for
// drawing. Setup lays out the data, matrix and plug blocks and starts the plug-ins; the setters
// then write straight into those blocks, so they have an effect only after Setup. Draw makes the
// texture resident and runs the plug-ins in the order the static or dynamic path needs. Release
// ends the plug-ins and frees the blocks, and both the destructor and a repeated Setup go through
// it.
constexpr std::uint32_t kPrimIip = 1u << 3, kPrimTme = 1u << 4, kPrimAbe = 1u << 6, kPrimAa1 = 1u << 7;
constexpr std::uint32_t kMicroDataRows = 53;
constexpr std::uint32_t kMicroVertexArray = 2;  // "micro_vertexarray"

// The zero fill gives a defined value to the header fields and vertex elements that Setup does not
// write. The caller owns the block; Release frees it with delete[].
std::uint8_t* NewBlock(std::uint32_t bytes) {
  auto* block = new ("VertexArrayNode", __LINE__) std::uint8_t[bytes];
  std::memset(block, 0, bytes);
  return block;
}

void PutWords(std::uint8_t* at, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
  const std::uint32_t w[4] = {w0, w1, w2, w3};
  std::memcpy(at, w, 16);
}

std::uint32_t Word(const std::uint8_t* at, int k) {
  std::uint32_t w;
  std::memcpy(&w, at + 4 * k, 4);
  return w;
}

void InitDataBlock(std::uint8_t* block, std::uint32_t word0, std::uint32_t word1, std::uint32_t rows) {
  auto* head = reinterpret_cast<HiGDataBlock*>(block);
  head->type = HiGType{word0, word1};
  head->refCount = 1;
  head->rows = rows;
}

void InitRef(HiGRef* ref, std::uint32_t word0, std::uint32_t word1, const void* block) {
  ref->type = HiGType{word0, word1};
  ref->block = addr32::ToAddr(block);
}

// The address of the record's register packet for a 32-bit field; 0 for none.
std::uint32_t RegsAddress(TexRecord* record) {
  return record ? addr32::ToAddr(TexRecord_GetRegPacket(record)) : 0;
}

}  // namespace

CVertexArrayNode::CVertexArrayNode()
    : m_nTotal(0),
      m_nKind(-1),
      m_nArrays(0),
      m_pTexture(nullptr),
      m_pPlug(nullptr),
      m_pData(nullptr),
      m_pMatrices(nullptr),
      m_pMicroPlug(nullptr),
      m_pMicroData(nullptr),
      m_pWorld(nullptr),
      m_pSecond(nullptr),
      m_bStatic(0),
      m_bVisible(1),
      m_bAntiAlias(0),
      m_nMicroArg(kMicroVertexArray),
      m_bBillboard(0) {}

CVertexArrayNode::~CVertexArrayNode() { Release(); }

// Combines the kind with the shading, blending, texture and antialiasing bits. A textured sprite
// without antialiasing gives 6 + 8 + 16 + 64 = 94. The result depends on m_pTexture, so the array
// headers must be rewritten when the texture changes.
std::uint32_t CVertexArrayNode::PrimWord() const {
  return PrimGsKind(static_cast<std::uint32_t>(m_nKind)) | kPrimIip | kPrimAbe | (m_pTexture ? kPrimTme : 0) |
         (m_bAntiAlias ? kPrimAa1 : 0);
}

std::uint8_t* CVertexArrayNode::GetArrayHeader(std::uint32_t k) const {
  if (m_pData == nullptr || k >= m_nArrays) return nullptr;
  // Block head, payload header, set header, group header, then the arrays.
  return HiVA_GetArray(m_pData + 16 + 32, k);
}

bool CVertexArrayNode::Setup(std::uint32_t k, const std::uint32_t* counts, std::uint32_t kind,
                             bool isStatic) {
  // Release also clears m_pTexture, so a texture set before a repeated Setup has to be set again.
  // Before the first Setup it is kept and goes into the headers below.
  if (m_pData) Release();
  m_nArrays = k;
  m_nKind = static_cast<std::int32_t>(kind);
  m_bStatic = isStatic ? 1 : 0;
  m_nTotal = 0;
  for (std::uint32_t i = 0; i < k; ++i) m_nTotal += PrimVertexCount(counts[i], kind);

  // Vertex-array data: payload header, the set, one group, then each array with its four elements.
  m_pData = NewBlock(16 * (4 + k + 4 * m_nTotal));
  // Rows are 16 bytes: four for the block, payload, set and group headers, one per array header
  // and four per vertex. Arrays of 3 and 6 vertices take 4 + 2 + 36 = 42 rows, or 672 bytes.
  InitDataBlock(m_pData, HIVA_TYPE_WORD0, HIVA_ARRAYS_WORD1, 4 + k + 4 * m_nTotal);
  std::uint8_t* at = m_pData + 16;
  PutWords(at, 0, 0, 0, 1);
  PutWords(at + 16, 0, 64 * m_nTotal + 32, 0xFFFFFFFFu, 1);
  PutWords(at + 32, 0, k, RegsAddress(m_pTexture), m_pTexture ? 1 : 0);
  at += 48;
  for (std::uint32_t i = 0; i < k; ++i) {
    const std::uint32_t v = PrimVertexCount(counts[i], kind);
    // Other methods rely on this layout: word 3 is the vertex count that bounds indexes, and word
    // 2, at byte 8, is the PRIM word that WriteTextureFields replaces.
    PutWords(at, i, 64 * v, PrimWord(), v);
    at += 16 + 64 * v;
  }

  // One matrix record with two identity matrices.
  m_pMatrices = NewBlock(16 * 11);
  // Three header rows and two matrices of four rows each make 11, which puts the matrices at bytes
  // 48 and 112.
  InitDataBlock(m_pMatrices, HIVA_TYPE_WORD0, HIVA_MATRICES_WORD1, 11);
  PutWords(m_pMatrices + 16, 0, 0, 0, 1);
  m_pWorld = reinterpret_cast<Matrix4*>(m_pMatrices + 32 + 16);
  m_pSecond = reinterpret_cast<Matrix4*>(m_pMatrices + 32 + 80);
  MatUnit(*m_pWorld);
  MatUnit(*m_pSecond);

  m_pPlug = reinterpret_cast<HiGPlugBlock*>(NewBlock(16 * 4));
  m_pPlug->type = HiGType{HIVA_TYPE_WORD0, HIVA_ARRAYS_WORD1};
  m_pPlug->rows = 4;
  m_pPlug->dataRefs = 2;
  InitRef(&HiGPlugRefs(m_pPlug)[0], HIVA_TYPE_WORD0, HIVA_ARRAYS_WORD1, m_pData);
  InitRef(&HiGPlugRefs(m_pPlug)[1], HIVA_TYPE_WORD0, HIVA_MATRICES_WORD1, m_pMatrices);
  // The block stores the address of the node's own member, as the micro plug does with m_nMicroArg
  // below, so the node must not move while the blocks exist.
  m_pPlug->args = addr32::ToAddr(&m_bBillboard);

  m_pMicroData = NewBlock(16 * kMicroDataRows);
  InitDataBlock(m_pMicroData, HIVA_MICRO_WORD0, HIVA_MICRO_WORD1, kMicroDataRows);
  m_pMicroPlug = reinterpret_cast<HiGPlugBlock*>(NewBlock(16 * 3));
  m_pMicroPlug->type = HiGType{HIVA_MICRO_WORD0, HIVA_MICRO_WORD1};
  m_pMicroPlug->rows = 3;
  m_pMicroPlug->dataRefs = 1;
  InitRef(&HiGPlugRefs(m_pMicroPlug)[0], HIVA_MICRO_WORD0, HIVA_MICRO_WORD1, m_pMicroData);
  HiGFindPlugTableEntry(m_pMicroPlug);
  m_pMicroPlug->args = addr32::ToAddr(&m_nMicroArg);

  // Runs last, once the blocks are filled and linked. Release and Draw choose the plug-in by
  // m_bStatic again, so the flag must stay unchanged until Release.
  if (m_bStatic)
    HiPlugVertexArrayS(m_pPlug, HIG_PROCESS_INIT);
  else
    HiPlugVertexArray(m_pPlug, HIG_PROCESS_INIT);
  HiGCallPlugTree(m_pMicroPlug, HIG_PROCESS_INIT);
  return true;
}

void CVertexArrayNode::Release(int) {
  // The plug-ins are ended while their blocks still exist, since the plug blocks refer to the data
  // and matrix blocks. The null checks make a second call, or one without Setup, harmless.
  if (m_pPlug) {
    if (m_bStatic)
      HiPlugVertexArrayS(m_pPlug, HIG_PROCESS_END);
    else
      HiPlugVertexArray(m_pPlug, HIG_PROCESS_END);
  }
  if (m_pMicroPlug) HiGCallPlugTree(m_pMicroPlug, HIG_PROCESS_END);
  for (std::uint8_t* block : {reinterpret_cast<std::uint8_t*>(m_pPlug), m_pData, m_pMatrices,
                              reinterpret_cast<std::uint8_t*>(m_pMicroPlug), m_pMicroData}) {
    delete[] block;
  }
  m_pPlug = m_pMicroPlug = nullptr;
  m_pData = m_pMatrices = m_pMicroData = nullptr;
  m_pWorld = m_pSecond = nullptr;
  m_nTotal = 0;
  m_nKind = -1;
  m_nArrays = 0;
  // Only the reference is dropped; the node does not free the texture record.
  m_pTexture = nullptr;
}

// Returns null without data or when the array or vertex index is out of range, which the setters
// take as nothing to write.
float* CVertexArrayNode::SegElement(std::uint32_t array, std::uint32_t i, int element) const {
  std::uint8_t* header = GetArrayHeader(array);
  if (header == nullptr || i >= Word(header, 3)) return nullptr;
  switch (element) {
    case 0:
      return HiVA_GetPosition(header, i);
    case 1:
      return HiVA_GetNormal(header, i);
    case 2:
      return HiVA_GetST(header, i);
    default:
      return HiVA_GetColour(header, i);
  }
}

float* CVertexArrayNode::Element(std::uint32_t i, int element) const {
  if (m_pData == nullptr || m_nArrays == 0) return nullptr;
  std::uint32_t array = 0;
  // Turns the overall index into an array and a local index: with counts 3 and 6, vertex 4 becomes
  // vertex 1 of array 1. The last array is never subtracted, so index 9 arrives there as 6 and
  // SegElement rejects it.
  while (array + 1 < m_nArrays) {
    const std::uint32_t count = Word(GetArrayHeader(array), 3);
    if (i < count) break;
    i -= count;
    ++array;
  }
  return SegElement(array, i, element);
}

// Copies four floats, so the caller must supply the fourth too. It replaces the word holding the
// skip bit of SetSegVertexCount, which therefore has to be called after the positions are written.
void CVertexArrayNode::SetXYZ(std::uint32_t i, const float xyzw[4]) {
  if (float* p = Element(i, 0)) std::memcpy(p, xyzw, 16);
}

void CVertexArrayNode::SetUV(std::uint32_t i, const float st[2]) {
  if (float* p = Element(i, 2)) {
    p[0] = st[0], p[1] = st[1], p[2] = 1.0f, p[3] = 0.0f;
  }
}

void CVertexArrayNode::SetRGBA(std::uint32_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                               std::uint8_t a) {
  // Components are stored as floats in the range 0 to 255, not scaled to 1.
  if (float* p = Element(i, 3)) {
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
}

// Red is in the top byte and alpha in the lowest: 0xFF804020 gives 255, 128, 64, 32.
void CVertexArrayNode::SetColor32(std::uint32_t i, std::uint32_t rgba) {
  SetRGBA(i, rgba >> 24, rgba >> 16 & 0xFF, rgba >> 8 & 0xFF, rgba & 0xFF);
}

void CVertexArrayNode::SetSegXYZ(std::uint32_t array, std::uint32_t i, const float xyzw[4]) {
  if (float* p = SegElement(array, i, 0)) std::memcpy(p, xyzw, 16);
}

void CVertexArrayNode::SetSegUV(std::uint32_t array, std::uint32_t i, const float st[2]) {
  if (float* p = SegElement(array, i, 2)) {
    p[0] = st[0], p[1] = st[1], p[2] = 1.0f, p[3] = 0.0f;
  }
}

void CVertexArrayNode::SetSegRGBA(std::uint32_t array, std::uint32_t i, std::uint8_t r, std::uint8_t g,
                                  std::uint8_t b, std::uint8_t a) {
  if (float* p = SegElement(array, i, 3)) {
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
}

void CVertexArrayNode::SetColorAll(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  for (std::uint32_t i = 0; i < m_nTotal; ++i) SetRGBA(i, r, g, b, a);
}

// Marks vertices instead of changing the stored count, so a later call can show them again. For
// sprites, n = 1 keeps the first two vertices; n = 0 skips the whole array, and an n beyond the
// array's size clears the bit throughout.
void CVertexArrayNode::SetSegVertexCount(std::uint32_t array, std::uint32_t n) {
  std::uint8_t* header = GetArrayHeader(array);
  if (header == nullptr) return;
  const std::uint32_t m = PrimVertexCount(n, static_cast<std::uint32_t>(m_nKind));
  const std::uint32_t count = Word(header, 3);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Bit 15 of the position's fourth word: the vector-unit drawing skips the vertex.
    auto* w = reinterpret_cast<std::uint32_t*>(HiVA_GetPosition(header, i)) + 3;
    *w = i < m ? (*w & ~0x8000u) : (*w | 0x8000u);
  }
}

// The texture appears in two places, as the packet address and flag in the group header and as the
// texture bit in each array's PRIM word, and both must agree. SetAntiAlias only stores its flag,
// which reaches existing headers through this rewrite.
void CVertexArrayNode::WriteTextureFields() {
  if (m_pData == nullptr) return;
  std::uint8_t* group = m_pData + 16 + 32;
  PutWords(group, Word(group, 0), Word(group, 1), RegsAddress(m_pTexture), m_pTexture ? 1 : 0);
  for (std::uint32_t k = 0; k < m_nArrays; ++k) {
    std::uint8_t* header = GetArrayHeader(k);
    const std::uint32_t prim = PrimWord();
    std::memcpy(header + 8, &prim, 4);
  }
}

void CVertexArrayNode::SetTexture(TexRecord* record) {
  m_pTexture = record;
  WriteTextureFields();
}

void CVertexArrayNode::SetMatrix(const Matrix4& m) {
  // Before Setup there is no matrix block and the call is ignored, so the matrix must be set
  // afterwards; Setup itself starts with identity.
  if (m_pWorld == nullptr) return;
  MatCopy(*m_pWorld, m);
  MatCopy(*m_pSecond, m);
}

void CVertexArrayNode::Draw() {
  if (!m_bVisible) return;
  const CProjection* projection = CCameraNode::GetCurrent();
  HiPCamera_SetClipParams(2048.0f, 2048.0f, projection->m_fNear, projection->m_fFar);
  // The texture gets its own DMA packet, finished before the plug-ins run, so that it is resident
  // when the vertices are drawn.
  if (m_pTexture) {
    HiDmaPacket packet;
    HiDma_Begin(&packet);
    TexRecord_MakeResident(m_pTexture, &packet);
    HiDma_End(&packet);
  }
  if (m_pPlug == nullptr) return;
  // Static data skip the PRE_CALC step that dynamic data go through on each draw. In both paths
  // the micro plug runs before the vertex array's POST_CALC.
  if (m_bStatic) {
    HiPlugVertexArrayMicro(m_pMicroPlug, HIG_PROCESS_POST_CALC);
    HiPlugVertexArrayS(m_pPlug, HIG_PROCESS_POST_CALC);
  } else {
    HiPlugVertexArray(m_pPlug, HIG_PROCESS_PRE_CALC);
    HiPlugVertexArrayMicro(m_pMicroPlug, HIG_PROCESS_POST_CALC);
    HiPlugVertexArray(m_pPlug, HIG_PROCESS_POST_CALC);
  }
}
