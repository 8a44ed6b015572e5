#pragma once
// The demo folder's 17 vertex shaders (vs.1.1 text), one per entry of the vertex manager's table.
//
// Inputs (the model vertex): v0 position, v3 normal, v5 diffuse colour, v7 texture coordinate.
// Constants, as the micro-program emulation loads them:
//   c0 (0, 0, 0, 1); c1 (0, far, 1 / (far - near), 0), the fog row;
//   c2-c4 the red, green and blue of the three light colours (x, y, z) and of the ambient colour (w);
//   c5-c8 the transform into clip space (rows of its transpose);
//   c9-c11 the directions towards the three lights in model space;
//   c12 the ambient colour, or the shadow colour with its strength on the console's alpha scale;
//   c13 the screen offset in clip units (x, y) and the depth bias of the shadows (z);
//   c14-c15 the texture matrix (its first two columns); c16 the direction towards the eye in model
//   space, scaled by the model's factor; c17-c19 the light directions of c9-c11 transposed.
#include <string>

namespace demo {

struct VertexShaderFile {
  const char* path;  // relative to the data folder
  std::string text;
};

// The 17 files in the order of the vertex manager's table.
const VertexShaderFile* VertexShaderFiles();
constexpr int kVertexShaderCount = 17;

}  // namespace demo
