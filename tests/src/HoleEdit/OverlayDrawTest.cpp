// The editor's overlays and markers drawn by the engine on the test device: the brush circle, a
// rectangle of grid lines, a centred label and a callout over a flat hole; the pin marker with its
// picture, kept to a constant size on the screen and hidden behind the eye; and the marker view that
// hangs what a frame asks for under the 3D layer, after a terrain hung since, and takes off the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HoleEdit/cursor/HoleEditCursor.h"
#include "HoleEdit/overlay/HoleEditCircleOverlay.h"
#include "HoleEdit/overlay/HoleEditCrossOverlay.h"
#include "HoleEdit/overlay/HoleEditGridOverlay.h"
#include "HoleEdit/overlay/HoleEditLabelOverlay.h"
#include "HoleEdit/overlay/HoleEditBalloonOverlay.h"
#include "HoleEdit/overlay/HoleEditMarkerView.h"
#include "HoleEdit/overlay/HoleEditOverlayGeom.h"
#include "HoleEdit/overlay/HoleEditStripOverlay.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Sprite/Texture.h"
#include "HoleEditViewStub.h"
#include "ModelDrawEnv.h"
#include "fixtures/HoleEditPacks.h"
#include "fixtures/PictureCanvas.h"

namespace {

constexpr std::int32_t kPinIcon = 210;
constexpr std::uint32_t kIconColour = 0x20C0F0;

// The editor as the overlays see it: the harness's camera and layer, the glyph strip and one icon.
class TestView : public HoleEditViewStub {
 public:
  explicit TestView(support::ModelDrawEnv& env) : HoleEditViewStub(env) {
    if (Texture_GetTableCount() == 0) {
      Texture_CreateTable(16);
      m_bOwnTable = true;
    }
    env.WriteFile("glyphs.tm2", fixtures::HoleEditGlyphStrip());
    fixtures::PictureCanvas icon(32, 16);
    icon.Fill(0, 0, 32, 16, kIconColour);
    env.WriteFile("icon.tm2", icon.File());
    m_Textures[93] = Texture_Load("glyphs.tm2", "glyphs.tm2");
    m_Textures[kPinIcon] = Texture_Load("icon.tm2", "icon.tm2");
    EXPECT_NE(m_Textures[93], nullptr);
    EXPECT_NE(m_Textures[kPinIcon], nullptr);
    m_pSun = GAME_NEW CLightNode;
    CLightRecord& sun = m_pSun->m_Light[0];
    sun.direction = Vector4{0.5f, 0.70710677f, 0.5f, 1.0f};
    sun.vector = Vector4{500, 707, 500, 1};
    sun.colour = Vector4{0.65f, 0.65f, 0.65f, 1.0f};
    m_pSun->m_vAmbient = Vector4{0.35f, 0.35f, 0.35f, 1.0f};
    HoleEditOverlays::SetView(this);
  }
  ~TestView() override {
    HoleEditOverlays::SetView(nullptr);
    for (auto& [index, texture] : m_Textures) Texture_Release(texture);
    if (m_bOwnTable) Texture_CreateTable(0);
    delete m_pSun;
  }
  TexRecord* MenuTexture(std::int32_t index) const override {
    const auto it = m_Textures.find(index);
    return it == m_Textures.end() ? nullptr : it->second;
  }
  // The editor's sun over a soft ambient light, as the scene sets up its light set 2.
  CLightNode* LightSet(std::int32_t) const override { return m_pSun; }

 private:
  std::map<std::int32_t, TexRecord*> m_Textures;
  bool m_bOwnTable = false;
  CLightNode* m_pSun = nullptr;
};

// A flat work grid at height h (0.02 m units).
std::vector<WorkCell> FlatGrid(std::int16_t h = 0) {
  std::vector<WorkCell> grid(GRID_CELLS);
  for (WorkCell& cell : grid) cell = WorkCell{0, h};
  return grid;
}

// The lit pixels of the picture and their box.
struct Lit {
  int count = 0;
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};
template <class Pred>
Lit Measure(support::ModelDrawEnv& env, Pred pred) {
  Lit lit;
  const std::vector<std::uint32_t> pixels = env.Pixels();
  for (int y = 0; y < support::ModelDrawEnv::kHeight; ++y)
    for (int x = 0; x < support::ModelDrawEnv::kWidth; ++x) {
      if (!pred(pixels[static_cast<std::size_t>(y) * support::ModelDrawEnv::kWidth + x])) continue;
      ++lit.count;
      lit.left = std::min(lit.left, x), lit.right = std::max(lit.right, x);
      lit.top = std::min(lit.top, y), lit.bottom = std::max(lit.bottom, y);
    }
  return lit;
}
// Anything but the black background.
bool NotBlack(std::uint32_t p) { return (p & 0xFFFFFF) != 0; }
// Near a colour in every channel.
auto Near(std::uint32_t rgb, int tolerance = 0x30) {
  return [=](std::uint32_t p) {
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>(p >> shift & 0xFF), b = static_cast<int>(rgb >> shift & 0xFF);
      if (std::abs(a - b) > tolerance) return false;
    }
    return true;
  };
}

// The pin marker's own colour.
bool kRed(std::uint32_t p) {
  const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
  return r > g + 60 && r > b + 60;
}

struct OverlayDraw : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    view = std::make_unique<TestView>(env);
    // High over the middle of the hole, looking ahead and down.
    env.Camera().m_vEye = Vector4{0, 120, -120, 1};
    env.Camera().m_vTarget = Vector4{0, 0, 0, 1};
    env.Camera().Update();
  }
  void TearDown() override {
    view.reset();
    env.Stop();
  }
  // The node hung under the camera for a fresh picture (the frame after the one that drew it).
  Lit Picture(CSceneNode* node, bool (*pred)(std::uint32_t) = NotBlack) {
    env.Clear(0);
    if (node) env.CameraNode().AddChild(node);
    env.DrawFrame();
    env.DrawFrame();
    const Lit lit = Measure(env, pred);
    if (node) node->Detach();
    // One more frame sends what the last one built, so the next picture starts clean.
    env.DrawFrame();
    return lit;
  }

  support::ModelDrawEnv env;
  std::unique_ptr<TestView> view;
  std::vector<WorkCell> grid = FlatGrid();
};

TEST_F(OverlayDraw, TheBrushCircleShowsRoundItsPointAndGrowsWithItsRadius) {
  auto* circle = GAME_NEW HoleEditCircleOverlay;
  circle->Set(grid.data(), Vector4{0, 0, 0, 1}, 2);
  const Lit small = Picture(circle);
  circle->Set(grid.data(), Vector4{0, 0, 0, 1}, 9);
  const Lit large = Picture(circle);
  circle->Set(nullptr, Vector4{0, 0, 0, 1}, 9);
  const Lit none = Picture(circle);
  delete circle;
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
  ASSERT_GT(small.count, 20);
  ASSERT_GT(large.count, small.count * 2);
  // A ring: its middle stays dark.
  EXPECT_GT(large.right - large.left, 3 * (small.right - small.left));
  EXPECT_EQ(none.count, 0);
}

TEST_F(OverlayDraw, ARectangleShowsAsGridLinesAndNothingWhenClampedAway) {
  auto* rect = GAME_NEW HoleEditGridOverlay;
  rect->Set(grid.data(), Vector4{-20, 0, -20, 1}, Vector4{20, 0, 20, 1});
  const Lit square = Picture(rect);
  // Drawn again from the other bank: the same picture.
  const Lit again = Picture(rect);
  rect->Set(grid.data(), Vector4{20, 0, 20, 1}, Vector4{-60, 0, -20, 1});
  const Lit wider = Picture(rect);
  rect->Set(grid.data(), Vector4{-300, 0, -20, 1}, Vector4{-250, 0, 20, 1});
  const Lit outside = Picture(rect);
  delete rect;
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
  ASSERT_GT(square.count, 100);
  EXPECT_NEAR(again.count, square.count, square.count / 10);
  EXPECT_GT(wider.right - wider.left, square.right - square.left);
  // The two share the +20 m side; the screen may show x either way round.
  EXPECT_TRUE(wider.left < square.left || wider.right > square.right);
  EXPECT_EQ(outside.count, 0);
}

TEST_F(OverlayDraw, ACrossShowsOverAGridPointButNotOnTheGridsOuterRing) {
  auto* cross = GAME_NEW HoleEditCrossOverlay;
  cross->Set(grid.data(), Vector4{1, 0, 1, 1});
  const Lit inside = Picture(cross);
  // Column 0 of the grid: a neighbour is missing.
  cross->Set(grid.data(), Vector4{-124, 0, 0, 1});
  const Lit ring = Picture(cross);
  cross->Set(nullptr, Vector4{1, 0, 1, 1});
  const Lit none = Picture(cross);
  delete cross;
  EXPECT_GT(inside.count, 10);
  EXPECT_EQ(ring.count, 0);
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
}

TEST_F(OverlayDraw, AStripDrawsItsLinesInItsColourAndNothingWithFewerThanTwoPoints) {
  auto* strip = GAME_NEW HoleEditStripOverlay;
  const Vector4 points[3] = {{-8, 1, -8, 1}, {8, 1, -8, 1}, {8, 1, 8, 1}};
  const std::uint8_t red[4] = {255, 0, 0, 255};
  strip->Set(points, 3, red);
  const Lit lines =
      Picture(strip, [](std::uint32_t p) { return (p >> 16 & 0xFF) > 100 && (p >> 8 & 0xFF) < 60; });
  strip->Set(points, 1, red);
  const Lit one = Picture(strip);
  delete strip;
  EXPECT_GT(lines.count, 20);
  // Two legs at right angles: the lit pixels span both ways.
  EXPECT_GT(lines.right - lines.left, 10);
  EXPECT_GT(lines.bottom - lines.top, 5);
  EXPECT_EQ(one.count, 0);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
}

TEST_F(OverlayDraw, ALabelIsCentredOnItsPointAndACalloutDrawsItsLeader) {
  auto* label = GAME_NEW HoleEditLabelOverlay;
  const Vector4 point{0, 0, 0, 1};
  label->Set("250y", point, 0);
  // The letters' lit pixels: their anti-aliased strokes, a pixel or two wide, over the black.
  const Lit wide = Picture(label, [](std::uint32_t p) { return Near(0xFFFFFF, 0x80)(p); });
  label->Set("1", point, 0);
  const Lit narrow = Picture(label, [](std::uint32_t p) { return Near(0xFFFFFF, 0x80)(p); });
  // "250y" starts 26 left of the point and its "2" is drawn 2 into its cell; "1" starts 5 left.
  ASSERT_GT(wide.count, 30);
  ASSERT_GT(narrow.count, 5);
  EXPECT_NEAR(narrow.left - wide.left, 19, 2);
  EXPECT_NEAR(wide.right - wide.left, 53 - 4, 4);
  // Behind the eye: nothing.
  label->Set("250y", Vector4{0, 120, -200, 1}, 0);
  EXPECT_EQ(Picture(label).count, 0);
  delete label;

  auto* balloon = GAME_NEW HoleEditBalloonOverlay;
  balloon->Set("2.5m", point);
  const Lit callout = Picture(balloon);
  delete balloon;
  // The text from 15 right of the point, the leader to 72.
  EXPECT_GT(callout.count, wide.count);
  EXPECT_GE(callout.right - callout.left, 72);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
}

TEST_F(OverlayDraw, ThePinMarkerKeepsItsScreenSizeAndShowsItsPictureOnlyInFront) {
  env.WriteFile("he/object.lza", fixtures::HoleEditObjectLza({}));
  ASSERT_TRUE(env.OpenPack("he/object.lza"));
  auto* cursor = GAME_NEW HoleEditCursor(CURSOR_EDIT);
  auto* pin = GAME_NEW HoleEditCursor(CURSOR_PIN);
  env.ClosePack();
  ASSERT_TRUE(cursor->ModelLoaded());
  ASSERT_TRUE(pin->ModelLoaded()) << (env.Errors().empty() ? "" : env.Errors().front());
  EXPECT_EQ(pin->m_Object.m_Object.m_nKind, 23);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();

  // The edit cursor 20 m from the eye has scale 1.
  env.Camera().m_vEye = Vector4{0, 12, -16, 1};
  env.Camera().Update();
  cursor->m_vPos = Vector4{0, 0, 0, 1};
  cursor->Update();
  EXPECT_NEAR(cursor->m_fScale, 1.0f, 1e-4f);
  delete cursor;

  // The picture is the bluish card; the pin itself is red.
  const auto icon = [](std::uint32_t p) { return (p & 0xFF) > (p >> 16 & 0xFF) + 40; };
  // Near and far: the same height on the screen.
  int heights[2] = {};
  for (int k = 0; k < 2; ++k) {
    env.Camera().m_vEye = k == 0 ? Vector4{0, 30, -60, 1} : Vector4{0, 60, -120, 1};
    env.Camera().Update();
    pin->Update();
    const Lit red = Picture(pin, kRed);
    heights[k] = red.bottom - red.top;
  }
  ASSERT_GT(heights[0], 10);
  EXPECT_NEAR(heights[1], heights[0], 2);

  // Its picture above it, and nothing when the pin lies behind the eye.
  env.Camera().m_vEye = Vector4{0, 30, -60, 1};
  env.Camera().Update();
  pin->Update();
  env.Clear(0);
  env.CameraNode().AddChild(pin);
  env.DrawFrame();
  env.DrawFrame();
  const Lit shown = Measure(env, icon);
  pin->Detach();
  env.DrawFrame();
  pin->m_vPos = Vector4{0, 30, -120, 1};
  pin->Update();
  const Lit behind = Picture(pin);
  delete pin;
  EXPECT_GT(shown.count, 100);
  EXPECT_EQ(behind.count, 0);
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
}

TEST_F(OverlayDraw, TheMarkerViewHangsWhatAFrameAsksForAndTakesOffTheRest) {
  HoleEditGridOverlay* rects[2] = {GAME_NEW HoleEditGridOverlay, GAME_NEW HoleEditGridOverlay};
  env.WriteFile("he/object.lza", fixtures::HoleEditObjectLza({}));
  ASSERT_TRUE(env.OpenPack("he/object.lza"));
  HoleEditCursor* cursors[7] = {};
  for (int k = 0; k < 7; ++k) cursors[k] = GAME_NEW HoleEditCursor(k);
  env.ClosePack();
  CSceneNode* layer = &env.CameraNode();
  {
    HoleEditMarkerView markers(layer, rects, cursors);
    HoleEditMarkers request;
    request.brush.shown = true;
    request.brush.radius = 3;
    request.brush.priority = 140;
    request.cells.shown = true;
    request.cells.a = Vector4{-8, 0, -8, 1};
    request.cells.b = Vector4{8, 0, 8, 1};
    request.cells.color[3] = 200;
    request.labels[2].shown = true;
    std::snprintf(request.labels[2].text, sizeof request.labels[2].text, "%s", "120y");
    request.points[0].shown = true;
    request.points[0].pos = Vector4{4, 1, 8, 1};
    request.points[2].shown = true;
    request.points[2].pos = Vector4{-4, 0, 80, 1};
    markers.Show(request, grid.data());
    EXPECT_EQ(markers.m_Circle.GetParent(), layer);
    EXPECT_EQ(markers.m_Circle.GetPriority(), 140);
    EXPECT_EQ(markers.m_Circle.m_nRadius, 3);
    EXPECT_EQ(rects[1]->GetParent(), layer);
    EXPECT_EQ(rects[1]->m_ucColor[3], 200);
    EXPECT_EQ(rects[0]->GetParent(), nullptr);
    EXPECT_EQ(markers.m_Labels[2].GetParent(), layer);
    EXPECT_STREQ(markers.m_Labels[2].m_szText, "120y");
    EXPECT_EQ(markers.m_Labels[1].GetParent(), nullptr);
    EXPECT_EQ(markers.m_Cross.GetParent(), nullptr);
    EXPECT_EQ(cursors[0]->GetParent(), layer);
    EXPECT_FLOAT_EQ(cursors[0]->m_vPos.z, 8.0f);
    EXPECT_EQ(cursors[2]->GetParent(), layer);
    EXPECT_FLOAT_EQ(cursors[2]->m_Object.m_Object.m_vPos.z, 80.0f);
    EXPECT_EQ(cursors[1]->GetParent(), nullptr);
    env.DrawFrame();
    env.DrawFrame();

    // The next frame asks for the brush only: everything else comes off.
    HoleEditMarkers next;
    next.brush.shown = true;
    next.brush.radius = 5;
    markers.Show(next, grid.data());
    EXPECT_EQ(markers.m_Circle.GetParent(), layer);
    EXPECT_EQ(markers.m_Circle.GetPriority(), 128);
    EXPECT_EQ(markers.m_Circle.m_nRadius, 5);
    EXPECT_EQ(rects[1]->GetParent(), nullptr);
    EXPECT_EQ(markers.m_Labels[2].GetParent(), nullptr);
    EXPECT_EQ(cursors[0]->GetParent(), nullptr);
    EXPECT_EQ(cursors[2]->GetParent(), nullptr);
    env.DrawFrame();
  }
  // Gone with the view: nothing of it stays hung.
  EXPECT_EQ(layer->GetChildCount(), 0);
  for (HoleEditCursor* cursor : cursors) delete cursor;
  delete rects[0];
  delete rects[1];
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
}

// A terrain rebuilt while the page runs is hung under the 3D layer at the markers' own priority; the
// next frame hangs the markers again after it, so it is drawn before them and not over them.
TEST_F(OverlayDraw, TheMarkerViewHangsItsNodesAfterANodeOfTheirPriorityHungSinceTheLastFrame) {
  env.WriteFile("he/object.lza", fixtures::HoleEditObjectLza({}));
  ASSERT_TRUE(env.OpenPack("he/object.lza"));
  HoleEditCursor* cursors[7] = {GAME_NEW HoleEditCursor(0)};
  env.ClosePack();
  CSceneNode* layer = &env.CameraNode();
  CSceneNode terrain;
  {
    HoleEditMarkerView markers(layer, nullptr, cursors);
    HoleEditMarkers request;
    request.brush.shown = true;
    request.brush.radius = 3;
    request.balloon.shown = true;
    std::snprintf(request.balloon.text, sizeof request.balloon.text, "%s", "2.5m");
    request.points[0].shown = true;
    markers.Show(request, grid.data());
    terrain.SetParent(layer);
    markers.Show(request, grid.data());
    std::vector<const CSceneNode*> order;
    for (const CSceneNode* node = layer->GetChild(); node; node = node->GetNext()) order.push_back(node);
    const auto at = [&](const CSceneNode* node) { return std::find(order.begin(), order.end(), node); };
    ASSERT_NE(at(&terrain), order.end());
    for (const CSceneNode* node :
         {static_cast<const CSceneNode*>(&markers.m_Circle),
          static_cast<const CSceneNode*>(&markers.m_Balloon), static_cast<const CSceneNode*>(cursors[0])}) {
      ASSERT_NE(at(node), order.end());
      EXPECT_GT(at(node) - at(&terrain), 0);
    }
  }
  terrain.Detach();
  delete cursors[0];
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();
}

}  // namespace
