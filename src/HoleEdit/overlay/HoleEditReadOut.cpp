// The read-outs' projection, number text and leaders.
#include "HoleEdit/overlay/HoleEditReadOut.h"

#include "HoleEdit/overlay/HoleEditOverlayView.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/Tim2.h"

namespace HoleEditReadOut {

namespace {

// Projects read-out anchors and draws their glyph text, pictures and leader lines through
// primitive nodes the caller owns. Callers run Project first and pass its position and depth on to
// the drawing functions. The camera and the glyph strip come from the published scene view, and
// without one Project fails and no text is drawn. Text and pictures share Corner for their
// vertices and hold SimpleAddressing around the draw.
constexpr std::uint32_t kLineStrip = 2, kSprite = 6;

// Pictures go to GS memory by the simple address calculation while they are drawn.
class SimpleAddressing {
 public:
  SimpleAddressing() { g_GsMemoryMgr.SetSimpleAddressCalc(true); }
  // Sets the mode to false instead of restoring an earlier value, so these objects must not be
  // nested: the inner one would end the mode for the outer.
  ~SimpleAddressing() { g_GsMemoryMgr.SetSimpleAddressCalc(false); }
  SimpleAddressing(const SimpleAddressing&) = delete;
  SimpleAddressing& operator=(const SimpleAddressing&) = delete;
};

void Corner(CPrimitiveNode& node, std::uint32_t v, float x, float y, std::int32_t z, float u, float t) {
  const float xyz[3] = {x, y, static_cast<float>(z)};
  const float st[2] = {u, t};
  node.SetXYZ(v, xyz);
  node.SetUV(v, st);
}

}  // namespace

// Without a camera *out is left untouched; a point outside the window is still written, but the
// result is false.
bool Project(const Vector4& anchor, float dy, HoleEditOverlayGeom::ScreenPoint* out) {
  const HoleEditOverlayView* view = HoleEditOverlays::GetView();
  const CCamera* camera = view ? view->ViewCamera() : nullptr;
  if (!camera) return false;
  *out = HoleEditOverlayGeom::Project(camera->m_mWorldScreen, anchor, dy);
  return HoleEditOverlayGeom::ReadOutShown(*out);
}

// Both sizes start at -1, so a missing image or a header that yields no positive size falls back
// to the texture's size.
void PictureSize(TexRecord* texture, float* width, float* height) {
  int w = -1, h = -1;
  if (texture && texture->image) Tim2_GetSize(texture->image, &w, &h);
  if (w <= 0 || h <= 0) {
    TextureSize(texture, width, height);
    return;
  }
  *width = static_cast<float>(w);
  *height = static_cast<float>(h);
}

void TextureSize(const TexRecord* texture, float* width, float* height) {
  // A record without a picture counts one texel, so coordinates stay finite.
  *width = texture && texture->picture.width ? texture->picture.width : 1.0f;
  *height = texture && texture->picture.height ? texture->picture.height : 1.0f;
}

void DrawNumberText(CPrimitiveNode& node, const char* text, float x, float y, std::int32_t z) {
  using namespace HoleEditOverlayGeom;
  const HoleEditOverlayView* view = HoleEditOverlays::GetView();
  TexRecord* strip = view ? view->MenuTexture(kGlyphTexture) : nullptr;
  if (!strip) return;
  std::uint32_t glyphs = 0;
  // Setup needs the sprite count beforehand. This test must match the skip in the loop below, or
  // the vertices written would not match the count.
  for (const char* c = text; *c; ++c) glyphs += GlyphIndex(*c) >= 0 ? 1 : 0;
  if (glyphs == 0) return;
  float pictureW = 0, h = 0, tw = 0, th = 0;
  PictureSize(strip, &pictureW, &h);
  TextureSize(strip, &tw, &th);
  node.Setup(glyphs, kSprite);
  node.SetTexture(strip);
  node.SetColorAll(0xFFFFFFFFu);
  std::uint32_t v = 0;
  for (const char* c = text; *c; ++c) {
    const std::int32_t g = GlyphIndex(*c);
    if (g < 0) continue;
    const float w = static_cast<float>(GlyphWidth(g)), left = static_cast<float>(GlyphLeft(g));
    // Two opposite corners make one sprite, so v moves on by two per glyph. For "15" from x = 0,
    // the "1" covers 0 to 11 and the "5" covers 10 to 24.
    Corner(node, v++, x, y, z, left / tw, 0.0f);
    Corner(node, v++, x + w, y + h, z, (left + w) / tw, h / th);
    // Neighbouring glyphs overlap by one unit.
    x += w - 1.0f;
  }
  // Declared just before the draw so that the mode lasts until the function returns.
  SimpleAddressing simple;
  node.Draw();
}

void DrawLeader(CPrimitiveNode& node, float x, float y, float x3, std::int32_t z) {
  const float points[3][2] = {{0.0f, 0.0f}, {10.0f, -20.0f}, {x3, -20.0f}};
  node.Setup(2, kLineStrip);
  node.SetTexture(nullptr);
  // The shadow goes first so that the white line lies over it. With the anchor at (100, 50) and x3
  // = 77 the white line runs (100, 50), (110, 30), (177, 30), and the shadow has 1 added to each
  // coordinate.
  for (const int pass : {0, 1}) {
    const float shift = pass == 0 ? 1.0f : 0.0f;
    const std::uint32_t colour = pass == 0 ? 0x00000080u : 0xFFFFFF80u;
    for (std::uint32_t k = 0; k < 3; ++k) {
      const float xyz[3] = {x + points[k][0] + shift, y + points[k][1] + shift, static_cast<float>(z)};
      node.SetXYZ(k, xyz);
      node.SetColor32(k, colour);
    }
    node.Draw();
  }
}

void DrawPicture(CPrimitiveNode& node, TexRecord* texture, float x0, float y0, float x1, float y1,
                 const float uv1[2], std::int32_t z) {
  node.Setup(1, kSprite);
  node.SetTexture(texture);
  node.SetColorAll(0xFFFFFFFFu);
  // The top-left corner is fixed at texture coordinate (0, 0), so the picture must start at the
  // texture's origin; uv1 says how far it reaches.
  Corner(node, 0, x0, y0, z, 0.0f, 0.0f);
  Corner(node, 1, x1, y1, z, uv1[0], uv1[1]);
  SimpleAddressing simple;
  node.Draw();
}

}  // namespace HoleEditReadOut
