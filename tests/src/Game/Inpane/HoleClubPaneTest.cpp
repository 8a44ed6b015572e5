// The hole and club panes of the aiming screen: the hole pane's slide, its par, length and hole
// number with their colours and units, the wind text and the arrow's turn and tilt; the club pane's
// names, pictures and the two distances in every unit.
#include <cmath>
#include <cstring>

#include "Game/Inpane/Sub/InpaneClub.h"
#include "Game/Inpane/Sub/InpaneHole.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "SmallPaneEnv.h"

namespace {

// Drives the hole and club panes frame by frame and reads back what they draw: offsets, model
// matrices, glyph colours and texture coordinates. Both fixtures load the HUD and fetch their pane
// from it; a test then writes wind, length, club or units into the shared game state and opens the
// pane with OpenFully or Show. A change made while the pane is open needs another Update before
// the drawing follows. Texts are recognised by the texture coordinate of a glyph's first vertex,
// which is vertex 2 x k for glyph k.
constexpr float kPi = 3.1415927f;

class HolePane : public SmallPaneEnv {
 protected:
  // The base must set up the game state before LoadHud, and the pane can be fetched once the HUD
  // is loaded. A fatal failure in SetUp keeps the test body from running, so the tests use the
  // pointer without checking it.
  void SetUp() override {
    SmallPaneEnv::SetUp();
    LoadHud();
    hole = Sub<CInpaneHole>(CInpaneMain::SUB_HOLE);
    ASSERT_NE(hole, nullptr);
  }
  CMenuPoly& Data() { return hole->m_pPoly[CInpaneHole::POLY_HOLE_DATA]; }
  CMenuPoly& Number() { return hole->m_pPoly[CInpaneHole::POLY_HOLE_NUMBER]; }
  CMenuPoly& Wind() { return hole->m_pPoly[CInpaneHole::POLY_WIND]; }
  CInpaneHole* hole = nullptr;
};

TEST_F(HolePane, SlidesInAfterATenFrameWaitAlongTheSquaredCounter) {
  hole->Show();
  EXPECT_FLOAT_EQ(hole->m_pStateOfs[0].x, 200.0f);
  EXPECT_FLOAT_EQ(hole->m_pSpriteOfs[0].x, -200.0f);
  for (int i = 0; i < 10; ++i) hole->Update();
  EXPECT_FLOAT_EQ(hole->m_pStateOfs[0].x, 200.0f) << "nothing moves during the wait";
  // Each value is 2 x n x n with n falling from 9 to 0: 2 x 81 = 162, 2 x 64 = 128, down to 0. The
  // 200 held during the wait is the same formula with n = 10.
  const float expected[] = {162, 128, 98, 72, 50, 32, 18, 8, 2, 0};
  for (float e : expected) {
    hole->Update();
    EXPECT_FLOAT_EQ(hole->m_pStateOfs[0].x, e);
    EXPECT_FLOAT_EQ(hole->m_pSpriteOfs[0].x, -e);
    EXPECT_FLOAT_EQ(hole->m_pPolyOfs[2].x, -e);
  }
  // The state turns to open in the same frame in which the offset reaches 0, 20 updates after
  // Show.
  EXPECT_EQ(hole->m_nState, CInpaneCore::STATE_OPEN);
  // The arrow's offset node follows the wind group: 256 right of the anchor once open.
  EXPECT_EQ(hole->m_WindModel.m_bVisible, 1);
}

TEST_F(HolePane, ThePutterHidesArrowAndWindTextButKeepsTheHoleData) {
  OpenFully(hole);
  EXPECT_EQ(Wind().CPrimitiveNode::m_bVisible, 1);
  EXPECT_EQ(Wind().m_nDrawCount, 2) << "\"4m\"";
  // The round's club kind 3 is the putter here. ClubKindOf numbers its kinds differently and gives
  // 2 for the putter, so the two must not be mixed.
  Round().m_nClubKind = 3;
  hole->Update();
  EXPECT_EQ(Wind().CPrimitiveNode::m_bVisible, 0);
  EXPECT_EQ(hole->m_WindModel.m_bVisible, 0);
  EXPECT_GT(Data().m_nDrawCount, 0);
  EXPECT_EQ(Number().m_nDrawCount, 1);
  EXPECT_EQ(hole->m_pSprite[0].IsVisible(), 1);
}

TEST_F(HolePane, ACalmShowsZeroMetresWithTheArrowHiddenAndTheWindTextAlwaysInMetres) {
  // Unit 0 is yards, so a wind text that followed the length's unit would show another mark than
  // the metre one checked below.
  state_->m_SaveData.m_Options.m_ucShotUnit = 0;
  state_->m_aHole[0].m_ucWindSpeed = 0;
  OpenFully(hole);
  EXPECT_EQ(hole->m_WindModel.m_bVisible, 0);
  ASSERT_EQ(Wind().m_nDrawCount, 2);
  // The second glyph is the metre mark "m" of the digit font (u 128 of 256).
  EXPECT_NEAR(support::PrimVertex(Wind(), 2).s, 128.5f / 256.0f, 1e-5f);
}

TEST_F(HolePane, TheLengthCarriesItsGreenUnitMarkAfterTwoOrThreeDigits) {
  const struct {
    int unit, metres, glyphs, unitGlyph;
    const char* digits;
  } rows[] = {
      {0, 91, 5, 4, "99"},     // 99.5 yards
      {0, 92, 6, 5, "100"},    // 100.6 yards
      {1, 350, 6, 5, "350"},   //
      {0, 915, 6, 5, "999"},   // 1000.6 yards at most 999
      {1, 1000, 6, 5, "999"},  //
  };
  // The distance is cut, not rounded: 99.5 yards gives "99". With "P" and the par in front and the
  // unit behind, two digits make 5 glyphs and three make 6; the cap at 999 keeps the text from
  // growing further.
  for (const auto& r : rows) {
    state_->m_SaveData.m_Options.m_ucShotUnit = static_cast<std::uint8_t>(r.unit);
    state_->m_aHole[0].m_usLength = static_cast<std::uint16_t>(r.metres);
    OpenFully(hole);
    SCOPED_TRACE(r.metres);
    // "P", the par, the digits and the unit.
    ASSERT_EQ(Data().m_nDrawCount, r.glyphs);
    // Digits start at glyph 2 and are 16 texels wide in a texture 256 wide, so "9" begins at 144.
    // The half texel added gives 144.5 / 256.
    for (int k = 0; k < static_cast<int>(std::strlen(r.digits)); ++k)
      EXPECT_NEAR(support::PrimVertex(Data(), 2 * (2 + k)).s, (16.0f * (r.digits[k] - '0') + 0.5f) / 256.0f,
                  1e-5f);
    const float unitU = r.unit == 0 ? 176.0f : 192.0f;
    EXPECT_NEAR(support::PrimVertex(Data(), 2 * r.unitGlyph).s, (unitU + 0.5f) / 256.0f, 1e-5f);
    EXPECT_TRUE(IsGreen(GlyphColour(Data(), r.unitGlyph)));
    EXPECT_TRUE(IsBlack(GlyphColour(Data(), r.unitGlyph - 1)));
    // With two digits the length ends at glyph 4, so glyph 5 lies beyond the draw count and its
    // colour must still be clear.
    if (r.glyphs == 5) EXPECT_EQ(GlyphColour(Data(), 5).a, 0) << "the fourth glyph is transparent";
  }
  // The par mark is dark red.
  const auto par = GlyphColour(Data(), 0);
  EXPECT_GT(par.r, 0x40);
  EXPECT_EQ(par.g, 0);
}

TEST_F(HolePane, AnUnknownUnitDrawsNoLengthButTheParAndNumber) {
  // Units 0 and 1 are yards and metres; 2 is neither, which leaves "P" and the par as the two
  // glyphs of the data text.
  state_->m_SaveData.m_Options.m_ucShotUnit = 2;
  OpenFully(hole);
  EXPECT_EQ(Data().m_nDrawCount, 2);
  EXPECT_EQ(Number().m_nDrawCount, 1);
}

TEST_F(HolePane, HolesElevenToEighteenStandThreePixelsFurtherLeftThanHoleTen) {
  OpenFully(hole);
  const float centre = hole->m_pPolyPos[CInpaneHole::POLY_HOLE_NUMBER].x - 76.0f;
  const struct {
    int hole;
    float width;  // of the text in the big font ("1" is 20 wide)
    float shift;
  } rows[] = {{9, 52.0f, 0.0f}, {10, 40.0f, 3.0f}, {17, 52.0f, 3.0f}, {8, 32.0f, 0.0f}};
  // The hole index counts from 0, so index 10 is hole 11. Its text is 40 wide and moves 3 left,
  // which puts its left edge at centre - 3 - 20 = centre - 23. Hole 10 is 52 wide without the
  // shift, giving centre - 26.
  for (const auto& r : rows) {
    Round().m_ucHole = static_cast<std::uint8_t>(r.hole);
    hole->Update();
    SCOPED_TRACE(r.hole + 1);
    EXPECT_NEAR(support::PrimVertex(Number(), 0).x, centre - r.shift - r.width / 2.0f, 0.07f);
  }
}

TEST_F(HolePane, CameraEightLaysTheArrowFlatTurningWithTheAimOthersTiltItThirtyDegrees) {
  float h = 0.0f, t = 0.0f;
  // Camera 8 takes the heading from the aim angle and ignores the view vector. With camera 1 the
  // same aim of 0.7 has no effect: a view along z gives heading 0, and one along x gives a quarter
  // turn negative.
  WindArrow_View(8, 0.7f, Vector4{0.0f, 0.0f, 1.0f, 0.0f}, &h, &t);
  EXPECT_FLOAT_EQ(h, -0.7f);
  EXPECT_FLOAT_EQ(t, kPi / 2.0f);
  WindArrow_View(1, 0.7f, Vector4{0.0f, 0.0f, 1.0f, 0.0f}, &h, &t);
  EXPECT_NEAR(h, 0.0f, 1e-6f);
  EXPECT_NEAR(t, kPi / 6.0f, 1e-6f);
  WindArrow_View(1, 0.7f, Vector4{1.0f, 0.0f, 0.0f, 0.0f}, &h, &t);
  EXPECT_NEAR(h, -kPi / 2.0f, 1e-6f);
  // On the model: the scaled y axis lies down under camera 8 and leans 30 degrees otherwise; the x
  // axis turns with the aim.
  state_->m_aHole[0].m_fWindDir = 0.0f;
  Round().m_Shot.m_fAimAngle = 0.5f;
  camera_.SetIdWord(8);
  OpenFully(hole);
  // This refers to the model's own matrix, so the check after the camera change reads the new
  // values without fetching it again.
  const Matrix4& m = *hole->m_WindModel.GetMatrix();
  // The model is scaled by 6, so an upright y axis would give 6 here. Tilted by 90 degrees it
  // gives 0, and by 30 degrees about 5.196.
  EXPECT_NEAR(m.m[1][1], 0.0f, 1e-4f);
  EXPECT_NEAR(m.m[0][0], 6.0f * std::cos(0.5f), 1e-4f);
  camera_.SetIdWord(1);
  hole->Update();
  EXPECT_NEAR(m.m[1][1], 6.0f * std::cos(kPi / 6.0f), 1e-4f);
}

TEST_F(HolePane, TheArrowAnimatesFasterInAStrongerWind) {
  state_->m_aHole[0].m_ucWindSpeed = 10;
  hole->Show();
  for (int i = 0; i < 20; ++i) hole->Update();
  EXPECT_EQ(hole->m_WindAnim.frame, 20) << "one frame per game frame at a wind of 10";
  state_->m_aHole[0].m_ucWindSpeed = 0;
  hole->Show();
  // Show restarts the animation, or the count would go on from 20. After 21 frames it stands at 21
  // x 0.15 = 3.15, read as 3; stopping at 20 would land right on 3.0, where float rounding could
  // decide the result.
  for (int i = 0; i < 21; ++i) hole->Update();
  EXPECT_EQ(hole->m_WindAnim.frame, 3) << "0.15 per frame in a calm";
}

// ---- the club pane

class ClubPane : public SmallPaneEnv {
 protected:
  void SetUp() override {
    SmallPaneEnv::SetUp();
    LoadHud();
    club = Sub<CInpaneClub>(CInpaneMain::SUB_CLUB);
    ASSERT_NE(club, nullptr);
  }
  // Returns a std::string so that the tables compare the characters and not the addresses of two
  // buffers.
  std::string Pin(float d, bool putt) {
    char text[32];
    CInpaneClub::FormatPinDistance(text, sizeof text, d, putt);
    return text;
  }
  std::string Distance(float d, bool putt) {
    char text[32];
    CInpaneClub::FormatClubDistance(text, sizeof text, d, putt);
    return text;
  }
  SaveOptions& Options() { return state_->m_SaveData.m_Options; }
  CInpaneClub* club = nullptr;
};

TEST_F(ClubPane, NamesAndPicturesByClubIndex) {
  const char* names[] = {"1W", "3W", "4W", "2I", "3I", "4I", "5I", "6I", "7I", "8I", "9I", "PW", "SW", "p"};
  for (int c = 0; c < 14; ++c) EXPECT_STREQ(CInpaneClub::ClubName(c), names[c]);
  EXPECT_STREQ(CInpaneClub::ClubName(14), "");
  // Clubs 0 to 2 are woods, 3 to 12 irons and 13 the putter. Indexes outside the range on either
  // side fall back to kind 0, so a picture can still be chosen.
  const struct { int club, kind; } kinds[] = {{0, 0}, {2, 0}, {3, 1}, {12, 1}, {13, 2}, {14, 0}, {-1, 0}};
  for (const auto& k : kinds) EXPECT_EQ(CInpaneClub::ClubKindOf(k.club), k.kind) << k.club;
  OpenFully(club);
  EXPECT_EQ(club->m_pSprite[CInpaneClub::SPRITE_CLUB].GetTexture(), club->m_ClubTex[CInpaneClub::KIND_IRON]);
  Round().m_nClub = 13;
  club->Update();
  EXPECT_EQ(club->m_pSprite[CInpaneClub::SPRITE_CLUB].GetTexture(),
            club->m_ClubTex[CInpaneClub::KIND_PUTTER]);
  EXPECT_NE(club->m_ClubTex[CInpaneClub::KIND_PUTTER], nullptr);
  EXPECT_FLOAT_EQ(club->m_pSprite[CInpaneClub::SPRITE_FRAME].GetWidth(), 120.0f);
}

// The pin distance limits metres to 999.9 before converting, so 1234.5 m reads 1093.5 yards, while
// the club distance has no such limit and reads 1350. Putts in metres show two decimals up to 10
// and one above. The club distance drops the fraction in metres and yards, but feet are rounded: 3
// m is 9.84 feet and gives "10f".
TEST_F(ClubPane, DistancesInEveryUnit) {
  const struct {
    int shot, putt;
    float d;
    bool isPutt;
    const char* pin;
    const char* club;
  } rows[] = {
      {1, 1, 7.25f, true, "7.25m", "7m"},
      {1, 1, 10.5f, true, "10.5m", "10m"},
      {1, 1, 10.0f, true, "10.00m", "10m"},
      {1, 2, 3.0f, true, "9.8f", "10f"},
      {0, 1, 200.6f, false, "219.4y", "219y"},
      {1, 1, 200.6f, false, "200.6m", "200m"},
      {1, 1, 1234.5f, false, "999.9m", "1234m"},
      {0, 1, 1234.5f, false, "1093.5y", "1350y"},
      {2, 1, 50.0f, false, "", ""},
      {1, 0, 5.0f, true, "", ""},
  };
  for (const auto& r : rows) {
    Options().m_ucShotUnit = static_cast<std::uint8_t>(r.shot);
    Options().m_ucPuttUnit = static_cast<std::uint8_t>(r.putt);
    EXPECT_EQ(Pin(r.d, r.isPutt), r.pin) << r.d;
    EXPECT_EQ(Distance(r.d, r.isPutt), r.club) << r.d;
  }
}

TEST_F(ClubPane, ClubThirteenUsesThePuttingUnitWhateverTheKindAndTheLabelStaysWithoutAUnit) {
  Options().m_ucShotUnit = 0;
  Options().m_ucPuttUnit = 2;
  // Index 13 alone selects the putting unit: the kind is set to 2, not the putter's 3, and the
  // shot unit to yards, so "f" can come from nowhere else.
  Round().m_nClub = 13;
  Round().m_nClubKind = 2;
  Round().m_nSubKind = 1;  // 60 metres
  OpenFully(club);
  CMenuPoly& text = club->m_pPoly[CInpaneClub::POLY_CLUB];
  // "p", then "197f" (60 x 3.28084 + 0.5).
  ASSERT_EQ(text.m_nDrawCount, 5);
  EXPECT_NEAR(support::PrimVertex(text, 0).s, 275.5f / 512.0f, 1e-5f);
  EXPECT_NEAR(support::PrimVertex(text, 2 * 4).s, 161.5f / 512.0f, 1e-5f);
  // An unknown unit: the label "r" alone and the name alone.
  Options().m_ucShotUnit = 7;
  // Club 3 goes back to the shot unit, which is now unknown. Both distances become empty texts,
  // leaving one glyph for the pin label and the two of "2I".
  Round().m_nClub = 3;
  club->Update();
  EXPECT_EQ(club->m_pPoly[CInpaneClub::POLY_PIN].m_nDrawCount, 1);
  EXPECT_EQ(text.m_nDrawCount, 2);
}

}  // namespace
