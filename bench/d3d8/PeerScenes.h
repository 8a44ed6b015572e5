#pragma once
// The scenes both renderers of the side-by-side benchmark draw: the same texels, vertices and
// states, described once as passes so neither side can drift from the other.
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

constexpr int kWidth = 640, kHeight = 480, kTexSize = 256;

// A pre-transformed vertex: screen position (pixel centres at integers), depth, 1/w, colour as
// A8R8G8B8, texture coordinates.
struct Vertex {
  float x, y, z, rhw;
  std::uint32_t diffuse;
  float u, v;
};

// One group of draws with one set of states: a triangle list cut into draws of `trisPerDraw`
// triangles (0: everything in one draw).
struct Pass {
  bool clear = false;  // a colour and depth clear to black / 1.0 instead of drawing
  bool blend = true;   // SRCALPHA / INVSRCALPHA
  bool linear = false;
  bool depth = false;      // LESSEQUAL test and write
  bool alphaTest = false;  // alpha >= 2
  bool fog = false;        // vertex fog of factor 1 (the fog stage runs, the colour stays)
  int trisPerDraw = 0;
  std::vector<Vertex> tris;
};

struct Scene {
  std::string name;
  std::vector<Pass> passes;
};

// The texture: 256 x 256 A8R8G8B8 texels with a varied alpha.
std::vector<std::uint32_t> Texels();
// Every scene of the comparison, in table order.
std::vector<Scene> Scenes();

}  // namespace peer
