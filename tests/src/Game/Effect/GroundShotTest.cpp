// The ground shot effects: the spray's emission from the random draws, its flight and landing, the
// divot mark, the clods by club, the colours by course and weather, the bunker's sand cloud, and the
// spray drawn over the ground.
#include <cmath>
#include <filesystem>
#include <string>

#include "EffectTestEnv.h"
#include "Game/Effect/ContactEffects.h"
#include "Game/Effect/GroundShot.h"
#include "GameRand.h"
#include "Lib/HiP/HiPlugVertexArray.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "fixtures/EffectFiles.h"

namespace {

// Stands in for the random source, so that each draw lands on the bottom of its range and the
// expected numbers can be worked out by hand.
int Zero() { return 0; }

class GroundShots : public EffectTestEnv {
 protected:
  void SetUp() override {
    EffectTestEnv::SetUp();
    fixtures::WriteContactAndWeatherTextures(env.Folder());
  }
  void TearDown() override {
    // The random source is a global hook: left set, it would carry a scripted draw on into the
    // next test.
    GameRandSetSource(nullptr);
    // The picture has to be saved before the base class tears the drawing environment down.
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() /
                  (std::string("ground-shot-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp"));
    EffectTestEnv::TearDown();
  }
  // Builds an effect that is ready to fire: it hangs under the environment's camera node, so
  // DrawFrame reaches it, and it is shown. The caller owns it, and as a local of the test body it
  // is gone before TearDown runs.
  template <class T>
  std::unique_ptr<T> Make() {
    std::unique_ptr<T> shot(GAME_NEW T);
    shot->m_pParentNode = &env.CameraNode();
    shot->SetVisible(true);
    return shot;
  }
  static const float* Position(CVertexArrayNode* node, int array, int i) {
    return HiVA_GetPosition(node->GetArrayHeader(array), i);
  }
};

// With zero draws each random weight sits at its lower bound of 0.7, which shows directly in the
// gravity. All particles must then be identical, so the loop checks the whole array against one
// set of numbers.
TEST_F(GroundShots, DrawsOfZeroGiveTheSlowestSmallestSpray) {
  GameRandSetSource(Zero);
  auto shot = Make<CEFFairwayshot>();
  shot->Fire(Vector4{1, 2, 3, 1}, Vector4{0, 0, 2, 1});
  for (const CEFShotParticle& p : shot->m_aParticles) {
    EXPECT_NEAR(p.m_vVelocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.m_vVelocity.y, 0.1785f, 1e-5f);
    EXPECT_NEAR(p.m_vVelocity.z, 1.071f, 1e-5f);
    EXPECT_NEAR(p.m_vHalfSize.x, 0.028f, 1e-6f);
    EXPECT_NEAR(p.m_fGravity, 0.012f * 0.7f, 1e-7f);
    // Axis 0 with the forward weight 0.42.
    EXPECT_NEAR(p.m_vAngles.x, -0.42f * 3.14159265f, 1e-5f);
    // 0.13962634 is eight degrees in radians.
    EXPECT_NEAR(p.m_vAngularVelocity.x, 1.84f * 0.13962634f, 1e-6f);
    EXPECT_EQ(p.m_nLife, 68);
    EXPECT_EQ(p.m_ucA, 128);
  }
}

TEST_F(GroundShots, TheWeightsDrawSevenStepsAsRealNumbers) {
  // rand() = 3 everywhere: every weight takes 3 / 6 x 0.3 + 0.7 = 0.85 (not 0.7, as a whole division
  // would give), and axis 0, size factor 3 x 0.125 x 0.3 + 0.7.
  GameRandSetSource([] { return 3; });
  auto shot = Make<CEFRoughshot>();
  shot->Fire(Vector4{0, 0, 0, 1}, Vector4{0, 0, 1, 1});
  const CEFShotParticle& p = shot->m_aParticles[0];
  // The weight shows in the product: 0.6 x 0.85 x 0.25 x 3.12 = 0.3978, where a whole division (3
  // / 6 = 0, weight 0.7) would leave 0.3276.
  EXPECT_NEAR(p.m_vVelocity.z, 0.6f * 0.85f * 0.25f * 3.12f, 1e-6f);
  // The size factor is 0.1125 + 0.7 = 0.8125, so the half size is 0.04875.
  EXPECT_NEAR(p.m_vHalfSize.x, 0.06f * (3 * 0.125f * 0.3f + 0.7f), 1e-6f);
}

// A vertical launch has no horizontal direction to spread around. The draws are left unscripted
// because the result must hold whatever they are; a NaN from normalising a zero length would fail
// these comparisons too.
TEST_F(GroundShots, AStraightUpShotHasNoSidewaysSpread) {
  auto shot = Make<CEFBankershot>();
  shot->Fire(Vector4{0, 0, 0, 1}, Vector4{0, 3, 0, 1});
  for (const CEFShotParticle& p : shot->m_aParticles) {
    EXPECT_FLOAT_EQ(p.m_vVelocity.x, 0.0f);
    EXPECT_FLOAT_EQ(p.m_vVelocity.z, 0.0f);
    EXPECT_GT(p.m_vVelocity.y, 0.0f);
  }
}

TEST_F(GroundShots, ALandingParticleKeepsAThirdOfItsLifeARisingOneItsAlpha) {
  GameRandSetSource(Zero);
  auto shot = Make<CEFFairwayshot>();
  shot->Fire(Vector4{0, 0, 0, 1}, Vector4{0, 0, 2, 1});
  round->hasGround = true;
  round->ground = 1.0f;  // above the rising particle: it lands at once
  shot->Step();
  // A reference into the effect's own array, so it follows the particle through the later steps.
  const CEFShotParticle& p = shot->m_aParticles[0];
  EXPECT_FLOAT_EQ(p.m_vPosition.y, 1.0f);
  // Whole division: 68 / 3 = 22 frames are left after the landing.
  EXPECT_EQ(p.m_nLife, 68 / 3);
  EXPECT_EQ(p.m_ucA, 128);
  // Falling now: a frame of life and the alpha with it.
  round->ground = -100.0f;
  // Steps until the particle turns downwards. The bound of 40 keeps the test from hanging if it
  // never does.
  for (int i = 0; i < 40 && p.m_vVelocity.y >= 0.0f; ++i) shot->Step();
  const int life = p.m_nLife;
  shot->Step();
  EXPECT_EQ(p.m_nLife, life - 1);
  // The alpha is scaled by the full life of 68, not by the shortened one, and the product is
  // formed before the division: 21 frames left would give 21 x 255 / 68 = 78.
  EXPECT_EQ(p.m_ucA, (life - 1) * 255 / 68);
  // Dead particles are no longer moved.
  for (int i = 0; i < 100; ++i) shot->Step();
  const float y = p.m_vPosition.y;
  shot->Step();
  EXPECT_EQ(p.m_nLife, 0);
  EXPECT_FLOAT_EQ(p.m_vPosition.y, y);
}

TEST_F(GroundShots, TheDivotLiesUnderTheBallAndOnlyIronsShowIt) {
  auto shot = Make<CEFFairwayshot>();
  shot->Fire(Vector4{1, 2, 3, 1}, Vector4{0, 1, 2, 1});
  // Vertices 0 and 1 are opposite corners of the mark: 0.06 to each side of the ball in x and z,
  // and 0.001 above the ball's height.
  const float* lo = Position(shot->GetNode(2), 1, 0);
  const float* hi = Position(shot->GetNode(2), 1, 1);
  EXPECT_NEAR(lo[0], 0.94f, 1e-6f);
  EXPECT_NEAR(lo[1], 2.001f, 1e-6f);
  EXPECT_NEAR(lo[2], 2.94f, 1e-6f);
  EXPECT_NEAR(hi[0], 1.06f, 1e-6f);
  EXPECT_NEAR(hi[1], 2.001f, 1e-6f);
  EXPECT_NEAR(hi[2], 3.06f, 1e-6f);
  struct Case {
    int club, nodes;
  } cases[] = {{0, 1}, {2, 1}, {3, 3}, {12, 3}};
  for (const Case& c : cases) {
    // The count follows the club at the time of the call, so no new Fire is needed. The cases sit
    // on the edge: club 2 still draws one node, club 3 draws three.
    shot->m_nClubIndex = c.club;
    EXPECT_EQ(shot->GetDrawnNodeCount(), c.nodes) << c.club;
  }
  auto bunker = Make<CEFBankershot>();
  // Club 9 would show three nodes for a fairway shot; the bunker shot stays at one.
  bunker->m_nClubIndex = 9;
  EXPECT_EQ(bunker->GetDrawnNodeCount(), 1);
}

TEST_F(GroundShots, ColoursDimByWeatherAndByTheEveningHoles) {
  struct Case {
    int weather;
    float brightness;
  } cases[] = {{0, 1.0f}, {1, 0.8f}, {2, 0.7f}, {3, 0.6f}};
  for (const Case& c : cases) {
    state->m_aHole[0].m_nWeather = c.weather;
    EXPECT_FLOAT_EQ(GetWeatherBrightness(), c.brightness) << c.weather;
  }
  // On this hole green and blue lose a further factor of 0.8 beyond the weather's 0.6, and
  // fractions are cut: 31 x 0.6 = 18.6 gives 18, 45 x 0.48 = 21.6 gives 21, 80 x 0.48 = 38.4 gives
  // 38, and alpha 128 x 0.6 = 76.8 gives 76.
  state->m_Round.m_ucCourse = 3;
  state->m_Round.m_ucCourseVariant = 0;
  state->m_Round.m_ucHole = 10;
  state->m_aHole[10].m_nWeather = 3;
  ShotColour colour{31, 45, 80, 128};
  ScaleEffectColours(&colour, 1, GetWeatherBrightness());
  EXPECT_EQ(colour.r, 18);
  EXPECT_EQ(colour.g, 21);
  EXPECT_EQ(colour.b, 38);
  EXPECT_EQ(colour.a, 76);
  // The fired spray takes the scaled palette, the snow's of four.
  auto snow = Make<CEFSnowshot>();
  // The brightness is read from the current hole, so both the hole and the weather left by the
  // loop above must be put back for an unscaled palette.
  state->m_aHole[0].m_nWeather = 0;
  state->m_Round.m_ucHole = 0;
  snow->Fire(Vector4{0, 0, 0, 1}, Vector4{0, 0, 1, 1});
  // With four colours, particle 4 is back at the first entry and particle 5 at the second, which
  // checks the step past the palette's end.
  EXPECT_EQ(snow->m_aParticles[4].m_ucG, 128);
  EXPECT_EQ(snow->m_aParticles[5].m_ucG, 138);
}

TEST_F(GroundShots, TheBunkerRaisesASandCloudByTheWeatherAndItsResetClearsIt) {
  // Declared before the bunker shot, which holds a plain pointer to it, so that it is destroyed
  // after the shot.
  std::unique_ptr<CBoundEffect> bound(GAME_NEW CBoundEffect);
  auto bunker = Make<CEFBankershot>();
  bunker->m_pBound = bound.get();
  struct Case {
    int weather, life;
    float size;
    std::uint32_t colour;
  } cases[] = {{0, 42, 4.0f, 0x736B5E20u},
               {1, 42, 4.0f, 0x534B3E20u},
               {2, 21, 2.0f, 0x433B2E20u},
               {3, 21, 2.0f, 0x433B2E20u}};
  for (const Case& c : cases) {
    state->m_aHole[0].m_nWeather = c.weather;
    bunker->Fire(Vector4{1, 2, 3, 1}, Vector4{0, 1, 1, 1});
    // Earlier puffs are still alive, yet index 0 must show the one just fired: the newest comes
    // first.
    const ContactPuff* puff = bound->GetLive(0);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->m_nLife, c.life) << c.weather;
    EXPECT_FLOAT_EQ(puff->m_fSize, c.size);
    EXPECT_EQ(puff->m_dwColour, c.colour);
  }
  EXPECT_EQ(bound->GetLiveCount(), 4);
  // Stop clears the puffs of all four shots, not just those of the last one.
  bunker->Stop();
  EXPECT_EQ(bound->GetLiveCount(), 0);
}

TEST_F(GroundShots, TheSprayAndItsClodsShowAroundTheBall) {
  env.Camera().m_vEye = Vector4{0, 0.6f, -2, 1};
  env.Camera().m_vTarget = Vector4{0, 0.2f, 0, 1};
  auto shot = Make<CEFFairwayshot>();
  // An iron, so that the mark and the clods are drawn along with the spray.
  shot->m_nClubIndex = 8;
  shot->Fire(Vector4{0, 0, 0, 1}, Vector4{0, 0.5f, 1, 1});
  env.Clear(0);
  env.DrawFrame();
  for (int i = 0; i < 4; ++i) shot->Step();
  env.Clear(0);
  env.DrawFrame();
  const int lit = env.CountNot(0);
  EXPECT_GT(lit, 50);
  float x = 0, y = 0;
  ASSERT_TRUE(LitCentroid(&x, &y));
  // The picture is 640 wide and the ball is at its middle, hence 320; the wide tolerance leaves
  // room for the unscripted draws.
  EXPECT_NEAR(x, 320.0f, 80.0f);
  shot->SetVisible(false);
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
}

}  // namespace
