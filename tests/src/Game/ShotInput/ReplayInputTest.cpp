// The replay input: a recorded swing played back gives the round the same shot; a shot the replay
// does not hold or cannot play gives one log line and no swing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Game/GameData/ReplayShotFields.h"
#include "Game/GameData/SaveData.h"
#include "Game/ShotInput/ShotInputVtr.h"
#include "LogTail.h"
#include "ShotInputFixture.h"

namespace {

constexpr int kSlot = 5;

class ReplayInput : public ShotInputFixture {
 protected:
  void SetUp() override {
    ShotInputFixture::SetUp();
    Round().m_nReplaySlot = kSlot;
  }
  void Record(int n, const ReplayShotSwing& swing) {
    ReplayShot& shot = state_->m_SaveData.m_aReplay[kSlot].m_aShot[n];
    PackReplayShotSwing(swing, shot.m_ausValue, shot.m_adwValue);
  }
  // Resets the replay input and runs it until the gesture is done (at most 200 frames).
  int Play(CShotInputVtr& vtr) {
    vtr.ResetState();
    vtr.SetEnabled(true);
    int frames = 0;
    while (!vtr.m_bDone && frames < 200) {
      vtr.Update();
      ++frames;
    }
    return frames;
  }
};

TEST_F(ReplayInput, ReproducesARecordedStickSwing) {
  // The player's swing: back 20 frames, a bowed push forward.
  CShotInput pad;
  pad.Reset();
  pad.SetEnabled(true);
  Round().m_nClub = 4;
  Round().m_nClubKind = 1;
  Round().m_Shot.SetAimAngle(0.05f);
  const float path[][2] = {{0, 0},  {0, -1},    {0, -1},      {0, -1},      {0, -1},
                           {0, -1}, {0, -1},    {0, -1},      {0, -1},      {0, -1},
                           {0, -1}, {0.1f, -1}, {0.3f, 0.2f}, {0.2f, 0.6f}, {0.1f, 1}};
  for (const auto& p : path) {
    Stick(p[0], p[1]);
    pad.Update();
  }
  ASSERT_TRUE(pad.m_bDone);
  const float angle = Round().m_Shot.m_fGestureAngle, power = Round().m_Shot.m_fPowerRatio;
  const int accuracy = Round().m_nAccuracyClass;
  ReplayShotSwing swing;
  swing.power = power;
  swing.aimAngle = 0.05f;
  swing.gauge = 42.0f;
  for (int i = 0; i < 2; ++i) {
    swing.a[i] = static_cast<std::int8_t>(pad.m_afA[i]);
    swing.b[i] = static_cast<std::int8_t>(pad.m_afB[i]);
    swing.c[i] = static_cast<std::int8_t>(pad.m_afC[i]);
  }
  swing.club = 4;
  swing.kind = 1;
  swing.subKind = 0;
  swing.shotUnit = 1;
  swing.puttUnit = 2;
  Record(0, swing);

  // The round again, before the shot: the replay plays it.
  Round().m_nClub = 0;
  Round().m_nClubKind = 0;
  Round().m_Shot.SetAimAngle(0.0f);
  Round().m_Shot.m_fGestureAngle = 0.0f;
  Round().m_nAccuracyClass = 99;
  CShotInputVtr vtr;
  vtr.ResetState();
  EXPECT_EQ(vtr.GetTurnSteps(), 3);
  EXPECT_GT(Play(vtr), 3);
  EXPECT_EQ(Round().m_ucShotInputFlag, 1);
  EXPECT_FLOAT_EQ(Round().m_Shot.m_fGestureAngle, angle);
  EXPECT_FLOAT_EQ(Round().m_Shot.m_fPowerRatio, power);
  EXPECT_EQ(Round().m_nAccuracyClass, accuracy);
  EXPECT_FLOAT_EQ(Round().m_Shot.m_fAimAngle, 0.05f);
  EXPECT_EQ(Round().m_nClub, 4);
  EXPECT_EQ(Round().m_nClubKind, 1);
  EXPECT_EQ(Player().GetGauge(), 42.0f);
  EXPECT_EQ(state_->m_SaveData.m_Options.m_ucShotUnit, 1);
  EXPECT_EQ(state_->m_SaveData.m_Options.m_ucPuttUnit, 2);
}

TEST_F(ReplayInput, CountsGaugeStepsUpToTheRecordedPower) {
  ReplayShotSwing swing;
  swing.power = 0.1f;
  swing.a[1] = -127;
  swing.b[1] = 127;
  Record(0, swing);
  CShotInputVtr vtr;
  vtr.ResetState();
  EXPECT_EQ(vtr.GetGaugeSteps(), 6);
  EXPECT_EQ(vtr.GetGaugeSteps(), 0);
}

TEST_F(ReplayInput, AShotItCannotPlayGivesOneLogLineAndNoSwing) {
  ReplayShotSwing good;
  good.power = 0.5f;
  good.a[1] = -127;
  good.b[1] = 127;
  struct Case {
    const char* what;
    int strokes;
    ReplayShotSwing swing;
  };
  ReplayShotSwing club = good, kind = good, subKind = good, power = good, never = good;
  club.club = 14;
  kind.kind = 4;
  subKind.subKind = 9;
  power.power = std::numeric_limits<float>::quiet_NaN();
  never.power = 0.0f;  // the gauge never ran: a shot never written
  const Case cases[] = {{"club", 0, club},     {"kind", 0, kind},         {"sub-kind", 0, subKind},
                        {"power", 0, power},   {"never swung", 0, never}, {"eleventh", 10, good},
                        {"negative", -1, good}};
  LogTail log(logPath_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record(0, c.swing);
    Player().m_asStrokes[Round().m_ucHole] = static_cast<std::int16_t>(c.strokes);
    Round().m_ucShotInputFlag = 0;
    CShotInputVtr vtr;
    EXPECT_EQ(Play(vtr), 200);
    EXPECT_EQ(Round().m_ucShotInputFlag, 0);
    const auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "shot input: replay shot " + std::to_string(c.strokes) + " is not playable\n");
  }
}

}  // namespace
