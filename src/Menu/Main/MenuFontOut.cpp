// The glyph-string item.
#include "Menu/Main/MenuFontOut.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Lib/Memory/GameNew.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"

namespace {

// The built-in table (texture 256 x 256, glyphs 18 x 16), until a screen binds its own.
struct DefaultTable {
  SpdHeader header;
  SpdGlyph glyphs[36];
};
SpdGlyph G(const char* key, float u, float v) {
  SpdGlyph g{};
  // At most 15 characters are copied into the zeroed key, so it stays terminated.
  std::strncpy(g.key, key, sizeof g.key - 1);
  g.u = u, g.v = v, g.width = 18.0f, g.height = 16.0f;
  return g;
}
const DefaultTable& Default() {
  // Built on the first call and kept until the program ends, so items can point at it without
  // owning it.
  static const DefaultTable table = [] {
    DefaultTable t{};
    std::memcpy(t.header.magic, "SPD", 4);
    // The count must equal the number of entries stored below, 36, and the size of the glyphs
    // array; n is not checked against either.
    t.header.count = 36, t.header.width = 256, t.header.height = 256;
    int n = 0;
    for (int d = 0; d < 10; ++d) {
      const char key[2] = {static_cast<char>('0' + d), 0};
      // The digits stand side by side in the top row: "7" starts at u = 126.
      t.glyphs[n++] = G(key, 18.0f * d, 0);
    }
    t.glyphs[n++] = G("@", 36, 16);
    t.glyphs[n++] = G("+", 0, 16);
    t.glyphs[n++] = G("-", 18, 16);
    // Several keys may name the same cell of the picture.
    for (const char* k : {"~", "%", "!"}) t.glyphs[n++] = G(k, 90, 16);
    t.glyphs[n++] = G("?", 108, 16);
    for (const char* k : {"e", "E", "p", "P", "."}) t.glyphs[n++] = G(k, 126, 16);
    for (const char* k : {"y", "Y"}) t.glyphs[n++] = G(k, 36, 32);
    for (const char* k : {"m", "M"}) t.glyphs[n++] = G(k, 54, 32);
    for (const char* k : {"f", "F"}) t.glyphs[n++] = G(k, 72, 32);
    for (const char* k : {"w", "W", "i", "I", "s", "S", "t", "T"}) t.glyphs[n++] = G(k, 0, 0);
    return t;
  }();
  return table;
}

}  // namespace

// Binding the built-in table here lets Find work before any SetFontData, and the unit matrix is
// what SetPos and SetScale then write single elements of.
CMenuFontOut::CMenuFontOut() : m_pTable(Default().glyphs), m_pHeader(&Default().header) { MatUnit(m_Matrix); }

CMenuFontOut::~CMenuFontOut() {
  m_Prim.Release();
  delete[] m_aPos;
}

// Must come before SetString, which refuses text longer than the capacity set here. It may be
// called again: the old positions and primitives are released first. The bound glyph table is left
// as it is.
void CMenuFontOut::Create(TexRecord* texture, std::uint32_t capacity, std::uint16_t z) {
  m_pTexture = texture;
  // Like every array of the game, in the game heap.
  delete[] m_aPos;
  m_aPos = capacity ? new (__FILE__, __LINE__) Vector4[2 * capacity] : nullptr;
  // Stays 0 when there is no array; SetVertexPos and Transform rely on this count as their bound.
  m_nPosCount = m_aPos ? 2 * capacity : 0;
  for (std::uint32_t i = 0; i < m_nPosCount; ++i) m_aPos[i] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  m_nZ = z;
  m_nCapacity = capacity;
  m_nVertexCount = 2 * capacity;
  m_Prim.Release();
  m_Prim.Setup(capacity, 6);
  m_Prim.SetTexture(texture);
}

// Compares just the three letters and looks at neither count nor coordinates, so an image read
// from a file has to pass SpdImageFits first. The image is not copied and must outlive its use by
// the item.
int CMenuFontOut::SetFontData(const void* image) {
  const int diff = std::memcmp(image, "SPD", 3);
  if (diff != 0) return diff;
  m_pHeader = static_cast<const SpdHeader*>(image);
  m_pTable = reinterpret_cast<const SpdGlyph*>(static_cast<const std::uint8_t*>(image) + 16);
  return 0;
}

bool CMenuFontOut::SpdImageFits(const void* image, std::size_t size) {
  if (!image || size < sizeof(SpdHeader) || std::memcmp(image, "SPD", 3) != 0) return false;
  const auto* header = static_cast<const SpdHeader*>(image);
  // Dividing the space left, instead of multiplying the count, keeps a huge count from
  // overflowing. A file of 1168 bytes has room for (1168 - 16) / 32 = 36 entries.
  if (header->count > (size - sizeof(SpdHeader)) / sizeof(SpdGlyph)) return false;
  // Places and sizes are texels of one picture: anything else (not a number, beyond any texture) is
  // damage, and would overflow the whole-pixel placement of the string.
  const auto* glyphs = reinterpret_cast<const SpdGlyph*>(header + 1);
  for (std::uint32_t i = 0; i < header->count; ++i) {
    // The finite test is needed beside the limit because a comparison with a NaN is false and
    // would let it through.
    for (const float f : {glyphs[i].u, glyphs[i].v, glyphs[i].width, glyphs[i].height})
      if (!std::isfinite(f) || std::fabs(f) > kSpdMaxTexels) return false;
  }
  return true;
}

// Answers the first entry whose key is a prefix of the text, so table order decides between keys
// that both match.
const SpdGlyph* CMenuFontOut::Find(const char* at) const {
  for (std::uint32_t i = 0; i < m_pHeader->count; ++i) {
    const SpdGlyph& g = m_pTable[i];
    // A key may fill all 16 bytes without a terminator, hence the bounded length. An empty key is
    // passed over, as it would match any text.
    const std::size_t n = strnlen(g.key, sizeof g.key);
    if (n != 0 && std::strncmp(at, g.key, n) == 0) return &g;
  }
  return nullptr;
}

// Works in two passes: the first measures the string, the second lays the quads out around the
// origin, two opposite corners per glyph. Each character takes one slot, found or not. Text that
// is too long leaves the previous string in place.
void CMenuFontOut::SetString(const char* text) {
  const std::size_t len = std::strlen(text);
  if (len > m_nCapacity) return;
  std::uint32_t count = 0;
  float width = 0.0f, height = 0.0f;
  for (std::size_t p = 0; p < len; ++p, ++count) {
    if (const SpdGlyph* g = Find(text + p)) {
      width += g->width;
      height = std::max(height, g->height);
    }
  }
  // Spacing lies between glyphs, so it counts once less than they do: three glyphs of 18 with
  // spacing 2 give 54 + 4 = 58. The cast comes before the subtraction because an unsigned 0 - 1
  // would wrap for an empty string.
  width += (static_cast<float>(count) - 1.0f) * m_fSpacing;
  m_fWidth = width;
  m_fHeight = height;
  // Texel places are divided by the texture's own size, not by the size in the table's header: at
  // a width of 256, u = 18 becomes about 0.07.
  const float tw = TexRecord_GetTexWidth(m_pTexture);
  const float th = TexRecord_GetTexHeight(m_pTexture);
  float pen = -width / 2;
  for (std::uint32_t k = 0; k < count; ++k) {
    const SpdGlyph* g = Find(text + k);
    if (!g) {
      // No glyph: the slot stays an empty quad.
      SetVertexPos(2 * k, Vector4{pen, 0.0f, 0.0f, 1.0f});
      SetVertexPos(2 * k + 1, Vector4{pen, 0.0f, 0.0f, 1.0f});
      continue;
    }
    const float uv0[2] = {g->u / tw, g->v / th}, uv1[2] = {(g->u + g->width) / tw, (g->v + g->height) / th};
    SetUV(2 * k, uv0);
    SetVertexPos(2 * k, Vector4{pen, -height / 2, 0.0f, 1.0f});
    SetUV(2 * k + 1, uv1);
    SetVertexPos(2 * k + 1, Vector4{pen + g->width, height / 2, 0.0f, 1.0f});
    pen += g->width + m_fSpacing;
  }
  m_nGlyphs = count;
}

// Moves from screen coordinates to an origin at (320, 224). The quads are centred on the origin,
// so half the size is added or taken off, cut to whole pixels. With width 58, x = 620 and
// alignment 0 the centre goes to 271 and the right edge to 300, which is 620 - 320. The size is
// the one SetString measured last, so a string of another size needs a new call.
void CMenuFontOut::SetPos(float x, float y, int alignment) {
  const float hw = static_cast<float>(static_cast<int>(m_fWidth / 2));
  const float hh = static_cast<float>(static_cast<int>(m_fHeight / 2));
  float tx;
  switch (alignment) {
    case 0:
      tx = x - 320.0f - hw;
      break;
    case 1:
      tx = x - 320.0f;
      break;
    case 2:
      tx = x - 320.0f + hw;
      break;
    default:
      // Any other alignment leaves the whole position unchanged, y included.
      return;
  }
  m_Matrix.m[3][0] = tx;
  m_Matrix.m[3][1] = y - 224.0f + hh;
  m_Matrix.m[3][2] = 0.0f;
  m_Matrix.m[3][3] = 1.0f;
}

// Touches only the diagonal while SetPos writes only the last row, so the two can be called in
// either order.
void CMenuFontOut::SetScale(float scale) {
  m_Matrix.m[0][0] = scale;
  m_Matrix.m[1][1] = scale;
}

// Reads the untransformed positions in m_aPos and writes the results to the primitives, so
// repeated calls do not add up. The depth is m_nZ, whatever the matrix gives.
void CMenuFontOut::Transform(const Matrix4& m) {
  for (std::uint32_t i = 0; i < m_nVertexCount && i < m_nPosCount; ++i) {
    Vector4 p;
    MatApply(p, m, m_aPos[i]);
    const float xyz[3] = {p.x, p.y, static_cast<float>(m_nZ)};
    m_Prim.SetXYZ(i, xyz);
  }
}

void CMenuFontOut::SetVertexPos(std::uint32_t i, const Vector4& p) {
  if (i >= m_nPosCount) return;
  m_aPos[i] = p;
  // The translation in the matrix's last row takes effect through w, so it is forced to 1.
  m_aPos[i].w = 1.0f;
}

void CMenuFontOut::SetUV(std::uint32_t i, const float uv[2]) { m_Prim.SetUV(i, uv); }

void CMenuFontOut::SetColor(const CColor& c) { m_Prim.SetColorAll(c.ToPacked()); }

void CMenuFontOut::SetRGBA(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // Covers the vertices of the full capacity, not just those in use, so a longer string set later
  // has the same colour.
  for (std::uint32_t i = 0; i < m_nVertexCount; ++i) m_Prim.SetRGBA(i, r, g, b, a);
}

void CMenuFontOut::Draw() {
  // Leaves before BeginDraw, so an invisible item does not disturb the saved draw state.
  if (!m_bVisible) return;
  BeginDraw();
  // SetString, SetPos and SetScale change only the stored positions and the matrix, so their
  // effect reaches the primitives here.
  Transform(m_Matrix);
  // The node's own drawing of the string's glyphs.
  if (m_nGlyphs != 0) m_Prim.DrawPartial(static_cast<std::int32_t>(m_nGlyphs));
  EndDraw();
}
