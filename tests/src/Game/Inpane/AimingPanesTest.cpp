// The lie, cup and target panes of the aiming screen on the demo pictures: the lie models and the
// tilt, the impact point and its ring, the percentage and the fan; the cup marks' heights and
// screen bounds; the target's place on the ground, its label, scale and ribbon.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "CameraRoundStub.h"
#include "FileDeviceScope.h"
#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/GameCamera.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpaneBall.h"
#include "Game/Inpane/Sub/InpaneCup.h"
#include "Game/Inpane/Sub/InpaneTarget.h"
#include "Game/Inpane/Sub/InpaneWorldView.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "fixtures/BallPack.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/InpanePictures.h"

namespace {

// Drives the ball, cup and target panes directly: a fixture builds the game state, a stub world
// and a camera, loads the panes through their manager, and the tests change that shared state,
// call Refresh() or Update() and read the panes' public fields. A change to the state, the stub or
// the camera shows in a pane only after its next refresh. The archive and model files must be on
// the device and the texture table made before the manager loads. Static helpers such as
// ImpactOffset() are checked against tables of values.
class PaneCamera : public CGameCamera {
 public:
  int GetId() const override { return 1; }
};

class AimingPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The heap outlives a single test, so only the first test to run creates it.
    if (!GetMainHeap()) InitMemory();
    device_.emplace();
    Texture_CreateTable(64);
    // The files must exist before mgr_->Load() below, and before that the device whose folder
    // receives them.
    const auto path = device_->Folder() / "inpane/sub.lza";
    std::filesystem::create_directories(path.parent_path());
    fixtures::WriteBytes(path, fixtures::InpaneArchiveLza(0));
    const auto marker = device_->Folder() / "inpane/model/target";
    std::filesystem::create_directories(marker);
    fixtures::WriteBytes(marker / "target.gom", fixtures::BallModelFile("target.tm2", 1.0f));
    fixtures::WriteBytes(marker / "target.tm2", fixtures::BallSolidTexture(0x800060FFu));
    state_ = std::make_unique<CGameState>();
    // Round() and the panes reach the same object, one through state_ and the other through the
    // global, so edits in a test are seen at the next refresh.
    g_pGameState = state_.get();
    Round().m_ucPlayerCount = 1;
    Round().m_nGameMode = GAMEMODE_STROKE;
    Round().m_nClub = 3;
    Round().m_nClubKind = 0;
    state_->m_SaveData.m_Options.m_ucShotUnit = 1;
    state_->m_SaveData.m_Options.m_ucPuttUnit = 1;
    state_->m_aPlayer[0].m_nLie = 2;
    ball_ = std::make_unique<CBall>();
    // The ball's centre sits one radius up, so the ball rests on ground at height 0.
    ball_->m_vPosition = Vector4{0.0f, ball_->m_fRadius, 0.0f, 1.0f};
    world_.ball = ball_.get();
    camera_.UpdateProjection();
    // The eye is 2 up and 10 behind the ball, looking down +z with x centred; WorldXFor() and the
    // cup test rely on points ahead at x = 0 landing mid-screen.
    Look(Vector4{0.0f, 2.0f, -10.0f, 1.0f}, Vector4{0.0f, 0.0f, 50.0f, 1.0f});
    camera_.SetIdWord(1);
    world_.camera = &camera_;
    mgr_ = std::make_unique<CInpaneMgr>();
    mgr_->Load();
    CInpaneMain* c = mgr_->GetContainer();
    // The casts are unchecked, so each SUB_ index has to hold the class named here; the assertions
    // below catch only an empty slot.
    ball = static_cast<CInpaneBall*>(c->m_pSub[CInpaneMain::SUB_BALL]);
    cup = static_cast<CInpaneCup*>(c->m_pSub[CInpaneMain::SUB_CUP]);
    target = static_cast<CInpaneTarget*>(c->m_pSub[CInpaneMain::SUB_TARGET]);
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(cup, nullptr);
    ASSERT_NE(target, nullptr);
    for (CInpaneCore* p :
         {static_cast<CInpaneCore*>(ball), static_cast<CInpaneCore*>(cup), static_cast<CInpaneCore*>(target)})
      p->Show();
    // Mode 1 is the aiming display. Tests of what disappears after the swing switch to 2.
    mgr_->m_nDispMode = 1;
  }
  void TearDown() override {
    // The manager goes first, while the ball, the state and the device it was loaded with still
    // exist. The archives and the texture table follow once no pane is left. The state itself is
    // freed later with the fixture, after the global pointer to it is cleared.
    mgr_.reset();
    ball_.reset();
    g_TaskList.Clear();
    CInpaneCore::FreeArchives();
    Texture_CreateTable(0);
    device_.reset();
    g_pGameState = nullptr;
  }
  CRoundState& Round() { return state_->m_Round; }
  void Look(const Vector4& eye, const Vector4& at) {
    Matrix4 m;
    Camera_LookAt(&m, eye, at);
    camera_.SetCameraToWorld(m);
  }
  // Where x world units across at depth z land, through the camera (screen x is linear in x).
  float WorldXFor(float screenX, float z) {
    // Projects x = 0 and x = 1 at the same depth and inverts the line through them: were they to
    // land at 0 and 8, screen x 340 would give 340 / 8 = 42.5. The camera must already be placed,
    // and the answer holds for y = 0 only.
    InpaneScreenPoint a, b;
    InpaneProject(Vector4{0.0f, 0.0f, z, 1.0f}, &a);
    InpaneProject(Vector4{1.0f, 0.0f, z, 1.0f}, &b);
    return (screenX - a.x) / (b.x - a.x);
  }

  std::optional<support::FileDeviceScope> device_;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<CBall> ball_;
  CameraRoundStub world_;
  PaneCamera camera_;
  std::unique_ptr<CInpaneMgr> mgr_;
  CInpaneBall* ball = nullptr;
  CInpaneCup* cup = nullptr;
  CInpaneTarget* target = nullptr;
};

// ---- the lie pane

TEST_F(AimingPanes, EachLieKindShowsItsGroundModelAndKind24None) {
  const struct {
    int lie;
    const char* model;
  } rows[] = {{0, "fairway_01.gom"}, {2, "green_01.gom"}, {15, "etc_01.gom"},
              {18, "board_01.gom"},  {22, "snow_01.gom"}, {23, "ice_01.gom"}};
  for (const auto& r : rows) EXPECT_STREQ(CInpaneBall::LieModelName(CInpaneBall::LieModelOf(r.lie)), r.model);
  EXPECT_EQ(CInpaneBall::LieModelOf(24), -1);
  // Kind 24 as the very first lie: no lie, tee or ball model.
  state_->m_aPlayer[0].m_nLie = 24;
  // This has to be the pane's first refresh, so that no model from an earlier lie could be
  // showing.
  ball->Refresh();
  for (const CModelNode& m : ball->m_LieModel) EXPECT_FALSE(m.m_bVisible);
  EXPECT_FALSE(ball->m_TeeModel.m_bVisible);
  EXPECT_FALSE(ball->m_BallModel[0].m_bVisible);
  // The teeing ground: fairway model, tee and the ball raised.
  state_->m_aPlayer[0].m_nLie = 0;
  ball->Refresh();
  EXPECT_TRUE(ball->m_LieModel[2].m_bVisible);
  EXPECT_TRUE(ball->m_TeeModel.m_bVisible);
  EXPECT_TRUE(ball->m_BallModel[0].m_bVisible);
  // Row 3 holds the translation, so this is the ball's height on the tee; the next check reads its
  // scale from the diagonal.
  EXPECT_FLOAT_EQ(ball->m_BallModel[0].GetMatrix()->m[3][1], 0.125f);
  EXPECT_FLOAT_EQ(ball->m_BallModel[0].GetMatrix()->m[0][0], 12.0f);
}

TEST_F(AimingPanes, TheLieMatrixIsAFiveTimesScaleOnFlatGroundAndQueriesTheGroundOnlyWhenTheBallMoves) {
  state_->m_aPlayer[0].m_nLie = 7;
  Round().m_Shot.m_fAimAngle = 0.0f;
  ball->Refresh();
  const Matrix4& m = ball->m_LieMatrix;
  // The expected matrix is the diagonal 5, 5, 5, 1 with zeros elsewhere, so both the rotation and
  // the translation are absent at aim 0 on flat ground.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], r != c ? 0.0f : r == 3 ? 1.0f : 5.0f, 1e-5f) << r << c;
  const int queries = world_.hitTests;
  EXPECT_EQ(queries, 1);
  // Neither a repeated refresh nor a new aim may add a ground query, yet the new aim must still
  // reach m_fLieAim. Only the ball's move to x = 3 costs a second query.
  ball->Refresh();
  Round().m_Shot.m_fAimAngle = 0.5f;
  ball->Refresh();
  EXPECT_EQ(world_.hitTests, queries);
  EXPECT_FLOAT_EQ(ball->m_fLieAim, 0.5f);
  ball_->m_vPosition.x = 3.0f;
  ball->Refresh();
  EXPECT_EQ(world_.hitTests, queries + 1);
}

TEST_F(AimingPanes, TheImpactPointFollowsTheSpinInputsAndTheRingPulses) {
  const struct {
    // A diagonal input is brought to length 1 before scaling by 14: (1, -1) has length 1.4142, and
    // 14 / 1.4142 = 9.8995 on each axis. Without that the point would lie further out on
    // diagonals. The (0, 0) row guards the division by a zero length.
    float s, t, dx, dy;
  } rows[] = {{1, -1, 9.899495f, -9.899495f},
              {-1, 0, -14, 0},
              {0, 1, 0, 14},
              {0, 0, 0, 0},
              {-1, 1, -9.899495f, 9.899495f}};
  for (const auto& r : rows) {
    const InpaneVec2 d = CInpaneBall::ImpactOffset(r.s, r.t);
    EXPECT_FLOAT_EQ(d.x, r.dx) << r.s << " " << r.t;
    EXPECT_FLOAT_EQ(d.y, r.dy) << r.s << " " << r.t;
  }
  for (int frame : {0, 30, 45, 90}) {
    // Worked values: frame 30 gives scale 0.75 and alpha 0, frame 45 gives 1.0607 and 0.8787,
    // frame 90 gives 1.5 and alpha 0 again. The ring is therefore seen only while its scale is
    // between 1 and 1.5.
    const float k = CInpaneBall::RingScale(frame);
    EXPECT_NEAR(k, 1.5f * std::sin(frame * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_NEAR(CInpaneBall::RingAlpha(k), k > 1.0f ? 1.0f - 2.0f * (k - 1.0f) : 0.0f, 1e-5f);
  }
  EXPECT_EQ(CInpaneBall::RingAlpha(0.9f), 0.0f);
  // A putt shows no impact point.
  Round().m_nClubKind = 3;
  ball->Refresh();
  EXPECT_FALSE(ball->m_pSprite[CInpaneBall::SPRITE_IMPACT].IsVisible());
  EXPECT_FALSE(ball->m_pSprite[CInpaneBall::SPRITE_RING].IsVisible());
  Round().m_nClubKind = 0;
  Round().m_Shot.m_fSideSpin = -1.0f;
  ball->Refresh();
  EXPECT_TRUE(ball->m_pSprite[CInpaneBall::SPRITE_IMPACT].IsVisible());
}

TEST_F(AimingPanes, ThePercentageShowsTheRangeBeforeTheShotAndAtMostAHundredAfter) {
  char text[32];
  // A rate of -1 means no shot has been made yet, which selects the range from the last two
  // arguments.
  CInpaneBall::FormatPercent(text, sizeof text, -1, 80, 100);
  EXPECT_STREQ(text, "80~100%");
  mgr_->SetBallPercent(130);
  EXPECT_EQ(ball->m_nBallPercent, 100);
  CInpaneBall::FormatPercent(text, sizeof text, ball->m_nBallPercent, 80, 100);
  EXPECT_STREQ(text, "100%");
  ball->Refresh();
  // One draw per character of "100%", so the refreshed polygon holds the rate and not the longer
  // range.
  EXPECT_EQ(ball->m_pPoly[CInpaneBall::POLY_PERCENT].m_nDrawCount, 4);
  EXPECT_FALSE(ball->m_pSprite[CInpaneBall::SPRITE_RING].IsVisible());
}

TEST_F(AimingPanes, ClosingLeavesTheLiePaneAttachedOffTheScreen) {
  for (int i = 0; i < 30; ++i) ball->Update();
  // The state is set by hand before Close(), and thirty updates on each side leave time for the
  // opening and the closing movement to finish.
  ball->m_nState = CInpaneCore::STATE_CLOSING;
  ball->Close();
  for (int i = 0; i < 30; ++i) ball->Update();
  EXPECT_TRUE(ball->m_bClosed);
  EXPECT_FLOAT_EQ(ball->m_pSpriteOfs[CInpaneBall::SPRITE_FRAME].x, 200.0f);
  // Closing moves the lie model away but must not detach it from its parent node.
  EXPECT_NE(ball->m_LieOffset.GetParent(), nullptr);
}

// ---- the cup pane

TEST_F(AimingPanes, TheCupHeightIsWrittenInTheUnitsOfTheShot) {
  // Heights go in as metres. 40 m is about 131 feet and -120 m about -131 yards, so both are held
  // at the limit of their format, 99.9 and 99. Whole metres drop the fraction, 12.7 giving 12, and
  // small heights become an underscore. An unknown unit such as 7 yields an empty string.
  const struct {
    bool putt;
    int unit;
    float d;
    const char* text;
  } rows[] = {{true, 1, 0.45f, "+45.0c"}, {true, 1, 1.3f, "+1.3m"},    {true, 2, 0.6f, "_"},
              {true, 2, 40.0f, "+99.9f"}, {false, 0, -120.0f, "-99y"}, {false, 1, 0.8f, "_"},
              {false, 1, 12.7f, "+12m"},  {false, 7, 12.7f, ""}};
  char text[32];
  for (const auto& r : rows) {
    (r.putt ? state_->m_SaveData.m_Options.m_ucPuttUnit : state_->m_SaveData.m_Options.m_ucShotUnit) =
        static_cast<std::uint8_t>(r.unit);
    CInpaneCup::FormatHeight(text, sizeof text, r.d, r.putt);
    EXPECT_STREQ(text, r.text) << r.d;
  }
}

TEST_F(AimingPanes, TheCupMarksStayTwentyPixelsBeyondTheEdgeAndGoAtFortyAndAfterTheSwing) {
  const float z = 60.0f;
  const CMenuSprite& icon = cup->m_pSprite[CInpaneCup::SPRITE_CUP];
  // Screen x counts from the centre, so the edge is at 320: 340 is 20 beyond it and still shown,
  // 360 is 40 beyond and hidden.
  world_.cup = Vector4{WorldXFor(0.0f, z), 0.0f, z, 1.0f};
  cup->Refresh();
  EXPECT_TRUE(icon.IsVisible());
  // The icon along the top: its centre 40 + 6 pixels down the 448-line screen.
  EXPECT_NEAR(icon.m_Matrix.m[3][1], 46.0f - 224.0f, 0.01f);
  world_.cup.x = WorldXFor(340.0f, z);
  cup->Refresh();
  EXPECT_TRUE(icon.IsVisible());
  world_.cup.x = WorldXFor(360.0f, z);
  cup->Refresh();
  EXPECT_FALSE(icon.IsVisible());
  // Back to the middle of the screen, so that only the input flag can hide the marks.
  world_.cup.x = WorldXFor(0.0f, z);
  Round().m_ucShotInputFlag = 1;
  cup->Refresh();
  EXPECT_FALSE(icon.IsVisible());
  EXPECT_FALSE(cup->m_pSprite[CInpaneCup::SPRITE_CURSOR].IsVisible());
  // Nothing in the display mode after the swing either.
  Round().m_ucShotInputFlag = 0;
  mgr_->m_nDispMode = 2;
  cup->Refresh();
  EXPECT_FALSE(icon.IsVisible());
}

// ---- the target pane

TEST_F(AimingPanes, TheTargetStandsOnTheGroundAtTheClubsDistanceAlongTheAim) {
  const float D = Round().GetClubDistance();
  // A very short distance would make the position checks below pass too easily.
  ASSERT_GT(D, 20.0f);
  Round().m_Shot.m_fAimAngle = 0.3f;
  // The slope makes the height depend on x: the target's y can only match if the ground was asked
  // at the target's own place and not at the ball's.
  world_.ground = [](float x, float) { return 0.1f * x; };
  target->Refresh();
  EXPECT_NEAR(target->m_TargetPos.x, D * std::sin(0.3f), 1e-3f);
  EXPECT_NEAR(target->m_TargetPos.z, D * std::cos(0.3f), 1e-3f);
  EXPECT_NEAR(target->m_TargetPos.y, 0.1f * target->m_TargetPos.x, 1e-3f);
  EXPECT_TRUE(target->m_TargetModel.m_bVisible);
  EXPECT_GE(target->m_fTargetScale, 1.0f);
  // No ground: no marker and no label.
  world_.ground = [](float, float) { return FLT_MAX; };
  target->Refresh();
  EXPECT_FALSE(target->m_TargetModel.m_bVisible);
  // The qualified call bypasses any override and reads the base class's own visibility.
  EXPECT_FALSE(target->m_pPoly[CInpaneTarget::POLY_LABEL_OVER].CMenuItemState::IsVisible());
  // The fly-over camera shows no marker; after the swing nothing shows.
  world_.ground = [](float, float) { return 0.0f; };
  camera_.SetIdWord(11);
  target->Refresh();
  EXPECT_FALSE(target->m_TargetModel.m_bVisible);
  // The camera is put back first, so the display mode alone accounts for what is hidden next.
  camera_.SetIdWord(1);
  mgr_->m_nDispMode = 2;
  target->Refresh();
  EXPECT_FALSE(target->m_TargetModel.m_bVisible);
  EXPECT_FALSE(target->m_pPoly[CInpaneTarget::POLY_LABEL].CMenuItemState::IsVisible());
}

// The marker's model comes from the mounted archives and its animation, the wind arrow's, from the
// display's own pack, which stays current for both.
TEST_F(AimingPanes, TheTargetMarkerTakesTheArrowAnimationFromTheDisplaysPack) {
  EXPECT_NE(target->m_TargetModel.m_Model.GetFirstAnimePlug(), nullptr);
  int entries = 0;
  // Counting the list also catches an animation attached twice, which would give 3.
  for (const PlugObjEntry* e = target->m_TargetModel.m_Model.GetDataList(); e; e = e->next) ++entries;
  EXPECT_EQ(entries, 2) << "the model and its animation";
}

TEST_F(AimingPanes, TheTargetLabelRoundsYardsAndTheMarkerIsNeverSmallerThanAtTwo) {
  char text[32];
  state_->m_SaveData.m_Options.m_ucShotUnit = 0;
  // 181 m is 197.94 yards, rounded up to 198, whereas 181.9 in metres is cut to 181.
  CInpaneTarget::FormatDistance(text, sizeof text, 181.0f, false);
  EXPECT_STREQ(text, "198y");
  state_->m_SaveData.m_Options.m_ucShotUnit = 1;
  CInpaneTarget::FormatDistance(text, sizeof text, 181.9f, false);
  EXPECT_STREQ(text, "181m");
  // With 800 as the first argument the scale is 2 / k, never below 1: k = 2 gives 1 and k = 0.5
  // gives 4. At 5, k is 4 and the raw 0.5 is raised to 1; a negative distance also gives 1.
  EXPECT_FLOAT_EQ(CInpaneTarget::ScaleFor(800.0f, 10.0f), 1.0f);  // k = 2
  EXPECT_FLOAT_EQ(CInpaneTarget::ScaleFor(800.0f, 40.0f), 4.0f);  // k = 0.5
  EXPECT_FLOAT_EQ(CInpaneTarget::ScaleFor(800.0f, 5.0f), 1.0f);
  EXPECT_FLOAT_EQ(CInpaneTarget::ScaleFor(800.0f, -5.0f), 1.0f);
}

TEST_F(AimingPanes, TheRibbonShowsOnlyFromTheOverheadCameraAndItsScrollWraps) {
  target->Refresh();
  EXPECT_FALSE(target->m_GuideArray.m_bVisible);
  camera_.SetIdWord(8);
  // A hundred steps bring the scroll back to about a whole turn. Rounding may leave it just past 0
  // or just short of 1, so both sides are accepted below.
  for (int i = 0; i < 100; ++i) target->Refresh();
  EXPECT_TRUE(target->m_GuideArray.m_bVisible);
  EXPECT_GE(target->m_fGuideScroll, 0.0f);
  EXPECT_LT(target->m_fGuideScroll, 1.0f);
  EXPECT_TRUE(target->m_fGuideScroll < 0.02f || target->m_fGuideScroll > 0.98f) << target->m_fGuideScroll;
}

}  // namespace
