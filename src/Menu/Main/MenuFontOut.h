#pragma once
// The glyph-string item: short strings (numbers, scores, names) drawn as a row of sprite primitives
// cut from one texture by an "SPD" glyph table, with a built-in table of digits and signs.
#include <cstddef>
#include <cstdint>

#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/SceneNode.h"
#include "Lib/Utillty/Color.h"
#include "Menu/Main/MenuItemState.h"
#include "qmk/console/VuMath.h"

struct TexRecord;

// "SPD" image: 16-byte header, then 32-byte glyph entries.
struct SpdHeader {
  char magic[4];
  std::uint32_t count;
  std::uint32_t width, height;
};
struct SpdGlyph {
  char key[16];
  float u, v, width, height;
};
static_assert(sizeof(SpdHeader) == 16 && sizeof(SpdGlyph) == 32);
// The largest place or size a glyph entry may give, in texels.
constexpr float kSpdMaxTexels = 4096.0f;

class CMenuFontOut : public CSceneNode, public CMenuItemState {
 public:
  CMenuFontOut();
  ~CMenuFontOut() override;

  void Create(TexRecord* texture, std::uint32_t capacity, std::uint16_t z);
  // 0 on an "SPD" image; otherwise non-zero and the table stays. The image must hold its table.
  int SetFontData(const void* image);
  // An image read from a file of `size` bytes holds its header and every glyph entry it counts.
  static bool SpdImageFits(const void* image, std::size_t size);
  // Ignored when longer than the capacity.
  void SetString(const char* text);
  // Alignment 0: x is the right end, 1 the centre, 2 the left end; y is the top edge.
  void SetPos(float x, float y, int alignment);
  // The string drawn `scale` times its glyphs' size (x and y) about its centre; its place stays.
  void SetScale(float scale);
  virtual void Transform(const Matrix4& m);
  virtual void SetVertexPos(std::uint32_t i, const Vector4& p);
  virtual void SetUV(std::uint32_t i, const float uv[2]);
  virtual void SetColor(const CColor& c);
  virtual void SetRGBA(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  void Draw() override;

  Vector4* m_aPos = nullptr;  // 2 x capacity positions in the game heap
  std::uint32_t m_nPosCount = 0;
  CPrimitiveNode m_Prim;
  TexRecord* m_pTexture = nullptr;
  std::uint16_t m_nZ = 65535;
  std::uint32_t m_nVertexCount = 0, m_nCapacity = 0, m_nGlyphs = 0;
  float m_fWidth = 0.0f, m_fHeight = 0.0f;
  float m_fSpacing = 0.0f;
  const SpdGlyph* m_pTable;
  const SpdHeader* m_pHeader;
  Matrix4 m_Matrix;

 private:
  const SpdGlyph* Find(const char* at) const;
};
