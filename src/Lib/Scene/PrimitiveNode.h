#pragma once
// The primitive node: a scene node that keeps its vertices directly as a GS packet (PRIM, then a
// REGLIST stream of ST, RGBAQ and XYZF2 per vertex) in one or two buffers and sends it, after its
// texture's register packet, through the DMA packet builder. Sprites, fonts, menus and the HUD use it.
#include <cstdint>

#include "Lib/HiG/HiDma.h"
#include "Lib/Scene/SceneNode.h"

struct TexRecord;

// Vertices of n primitives of a GS kind (0 point ... 6 sprite); 0 for kinds above 6.
std::uint32_t PrimVertexCount(std::uint32_t n, std::uint32_t kind);
// The kind as written into a PRIM word: itself for 1-6, else 0.
std::uint32_t PrimGsKind(std::uint32_t kind);

class CPrimitiveNode : public CSceneNode {
 public:
  // Buffer modes (bit value 4 added: two buffers swapped by Flip).
  enum : std::uint32_t { kModeHeap = 0, kModeFrame = 1, kModePersistent = 2, kModeDouble = 4 };

  CPrimitiveNode();
  ~CPrimitiveNode() override;

  // One heap buffer for n primitives of the kind; nothing is done when both are unchanged.
  bool Setup(std::uint32_t n, std::uint32_t kind);
  // Buffers by mode (1 in this frame's packet area, 2 persistent packets, each optionally + 4).
  bool SetupEx(std::uint32_t n, std::uint32_t kind, std::uint32_t mode);
  // Frees the buffers where they came from and clears the node (mode and current stay). Hides the
  // deferred-delete Release of the base, which a CSceneNode pointer still reaches.
  void Release(int = 0);

  void SetXYZ(std::uint32_t i, const float xyz[3]);
  void SetUV(std::uint32_t i, const float st[2]);
  void SetRGBA(std::uint32_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  void GetRGBA(std::uint32_t i, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b, std::uint8_t* a) const;
  void SetColor32(std::uint32_t i, std::uint32_t rgba);
  void SetColorAll(std::uint32_t rgba);
  void SetAlphaAll(std::uint8_t a);

  void SetTexture(TexRecord* record, bool keepClamp = false);
  TexRecord* GetTexture() const { return m_pTexture; }
  void SetTextureClamp(int wms, int wmt, int minu, int maxu, int minv, int maxv);

  void Draw() override;
  // Sends only the first n primitives' vertices; returns the new quadword count.
  std::uint32_t SetDrawCount(std::uint32_t n);
  // Draws n primitives (-1: all), then restores the set-up count.
  void DrawPartial(std::int32_t n);
  void Flip();

  std::uint8_t* GetBuffer() const { return m_pBuffer[m_nCurrent]; }

  std::uint8_t m_bVisible;
  std::uint32_t m_nVertexCount;
  std::uint32_t m_nKind;
  std::uint32_t m_nPrimCount;
  std::uint32_t m_nMode;
  TexRecord* m_pTexture;
  std::uint8_t* m_pBuffer[2];
  HiDmaHandle m_hPacket[2];
  std::uint32_t m_nCurrent;
  std::uint32_t m_nQwc;

 private:
  void FreeBuffers();
  void WriteHeaders(std::uint8_t* buffer) const;
  void WritePrim(std::uint8_t* buffer) const;
  std::uint8_t* Vertex(std::uint32_t i) const;
};
