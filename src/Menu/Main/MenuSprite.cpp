// The quad item of 2D screens.
#include "Menu/Main/MenuSprite.h"

#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"

namespace {
// Keeps a quad as four corners around its own centre and turns them into screen vertices on each
// draw. Setup prepares the primitive that the texture, UV, colour and draw calls write to.
// Texture, UVs and colours go into both buffers straight away, while size, position and depth stay
// in the members until Draw writes them into the current buffer.
std::uint32_t Packed(const CColor& c) { return c.ToPacked(); }
}  // namespace

CMenuSprite::CMenuSprite() {
  MatUnit(m_Matrix);
  for (Vector4& c : m_aCorner) c = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

CMenuSprite::~CMenuSprite() { m_Prim.Release(); }

void CMenuSprite::Setup(TexRecord* texture, float width, float height, std::uint16_t z) {
  m_nZ = z;
  m_Prim.Release();
  m_Prim.SetupEx(2, 4, CPrimitiveNode::kModePersistent | CPrimitiveNode::kModeDouble);
  SetTexture(texture);
  if (texture && width == -1.0f) width = static_cast<float>(texture->picture.width);
  if (texture && height == -1.0f) height = static_cast<float>(texture->picture.height);
  SetSize(width, height);
  SetColor(CColor(255, 255, 255, 255));
}

void CMenuSprite::SetPos(float x, float y) {
  // The matrix places the quad's centre, with the origin at mid-screen. A 100 x 50 quad at (10,
  // 20) gets 10 + 50 - 320 = -260 and 20 + 25 - 224 = -179. The current size enters the sum, so
  // after a later SetSize the centre stays put and the top-left corner moves.
  m_Matrix.m[3][0] = x + m_fWidth / 2 - 320.0f;
  m_Matrix.m[3][1] = y + m_fHeight / 2 - 224.0f;
  m_Matrix.m[3][2] = 0.0f;
  m_Matrix.m[3][3] = 1.0f;
}

void CMenuSprite::SetSize(float width, float height) {
  m_fWidth = width;
  m_fHeight = height;
  // Rebuilds all four corners, so edits made through SetVertex or AddVertexOffset are lost.
  CenterCorners();
}

void CMenuSprite::CenterCorners() {
  const float w = m_fWidth / 2, h = m_fHeight / 2;
  // Corner order is top left, bottom left, top right, bottom right; SetUVRect lists its pairs in
  // the same order.
  m_aCorner[0] = Vector4{-w, -h, 0.0f, 1.0f};
  m_aCorner[1] = Vector4{-w, h, 0.0f, 1.0f};
  m_aCorner[2] = Vector4{w, -h, 0.0f, 1.0f};
  m_aCorner[3] = Vector4{w, h, 0.0f, 1.0f};
}

void CMenuSprite::SetVertex(int i, const Vector4& v) {
  m_aCorner[i] = v;
  // A w of 1 lets the matrix's translation apply in full, whatever the caller passed.
  m_aCorner[i].w = 1.0f;
}

void CMenuSprite::AddVertexOffset(int i, const Vector4& d) {
  m_aCorner[i].x += d.x;
  m_aCorner[i].y += d.y;
  m_aCorner[i].z += d.z;
}

void CMenuSprite::SetTexture(TexRecord* texture) {
  BothBuffers([&] { m_Prim.SetTexture(texture); });
}

void CMenuSprite::SetUV(int i, const float uv[2]) {
  BothBuffers([&] { m_Prim.SetUV(static_cast<std::uint32_t>(i), uv); });
}

void CMenuSprite::SetUVRect(const float first[2], const float second[2]) {
  const float uv[4][2] = {
      {first[0], first[1]}, {first[0], second[1]}, {second[0], first[1]}, {second[0], second[1]}};
  for (int i = 0; i < 4; ++i) SetUV(i, uv[i]);
}

void CMenuSprite::SetTexRect(const float offset[2], const float size[2]) {
  const TexRecord* t = GetTexture();
  const float w = TexRecord_GetTexWidth(t), h = TexRecord_GetTexHeight(t);
  // Texels become fractions of the texture: on a 128 x 64 texture, offset (32, 16) and size (64,
  // 32) give (0.25, 0.25) to (0.75, 0.75). The texture must be set before this call.
  const float first[2] = {offset[0] / w, offset[1] / h};
  const float second[2] = {(offset[0] + size[0]) / w, (offset[1] + size[1]) / h};
  SetUVRect(first, second);
  SetSize(size[0], size[1]);
}

void CMenuSprite::SetColor(const CColor& color) {
  BothBuffers([&] { m_Prim.SetColorAll(Packed(color)); });
}

void CMenuSprite::SetVertexColor(int i, const CColor& color) {
  BothBuffers([&] { m_Prim.SetColor32(static_cast<std::uint32_t>(i), Packed(color)); });
}

CColor CMenuSprite::GetVertexColor(int i) const {
  std::uint8_t r, g, b, a;
  m_Prim.GetRGBA(static_cast<std::uint32_t>(i), &r, &g, &b, &a);
  return CColor(static_cast<int>(r), g, b, a);
}

void CMenuSprite::SetAlpha(float alpha) {
  // The fraction is dropped: 0.5 gives 127, which SetAlpha8 stores as 63. Values outside 0 to 1
  // don't clamp, since the byte keeps only the low eight bits.
  SetAlpha8(static_cast<std::uint8_t>(static_cast<int>(alpha * 255.0f)));
}

void CMenuSprite::SetAlpha8(std::uint8_t alpha) {
  BothBuffers([&] { m_Prim.SetAlphaAll(alpha / 2); });
}

void CMenuSprite::Draw() {
  if (!m_bVisible) return;
  for (int i = 0; i < 4; ++i) {
    Vector4 p;
    MatApply(p, m_Matrix, m_aCorner[i]);
    // The transformed z is dropped; all four vertices share m_nZ, so the quad stays flat in depth.
    const float xyz[3] = {p.x, p.y, static_cast<float>(m_nZ)};
    m_Prim.SetXYZ(static_cast<std::uint32_t>(i), xyz);
  }
  BeginDraw();
  m_Prim.Draw();
  EndDraw();
}
