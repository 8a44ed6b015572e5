// Drizzle and rain: the layers' scrolling and wrapping, scrolling only while shown, the three layers
// over the whole picture; and the master ball flying with the ball until it rolls.
#include <cmath>
#include <filesystem>
#include <string>

#include "EffectTestEnv.h"
#include "Game/Effect/MasterBall.h"
#include "Game/Effect/WeatherEffects.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/ModelNode.h"
#include "fixtures/EffectFiles.h"

namespace {

// The shared ground for the weather layers and, through the class derived from it below, for the
// master ball. It writes the textures before an effect is made.
class Weather : public EffectTestEnv {
 protected:
  void SetUp() override {
    EffectTestEnv::SetUp();
    fixtures::WriteContactAndWeatherTextures(env.Folder());
  }
  void TearDown() override {
    if (HasFailure())
      env.SaveBmp(std::filesystem::temp_directory_path() /
                  (std::string("weather-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   ".bmp"));
    EffectTestEnv::TearDown();
  }
  template <class T>
  std::unique_ptr<T> Make() {
    std::unique_ptr<T> effect(GAME_NEW T);
    effect->m_pParentNode = &env.CameraNode();
    // Needed for more than drawing: the layers scroll only while the effect is shown.
    effect->SetVisible(true);
    return effect;
  }
  // Mean of the red, green and blue of every pixel.
  double MeanLevel() {
    double sum = 0;
    const std::vector<std::uint32_t> pixels = env.Pixels();
    // The top byte is left out, so the mean runs over three channels per pixel.
    for (std::uint32_t p : pixels) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum / (3.0 * static_cast<double>(pixels.size()));
  }
};

TEST_F(Weather, TheDrizzlesFirstLayerWrapsOnItsThirtySixthStep) {
  auto drizzle = Make<CEFDrizzle>();
  EXPECT_EQ(drizzle->GetName(), nullptr);
  // The second layer does not start at zero, so its pattern is shifted against the first.
  EXPECT_FLOAT_EQ(drizzle->m_afOffset[1][0], 0.6689f);
  for (int step = 1; step <= 36; ++step) {
    drizzle->Step();
    // 35 x 0.028328612 = 0.9915 is still inside one turn. The next step reaches 1.0198, and adding
    // the turn back leaves -0.0198.
    if (step == 35) EXPECT_NEAR(drizzle->m_afOffset[0][1], -35 * 0.028328612f, 1e-5f);
  }
  EXPECT_NEAR(drizzle->m_afOffset[0][1], -0.0198296f, 1e-5f);
  // Hidden, it keeps its place.
  drizzle->SetVisible(false);
  drizzle->Step();
  EXPECT_NEAR(drizzle->m_afOffset[0][1], -0.0198296f, 1e-5f);
}

TEST_F(Weather, OffsetsStayWithinOneTurnHoweverLongItRains) {
  auto rain = Make<CEFRain>();
  // Long enough for hundreds of wraps at the drizzle's pace. ASSERT ends the test at the first bad
  // step instead of reporting thousands.
  for (int step = 0; step < 20000; ++step) {
    rain->Step();
    for (int l = 0; l < CEFWeather::kLayers; ++l) {
      ASSERT_GE(rain->m_afOffset[l][1], -1.0f) << step;
      ASSERT_LE(rain->m_afOffset[l][1], 0.0f);
      ASSERT_LE(rain->m_afOffset[l][0], 1.0f);
    }
  }
}

TEST_F(Weather, RainVeilsThePictureMoreThanDrizzle) {
  double level[2] = {};
  for (int kind = 0; kind < 2; ++kind) {
    // Made anew in each pass, so the drizzle is gone before the rain is drawn and measured.
    std::unique_ptr<CEFWeather> weather;
    if (kind == 0)
      weather = Make<CEFDrizzle>();
    else
      weather = Make<CEFRain>();
    env.Clear(0);
    env.DrawFrame();
    // At least nine tenths of the picture, 276480 of 307200 pixels, must be touched.
    EXPECT_GT(env.CountNot(0), 640 * 480 * 9 / 10) << kind;
    level[kind] = MeanLevel();
    weather->SetVisible(false);
    env.Clear(0);
    env.DrawFrame();
    EXPECT_EQ(env.CountNot(0), 0);
  }
  EXPECT_GT(level[0], 5.0);
  EXPECT_GT(level[1], level[0]);
}

class MasterBall : public Weather {
 protected:
  void SetUp() override {
    Weather::SetUp();
    // The model files must be in the folder before a test makes the effect.
    fixtures::WriteMasterBallFiles(env.Folder(), 0x8040C0FFu);
    env.Camera().m_vEye = Vector4{0, 0, -2, 1};
    env.Camera().m_vTarget = Vector4{0, 0, 0, 1};
  }
};

TEST_F(MasterBall, FliesWithTheBallHidesWhenItRollsAndIsNotDrawnAtRest) {
  auto master = Make<CEFMasterBall>();
  EXPECT_STREQ(master->GetName(), "CEFMasterBall");
  ball->m_vPosition = Vector4{0.4f, 0, 0, 1};
  ball->m_vVelocity = Vector4{0, 0.1f, 0.5f, 1};
  ball->m_nState = BALL_FLIGHT;
  master->Step();
  env.Clear(0);
  env.DrawFrame();
  float x = 0, y = 0;
  ASSERT_TRUE(LitCentroid(&x, &y));
  EXPECT_LT(x, 300.0f);  // +x is on the left
  // Turned along the flight: the model's second row is the flight backwards.
  const Matrix4& m = *master->m_pModel->GetMatrix();
  // The flight (0, 0.1, 0.5) has length sqrt(0.26) = 0.51, so the reversed z part is about -0.98.
  // Row 3 holds the translation, which must equal the ball's position.
  EXPECT_NEAR(m.m[1][2], -0.5f / std::sqrt(0.26f), 1e-5f);
  EXPECT_FLOAT_EQ(m.m[3][0], 0.4f);
  // At rest: not drawn, still shown.
  ball->m_nState = BALL_STOPPED;
  master->Step();
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
  // Resting only suppresses the drawing; the visible flag stays set, unlike in the rolling case
  // below.
  EXPECT_TRUE(master->IsVisible());
  // Rolling: hidden for good.
  ball->m_nState = BALL_ROLLING;
  master->Step();
  EXPECT_FALSE(master->IsVisible());
  // Going back to flight does not by itself bring the effect back into the picture: the flag
  // cleared by the rolling step still holds.
  ball->m_nState = BALL_FLIGHT;
  env.Clear(0);
  env.DrawFrame();
  EXPECT_EQ(env.CountNot(0), 0);
}

}  // namespace
