// Spans of a layer behind the farthest depth stored in their 8 x 8 block are left out: each scene
// draws the same picture (colour and what later layers see of the depth) with the leaving out as
// without it, and each leaves out some pixels while its layer still shows somewhere, so that a
// wrong rejection would change the picture.
#include <functional>
#include <ostream>
#include <vector>

#include "DeviceFixture.h"

namespace {

class HiddenSpanTest;

struct Scene {
  const char* name;
  std::function<void(HiddenSpanTest&)> draw;  // after a clear of colour and depth to 1
  bool skips = true;                          // some pixels are left out
};

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

class HiddenSpanTest : public DeviceFixture, public ::testing::WithParamInterface<Scene> {
 public:
  using DeviceFixture::device;
  using DeviceFixture::Pixels;

  // A quad over [x0, x1) x [y0, y1) whose depth runs from zl at its left edge to zr at its right.
  void Quad(float x0, float y0, float x1, float y1, float zl, float zr, DWORD color) {
    const std::vector<TLVertex> v = {{x0 - 0.5f, y0 - 0.5f, zl, 1, color},
                                     {x1 - 0.5f, y0 - 0.5f, zr, 1, color},
                                     {x0 - 0.5f, y1 - 0.5f, zl, 1, color},
                                     {x1 - 0.5f, y1 - 0.5f, zr, 1, color}};
    EXPECT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, v), D3D_OK);
  }
  void Func(DWORD f) { device->SetRenderState(D3DRS_ZFUNC, f); }
  void Write(bool on) { device->SetRenderState(D3DRS_ZWRITEENABLE, on); }
  void ClearDepth(float z, const D3DRECT* rect = nullptr) {
    EXPECT_EQ(device->Clear(rect ? 1 : 0, rect, D3DCLEAR_ZBUFFER, 0, z, 0), D3D_OK);
  }
  // A full-target layer at one depth, drawn LESSEQUAL with depth written.
  void Wall(float z, DWORD color) {
    Func(D3DCMP_LESSEQUAL);
    Write(true);
    Quad(0, 0, static_cast<float>(width), static_cast<float>(height), z, z, color);
  }

  struct Result {
    std::vector<std::uint32_t> picture;
    unsigned long long skipped = 0;
  };
  // The scene, then a probe of the depth buffer: layers at eight depths drawn LESSEQUAL without
  // depth writes, each in its own colour, so that the picture shows where the stored depth lies.
  Result Run(const Scene& s, bool skip, bool probe) {
    Create(160, 136, D3DFMT_X8R8G8B8);
    d3d8seam::SkipHiddenSpans(device, skip);
    Plain2D();
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), D3D_OK);
    s.draw(*this);
    if (probe) {
      D3DVIEWPORT8 full{0, 0, width, height, 0.0f, 1.0f};
      device->SetViewport(&full);
      Func(D3DCMP_LESSEQUAL);
      Write(false);
      for (int i = 7; i >= 0; --i)
        Quad(0, 0, static_cast<float>(width), static_cast<float>(height),
             0.125f * static_cast<float>(i) + 0.06f, 0.125f * static_cast<float>(i) + 0.06f,
             0xFF000000u | static_cast<DWORD>(i * 0x1F2F3F));
    }
    Result r;
    r.picture = Pixels();
    r.skipped = d3d8seam::HiddenPixelsSkipped(device);
    return r;
  }
};

TEST_P(HiddenSpanTest, LeavesOutOnlyPixelsThatFailTheDepthTest) {
  const Scene& s = GetParam();
  const Result with = Run(s, true, false), without = Run(s, false, false);
  EXPECT_EQ(with.picture, without.picture);
  EXPECT_EQ(without.skipped, 0u);
  if (s.skips) {
    EXPECT_GT(with.skipped, 0u);
  }
  // The scene's layers show: a wrong rejection would have something to hide.
  const Scene nothing{"nothing", [](HiddenSpanTest&) {}};
  EXPECT_NE(with.picture, Run(nothing, true, false).picture);
  // What the scene left in the depth buffer.
  EXPECT_EQ(Run(s, true, true).picture, Run(s, false, true).picture);
}

// Depths of the layers are chosen so that the blocks' farthest stored depth and the layers' nearest
// depth meet within a block (the bound must not round the wrong way) and across tile edges.
const Scene kScenes[] = {
    {"PartlyInFrontPartlyBehind",
     [](HiddenSpanTest& t) {
       t.Wall(0.5f, 0xFF00FF00);
       t.Quad(3, 5, 157, 131, 0.2f, 0.8f, 0xFFFF0000);  // crosses 0.5 mid-target
     }},
    {"SlopeCrossingInsideOneBlock",
     [](HiddenSpanTest& t) {
       t.Wall(0.5f, 0xFF00FF00);
       // 0.5 is crossed between two pixel centres of one block.
       t.Quad(0, 0, 160, 136, 0.5f - 68.5f * 1e-4f, 0.5f + 91.5f * 1e-4f, 0xFFFF0000);
     }},
    {"EqualDepthLessEqualDraws",
     [](HiddenSpanTest& t) {
       t.Wall(0.5f, 0xFF00FF00);
       t.Quad(0, 0, 80, 136, 0.5f, 0.5f, 0xFFFF0000);      // equal: drawn
       t.Quad(80, 0, 160, 136, 0.75f, 0.75f, 0xFF0000FF);  // behind: left out
     }},
    {"EqualDepthLessIsLeftOut",
     [](HiddenSpanTest& t) {
       t.Wall(0.5f, 0xFF00FF00);
       t.Func(D3DCMP_LESS);
       t.Quad(0, 0, 160, 136, 0.5f, 0.5f, 0xFFFF0000);    // equal: fails
       t.Quad(20, 20, 60, 60, 0.49f, 0.49f, 0xFF0000FF);  // nearer: drawn
     }},
    {"GreaterDrawsWhatIsBehind",
     [](HiddenSpanTest& t) {
       t.Wall(0.5f, 0xFF00FF00);
       t.Quad(0, 0, 160, 136, 0.75f, 0.75f, 0xFF0000FF);  // behind: left out
       t.Func(D3DCMP_GREATER);
       t.Quad(10, 10, 150, 120, 0.2f, 0.8f, 0xFFFF0000);
     }},
    {"AlwaysDrawsWhatIsBehind",
     [](HiddenSpanTest& t) {
       t.Wall(0.5f, 0xFF00FF00);
       t.Quad(0, 0, 160, 136, 0.75f, 0.75f, 0xFF0000FF);
       t.Func(D3DCMP_ALWAYS);
       t.Quad(10, 10, 150, 120, 0.6f, 0.9f, 0xFFFF0000);
     }},
    {"AFartherDepthWrittenUnderGreater",
     [](HiddenSpanTest& t) {
       t.Wall(0.25f, 0xFF00FF00);
       t.Write(false);
       t.Quad(0, 0, 160, 136, 0.5f, 0.5f, 0xFF0000FF);  // behind: left out, the blocks learnt
       t.Func(D3DCMP_GREATER);
       t.Write(true);
       t.Quad(30, 30, 130, 100, 0.9f, 0.9f, 0xFF808080);  // stores a farther depth
       t.Func(D3DCMP_LESSEQUAL);
       t.Quad(0, 0, 160, 136, 0.5f, 0.5f, 0xFFFF0000);  // drawn where the farther depth is
     }},
    {"AFartherDepthWrittenUnderAlways",
     [](HiddenSpanTest& t) {
       t.Wall(0.25f, 0xFF00FF00);
       t.Write(false);
       t.Quad(0, 0, 160, 136, 0.5f, 0.5f, 0xFF0000FF);
       t.Func(D3DCMP_ALWAYS);
       t.Write(true);
       t.Quad(30, 30, 130, 100, 0.9f, 0.9f, 0xFF808080);
       t.Func(D3DCMP_LESS);
       t.Quad(0, 0, 160, 136, 0.5f, 0.5f, 0xFFFF0000);
     }},
    {"DepthWriteOff",
     [](HiddenSpanTest& t) {
       t.Func(D3DCMP_LESSEQUAL);
       t.Write(false);
       t.Quad(0, 0, 160, 136, 0.25f, 0.25f, 0xFF00FF00);  // stores nothing
       t.Quad(0, 0, 100, 136, 0.5f, 0.5f, 0xFF0000FF);    // drawn over it
       t.Write(true);
       t.Quad(40, 0, 160, 136, 0.3f, 0.3f, 0xFF808080);
       t.Write(false);
       t.Quad(0, 0, 160, 136, 0.6f, 0.6f, 0xFFFF0000);  // left out behind the grey only
     }},
    {"ClearOfPartOfTheDepth",
     [](HiddenSpanTest& t) {
       t.Wall(0.25f, 0xFF00FF00);
       t.Write(false);
       t.Quad(0, 0, 160, 136, 0.5f, 0.5f, 0xFF0000FF);  // left out, the blocks learnt
       const D3DRECT part{13, 21, 101, 77};             // not on block or tile edges
       t.ClearDepth(1.0f, &part);
       t.Quad(0, 0, 160, 136, 0.5f, 0.5f, 0xFFFF0000);  // drawn in the cleared part
     }},
    {"ClearBetweenTwoFlushes",
     [](HiddenSpanTest& t) {
       t.Wall(0.25f, 0xFF00FF00);
       t.Quad(0, 0, 160, 136, 0.5f, 0.5f, 0xFF0000FF);
       t.Pixels();  // lands the queue
       const D3DRECT part{70, 3, 150, 130};
       t.ClearDepth(0.75f, &part);
       t.Quad(0, 0, 160, 136, 0.5f, 0.5f, 0xFFFF0000);
     }},
    {"ViewportSmallerThanTheTarget",
     [](HiddenSpanTest& t) {
       t.ClearDepth(0.0f);
       D3DVIEWPORT8 vp{21, 11, 93, 101, 0.0f, 1.0f};
       t.device->SetViewport(&vp);
       t.ClearDepth(1.0f);  // the viewport's part only
       t.Wall(0.5f, 0xFF00FF00);
       D3DVIEWPORT8 full{0, 0, 160, 136, 0.0f, 1.0f};
       t.device->SetViewport(&full);
       t.Quad(0, 0, 160, 136, 0.7f, 0.7f, 0xFFFF0000);  // behind everything: left out
       t.Quad(0, 0, 160, 136, 0.3f, 0.3f, 0xFF0000FF);  // in front inside the viewport only
     }},
    {"LayersAtTheNearAndFarPlanes",
     [](HiddenSpanTest& t) {
       t.Wall(1.0f, 0xFF00FF00);
       t.Func(D3DCMP_LESS);
       t.Quad(0, 0, 160, 136, 1.5f, 1.5f, 0xFF808000);  // clamped to 1: left out
       t.Func(D3DCMP_LESSEQUAL);
       t.Quad(0, 0, 160, 136, 1.5f, 1.5f, 0xFFFF0000);  // clamped to 1: drawn
       t.Quad(0, 0, 160, 68, -0.5f, -0.5f, 0xFF0000FF);
       t.Quad(0, 0, 160, 136, 0.0f, 0.0f, 0xFF808080);  // equal at 0 in the top half
     }},
    {"DepthOnlyAtAlphaZero",
     [](HiddenSpanTest& t) {
       t.Wall(0.5f, 0xFF00FF00);
       t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
       t.device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
       t.device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
       t.Quad(0, 0, 160, 136, 0.25f, 0.75f, 0x00FF0000);  // depth only, where nearer
       t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
       t.Quad(0, 0, 160, 136, 0.45f, 0.45f, 0xFF0000FF);
     }},
};

INSTANTIATE_TEST_SUITE_P(Scenes, HiddenSpanTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
