// The power gauge pane on the demo pictures: what each display mode shows, the bar's cut, the pin
// flag, the labels and the carry in both units, the accuracy mark's pop and the instant replay's
// reduced gauge.
#include "Game/Inpane/Sub/InpanePowerGauge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "CameraRoundStub.h"
#include "FileDeviceScope.h"
#include "Game/Ball/Ball.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "PrimVertex.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/InpanePictures.h"

namespace {

constexpr float kPi = 3.1415927f;

class PowerGauge : public ::testing::Test {
 protected:
  void SetUp() override {
    // The heap belongs to the whole process, so it is created only by the first test that finds
    // none.
    if (!GetMainHeap()) InitMemory();
    device_.emplace();
    Texture_CreateTable(64);
    const auto path = device_->Folder() / "inpane/sub.lza";
    std::filesystem::create_directories(path.parent_path());
    // The archive has to be on the device before mgr_->Load() runs, and the game state must be in
    // g_pGameState before the manager is made.
    fixtures::WriteBytes(path, fixtures::InpaneArchiveLza(0));
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    Round().m_ucPlayerCount = 1;
    Round().m_nGameMode = GAMEMODE_STROKE;
    Round().m_nClub = 3;
    Round().m_nClubKind = 0;
    state_->m_SaveData.m_Options.m_ucShotUnit = 1;
    state_->m_SaveData.m_Options.m_ucPuttUnit = 1;
    ball_ = std::make_unique<CBall>();
    world_.ball = ball_.get();
    mgr_ = std::make_unique<CInpaneMgr>();
    mgr_->Load();
    // The container owns the gauge, so this pointer is good only while mgr_ lives.
    gauge_ = static_cast<CInpanePowerGauge*>(mgr_->GetContainer()->m_pSub[CInpaneMain::SUB_POWER_GAUGE]);
    ASSERT_NE(gauge_, nullptr);
    gauge_->Show();
    // Mode 1 is one of those in which the gauge draws; tests that do not care about modes rely on
    // it.
    mgr_->m_nDispMode = 1;
  }
  void TearDown() override {
    // The panes go first, while the ball, the textures and the game state they may point to still
    // exist; the global state pointer is cleared last.
    mgr_.reset();
    ball_.reset();
    g_TaskList.Clear();
    CInpaneCore::FreeArchives();
    Texture_CreateTable(0);
    device_.reset();
    g_pGameState = nullptr;
  }
  CRoundState& Round() { return state_->m_Round; }
  bool Shown(int sprite) const { return gauge_->m_pSprite[sprite].IsVisible() != 0; }
  bool PolyShown(int poly) const { return gauge_->m_pPoly[poly].CMenuItemState::IsVisible() != 0; }

  std::optional<support::FileDeviceScope> device_;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<CBall> ball_;
  CameraRoundStub world_;
  std::unique_ptr<CInpaneMgr> mgr_;
  CInpanePowerGauge* gauge_ = nullptr;
};

TEST_F(PowerGauge, ShowsNothingInDisplayModesZeroThreeSevenEightTenAndTwelve) {
  for (int mode = 0; mode <= 13; ++mode) {
    mgr_->m_nDispMode = mode;
    gauge_->Refresh();
    const bool hidden = mode == 0 || mode == 3 || mode == 7 || mode == 8 || mode == 10 || mode == 12;
    bool any = false;
    // Every sprite and polygon is combined, so a hidden mode fails on a single leftover piece,
    // while a showing mode needs just one visible.
    for (int i = 0; i < CInpanePowerGauge::kSprites; ++i) any = any || Shown(i);
    for (int i = 0; i < CInpanePowerGauge::kPolys; ++i) any = any || PolyShown(i);
    EXPECT_EQ(any, !hidden) << mode;
  }
}

TEST_F(PowerGauge, TheBarIsCutFromTheLeftByOneMinusThePowerTimes270) {
  // The right edge is fixed and the left one moves. At 0.25 the cut is 0.75 x 270 = 202.5 pixels,
  // which leaves 67.5 of the bar.
  for (float r : {0.0f, 0.25f, 0.5f, 1.0f}) {
    Round().m_Shot.m_fPowerRatio = r;
    gauge_->Refresh();
    const CMenuPoly& bar = gauge_->m_pPoly[CInpanePowerGauge::POLY_BAR];
    const auto left = support::PrimVertex(bar, 0), right = support::PrimVertex(bar, 1);
    const float x = gauge_->m_pPolyPos[CInpanePowerGauge::POLY_BAR].x;
    EXPECT_NEAR(left.x, x + (1.0f - r) * 270.0f, 0.1f) << r;
    EXPECT_NEAR(right.x, x + 270.0f, 0.1f) << r;
    // The texture is cut by the same number of texels as the quad, so the picture is cropped and
    // not squeezed: at 0.25 the left edge reads 202.5 / 512.
    EXPECT_NEAR(left.s, (1.0f - r) * 270.0f / 512.0f, 1e-4f) << r;
  }
}

TEST_F(PowerGauge, TheFlagFadesFromTwentyToFortyDegreesOffTheAimAndIsGoneBeyondTheClub) {
  EXPECT_EQ(CInpanePowerGauge::FlagAlpha(0.0f), 1.0f);
  EXPECT_EQ(CInpanePowerGauge::FlagAlpha(20.0f), 1.0f);
  // The sign of the angle does not matter, and the fade is linear: 30 degrees is halfway from 20
  // to 40, so half the alpha is left.
  EXPECT_FLOAT_EQ(CInpanePowerGauge::FlagAlpha(-30.0f), 0.5f);
  EXPECT_EQ(CInpanePowerGauge::FlagAlpha(40.0f), 0.0f);
  const float D = Round().GetClubDistance();
  ASSERT_GT(D, 20.0f);
  const CMenuSprite& flag = gauge_->m_pSprite[CInpanePowerGauge::SPRITE_FLAG];
  // The pin half the club's distance away, 30 degrees off the aim (straight along +z).
  const float a = 30.0f * kPi / 180.0f, half = D / 2.0f;
  // The sine goes to x and the cosine to z because the aim runs along +z; the flat distance then
  // is exactly half the club's.
  world_.cup = Vector4{half * std::sin(a), 0.0f, half * std::cos(a), 1.0f};
  gauge_->Refresh();
  EXPECT_TRUE(flag.IsVisible());
  // Halfway along the profile (drawn with the far end on the left), on the flat ground's line.
  const float x0 = gauge_->m_pPolyPos[CInpanePowerGauge::POLY_PROFILE].x + 320.0f;
  // The profile is 260 pixels wide and half the distance lands on 130 from either end. The
  // position is truncated to a whole pixel, 8 is added to reach the sprite's centre, and 320
  // converts to centre-origin.
  EXPECT_NEAR(flag.m_Matrix.m[3][0], std::trunc(0.5f * 260.0f + x0) + 8.0f - 320.0f, 0.51f);
  // This pin is straight on the aim, where the alpha would be full, so only its being one unit
  // beyond the club's distance can hide the flag.
  world_.cup = Vector4{0.0f, 0.0f, D + 1.0f, 1.0f};
  gauge_->Refresh();
  EXPECT_FALSE(flag.IsVisible());
}

TEST_F(PowerGauge, LabelsRoundInYardsTruncateInMetresAndPuttsUseTheShortUnit) {
  char text[32];
  const struct {
    int shotUnit, puttUnit;
    bool putt;
    float v;
    const char* label;
    const char* carry;
  } rows[] = {
      {1, 1, false, 149.9f, "149m", "149.9m"},
      {0, 1, false, 149.9f, "164y", "163.9y"},
      {0, 1, true, 3.25f, "3.2m", "3.2m"},
      {0, 2, true, 3.0f, "9.8f", "9.8f"},
      {7, 7, false, 10.0f, "", ""},
      {7, 7, true, 10.0f, "", ""},
  };
  // The putt flag picks which option is read. 149.9 metres are 163.93 yards: the label rounds to
  // 164, the carry keeps a tenth. A putt of 3 metres is 9.84 feet. An unknown unit such as 7 gives
  // an empty string, not a default unit.
  for (const auto& r : rows) {
    state_->m_SaveData.m_Options.m_ucShotUnit = static_cast<std::uint8_t>(r.shotUnit);
    state_->m_SaveData.m_Options.m_ucPuttUnit = static_cast<std::uint8_t>(r.puttUnit);
    CInpanePowerGauge::FormatLabel(text, sizeof text, r.v, r.putt);
    EXPECT_STREQ(text, r.label) << r.v;
    CInpanePowerGauge::FormatCarry(text, sizeof text, r.v, r.putt);
    EXPECT_STREQ(text, r.carry) << r.v;
  }
}

TEST_F(PowerGauge, ACarryOfAThousandMetresOrMoreShowsAs999Point9) {
  Round().m_cCurPlayer = 0;
  state_->m_aPlayer[0].m_vShotStart = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  ball_->m_vPosition = Vector4{0.0f, 0.0f, 1234.5f, 1.0f};
  // In this mode the carry is drawn without the gauge's frame, as the check on SPRITE_FRAME below
  // shows.
  gauge_->SetCarryOnly(true);
  const CMenuPoly& carry = gauge_->m_pPoly[CInpanePowerGauge::POLY_CARRY];
  // The limit is applied in metres before the conversion, so in yards the 1234.5 metres flown read
  // 999.9 x 1.0936 = 1093.5 and not 999.9.
  for (int unit : {1, 0}) {
    state_->m_SaveData.m_Options.m_ucShotUnit = static_cast<std::uint8_t>(unit);
    gauge_->Refresh();
    EXPECT_TRUE(PolyShown(CInpanePowerGauge::POLY_CARRY));
    EXPECT_FALSE(Shown(CInpanePowerGauge::SPRITE_FRAME));
    // "999.9m" and "1093.5y": six and seven quads, the unit letter last and right-aligned at x.
    ASSERT_EQ(carry.m_nDrawCount, unit == 1 ? 6 : 7);
    // Each quad has two vertices, so the last one, 11 for six quads, is the right-hand corner of
    // the unit letter. The count is asserted first because it forms this index.
    const auto last = support::PrimVertex(carry, static_cast<std::uint32_t>(2 * carry.m_nDrawCount - 1));
    EXPECT_NEAR(last.x, gauge_->m_pPolyPos[CInpanePowerGauge::POLY_CARRY].x, 0.1f);
  }
}

TEST_F(PowerGauge, TheAccuracyMarkPopsOnceOverFifteenFrames) {
  Round().m_ucShotInputFlag = 1;
  Round().m_nAccuracyClass = 1;
  const CMenuSprite& mark = gauge_->m_pSprite[CInpanePowerGauge::SPRITE_ACCURACY];
  float scale[17];
  // Element [0][0] of the matrix is the horizontal scale. Seventeen samples reach one frame beyond
  // the pop, to show that it does not start over.
  for (float& s : scale) {
    gauge_->Refresh();
    s = mark.m_Matrix.m[0][0];
  }
  EXPECT_TRUE(mark.IsVisible());
  EXPECT_EQ(mark.GetTexture(), gauge_->m_pAccuracyTex[1]);
  EXPECT_FLOAT_EQ(scale[0], 1.0f);
  // Fifteen frames put the peak between samples 7 and 8, so both lie just under 1.25 and need the
  // tolerance.
  EXPECT_NEAR(scale[7], 1.25f, 0.005f);
  EXPECT_NEAR(scale[8], 1.25f, 0.005f);
  EXPECT_FLOAT_EQ(scale[15], 1.0f);
  EXPECT_FLOAT_EQ(scale[16], 1.0f);
  // A putt shows no mark and starts the pop again.
  Round().m_nClubKind = 3;
  gauge_->Refresh();
  EXPECT_FALSE(mark.IsVisible());
  // With the counter back at zero the next full shot's mark pops from its start.
  EXPECT_EQ(gauge_->m_nAccuracyPop, 0);
}

TEST_F(PowerGauge, DuringTheInstantReplayOnlyTheGaugeShows) {
  Round().m_ucShotInputFlag = 1;
  Round().m_nClubKind = 1;
  // The first refresh proves that the dial and the shot kind are visible with these settings, so
  // their absence further down is due to the replay flag alone.
  gauge_->Refresh();
  EXPECT_TRUE(Shown(CInpanePowerGauge::SPRITE_DIAL));
  EXPECT_TRUE(Shown(CInpanePowerGauge::SPRITE_SHOT_KIND));
  EXPECT_EQ(gauge_->m_pSprite[CInpanePowerGauge::SPRITE_SHOT_KIND].GetTexture(), gauge_->m_pShotKindTex[3]);
  Round().m_ucInstantReplay = 1;
  gauge_->Refresh();
  EXPECT_TRUE(Shown(CInpanePowerGauge::SPRITE_FRAME));
  EXPECT_TRUE(PolyShown(CInpanePowerGauge::POLY_BAR));
  for (int s : {CInpanePowerGauge::SPRITE_DIAL, CInpanePowerGauge::SPRITE_SHOT_KIND,
                CInpanePowerGauge::SPRITE_ACCURACY})
    EXPECT_FALSE(Shown(s)) << s;
  // The stick is a model and not a sprite, with its own visibility flag, so it has to be checked
  // apart from the loop.
  EXPECT_FALSE(gauge_->m_StickModel.m_bVisible);
  EXPECT_FALSE(PolyShown(CInpanePowerGauge::POLY_TRAIL));
}

}  // namespace
