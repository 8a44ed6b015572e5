// The ball object: loading its models from the item packs (own models, the stock ball with the
// item's textures, animations, a missing pack), the model chosen by distance, the drawn matrix
// (minimum projected size, sink, tee offsets per ball item), the shadow rules, the coin on the
// green, the light that follows the ball, and a ball drawn with its shadow on the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "BallCourseStub.h"
#include "Game/Ball/Ball.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/File/FileDevice.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNodeVu.h"
#include "ModelDrawEnv.h"
#include "fixtures/BallPack.h"
#include "fixtures/BallWorld.h"

namespace {

constexpr int kPlainBall = 50;  // a ball item that wears the stock ball's models
constexpr std::uint32_t kRedTexel = 0x800000FFu, kGreenTexel = 0x8000FF00u, kBlueTexel = 0x80FF0000u;
constexpr std::uint32_t kYellowTexel = 0x8000FFFFu, kWhiteTexel = 0x80FFFFFFu;

Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }
float RowLength(const Matrix4& m, int row) {
  return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}
std::string Name(int item, const char* suffix) {
  char name[64];
  std::snprintf(name, sizeof name, "%03d%s", MasterData::GetItemCode(item), suffix);
  return name;
}

// The round's world camera node and light sets.
class BallScene : public IBallScene {
 public:
  CCameraNode* GetCameraNode(int i) override { return i == 0 ? world : nullptr; }
  CLightNode* GetLightNode(int i) override { return i >= 0 && i < 12 ? &lights[i] : nullptr; }
  CCameraNode* world = nullptr;
  CLightNode lights[12];
};

class BallObject : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    g_pGameState = state.get();
    scene.world = &env.CameraNode();
    ball = std::make_unique<CBall>();
    ball->SetScene(&scene);
  }
  void TearDown() override {
    ball.reset();
    g_pGameState = nullptr;
  }

  // The camera at eye looking at target, the world's up on the screen's top; the world camera node takes its
  // view at once.
  void Look(const Vector4& eye, const Vector4& target) {
    env.Camera().m_vEye = eye;
    env.Camera().m_vTarget = target;
    env.Camera().m_vUp = V(0, -1, 0);  // the engine's cameras take the up vector pointing down
    env.Camera().Update();
  }

  // The round's item pack with the stock ball and the items of their own, made current.
  // Squares of half side `half` (large enough to be seen beyond the camera's near plane at 1).
  void OpenRoundPack(std::initializer_list<fixtures::BallItemFiles> items = {}, float half = 0.021f) {
    fixtures::PackDirBuilder pack;
    fixtures::AddStockBallFiles(pack, kRedTexel, kGreenTexel, half);
    for (const fixtures::BallItemFiles& item : items) fixtures::AddBallItemFiles(pack, item);
    // The giant and the small ball have models of their own.
    for (const int item : {kBallItemGiant, kBallItemSmall}) {
      fixtures::BallItemFiles files;
      files.code = MasterData::GetItemCode(item);
      files.half = half;
      bool given = false;
      for (const fixtures::BallItemFiles& other : items) given = given || other.code == files.code;
      if (!given) fixtures::AddBallItemFiles(pack, files);
    }
    env.WritePack("item.lza", pack);
    ASSERT_TRUE(env.OpenPack("item.lza"));
  }
  void WriteBallPack(int item, bool animated = false) {
    fixtures::BallItemFiles files;
    files.code = MasterData::GetItemCode(item);
    files.animated = animated;
    std::filesystem::create_directories(env.Folder() / "maingame/item");
    env.WriteFile("maingame/item/" + Name(item, "_ball.lza"), fixtures::BallItemPack(files));
  }
  bool Attached(CModelNode* model) { return model != nullptr && model->GetParent() == scene.world; }

  support::ModelDrawEnv env;
  std::unique_ptr<CGameState> state = std::make_unique<CGameState>();
  BallScene scene;
  std::unique_ptr<CBall> ball;
};

TEST_F(BallObject, ConstructionAndResetLeaveABallAtRestAtTheOrigin) {
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
  EXPECT_EQ(ball->m_fRadius, kBallRadius);
  EXPECT_EQ(ball->m_pCursor, &ball->m_RestState);
  EXPECT_EQ(ball->m_RestState.m_usState, BALL_STOPPED);
  EXPECT_EQ(ball->m_RestState.m_vVisualAxis.x, 1.0f);
  ball->m_fRadius = 0.042f;
  ball->m_bTeedUp = 1;
  ball->m_bCoinShown = 1;
  ball->m_nState = BALL_FLIGHT;
  ball->m_vPosition = V(1, 2, 3);
  ball->m_mOrientation.m[0][0] = 5.0f;
  ball->Reset();
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
  EXPECT_EQ(ball->m_fRadius, kBallRadius);
  EXPECT_EQ(ball->m_bTeedUp, 0);
  EXPECT_EQ(ball->m_bCoinShown, 0);
  EXPECT_EQ(ball->m_vPosition.x, 0.0f);
  EXPECT_EQ(ball->m_mOrientation.m[0][0], 1.0f);
  EXPECT_EQ(ball->m_pCursor, &ball->m_RestState);
}

// Each ball item loads its own pack: the two levels, the radius of the item, the animations of the
// moving balls; the near model is current but not shown, and the pack is let go.
TEST_F(BallObject, LoadReadsTheItemsOwnPackWithItsRadius) {
  struct Case {
    int item;
    float radius;
    bool animated;
  };
  for (const Case c : {Case{kPlainBall, 0.021f, false}, Case{kBallItemGiant, 0.042f, false},
                       Case{kBallItemSmall, 0.0105f, false}, Case{63, 0.021f, true}}) {
    SCOPED_TRACE(c.item);
    WriteBallPack(c.item, c.animated);
    ball->m_nBallItem = c.item;
    EXPECT_TRUE(ball->Load());
    EXPECT_EQ(ball->m_fRadius, c.radius);
    ASSERT_NE(ball->m_pNearModel, nullptr);
    ASSERT_NE(ball->m_pFarModel, nullptr);
    EXPECT_EQ(ball->m_pCurrentModel, ball->m_pNearModel);
    EXPECT_FALSE(Attached(ball->m_pNearModel));
    EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);
    for (CModelNodeVu* model : {ball->m_pNearModel, ball->m_pFarModel}) {
      EXPECT_TRUE(model->m_Model.IsEnabled());
      EXPECT_EQ(model->m_Model.GetMicro(), CModelNodeVu::kMicroView);
      EXPECT_EQ(model->m_pAttachA, &scene.lights[11]);
      EXPECT_EQ(model->GetMode(), 3);
      EXPECT_EQ(model->GetAnimLength() > 0, c.animated);
    }
  }
  EXPECT_TRUE(env.Errors().empty());
}

TEST_F(BallObject, AMissingOrDamagedItemPackIsRefused) {
  ball->m_nBallItem = kBallItemGiant;
  EXPECT_FALSE(ball->Load());
  EXPECT_EQ(ball->m_pNearModel, nullptr);
  EXPECT_EQ(ball->m_fRadius, 0.042f);
  std::filesystem::create_directories(env.Folder() / "maingame/item");
  env.WriteFile("maingame/item/" + Name(kBallItemGiant, "_ball.lza"), {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_FALSE(ball->Load());
  EXPECT_EQ(ball->m_pNearModel, nullptr);
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);
}

// From the round's item pack: the items with models of their own use them, every other ball wears
// the stock ball with the item's textures; the near model is shown in the world.
TEST_F(BallObject, LoadModelUsesOwnModelsOrTheStockBallWithTheItemsTextures) {
  fixtures::BallItemFiles giant;
  giant.code = MasterData::GetItemCode(kBallItemGiant);
  giant.nearTexel = kYellowTexel;
  giant.half = 0.3f;
  OpenRoundPack({giant}, 0.3f);
  std::filesystem::create_directories(env.Folder() / "item/ball");
  env.WriteFile("item/ball/" + Name(kPlainBall, ".tm2"), fixtures::BallSolidTexture(kBlueTexel));
  Look(V(0, 0, 2), V(0, 0, 0));

  struct Case {
    int item;
    std::uint32_t colour;  // the near model's colour on the screen, dominant channel
  };
  for (const Case c : {Case{kPlainBall, 0x0000FF}, Case{kBallItemGiant, 0xFFFF00}, Case{61, 0xFF0000}}) {
    SCOPED_TRACE(c.item);
    ball->m_nBallItem = c.item;
    const bool ownMissing = c.item == 61;  // item 61 has no models in this pack
    EXPECT_EQ(ball->LoadModel(), !ownMissing);
    if (ownMissing) continue;
    EXPECT_EQ(ball->m_fRadius, BallRadiusOf(c.item));
    EXPECT_TRUE(Attached(ball->m_pNearModel));
    EXPECT_FALSE(Attached(ball->m_pFarModel));
    ball->Update();
    env.Clear(0);
    env.DrawFrame();
    // Lit by the ambient half: 0xB4 in the texture's channels.
    float x = 0, y = 0;
    int count = 0;
    const std::uint32_t lit = c.colour & 0xB4B4B4;
    EXPECT_TRUE(env.Centroid(lit, 0x30, &x, &y, &count)) << std::hex << env.Rgb(320, 240);
    EXPECT_GT(count, 1000);
    EXPECT_NEAR(x, 320.0f, 10.0f);
  }
}

TEST_F(BallObject, TheNearModelIsDrawnCloserThanTen) {
  OpenRoundPack();
  ball->m_nBallItem = kPlainBall;
  ASSERT_TRUE(ball->LoadModel());
  ball->m_vPosition = V(0, 0, 0);
  struct Case {
    float distance;
    bool nearModel;
  };
  for (const Case c : {Case{9.9f, true}, Case{10.1f, false}, Case{3.0f, true}, Case{50.0f, false}}) {
    SCOPED_TRACE(c.distance);
    Look(V(0, 0, c.distance), V(0, 0, 0));
    ball->Update();
    CModelNode* shown = c.nearModel ? ball->m_pNearModel : ball->m_pFarModel;
    CModelNode* other = c.nearModel ? ball->m_pFarModel : ball->m_pNearModel;
    EXPECT_EQ(ball->m_pCurrentModel, shown);
    EXPECT_TRUE(Attached(shown));
    EXPECT_FALSE(Attached(other));
  }
  // A hidden ball stays hidden whichever model the distance picks; a forced choice shows it.
  ball->Hide();
  Look(V(0, 0, 3), V(0, 0, 0));
  ball->Update();
  EXPECT_EQ(ball->m_pCurrentModel, ball->m_pNearModel);
  EXPECT_FALSE(Attached(ball->m_pNearModel));
  ball->SelectModel(1);
  EXPECT_TRUE(Attached(ball->m_pFarModel));
  EXPECT_FALSE(Attached(ball->m_pNearModel));
}

// Visibility off draws no ball; ReleaseAnims takes both models and the coin out of the world; the
// animation frame goes to both models.
TEST_F(BallObject, VisibilityReleaseAnimsAndTheAnimationFrameReachBothModels) {
  OpenRoundPack({}, 0.3f);
  ball->m_nBallItem = kPlainBall;
  ASSERT_TRUE(ball->LoadModel());
  Look(V(0, 0, 2), V(0, 0, 0));
  ball->Update();
  env.Clear(0);
  env.DrawFrame();
  EXPECT_GT(env.CountNot(0), 1000);
  ball->SetVisible(0);
  EXPECT_EQ(ball->m_pNearModel->m_bVisible, 0);
  EXPECT_EQ(ball->m_pFarModel->m_bVisible, 0);
  // Both bytes of both models, the second with its one meaning (hidden) as the club and pin write it.
  EXPECT_EQ(ball->m_pNearModel->m_bHidden, 1);
  EXPECT_EQ(ball->m_pFarModel->m_bHidden, 1);
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
  ball->SetVisible(1);
  EXPECT_EQ(ball->m_pNearModel->m_bHidden, 0);
  EXPECT_EQ(ball->m_pFarModel->m_bHidden, 0);
  ball->SetAnimFrame(4.0f);
  EXPECT_EQ(ball->m_pFarModel->m_Frame.m_fCurrent, 4.0f);
  EXPECT_EQ(ball->GetAnimFrame(), 4.0f);
  ball->ReleaseAnims();
  EXPECT_FALSE(Attached(ball->m_pNearModel));
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
}

// Far away the ball is scaled so that its radius covers 1.5 on the screen of a 45-degree lens over
// 640; near it keeps its size.
TEST_F(BallObject, AFarBallNeverLooksSmallerThanOnePointFive) {
  OpenRoundPack();
  for (const int item : {kPlainBall, kBallItemGiant, kBallItemSmall}) {
    SCOPED_TRACE(item);
    ball->m_nBallItem = item;
    ASSERT_TRUE(ball->LoadModel());
    const float focal = 320.0f / std::tan(22.5f * 3.14159265f / 180.0f);
    for (const float depth : {1.0f, 5.0f, 100.0f, 1000.0f}) {
      SCOPED_TRACE(depth);
      Look(V(0, 0, depth), V(0, 0, 0));
      ball->Update();
      const Matrix4& m = *ball->m_pCurrentModel->GetMatrix();
      const float projected = ball->m_fRadius * focal / depth;
      const float expected = projected < 1.5f ? 1.5f / projected : 1.0f;
      EXPECT_NEAR(RowLength(m, 0), expected, expected * 1e-3f);
      EXPECT_NEAR(RowLength(m, 2), expected, expected * 1e-3f);
      EXPECT_NEAR(m.m[3][1], 0.0f, 1e-6f);
    }
  }
}

// The drawn ball sinks into the ground while rolling or at rest, and sits higher or lower on the
// tee by ball item.
TEST_F(BallObject, SinkAndTeeOffsetsMoveTheDrawnBall) {
  OpenRoundPack();
  Look(V(0, 1, 3), V(0, 0, 0));
  struct Case {
    int item;
    int state;
    float sink;
    bool teed;
    float dy;
  };
  const float r = kBallRadius;
  for (const Case c :
       {Case{kPlainBall, BALL_STOPPED, 0.5f, false, -2 * r * 0.5f},
        Case{kPlainBall, BALL_ROLLING, 0.25f, false, -2 * r * 0.25f},
        Case{kPlainBall, BALL_FLIGHT, 0.5f, false, 0.0f}, Case{kPlainBall, BALL_HELD, 0.45f, false, 0.0f},
        Case{kPlainBall, BALL_STOPPED, 0.0f, true, 0.003f},
        Case{kBallItemGiant, BALL_STOPPED, 0.0f, true, 0.023f},
        Case{kBallItemSmall, BALL_STOPPED, 0.0f, true, -0.008f},
        Case{kBallItemGiant, BALL_STOPPED, 0.2f, true, 0.023f - 2 * 0.042f * 0.2f}}) {
    SCOPED_TRACE(testing::Message() << c.item << " state " << c.state << " sink " << c.sink);
    ball->m_nBallItem = c.item;
    ASSERT_TRUE(ball->LoadModel());
    ball->m_vPosition = V(0, 0.5f, 0);
    ball->m_nState = c.state;
    ball->m_pCursor = nullptr;  // no replay
    ball->m_fSinkDepth = c.sink;
    ball->m_bTeedUp = c.teed ? 1 : 0;
    ball->Update();
    EXPECT_NEAR(ball->m_pCurrentModel->GetMatrix()->m[3][1], 0.5f + c.dy, 1e-6f);
    EXPECT_EQ(ball->GetPositionPtr()->y, ball->m_pCurrentModel->GetMatrix()->m[3][1]);
  }
}

class BallShadow : public BallObject {
 protected:
  void Build(const fixtures::BallWorld& world, float half = 0.021f) {
    course = std::make_unique<BallCourseStub>(world.Bytes());
    ASSERT_TRUE(course->Ok());
    ball->SetSeams(course.get(), nullptr, nullptr, nullptr);
    fixtures::PackDirBuilder pack;
    pack.File("b_shadow.gom", fixtures::BallFlatModelFile("shadow.tm2", half * 1.5f))
        .File("shadow.tm2", fixtures::BallSolidTexture(kWhiteTexel))
        .File("coin.gom", fixtures::BallFlatModelFile("coin.tm2", half))
        .File("coin.tm2", fixtures::BallSolidTexture(kYellowTexel));
    fixtures::AddStockBallFiles(pack, kRedTexel, kGreenTexel, half);
    fixtures::BallItemFiles small;
    small.code = MasterData::GetItemCode(kBallItemSmall);
    fixtures::AddBallItemFiles(pack, small);
    env.WritePack("round.lza", pack);
    ASSERT_TRUE(env.OpenPack("round.lza"));
    ASSERT_TRUE(ball->LoadShadow());
    ASSERT_TRUE(ball->LoadCoin());
    // A new ball item's models replace the old ones; the shadow and the coin stay.
    ball->m_nBallItem = kBallItemSmall;
    ASSERT_TRUE(ball->LoadModel());
    ball->m_nBallItem = kPlainBall;
    ASSERT_TRUE(ball->LoadModel());
    ASSERT_NE(ball->m_pShadow, nullptr);
    ASSERT_NE(ball->m_pCoin, nullptr);
    env.ClosePack();
  }
  void Place(const Vector4& p) {
    ball->m_vPosition = p;
    ball->m_nState = BALL_STOPPED;
    ball->UpdateShadow();
  }
  const Matrix4& Shadow() { return *ball->m_pShadow->GetMatrix(); }
  std::unique_ptr<BallCourseStub> course;
};

TEST_F(BallShadow, TheShadowLiesTurnedOnTheGroundBelowScaledByBallItem) {
  Build(fixtures::BallWorld().Floor(0.0f, 1, -10, -10, 10, 10));
  EXPECT_EQ(ball->m_pShadow->m_pAttachA, &scene.lights[2]);
  EXPECT_EQ(ball->m_pCoin->m_pAttachA, &scene.lights[2]);
  for (const auto& [item, scale] :
       {std::pair{kPlainBall, 1.0f}, {kBallItemGiant, 2.0f}, {kBallItemSmall, 0.5f}}) {
    SCOPED_TRACE(item);
    ball->m_nBallItem = item;
    Place(V(1.0f + scale, 3.0f, 2.0f));
    const Matrix4& m = Shadow();
    // A half turn about the up normal: x and z reversed, y kept.
    EXPECT_NEAR(m.m[0][0], -scale, 1e-5f);
    EXPECT_NEAR(m.m[1][1], scale, 1e-5f);
    EXPECT_NEAR(m.m[2][2], -scale, 1e-5f);
    EXPECT_NEAR(m.m[3][0], 1.0f + scale, 1e-5f);
    EXPECT_NEAR(m.m[3][1], 0.0015f, 1e-5f);
    EXPECT_NEAR(m.m[3][2], 2.0f, 1e-5f);
  }
}

TEST_F(BallShadow, OverTheCupWaterOrNothingTheShadowLiesFlatAtTheBall) {
  for (const std::uint32_t attribute : {16u, 17u, 24u, 45u}) {
    SCOPED_TRACE(attribute);
    ball.reset(new CBall);
    ball->SetScene(&scene);
    Build(fixtures::BallWorld().Floor(0.0f, attribute, -10, -10, 10, 10));
    Place(V(1, 0.5f, 1));
    const Matrix4& m = Shadow();
    EXPECT_EQ(m.m[0][0], 1.0f);
    EXPECT_EQ(m.m[2][2], 1.0f);
    EXPECT_EQ(m.m[3][1], 0.5f);
  }
  // Beyond the ground's edge nothing is hit.
  Place(V(50, 0.5f, 1));
  EXPECT_EQ(Shadow().m[3][0], 50.0f);
  EXPECT_EQ(Shadow().m[3][1], 0.5f);
}

TEST_F(BallShadow, TheShadowMovesOnlyWithTheBallAcrossAndNotWithASinkBelowZero) {
  Build(fixtures::BallWorld().Slope(0.0f, 0.5f, 1, -10, -10, 10, 10));
  Place(V(2, 3, 2));
  const int queries = course->faceQueries;
  EXPECT_EQ(queries, 1);
  const Matrix4 first = Shadow();
  // The normal of the slope is tilted: the half turn about it is not the flat one.
  EXPECT_GT(std::fabs(first.m[1][2]), 0.1f);
  EXPECT_NEAR(first.m[3][1], 1.0f + 0.0015f, 1e-4f);
  // Straight up or down: no new query.
  Place(V(2, 8, 2));
  EXPECT_EQ(course->faceQueries, queries);
  // A negative sink leaves the shadow where it was.
  ball->m_fSinkDepth = -0.1f;
  Place(V(4, 8, 2));
  EXPECT_EQ(course->faceQueries, queries + 1);
  EXPECT_EQ(Shadow().m[3][0], first.m[3][0]);
}

// At rest on the green only the coin marks the ball; elsewhere the ball and its shadow show.
TEST_F(BallShadow, ABallAtRestOnTheGreenShowsOnlyTheCoin) {
  Build(fixtures::BallWorld().Floor(0.0f, 2, -10, -10, 10, 10));
  ball->Show();
  ball->m_vPosition = V(1, 0.021f, 1);
  ball->m_Info.m_nResultAttribute = 2;
  ball->ShowAtRest(false);
  EXPECT_EQ(ball->m_bCoinShown, 1);
  EXPECT_TRUE(Attached(ball->m_pCoin));
  EXPECT_FALSE(Attached(ball->m_pNearModel));
  EXPECT_FALSE(Attached(ball->m_pFarModel));
  EXPECT_FALSE(Attached(ball->m_pShadow));
  EXPECT_EQ(ball->m_pCoin->GetMatrix()->m[3][0], 1.0f);
  // The choice by distance does not bring the ball back beside the coin.
  Look(V(1, 0.5f, 2), V(1, 0, 1));
  ball->Update();
  Look(V(1, 30.0f, 40), V(1, 0, 1));
  ball->Update();
  EXPECT_FALSE(Attached(ball->m_pNearModel));
  EXPECT_FALSE(Attached(ball->m_pFarModel));
  // Once: a second call changes nothing.
  ball->ShowAtRest(false);
  EXPECT_TRUE(Attached(ball->m_pCoin));

  // Put down anywhere, the ball has its shadow again and the coin goes.
  ball->SetPosition(V(3, 0.021f, 3));
  EXPECT_EQ(ball->m_bCoinShown, 0);
  EXPECT_FALSE(Attached(ball->m_pCoin));
  EXPECT_TRUE(Attached(ball->m_pShadow));

  // Off the green: the far model and the shadow, no coin.
  ball->m_Info.m_nResultAttribute = 1;
  ball->ShowAtRest(false);
  EXPECT_EQ(ball->m_pCurrentModel, ball->m_pFarModel);
  EXPECT_TRUE(Attached(ball->m_pFarModel));
  EXPECT_FALSE(Attached(ball->m_pNearModel));
  EXPECT_TRUE(Attached(ball->m_pShadow));
  EXPECT_FALSE(Attached(ball->m_pCoin));
  EXPECT_EQ(ball->m_pFarModel->GetMatrix()->m[3][0], 3.0f);

  // Hidden: nothing at all.
  ball->ShowAtRest(true);
  for (CModelNode* model : {static_cast<CModelNode*>(ball->m_pNearModel),
                            static_cast<CModelNode*>(ball->m_pFarModel), ball->m_pShadow, ball->m_pCoin})
    EXPECT_FALSE(Attached(model));
}

TEST_F(BallObject, TheSecondLightOfSetElevenLeansFromTheFirstTowardsTheEye) {
  CLightNode& light = scene.lights[11];
  light.m_Light[0].direction = V(0, 1, 0);
  ball->m_vPosition = V(1, 0, 0);
  HiPCamera_SetPosition(V(1, 0, 2));
  ball->UpdateLight();
  // A = (0, 0, 2), B = (0, 1, 0), d = 0: the light points at the eye.
  EXPECT_NEAR(light.m_Light[1].direction.z, 1.0f, 1e-6f);
  EXPECT_EQ(light.m_Light[1].direction.w, 1.0f);
  EXPECT_EQ(light.m_Light[1].colour.x, 0.1f);
  EXPECT_EQ(light.m_Light[1].colour.w, 1.0f);
  // A = (0, 0.5, 0.5), d = 0.5: A / 2 + B / 2 = (0, 0.75, 0.25).
  HiPCamera_SetPosition(V(1, 0.5f, 0.5f));
  ball->UpdateLight();
  const float n = std::sqrt(0.75f * 0.75f + 0.25f * 0.25f);
  EXPECT_NEAR(light.m_Light[1].direction.y, 0.75f / n, 1e-6f);
  EXPECT_NEAR(light.m_Light[1].direction.z, 0.25f / n, 1e-6f);
  // A zero sum stays zero.
  light.m_Light[0].direction = V(0, 0, 0);
  HiPCamera_SetPosition(V(1, 0, 0));
  ball->UpdateLight();
  EXPECT_EQ(light.m_Light[1].direction.x, 0.0f);
  EXPECT_EQ(light.m_Light[1].direction.y, 0.0f);
  EXPECT_EQ(light.m_Light[1].direction.z, 0.0f);
}

// End to end: a ball resting above the ground is drawn red with its white shadow below it.
TEST_F(BallShadow, ABallIsDrawnWithItsShadowBelowIt) {
  Build(fixtures::BallWorld().Floor(0.0f, 1, -10, -10, 10, 10), 0.3f);
  scene.lights[11].m_vAmbient = Vector4{1, 1, 1, 1};
  scene.lights[2].m_vAmbient = Vector4{1, 1, 1, 1};
  ball->Show();
  ball->m_vPosition = V(0, 0.6f, 0);
  ball->m_nState = BALL_STOPPED;
  Look(V(0, 2.0f, 2.0f), V(0, 0.3f, 0));
  ball->Update();
  env.Clear(0);
  env.DrawFrame();
  float bx = 0, by = 0, sx = 0, sy = 0;
  int ballPixels = 0, shadowPixels = 0;
  const bool seenBall = env.Centroid(0xFF0000, 0x50, &bx, &by, &ballPixels);
  const bool seenShadow = env.Centroid(0xFFFFFF, 0x50, &sx, &sy, &shadowPixels);
  if (!seenBall || !seenShadow) env.SaveBmp(std::filesystem::temp_directory_path() / "ball-and-shadow.bmp");
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  ASSERT_TRUE(seenBall) << std::hex << env.Rgb(320, 240);
  ASSERT_TRUE(seenShadow);
  EXPECT_GT(ballPixels, 200);
  EXPECT_GT(shadowPixels, 200);
  EXPECT_NEAR(bx, 320.0f, 20.0f);
  EXPECT_NEAR(sx, 320.0f, 20.0f);
  // The shadow lies on the ground, lower on the screen than the ball.
  EXPECT_GT(sy, by + 10.0f);
}

// End to end: a shot over the ground is simulated and recorded, rewound at the impact and replayed
// frame by frame; at a frame in flight the ball and its shadow on the ground below it are drawn.
TEST_F(BallShadow, AShotIsSimulatedReplayedAndDrawnWithItsShadow) {
  state->m_aHole[state->m_Round.m_ucHole].m_ucWindSpeed = 0;
  Build(fixtures::BallWorld().Floor(0.0f, 1, -50, -50, 50, 50), 0.3f);
  scene.lights[11].m_vAmbient = Vector4{1, 1, 1, 1};
  scene.lights[2].m_vAmbient = Vector4{1, 1, 1, 1};
  ball->SetPosition(V(0, kBallRadius, 0));
  ball->m_nSurfaceAttribute = 1;
  const Vector4 launch = V(0, 0.1f, 0.3f);
  ball->Simulate(launch, 0.0f, 0.0f, 0.0f);
  ASSERT_GT(ball->m_Info.m_States.Count(), 60);
  ball->SetShot(launch, 0.0f, 0.0f, 0.0f, false);
  ball->Show();
  for (int frame = 0; frame < 20; ++frame) ball->Update();
  const Vector4 p = ball->m_vPosition;
  ASSERT_EQ(ball->m_nState, BALL_FLIGHT);
  ASSERT_GT(p.y, 1.0f);
  ASSERT_GT(p.z, 4.0f);
  // The shadow lies on the ground right below the ball.
  ball->Update();
  const Vector4 q = ball->m_vPosition;
  EXPECT_EQ(Shadow().m[3][0], q.x);
  EXPECT_EQ(Shadow().m[3][2], q.z);
  EXPECT_NEAR(Shadow().m[3][1], 0.0015f, 1e-5f);
  EXPECT_EQ(ball->m_pCurrentModel->GetMatrix()->m[3][1], q.y);

  // Looking at the middle between them from behind and above.
  const Vector4 middle = V(q.x, q.y / 2, q.z);
  Look(V(middle.x, middle.y + 1.0f, middle.z - 4.0f), middle);
  env.Clear(0);
  env.DrawFrame();
  float bx = 0, by = 0, sx = 0, sy = 0;
  int ballPixels = 0, shadowPixels = 0;
  const bool seenBall = env.Centroid(0xFF0000, 0x50, &bx, &by, &ballPixels);
  const bool seenShadow = env.Centroid(0xFFFFFF, 0x50, &sx, &sy, &shadowPixels);
  if (!seenBall || !seenShadow) env.SaveBmp(std::filesystem::temp_directory_path() / "ball-shot-replay.bmp");
  ASSERT_TRUE(seenBall);
  ASSERT_TRUE(seenShadow);
  EXPECT_GT(ballPixels, 200);
  EXPECT_GT(shadowPixels, 200);
  EXPECT_NEAR(bx, 320.0f, 20.0f);
  EXPECT_NEAR(sx, 320.0f, 20.0f);
  EXPECT_GT(sy, by + 60.0f);

  // At the end of the replay the ball rests on the ground with its shadow under it.
  for (int frame = 0; frame < kBallTickLimit && ball->m_nState != BALL_STOPPED; ++frame) ball->Update();
  EXPECT_EQ(ball->m_nState, BALL_STOPPED);
  ball->Update();
  EXPECT_EQ(Shadow().m[3][2], ball->m_vPosition.z);
  EXPECT_TRUE(Attached(ball->m_pShadow));
}

}  // namespace
