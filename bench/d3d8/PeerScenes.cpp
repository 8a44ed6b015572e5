// The scenes of the side-by-side benchmark: full-screen fills, small triangles, a mixed frame.
#include "PeerScenes.h"

#include <random>

namespace peer {
namespace {

// A screen rectangle as two triangles, edges on pixel boundaries; the right edge may lie deeper.
void Quad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, std::uint32_t color,
          float rhwRight = 1.0f) {
  // Pixel centres sit at integers, so the half-pixel shift makes a quad from 0 to 640 run from
  // -0.5 to 639.5 and take in exactly the centres 0 to 639.
  const Vertex a{x0 - 0.5f, y0 - 0.5f, 0.5f, 1.0f, color, 0, 0};
  const Vertex b{x1 - 0.5f, y0 - 0.5f, 0.5f, rhwRight, color, 2, 0};
  const Vertex c{x0 - 0.5f, y1 - 0.5f, 0.5f, 1.0f, color, 0, 2};
  const Vertex d{x1 - 0.5f, y1 - 0.5f, 0.5f, rhwRight, color, 2, 2};
  // Both triangles keep the same winding, so culling treats them alike. A quad is six vertices,
  // which is why trisPerDraw = 2 gives one draw per quad.
  out.insert(out.end(), {a, b, c, c, b, d});
}

// The fixed seed makes equal counts give equal triangles, so the one-draw and draw-each scenes
// differ only in how the list is cut.
std::vector<Vertex> SmallTriangles(int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> px(0.0f, 630.0f), py(0.0f, 470.0f), d(-6.0f, 6.0f);
  std::vector<Vertex> v;
  for (int i = 0; i < count; ++i) {
    const float x = px(rng), y = py(rng);
    for (int k = 0; k < 3; ++k) {
      // Each declarator finishes before the next begins, which fixes the order of the random
      // draws; moved into one call's arguments, that order would be unspecified.
      const float vx = x + d(rng), vy = y + d(rng), tu = (x + d(rng)) / 640.0f, tv = (y + d(rng)) / 480.0f;
      v.push_back({vx, vy, 0.5f, 1.0f, 0xFF808080u, tu, tv});
    }
  }
  return v;
}

// Eight full-screen layers, one draw each, blended by Pass's default. A rhwRight below 1 makes the
// texture coordinates need perspective correction.
Scene Fill(const char* name, bool linear, float rhwRight) {
  Scene s{name, {}};
  Pass p;
  p.linear = linear;
  p.trisPerDraw = 2;
  for (int i = 0; i < 8; ++i) Quad(p.tris, 0, 0, kWidth, kHeight, 0xC0808080u, rhwRight);
  s.passes.push_back(std::move(p));
  return s;
}

}  // namespace

std::vector<std::uint32_t> Texels() {
  // The texel at x = 3, y = 5 is 0x06030508: alpha 3 ^ 5 = 6, red 3, green 5, blue 8.
  std::vector<std::uint32_t> t(kTexSize * kTexSize);
  for (std::uint32_t y = 0; y < kTexSize; ++y)
    for (std::uint32_t x = 0; x < kTexSize; ++x)
      t[y * kTexSize + x] = ((x ^ y) & 0xFF) << 24 | x << 16 | y << 8 | ((x + y) & 0xFF);
  return t;
}

std::vector<Scene> Scenes() {
  std::vector<Scene> out;
  out.push_back(Fill("fill_point", false, 1.0f));
  out.push_back(Fill("fill_bilinear", true, 1.0f));
  out.push_back(Fill("fill_perspective", false, 0.25f));
  {
    Scene s{"small_tris_one_draw", {}};
    Pass p;
    p.tris = SmallTriangles(20000);
    s.passes.push_back(std::move(p));
    out.push_back(std::move(s));
  }
  {
    Scene s{"small_tris_draw_each", {}};
    Pass p;
    p.trisPerDraw = 1;
    p.tris = SmallTriangles(20000);
    s.passes.push_back(std::move(p));
    out.push_back(std::move(s));
  }
  {
    // A clear, an opaque background, a fogged, alpha-tested perspective ground with depth,
    // 400 blended sprites of one draw each and 2,000 small triangles in one draw.
    Scene s{"mixed_frame", {}};
    Pass clear;
    clear.clear = true;
    s.passes.push_back(clear);
    Pass back;
    back.blend = false;
    Quad(back.tris, 0, 0, kWidth, kHeight, 0xFF808080u);
    s.passes.push_back(std::move(back));
    Pass ground;
    ground.blend = false;
    ground.linear = true;
    ground.depth = true;
    ground.alphaTest = true;
    ground.fog = true;
    Quad(ground.tris, 0, 240, kWidth, kHeight, 0xFF808080u, 0.2f);
    s.passes.push_back(std::move(ground));
    Pass sprites;
    sprites.trisPerDraw = 2;
    for (int i = 0; i < 400; ++i) {
      // The remainders keep sprites on screen: x ends at 599 + 32 = 631 at most, y at 439 + 32 =
      // 471.
      const float x = static_cast<float>((i * 37) % 600), y = static_cast<float>((i * 53) % 440);
      Quad(sprites.tris, x, y, x + 32, y + 32, 0x80808080u);
    }
    s.passes.push_back(std::move(sprites));
    Pass tris;
    tris.tris = SmallTriangles(2000);
    s.passes.push_back(std::move(tris));
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace peer
