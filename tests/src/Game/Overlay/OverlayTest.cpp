// The screen fade's alpha over its frames and its colours; the slope grids' points, line colours,
// gaps over holes and downhill dots, their two sets and their place under the world pass.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "CameraRoundStub.h"
#include "Game/Ball/Ball.h"
#include "Game/GameData/GameState.h"
#include "Game/Overlay/DrawNodeVec.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/Overlay/TerrainGrid.h"
#include "Lib/HiP/HiPlugVertexArray.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "ModelDrawEnv.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Vertex {
  float x, y, z;
  int r, g, b, a;
};

Vertex Read(const CVertexArrayNode* node, std::uint32_t array, std::uint32_t i) {
  std::uint8_t* header = node->GetArrayHeader(array);
  const float* p = HiVA_GetPosition(header, i);
  const float* c = HiVA_GetColour(header, i);
  return Vertex{p[0],
                p[1],
                p[2],
                static_cast<int>(c[0]),
                static_cast<int>(c[1]),
                static_cast<int>(c[2]),
                static_cast<int>(c[3])};
}

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
    round = std::make_unique<CameraRoundStub>(&env.CameraNode());
    ball.reset(GAME_NEW CBall);
    round->ball = ball.get();
  }
  void TearDown() override {
    ball.reset();
    round.reset();
    g_pGameState = nullptr;
  }

  support::ModelDrawEnv env;
  std::unique_ptr<CGameState> state;
  std::unique_ptr<CameraRoundStub> round;
  std::unique_ptr<CBall> ball;
};

TEST_F(Overlay, AFadeRunsItsAlphaOverItsFramesAndHoldsOrSwitchesOff) {
  ScreenFade fade;
  EXPECT_EQ(fade.m_bActive, 1);
  EXPECT_EQ(fade.m_nColorIndex, 1);
  EXPECT_EQ(fade.m_Quad.GetWidth(), 644.0f);
  EXPECT_EQ(fade.m_Quad.GetHeight(), 452.0f);
  std::uint8_t r, g, b, a;
  fade.m_Quad.m_Prim.GetRGBA(0, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(a, 0);

  struct Case {
    int mode, length;
    std::vector<float> alphas;  // after each update
    bool activeAfter;
  } cases[] = {{1, 4, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}, true},
               {2, 4, {0.75f, 0.5f, 0.25f, 0.0f}, false},
               {3, 4, {0.0f}, false}};
  for (const Case& c : cases) {
    fade.Start(c.mode, c.length, 7, 9);
    EXPECT_EQ(fade.m_nValueA, 7);
    EXPECT_EQ(fade.m_nValueB, 9);
    for (std::size_t i = 0; i < c.alphas.size(); ++i) {
      EXPECT_FALSE(fade.IsFinished() && i < static_cast<std::size_t>(c.length) && c.mode != 3) << i;
      fade.Update();
      EXPECT_FLOAT_EQ(fade.GetAlpha(), c.alphas[i]) << c.mode << " frame " << i + 1;
      fade.m_Quad.m_Prim.GetRGBA(0, &r, &g, &b, &a);
      EXPECT_EQ(a, static_cast<int>(c.alphas[i] * 255.0f) / 2);
    }
    EXPECT_EQ(fade.IsFinished(), c.mode != 3);
    EXPECT_EQ(fade.m_bActive, c.activeAfter ? 1 : 0) << c.mode;
  }
  // Length 0: finished at once, the quad keeps its alpha and the fade stays on.
  fade.Start(1, 4, 0, 0);
  fade.Update();
  fade.Start(1, 0, 0, 0);
  EXPECT_TRUE(fade.IsFinished());
  fade.Update();
  EXPECT_FLOAT_EQ(fade.GetAlpha(), 0.25f);
  EXPECT_EQ(fade.m_bActive, 1);
  // An inactive fade does nothing at all.
  fade.m_bActive = 0;
  fade.Start(2, 0, 0, 0);
  EXPECT_EQ(fade.m_bActive, 1);
}

TEST_F(Overlay, FadeColoursComeFromTheTable) {
  ScreenFade fade;
  std::uint8_t r, g, b, a;
  struct Case {
    int index;
    int r, a;
  } cases[] = {{0, 0, 0}, {2, 0, 127}, {1, 255, 127}, {5, 255, 127}, {-1, 255, 127}};
  for (const Case& c : cases) {
    fade.SetColor(c.index);
    fade.m_Quad.m_Prim.GetRGBA(0, &r, &g, &b, &a);
    EXPECT_EQ(r, c.r) << c.index;
    EXPECT_EQ(a, c.a) << c.index;
  }
  EXPECT_EQ(fade.m_nColorIndex, 1);
  DrawNodeVec anchor;
  EXPECT_EQ(anchor.m_fScale, 1.0f);
  EXPECT_EQ(anchor.m_afVector[2], 0.0f);
}

TEST_F(Overlay, GridALiesInFrontOfTheBallTurnedByTheAimAndColouredBySlope) {
  ball->m_vPosition = Vector4{5, 3, 7, 1};
  TerrainGridA grid;
  // Level ground at 1 (the ball sits above it): every point at 1, every line mid green, no dots.
  round->ground = [](float, float) { return 1.0f; };
  g_pGameState->m_Round.m_Shot.m_fAimAngle = 0.0f;
  grid.Rebuild();
  EXPECT_FLOAT_EQ(grid.m_vOrigin.y, 1.0f);
  EXPECT_EQ(grid.Columns(), 8);
  EXPECT_EQ(grid.Rows(), 11);
  EXPECT_FLOAT_EQ(grid.Point(0, 0).x, 5 - 3.5f);
  EXPECT_FLOAT_EQ(grid.Point(7, 10).x, 5 + 3.5f);
  EXPECT_FLOAT_EQ(grid.Point(7, 10).z, 7 + 10.0f);
  grid.SetVisible(true);
  grid.Update();
  EXPECT_EQ(grid.DotCount(1), 0);
  const Vertex v = Read(grid.Lines(1), 3, 4);
  EXPECT_EQ(v.r, 0);
  EXPECT_EQ(v.g, 127);
  EXPECT_EQ(v.b, 0);
  EXPECT_EQ(v.a, 63);
  EXPECT_FLOAT_EQ(v.y, 1.03f);

  // Aimed along +x the forward rows run along +x.
  g_pGameState->m_Round.m_Shot.m_fAimAngle = kPi / 2;
  grid.Rebuild();
  EXPECT_NEAR(grid.Point(0, 10).x, 5 + 10.0f, 1e-4f);
  EXPECT_NEAR(grid.Point(0, 10).z, 7 + 3.5f, 1e-4f);

  // Rising ahead (0.1 a metre): red beyond 3 m, a mix before; falling: blue.
  g_pGameState->m_Round.m_Shot.m_fAimAngle = 0.0f;
  for (float slope : {0.1f, -0.1f}) {
    round->ground = [slope](float, float z) { return 1.0f + slope * (z - 7); };
    grid.Rebuild();
    grid.Update();
    const CVertexArrayNode* lines = grid.Lines(grid.m_nSet);
    // Forward line of column 0 is array 11 + 0; its vertex r is row r.
    const Vertex far = Read(lines, 11, 5), near = Read(lines, 11, 1);
    EXPECT_EQ(far.g, 0) << slope;
    EXPECT_EQ(slope > 0 ? far.r : far.b, 127) << slope;
    EXPECT_EQ(near.g, static_cast<int>((1 - 1 / 3.0f) * 0.5f * 255));
    EXPECT_EQ(slope > 0 ? near.r : near.b, static_cast<int>(1 / 3.0f * 0.5f * 255));
    // The across-line of row 5 has the same colour all along.
    EXPECT_EQ(Read(lines, 5, 0).r, far.r);
    EXPECT_EQ(Read(lines, 5, 7).b, far.b);
  }
}

TEST_F(Overlay, APointWithoutGroundBreaksBothLinesThroughIt) {
  ball->m_vPosition = Vector4{0, 0, 0, 1};
  round->ground = [](float x, float z) {
    return std::fabs(x + 0.5f) < 0.1f && std::fabs(z - 5) < 0.1f ? FLT_MAX : 0.0f;
  };
  TerrainGridA grid;
  grid.Rebuild();
  // Column 3 (x = -0.5), row 5.
  EXPECT_FALSE(TerrainGrid_HasGround(grid.Point(3, 5)));
  EXPECT_EQ(grid.Point(3, 5).y, 1.1754944e-38f);
  grid.SetVisible(true);
  grid.Update();
  const CVertexArrayNode* lines = grid.Lines(grid.m_nSet);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(Read(lines, 5, c).a, c >= 2 && c <= 4 ? 0 : 63) << "across " << c;
  for (int r = 0; r < 11; ++r)
    EXPECT_EQ(Read(lines, 11 + 3, r).a, r >= 4 && r <= 6 ? 0 : 63) << "forward " << r;
  EXPECT_EQ(Read(lines, 4, 3).a, 63);
  // The point itself is not raised.
  EXPECT_EQ(Read(lines, 5, 3).y, 1.1754944e-38f);
}

TEST_F(Overlay, DotsCreepDownhillDenserOnSteeperGround) {
  ball->m_vPosition = Vector4{0, 0, 0, 1};
  TerrainGridA grid;
  grid.SetVisible(true);
  struct Case {
    float along, across;
    int dots;
  } cases[] = {{0.1f, 0.0f, 0},     // a step of 1.1 is longer than the spacing: none
               {0.2f, 0.0f, 160},   // 0.55: two a segment, 8 columns x 10 segments
               {-0.2f, 0.0f, 160},  // downhill the other way
               {1.0f, 0.0f, 240},   // the height difference is limited: three a segment
               {1.0f, 1.0f, 300}};  // across too: the set's capacity
  for (const Case& c : cases) {
    round->ground = [c](float x, float z) { return c.along * z + c.across * x; };
    grid.m_fPhase = 0.0f;
    grid.Rebuild();
    grid.Update();
    EXPECT_EQ(grid.DotCount(grid.m_nSet), c.dots) << c.along << "/" << c.across;
  }
  // The first dot starts at the higher end of its segment and moves toward the lower one.
  round->ground = [](float, float z) { return -0.2f * z; };
  grid.m_fPhase = 0.0f;
  grid.Rebuild();
  grid.Update();
  const Vertex first = Read(grid.Dots(grid.m_nSet), 0, 0);
  EXPECT_FLOAT_EQ(first.z, 0.0f);
  EXPECT_FLOAT_EQ(first.y, 0.03f);
  EXPECT_EQ(first.r, 160);
  EXPECT_EQ(first.g, 255);
  EXPECT_EQ(first.a, 128);
  EXPECT_EQ(Read(grid.Dots(grid.m_nSet), 0, 200).a, 0);
  for (int i = 0; i < 10; ++i) grid.Update();
  EXPECT_NEAR(Read(grid.Dots(grid.m_nSet), 0, 0).z, 0.10f, 1e-4f);  // written at phase 0.10
}

TEST_F(Overlay, GridAAlternatesItsTwoSetsAndHangsUnderTheWorldPassWhileVisible) {
  ball->m_vPosition = Vector4{0, 0, 0, 1};
  TerrainGridA grid;
  grid.Rebuild();
  grid.Update();  // invisible: nothing
  EXPECT_EQ(grid.m_nSet, 0);
  EXPECT_EQ(grid.m_Anchor.GetParent(), nullptr);
  grid.SetVisible(true);
  grid.SetVisible(true);
  EXPECT_EQ(grid.m_Anchor.GetParent(), &env.CameraNode());
  EXPECT_EQ(grid.m_Anchor.GetPriority(), 10000);
  EXPECT_EQ(grid.Lines(0)->GetPriority(), 129);
  EXPECT_EQ(grid.Dots(0)->GetPriority(), 130);
  for (int frame = 0; frame < 4; ++frame) {
    grid.Update();
    const int on = grid.m_nSet;
    EXPECT_EQ(on, (frame + 1) % 2);
    EXPECT_EQ(grid.Lines(on)->m_bVisible, 1);
    EXPECT_EQ(grid.Lines(on ^ 1)->m_bVisible, 0);
    EXPECT_EQ(grid.Dots(on ^ 1)->m_bVisible, 0);
  }
  grid.SetVisible(false);
  EXPECT_EQ(grid.m_Anchor.GetParent(), nullptr);
  EXPECT_FALSE(grid.IsVisible());
}

TEST_F(Overlay, GridBLiesAroundThePinFacingAwayFromTheBallOnTheGreenOnly) {
  ball->m_vPosition = Vector4{0, 0, 0, 1};
  round->cup = Vector4{50, 9, 50, 1};
  round->ground = [](float x, float) { return x < 47.5f ? FLT_MAX : 2.0f; };
  // Green (2) on the near side, plain ground (0) beyond z = 55, sand (11) on the right.
  round->attribute = [](float x, float z) { return x > 55 ? 11 : z > 55 ? 0 : 2; };
  TerrainGridB grid;
  grid.Build();
  EXPECT_EQ(grid.m_bBuilt, 1);
  EXPECT_FLOAT_EQ(grid.m_vCentre.y, 2.0f);
  EXPECT_EQ(grid.Columns(), 10);
  // Facing away from the ball: local +z along (1, 0, 1) / sqrt 2.
  const float s = std::sqrt(0.5f);
  const Vector4 p = grid.Point(9, 9);
  EXPECT_NEAR(p.x, 50 + 9 * s + 9 * s, 1e-3f);
  EXPECT_NEAR(p.z, 50 - 9 * s + 9 * s, 1e-3f);
  int green = 0, none = 0;
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r) {
      const Vector4 q = grid.Point(c, r);
      const bool shown = q.x >= 47.5f && q.x <= 55;
      EXPECT_EQ(TerrainGrid_HasGround(q), shown) << c << "," << r;
      if (shown) {
        EXPECT_FLOAT_EQ(q.y, 2.0f);
      }
      green += shown;
      none += !shown;
    }
  EXPECT_GT(green, 10);
  EXPECT_GT(none, 10);
  // Built once: the lines are written, the dots move while visible.
  EXPECT_EQ(Read(grid.Lines(0), 0, 0).a, TerrainGrid_HasGround(grid.Point(0, 0)) ? 63 : 0);
  grid.SetVisible(true);
  const float phase = grid.m_fPhase;
  grid.Update();
  EXPECT_FLOAT_EQ(grid.m_fPhase, phase + 0.01f);
}

}  // namespace
