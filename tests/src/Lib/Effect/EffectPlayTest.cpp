// Scripted effects played frame by frame: repeats, loops, delays, keys of duration 0, the fade-out
// taken by finished instances, random keys, the fire circle's turn and textures, and quad corners.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameRand.h"
#include "Lib/Effect/EffectAnchor.h"
#include "Lib/Effect/EffectMain.h"
#include "Lib/Effect/EffectVertexNode.h"
#include "Lib/HiP/HiPlugVertexArray.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/MathUtil.h"
#include "ModelDrawEnv.h"
#include "fixtures/EffectFiles.h"

namespace {

constexpr Vector4 O = {0, 0, 0, 0};

class BallAnchor : public IEffectAnchor {
 public:
  bool GetBallPosition(Vector4* p) override {
    *p = ball;
    return true;
  }
  bool IsBallInFlight() override { return flying; }
  bool GetClubLinkPosition(Vector4* p) override {
    *p = club;
    return true;
  }
  Vector4 ball{0, 0, 0, 1};
  Vector4 club{0, 0, 0, 1};
  bool flying = true;
};

EffectKey Key(std::int16_t duration, std::uint8_t mode, Vector4 a = O, std::int16_t repeats = 1) {
  return EffectKey{duration, repeats, -1, -1, 0, 0, mode, a, O, O, O, O};
}
constexpr EffectKey kEnd = {-1, 0, -1, -1, 0, 0, 0, O, O, O, O, O};

class EffectPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    if (Texture_GetTableCount() == 0) Texture_CreateTable(256);
    SetEffectAnchor(&anchor);
  }
  void TearDown() override {
    for (CEffectMain* e : effects) delete e;
    SetEffectAnchor(nullptr);
    GameRandSetSource(nullptr);
  }
  // An effect of one element of quads playing the keys, started as the type id (14 follows the ball).
  CEffectMain* Play(const std::vector<EffectKey>& keys, int count, int loops = -1,
                    EffectStartParam start = {}, int typeId = 14) {
    keyStore.push_back(keys);
    keyStore.back().push_back(kEnd);
    startStore.push_back(start);
    elementStore.push_back(
        {EffectElement{EFFECT_QUADS, 0, static_cast<std::int8_t>(count), static_cast<std::int8_t>(loops), 1,
                       0, 1, 0.2f, 0.4f, 0.0f, keyStore.back().data(), &startStore.back()},
         EffectElement{EFFECT_END, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}});
    defStore.push_back(EffectDef{"test", 0, elementStore.back().data()});
    return Make(&defStore.back(), typeId);
  }
  CEffectMain* Make(const EffectDef* def, int typeId) {
    auto* effect = GAME_NEW CEffectMain;
    effect->m_nTypeId = typeId;
    effect->Setup(def, &env.CameraNode(), 0);
    effect->Start();
    effects.push_back(effect);
    return effect;
  }
  static void Steps(CEffectMain* e, int n) {
    for (int i = 0; i < n; ++i) e->Step();
  }

  support::ModelDrawEnv env;
  BallAnchor anchor;
  std::vector<CEffectMain*> effects;
  // Stable storage of the test scripts (deques would do; reserve keeps the pointers valid).
  std::vector<std::vector<EffectKey>> keyStore = std::vector<std::vector<EffectKey>>();
  std::vector<EffectStartParam> startStore;
  std::vector<std::vector<EffectElement>> elementStore;
  std::vector<EffectDef> defStore;

 public:
  EffectPlay() {
    keyStore.reserve(16);
    startStore.reserve(16);
    elementStore.reserve(16);
    defStore.reserve(16);
  }
};

TEST_F(EffectPlay, AKeyRunsAsOftenAsItsRepeatsAndZeroCountsAsOne) {
  for (int repeats : {0, 1, 3, 6}) {
    CEffectMain* e =
        Play({Key(1, KEY_SET), Key(1, KEY_CHANGE, Vector4{1, 0, 0, 0}, static_cast<std::int16_t>(repeats)),
              Key(50, KEY_CHANGE)},
             1);
    Steps(e, 1 + 1 + 8);  // the delay frame begins the set key; then the change key and the pause
    EXPECT_FLOAT_EQ(e->GetInstance(0)->m_vPosition.x, repeats == 0 ? 1.0f : static_cast<float>(repeats))
        << repeats;
  }
}

TEST_F(EffectPlay, AKeyOfDurationZeroMakesItsWholeChangeInOneFrame) {
  CEffectMain* e = Play({Key(1, KEY_SET), Key(0, KEY_CHANGE, Vector4{0, 2, 0, 0}), Key(50, KEY_CHANGE)}, 1);
  Steps(e, 2);
  EXPECT_FLOAT_EQ(e->GetInstance(0)->m_vPosition.y, 2.0f);
  Steps(e, 3);
  EXPECT_FLOAT_EQ(e->GetInstance(0)->m_vPosition.y, 2.0f);
  // Duration 4 spreads the same change over four frames.
  CEffectMain* f = Play({Key(1, KEY_SET), Key(4, KEY_CHANGE, Vector4{0, 2, 0, 0}), Key(50, KEY_CHANGE)}, 1);
  Steps(f, 2);
  EXPECT_FLOAT_EQ(f->GetInstance(0)->m_vPosition.y, 0.5f);
  Steps(f, 3);
  EXPECT_FLOAT_EQ(f->GetInstance(0)->m_vPosition.y, 2.0f);
}

TEST_F(EffectPlay, EndlessLoopsReplayFromKeyOneAndCountedLoopsHideTheEffect) {
  CEffectMain* endless =
      Play({Key(1, KEY_SET, Vector4{5, 0, 0, 0}), Key(2, KEY_CHANGE, Vector4{1, 0, 0, 0})}, 1);
  Steps(endless, 1 + 2 * 10);
  EXPECT_TRUE(endless->IsVisible());
  EXPECT_EQ(endless->GetInstance(0)->m_nKey, 1);  // key 0 set the start once
  EXPECT_NEAR(endless->GetInstance(0)->m_vPosition.x, 5.0f + 10.0f, 1e-4f);

  // The real "spark": three passes of 16 frames after its first key, then it hides.
  anchor.ball = Vector4{1, 2, 3, 1};
  CEffectMain* spark = Make(EffectDef_Get(18), 18);
  Steps(spark, 49);
  EXPECT_TRUE(spark->IsVisible());
  spark->Step();
  EXPECT_FALSE(spark->IsVisible());
  EXPECT_TRUE(spark->IsRunning());
}

TEST_F(EffectPlay, InstancesWaitForTheirGroupsDelay) {
  EffectStartParam start{};
  start.m_ucDelayStep = 5;
  start.m_ucGroupSize = 4;
  CEffectMain* e = Play({Key(1, KEY_SET, Vector4{0, 1, 0, 0}), Key(100, KEY_HOLD)}, 9, -1, start);
  e->Step();  // the reset of the first step, then every instance counts one frame
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e->GetInstance(i)->m_nStartDelay, 0) << i;
  for (int i = 4; i < 8; ++i) EXPECT_EQ(e->GetInstance(i)->m_nStartDelay, 5) << i;
  EXPECT_EQ(e->GetInstance(8)->m_nStartDelay, 10);
  EXPECT_FLOAT_EQ(e->GetInstance(0)->m_vPosition.y, 1.0f);
  EXPECT_FLOAT_EQ(e->GetInstance(4)->m_vPosition.y, 0.0f);  // still at its reset place
  Steps(e, 5);
  EXPECT_FLOAT_EQ(e->GetInstance(4)->m_vPosition.y, 1.0f);
  EXPECT_EQ(e->GetInstance(8)->m_nStartDelay, 5);
}

TEST_F(EffectPlay, FadeFramesFallOncePerFinishedInstancePerFrame) {
  // Four instances whose list is done after one key: ten fade frames go in three frames.
  CEffectMain* e = Play({Key(1, KEY_SET)}, 4);
  e->FadeOut(10);
  e->Step();  // each instance begins its only key
  EXPECT_EQ(e->GetFadeFrames(), 10);
  e->Step();
  EXPECT_EQ(e->GetFadeFrames(), 6);
  EXPECT_NEAR(e->GetInstance(0)->m_vColour.w, 128.0f - 12.8f, 1e-3f);
  e->Step();
  EXPECT_EQ(e->GetFadeFrames(), 2);
  EXPECT_TRUE(e->IsVisible());
  e->Step();
  EXPECT_FALSE(e->IsVisible());
  EXPECT_FALSE(e->IsFading());

  // An instance still inside its list plays on unfaded.
  CEffectMain* f = Play({Key(1, KEY_SET), Key(30, KEY_CHANGE, Vector4{3, 0, 0, 0})}, 1);
  f->FadeOut(10);
  Steps(f, 12);
  EXPECT_EQ(f->GetFadeFrames(), 10);
  EXPECT_FLOAT_EQ(f->GetInstance(0)->m_vColour.w, 128.0f);
}

TEST_F(EffectPlay, RandomKeysDrawTheirValuesAndDurationWithGameRand) {
  static std::vector<int> draws;
  static std::size_t next = 0;
  draws = {1234, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1234};
  next = 0;
  GameRandSetSource([] { return next++ < draws.size() ? draws[next - 1] : 0; });
  EffectKey random = Key(1, KEY_RANDOM, Vector4{0.5f, 0, 0, 0});
  EffectKey hold = Key(30, KEY_HOLD, Vector4{0, 0, 0, 0});
  CEffectMain* e = Play({Key(1, KEY_SET), random, hold}, 1);
  Steps(e, 2);
  // x drew 1234 mod 50 -> 0.34 over a duration of 1234 mod (1 - 30) = 16 frames.
  EXPECT_EQ(e->GetInstance(0)->m_nFramesLeft, 16);
  EXPECT_NEAR(e->GetInstance(0)->m_vPositionDelta.x * 16.0f, 0.34f, 1e-5f);
  EXPECT_EQ(next, 22u);  // twenty values, the duration and the repeats
}

TEST_F(EffectPlay, TheFireCircleTurns24DegreesAFrameThroughItsThreeTextures) {
  fixtures::WriteEffectTextures(env.Folder(), "fire_circle", {0xFF000080u, 0x00FF0080u, 0x0000FF80u});
  anchor.ball = Vector4{0.5f, 1.0f, -2.0f, 1.0f};
  CEffectMain* e = Make(EffectDef_Get(38), 38);
  ASSERT_NE(e->GetTexture(0), nullptr);
  ASSERT_NE(e->GetTexture(2), nullptr);
  EXPECT_EQ(e->GetVertexNodeCount(), 4);
  e->Step();  // key 0 places the quads 0, 45, 90 and 135 degrees about y
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(e->GetInstance(i)->m_vRotation.y, 45.0f * i) << i;
  e->Step();  // key 1 begins: the first 24 degrees
  std::vector<int> textures;
  for (int f = 0; f < 15; ++f) {
    textures.push_back(e->GetInstance(0)->m_cTexture);
    if (f == 0) {
      EXPECT_NEAR(e->GetInstance(1)->m_vRotation.y, 45.0f + 24.0f, 1e-3f);
    }
    EXPECT_EQ(e->GetVertexNode(0)->m_pTexture, e->GetTexture(e->GetInstance(0)->m_cTexture));
    e->Step();
  }
  const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
  EXPECT_EQ(textures, expected);
  // A whole turn later the quad is back where it began, and the list plays on from key 1.
  EXPECT_NEAR(std::fabs(WrapAngleDeg(e->GetInstance(0)->m_vRotation.y - 24.0f)), 0.0f, 1e-2f);
  EXPECT_EQ(e->GetInstance(0)->m_nKey, 1);
  // The quads follow the ball.
  EXPECT_FLOAT_EQ(e->GetInstance(3)->m_vPosition.x, 0.5f);
  anchor.ball.x = 1.5f;
  e->Step();
  EXPECT_FLOAT_EQ(e->GetInstance(3)->m_vPosition.x, 1.5f);
}

TEST_F(EffectPlay, QuadCornersTakeTheStretchOnTheirEdges) {
  struct Case {
    float sx, sy;
    float corners[4][2];
  } cases[] = {{0.1f, 0.0f, {{-0.1f, 0.2f}, {-0.1f, -0.2f}, {0.2f, 0.2f}, {0.2f, -0.2f}}},
               {-0.1f, -0.05f, {{-0.2f, 0.2f}, {-0.2f, -0.25f}, {0.1f, 0.2f}, {0.1f, -0.25f}}},
               {0.0f, 0.3f, {{-0.1f, 0.5f}, {-0.1f, -0.2f}, {0.1f, 0.5f}, {0.1f, -0.2f}}}};
  for (const Case& c : cases) {
    EffectKey set = Key(1, KEY_SET);
    set.m_vD = Vector4{c.sx, c.sy, 0, 0};
    CEffectMain* e = Play({set, Key(50, KEY_HOLD)}, 1);
    e->Step();
    std::uint8_t* header = e->GetVertexNode(0)->GetArrayHeader(0);
    for (int v = 0; v < 4; ++v) {
      const float* p = HiVA_GetPosition(header, v);
      EXPECT_NEAR(p[0], c.corners[v][0], 1e-6f) << c.sx << " " << c.sy << " corner " << v;
      EXPECT_NEAR(p[1], c.corners[v][1], 1e-6f) << c.sx << " " << c.sy << " corner " << v;
    }
    const float* colour = HiVA_GetColour(header, 0);
    EXPECT_EQ(colour[3], 128.0f);
  }
}

TEST_F(EffectPlay, HiddenAfterStopAndRestartedWithItsInstancesReset) {
  CEffectMain* e = Play({Key(1, KEY_SET), Key(10, KEY_CHANGE, Vector4{1, 0, 0, 0})}, 1);
  Steps(e, 4);
  e->Stop();
  EXPECT_FALSE(e->IsVisible());
  EXPECT_FALSE(e->IsRunning());
  e->Start();
  EXPECT_TRUE(e->IsVisible());
  e->Step();
  EXPECT_FLOAT_EQ(e->GetInstance(0)->m_vPosition.x, 0.0f);
  EXPECT_EQ(e->GetInstance(0)->m_nKey, 0);
}

}  // namespace
