#pragma once
// What the three read-outs over the 3D view share: the projection of their anchor through the editor
// camera, the number text in the glyph strip (menu texture 93) and the leader line of a callout.
#include <cstdint>

#include "HoleEdit/overlay/HoleEditOverlayGeom.h"

class CPrimitiveNode;
struct TexRecord;

namespace HoleEditReadOut {

constexpr std::int32_t kGlyphTexture = 93;

// The anchor on the screen with dy added; false when there is no editor camera or the point is not
// in the read-outs' window.
bool Project(const Vector4& anchor, float dy, HoleEditOverlayGeom::ScreenPoint* out);
// The picture's own size (from its TIM2 header) and the texture's size, for texture coordinates.
void PictureSize(TexRecord* texture, float* width, float* height);
void TextureSize(const TexRecord* texture, float* width, float* height);
// The text's glyphs from (x, y) on, white and opaque; characters without a glyph are left out.
void DrawNumberText(CPrimitiveNode& node, const char* text, float x, float y, std::int32_t z);
// The leader (0, 0), (10, -20), (x3, -20) from the anchor: a shadow one unit down and right in
// black, then the line in white, both half transparent.
void DrawLeader(CPrimitiveNode& node, float x, float y, float x3, std::int32_t z);
// A textured sprite from (x0, y0) to (x1, y1), white and opaque.
void DrawPicture(CPrimitiveNode& node, TexRecord* texture, float x0, float y0, float x1, float y1,
                 const float uv1[2], std::int32_t z);

}  // namespace HoleEditReadOut
