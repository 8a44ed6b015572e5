// The primitive node: its GS packet buffers, vertex encoding and drawing.
#include "Lib/Scene/PrimitiveNode.h"

#include <cmath>
#include <cstring>

#include "Lib/HiG/HiG.h"
#include "Lib/HiG/TexResidency.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Texture/TexRecord.h"
#include "qmk/console/GsPacketLayout.h"

namespace {

// Builds GS packets for simple primitives: 48 header bytes, then 24 bytes for each vertex. Setup
// or SetupEx must come first, since they choose the memory, fix the vertex count and write the
// headers. The vertex setters then write into the current buffer, and Draw sends it with the
// texture's registers in front. In double mode Draw also switches buffers, so the next writes go
// to the other one.
constexpr std::uint32_t kVertexBytes = 24;
constexpr std::uint32_t kHeaderBytes = 48;
constexpr std::uint64_t kPrimIip = 1u << 3, kPrimTme = 1u << 4, kPrimAbe = 1u << 6;

// Header plus vertices, rounded up to whole 16-byte quadwords: 3 vertices need 120 bytes and get
// 128, 4 need exactly 144.
std::uint32_t BufferBytes(std::uint32_t vertices) { return (kVertexBytes * vertices + 63) / 16 * 16; }

// Float to integer by truncation toward zero; values outside the 64-bit range (and NaN) give 0,
// where a plain conversion would be undefined.
std::int64_t Truncate(float f) {
  // Written as a negated test because NaN fails every comparison.
  if (!(std::fabs(f) < 9.0e18f)) return 0;
  return static_cast<std::int64_t>(f);
}

// The A+D register packet of a texture: GIF tag (loop count in its low 15 bits), then the pairs.
std::uint32_t RegRows(TexRecord* record) {
  // The added row is the tag itself: a loop count of 5 gives 6 rows.
  return (static_cast<std::uint32_t>(TexRecord_GetRegPacket(record)->tag.lo) & 0x7FFF) + 1;
}

void AddTexture(TexRecord* record, HiDmaPacket* packet) {
  // The texture has to be resident before the registers that select it take effect, so this order
  // must stay.
  TexRecord_MakeResident(record, packet);
  HiDma_AddDirect(packet, TexRecord_GetRegPacket(record), RegRows(record));
}

}  // namespace

// Gives the vertices needed for n primitives of a GS kind. Four separate triangles (3) take 12,
// while a strip or fan (4, 5) takes 6 because neighbours share vertices. An unknown kind gives 0,
// so nothing is drawn for it.
std::uint32_t PrimVertexCount(std::uint32_t n, std::uint32_t kind) {
  switch (kind) {
    case 0:
      return n;
    case 1:
      return 2 * n;
    case 2:
      return n + 1;
    case 3:
      return 3 * n;
    case 4:
    case 5:
      return n + 2;
    case 6:
      return 2 * n;
    default:
      return 0;
  }
}

std::uint32_t PrimGsKind(std::uint32_t kind) { return kind >= 1 && kind <= 6 ? kind : 0; }

CPrimitiveNode::CPrimitiveNode()
    : m_bVisible(1),
      m_nVertexCount(0),
      m_nKind(0),
      m_nPrimCount(0),
      m_nMode(0),
      m_pTexture(nullptr),
      m_pBuffer{nullptr, nullptr},
      m_hPacket{nullptr, nullptr},
      m_nCurrent(0),
      m_nQwc(0) {}

CPrimitiveNode::~CPrimitiveNode() { Release(); }

void CPrimitiveNode::FreeBuffers() {
  // Each buffer goes back where it came from: heap, persistent packet, or nothing for the frame area.
  switch (m_nMode & ~kModeDouble) {
    case kModeHeap:
      for (std::uint8_t*& b : m_pBuffer) delete[] b;
      break;
    case kModePersistent:
      for (HiDmaHandle h : m_hPacket) HiDma_FreePacket(h);
      break;
    default:
      break;
  }
  // Nulled so that a second release frees nothing twice, and so that the setters and Draw see
  // there is no buffer.
  m_pBuffer[0] = m_pBuffer[1] = nullptr;
  m_hPacket[0] = m_hPacket[1] = nullptr;
}

void CPrimitiveNode::Release(int) {
  FreeBuffers();
  // With the counts at zero, a later Setup of the same non-empty shape builds a new buffer instead
  // of returning early.
  m_nVertexCount = m_nKind = m_nPrimCount = 0;
  m_pTexture = nullptr;
  m_nQwc = 0;
}

void CPrimitiveNode::WritePrim(std::uint8_t* buffer) const {
  // The kind fills the low bits, with smooth shading and blending on: textured triangles give 3 +
  // 8 + 16 + 64 = 91, untextured ones 75.
  const std::uint64_t prim = PrimGsKind(m_nKind) | kPrimIip | kPrimAbe | (m_pTexture ? kPrimTme : 0);
  std::memcpy(buffer + 16, &prim, 8);
}

void CPrimitiveNode::WriteHeaders(std::uint8_t* buffer) const {
  if (buffer == nullptr) return;
  // One loop of one register, PRIM. Its value fills half a quadword, and the zeroed rest is
  // padding.
  const GifTag primTag{MakeGifTagLo(1, false, false, 0, GIF_REGLIST, 1), 0x00000000FFFFFFF0ull};
  // The register list is read from the lowest digit: 2 is ST, 1 is RGBAQ, 4 is XYZF2. That order
  // fixes the vertex layout, with ST at byte 0, colour and Q at 8 and position at 16, which the
  // setters rely on. This tag also ends the packet.
  const GifTag vertexTag{MakeGifTagLo(m_nVertexCount, true, false, 0, GIF_REGLIST, 3), 0xF412};
  std::memcpy(buffer, &primTag, 16);
  std::memset(buffer + 16, 0, 16);
  WritePrim(buffer);
  std::memcpy(buffer + 32, &vertexTag, 16);
}

bool CPrimitiveNode::Setup(std::uint32_t n, std::uint32_t kind) {
  // An unchanged shape keeps its buffer together with the vertices already written.
  if (n == m_nPrimCount && kind == m_nKind && (m_nMode & ~kModeDouble) == kModeHeap) return true;
  // Must run before m_nMode changes, because the old mode tells how the old buffers are freed.
  FreeBuffers();
  m_nMode = kModeHeap;
  m_nCurrent = 0;
  m_nKind = kind;
  m_nPrimCount = n;
  m_nVertexCount = PrimVertexCount(n, kind);
  const std::uint32_t bytes = BufferBytes(m_nVertexCount);
  m_pBuffer[0] = new ("VertexArrayNode", __LINE__) std::uint8_t[bytes];
  // Vertices that are never set stay zero instead of holding heap leftovers.
  std::memset(m_pBuffer[0], 0, bytes);
  WriteHeaders(m_pBuffer[0]);
  m_nQwc = bytes / 16;
  return true;
}

bool CPrimitiveNode::SetupEx(std::uint32_t n, std::uint32_t kind, std::uint32_t mode) {
  const std::uint32_t base = mode & ~kModeDouble;
  // Frame memory belongs to one frame only, so that mode reserves again on each call even for the
  // same shape.
  if (base != kModeFrame && n == m_nPrimCount && kind == m_nKind && mode == m_nMode) return true;
  FreeBuffers();
  m_nMode = mode;
  m_nCurrent = 0;
  m_nKind = kind;
  m_nPrimCount = n;
  m_nVertexCount = PrimVertexCount(n, kind);
  const std::uint32_t bytes = BufferBytes(m_nVertexCount);
  if (base == kModeFrame) {
    // In frame mode the buffer takes its place in the packet stream here, not in Draw. The texture
    // must therefore be set before this call, so that its registers precede the vertices.
    if (m_pTexture) {
      HiDmaPacket packet;
      HiDma_Begin(&packet);
      AddTexture(m_pTexture, &packet);
      HiDma_End(&packet);
    }
    void* area = nullptr;
    HiDma_ReserveDirect(bytes, &area);
    m_pBuffer[0] = static_cast<std::uint8_t*>(area);
  } else if (base == kModePersistent) {
    for (int k = 0; k < ((mode & kModeDouble) ? 2 : 1); ++k) {
      void* data = nullptr;
      HiDma_MakeDirectPacket(&m_hPacket[k], bytes);
      HiDma_GetPacketData(m_hPacket[k], &data);
      m_pBuffer[k] = static_cast<std::uint8_t*>(data);
    }
  }
  m_nQwc = bytes / 16;
  WriteHeaders(m_pBuffer[0]);
  if (mode & kModeDouble) WriteHeaders(m_pBuffer[1]);
  return true;
}

std::uint8_t* CPrimitiveNode::Vertex(std::uint32_t i) const {
  std::uint8_t* buffer = m_pBuffer[m_nCurrent];
  // The setters drop a write when this is null, so an index past the end or a missing buffer does
  // no harm to memory.
  if (buffer == nullptr || i >= m_nVertexCount) return nullptr;
  return buffer + kHeaderBytes + kVertexBytes * i;
}

void CPrimitiveNode::SetXYZ(std::uint32_t i, const float xyz[3]) {
  std::uint8_t* v = Vertex(i);
  if (v == nullptr) return;
  // 2D coordinates in 448 lines map onto the 224-line field by the context's vertical scale.
  const auto x = static_cast<std::uint16_t>(Truncate((xyz[0] + 2048.0f) * 16.0f));
  const auto y = static_cast<std::uint16_t>(Truncate((g_HiG.m_fVScale * xyz[1] + 2048.0f) * 16.0f));
  // Depth keeps 24 bits, so a negative value wraps: -1 becomes 0xFFFFFF.
  const auto z = static_cast<std::uint64_t>(Truncate(xyz[2])) & 0xFFFFFF;
  // The top byte is the fog coefficient; 0xFF leaves the colour unfogged.
  const std::uint64_t xyzf = std::uint64_t{x} | std::uint64_t{y} << 16 | z << 32 | 0xFFull << 56;
  std::memcpy(v + 16, &xyzf, 8);
}

void CPrimitiveNode::SetUV(std::uint32_t i, const float st[2]) {
  if (std::uint8_t* v = Vertex(i)) std::memcpy(v, st, 8);
}

void CPrimitiveNode::SetRGBA(std::uint32_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                             std::uint8_t a) {
  std::uint8_t* v = Vertex(i);
  if (v == nullptr) return;
  const std::uint8_t rgba[4] = {r, g, b, a};
  // Q = 1 makes the GS use S and T as given, without perspective correction.
  const float q = 1.0f;
  std::memcpy(v + 8, rgba, 4);
  std::memcpy(v + 12, &q, 4);
}

void CPrimitiveNode::GetRGBA(std::uint32_t i, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b,
                             std::uint8_t* a) const {
  const std::uint8_t* v = Vertex(i);
  // A vertex that does not exist reads as all zeros.
  const std::uint8_t zero[4] = {};
  const std::uint8_t* c = v ? v + 8 : zero;
  *r = c[0], *g = c[1], *b = c[2], *a = c[3];
}

void CPrimitiveNode::SetColor32(std::uint32_t i, std::uint32_t rgba) {
  std::uint8_t r = rgba >> 24, g = rgba >> 16 & 0xFF, b = rgba >> 8 & 0xFF;
  // Alpha is halved with or without a texture, as 0x80 means 1.0 in GS blending. With a texture
  // 0xFF8040FF is stored as 7F, 40, 20, 7F, without one as FF, 80, 40, 7F, so the texture should
  // be set before the colours.
  const std::uint8_t a = (rgba & 0xFF) >> 1;
  if (m_pTexture) {
    // 0x80 is full intensity under texture modulation.
    r >>= 1, g >>= 1, b >>= 1;
  }
  SetRGBA(i, r, g, b, a);
}

void CPrimitiveNode::SetColorAll(std::uint32_t rgba) {
  // Reaches the current buffer only; in double mode the other one keeps its colours.
  for (std::uint32_t i = 0; i < m_nVertexCount; ++i) SetColor32(i, rgba);
}

void CPrimitiveNode::SetAlphaAll(std::uint8_t a) {
  for (std::uint32_t i = 0; i < m_nVertexCount; ++i) {
    // Byte 11 is the alpha of the colour at byte 8. The value is stored as given, not halved as in
    // SetColor32.
    if (std::uint8_t* v = Vertex(i)) v[11] = a;
  }
}

void CPrimitiveNode::SetTexture(TexRecord* record, bool keepClamp) {
  m_pTexture = record;
  // The PRIM value carries the texture bit, so both buffers need it rewritten. Colours already
  // written are not rescaled.
  if (m_pBuffer[0]) WritePrim(m_pBuffer[0]);
  if ((m_nMode & kModeDouble) && m_pBuffer[1]) WritePrim(m_pBuffer[1]);
  if (!keepClamp) SetTextureClamp(1, 1, 0, 1, 0, 1);
}

void CPrimitiveNode::SetTextureClamp(int wms, int wmt, int minu, int maxu, int minv, int maxv) {
  if (m_pTexture == nullptr) return;
  // The register packet belongs to the record: every node that draws it shares the clamp.
  const std::uint64_t clamp = (std::uint64_t(wms) & 3) | (std::uint64_t(wmt) & 3) << 2 |
                              (std::uint64_t(minu) & 0x3FF) << 4 | (std::uint64_t(maxu) & 0x3FF) << 14 |
                              (std::uint64_t(minv) & 0x3FF) << 24 | (std::uint64_t(maxv) & 0x3FF) << 34;
  TexRecord_GetRegPacket(m_pTexture)->clamp.data = clamp;
}

void CPrimitiveNode::Draw() {
  std::uint8_t* buffer = m_pBuffer[m_nCurrent];
  // Returns before the flip, so an undrawn node keeps writing into the same buffer.
  if (!m_bVisible || buffer == nullptr) return;
  const std::uint32_t base = m_nMode & ~kModeDouble;
  if (base == kModeHeap || base == kModePersistent) {
    HiDmaPacket packet;
    HiDma_Begin(&packet);
    if (m_pTexture) AddTexture(m_pTexture, &packet);
    if (base == kModeHeap)
      HiDma_AddDirect(&packet, buffer, m_nQwc);
    else
      HiDma_AddCallHandle(&packet, m_hPacket[m_nCurrent]);
    HiDma_End(&packet);
  }
  // Mode 1: the buffer already lies in this frame's packet area.
  Flip();
}

std::uint32_t CPrimitiveNode::SetDrawCount(std::uint32_t n) {
  std::uint8_t* buffer = m_pBuffer[m_nCurrent];
  if (buffer == nullptr) return m_nQwc;
  // More than were set up would send past the buffer.
  if (n > m_nPrimCount) n = m_nPrimCount;
  // Shortens what is sent without touching the vertices: 4 of 10 separate triangles give 12
  // vertices, 336 bytes and 21 quadwords. m_nVertexCount keeps the full size, so the setters still
  // reach every vertex.
  const std::uint32_t v = PrimVertexCount(n, m_nKind);
  const GifTag vertexTag{MakeGifTagLo(v, true, false, 0, GIF_REGLIST, 3), 0xF412};
  std::memcpy(buffer + 32, &vertexTag, 16);
  m_nQwc = BufferBytes(v) / 16;
  return m_nQwc;
}

void CPrimitiveNode::DrawPartial(std::int32_t n) {
  SetDrawCount(n < 0 ? m_nPrimCount : static_cast<std::uint32_t>(n));
  Draw();
  SetDrawCount(m_nPrimCount);
}

void CPrimitiveNode::Flip() {
  // Toggles between 0 and 1; a single buffer stays at index 0.
  if (m_nMode & kModeDouble) m_nCurrent = 1 - m_nCurrent;
}
