#pragma once
// The quad item of 2D screens: a double-buffered two-triangle strip on an optional texture, placed
// in the 640 x 448 screen by its top-left corner, with colours halved into the GS range.
#include <cstdint>

#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/SceneNode.h"
#include "Lib/Utillty/Color.h"
#include "Menu/Main/MenuItemState.h"
#include "qmk/console/VuMath.h"

struct TexRecord;

class CMenuSprite : public CSceneNode, public CMenuItemState {
 public:
  CMenuSprite();
  ~CMenuSprite() override;

  // A width or height of -1 takes the texture's own size; the colour becomes white.
  void Setup(TexRecord* texture, float width, float height, std::uint16_t z);
  // (x, y) is the top-left corner in screen pixels.
  void SetPos(float x, float y);
  void SetSize(float width, float height);
  void SetVertex(int i, const Vector4& v);
  void AddVertexOffset(int i, const Vector4& d);
  void SetPriority(std::uint16_t z) { m_nZ = z; }
  float GetWidth() const { return m_fWidth; }
  float GetHeight() const { return m_fHeight; }
  void SetTexture(TexRecord* texture);
  TexRecord* GetTexture() const { return m_Prim.GetTexture(); }
  void SetUV(int i, const float uv[2]);
  void SetUVRect(const float first[2], const float second[2]);
  // Offset and size in texels; the quad takes the size.
  void SetTexRect(const float offset[2], const float size[2]);
  void SetColor(const CColor& color);
  void SetVertexColor(int i, const CColor& color);
  // The stored (halved) bytes of vertex i over 255.
  CColor GetVertexColor(int i) const;
  void SetAlpha(float alpha);
  void SetAlpha8(std::uint8_t alpha);
  void Flip() { m_Prim.Flip(); }
  void ReleasePrim() { m_Prim.Release(); }
  void Draw() override;

  CPrimitiveNode m_Prim;
  float m_fWidth = 0.0f;
  float m_fHeight = 0.0f;
  std::uint16_t m_nZ = 65535;
  Matrix4 m_Matrix;
  Vector4 m_aCorner[4];

 private:
  void CenterCorners();
  // Writes both buffers; the other one stays current.
  template <class F>
  void BothBuffers(F write) {
    write();
    m_Prim.Flip();
    write();
  }
};
