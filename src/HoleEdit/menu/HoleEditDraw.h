#pragma once
// The pages' 2D drawing: each helper call takes a sprite from a pool kept for the frame; the draw
// node under the scene's 2D layer draws them, in the order of the calls, when the scene is rendered.
#include "Lib/Scene/SceneNode.h"

class CMenuSprite;
struct TexRecord;

namespace HoleEditDraw {

// The pool starts over (once per frame).
void Begin();
// A sprite of that size on the texture (null: untextured), to be drawn this frame; null when the
// frame's pool is full.
CMenuSprite* Next(TexRecord* texture, float width, float height);
// The sprite the last Next gave.
CMenuSprite* Last();
// Sprites of this frame.
int Count();
// Depth state of the following sprites: 2D (z test 1, z write off) or 3D.
void SetDepth(bool twoD);
// Frees the pool.
void Clear();

}  // namespace HoleEditDraw

class HoleEditDrawNode : public CSceneNode {
 public:
  void Draw() override;
};
