// The development mission editor: each value line's step on the record (wrapping, held, raised),
// its text, the stick that walks the start off the tee, the tee line, the jump to another mission,
// the saved text file's bytes and a failed save, and the way in from aiming and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "Game/GameData/MasterData.h"
#include "Game/GameData/MasterRecords.h"
#include "Game/GameData/MissionText.h"
#include "Game/GameMain/MissionEditor.h"
#include "GameSystem/PadQuery.h"
#include "MissionRoundEnv.h"

namespace {

// The record field each value line edits, as a number (the near-pin distance in hundredths).
int Field(const MissionRecord& m, int line) {
  switch (line) {
    case MEDIT_HOLE:
      return m.m_nHole;
    case MEDIT_TRY_MAX:
      return m.m_nTryMax;
    case MEDIT_TRY_NUM:
      return m.m_nTryNum;
    case MEDIT_CUP_POS:
      return m.m_nKind;
    case MEDIT_TIME:
      return m.m_nTimeLimit;
    case MEDIT_POWER:
      return m.m_nPower;
    case MEDIT_NEARPIN:
      return static_cast<int>(std::lround(m.m_fNearPin * 100.0f));
    case MEDIT_WEATHER:
      return m.m_nZero;
    case MEDIT_WINDPOW:
      return m.m_anMinusOne[0];
    case MEDIT_WINDDIR:
      return m.m_anMinusOne[1];
    case MEDIT_INPUT:
      return m.m_ucFairway;
    default:
      return 0;
  }
}

void SetField(MissionRecord& m, int line, int v) {
  switch (line) {
    case MEDIT_HOLE:
      m.m_nHole = v;
      break;
    case MEDIT_TRY_MAX:
      m.m_nTryMax = v;
      break;
    case MEDIT_TRY_NUM:
      m.m_nTryNum = v;
      break;
    case MEDIT_CUP_POS:
      m.m_nKind = v;
      break;
    case MEDIT_TIME:
      m.m_nTimeLimit = v;
      break;
    case MEDIT_POWER:
      m.m_nPower = v;
      break;
    case MEDIT_NEARPIN:
      m.m_fNearPin = static_cast<float>(v) / 100.0f;
      break;
    case MEDIT_WEATHER:
      m.m_nZero = v;
      break;
    case MEDIT_WINDPOW:
      m.m_anMinusOne[0] = v;
      break;
    case MEDIT_WINDDIR:
      m.m_anMinusOne[1] = v;
      break;
    case MEDIT_INPUT:
      m.m_ucFairway = static_cast<std::uint8_t>(v);
      break;
    default:
      break;
  }
}

TEST(MissionEditRules, EachLineWrapsHoldsOrIsRaisedAtItsEnds) {
  const struct {
    int line, before, delta, after;
  } cases[] = {
      {MEDIT_HOLE, 17, 1, 0},       {MEDIT_HOLE, 0, -1, 17},      {MEDIT_TRY_MAX, 5, 1, 6},
      {MEDIT_TRY_NUM, 1, -1, 1},    {MEDIT_TRY_NUM, 2, 1, 3},     {MEDIT_CUP_POS, 2, 1, 0},
      {MEDIT_CUP_POS, 0, -1, 2},    {MEDIT_TIME, 500, -1, 0},     {MEDIT_TIME, 0, 1, 1000},
      {MEDIT_POWER, 90, 1, 90},     {MEDIT_POWER, 0, -1, 0},      {MEDIT_POWER, 85, 1, 90},
      {MEDIT_NEARPIN, 10, -1, 0},   {MEDIT_NEARPIN, 0, 1, 10},    {MEDIT_NEARPIN, 0, -1, 0},
      {MEDIT_NEARPIN, 15, -1, 0},   {MEDIT_NEARPIN, 600, 1, 610}, {MEDIT_WEATHER, 3, 1, 0},
      {MEDIT_WEATHER, 0, -1, 3},    {MEDIT_WINDPOW, 10, 1, 10},   {MEDIT_WINDPOW, -1, -1, -1},
      {MEDIT_WINDPOW, -1, 1, 0},    {MEDIT_WINDDIR, 360, 1, 360}, {MEDIT_WINDDIR, -1, -1, -1},
      {MEDIT_WINDDIR, 359, 1, 360}, {MEDIT_INPUT, 1, 1, 0},       {MEDIT_INPUT, 0, -1, 1},
      {MEDIT_INPUT, 5, 1, 1},
  };
  for (const auto& c : cases) {
    MissionRecord m{};
    m.m_nTryNum = 1;
    m.m_nTryMax = 20;
    SetField(m, c.line, c.before);
    MissionEdit_Step(m, c.line, c.delta);
    EXPECT_EQ(Field(m, c.line), c.after) << "line " << c.line << " from " << c.before << " by " << c.delta;
  }
}

TEST(MissionEditRules, TryMaxIsRaisedToTryNumOnlyWhenItIsChanged) {
  const struct {
    int line, tryMax, tryNum, delta, wantMax, wantNum;
  } cases[] = {
      {MEDIT_TRY_MAX, 2, 5, 1, 5, 5},    // below: raised by its own change
      {MEDIT_TRY_MAX, 20, 3, 1, 3, 3},   // wraps to 0, then raised
      {MEDIT_TRY_MAX, 4, 2, -1, 3, 2},   // above: a plain step
      {MEDIT_TRY_NUM, 3, 3, 1, 3, 4},    // more successes than tries leave the tries alone
      {MEDIT_TRY_MAX, 0, 1, -1, 20, 1},  // wraps down to 20
  };
  for (const auto& c : cases) {
    MissionRecord m{};
    m.m_nTryMax = c.tryMax;
    m.m_nTryNum = c.tryNum;
    MissionEdit_Step(m, c.line, c.delta);
    EXPECT_EQ(m.m_nTryMax, c.wantMax) << c.line << " " << c.tryMax << "/" << c.tryNum;
    EXPECT_EQ(m.m_nTryNum, c.wantNum) << c.line << " " << c.tryMax << "/" << c.tryNum;
  }
}

TEST(MissionEditRules, LinesAndTheirText) {
  MissionRecord m{};
  m.m_nHole = 17;
  m.m_nPower = 5;
  m.m_fNearPin = 0.1f;
  m.m_ucFairway = 1;
  m.m_nTimeLimit = 3000;
  m.m_nTeeChoice = -1;
  const struct {
    int line;
    const char* text;
    bool repeats;
  } cases[] = {{MEDIT_HOLE, "HOLE_NO=18\n", false},       {MEDIT_TRY_MAX, "TRY_MAX=0\n", false},
               {MEDIT_TIME, "TIME___=3000 msec\n", true}, {MEDIT_POWER, "POWER__= 5 per\n", true},
               {MEDIT_NEARPIN, "NEARPIN=0.10 m\n", true}, {MEDIT_WINDPOW, "WINDPOW=0\n", true},
               {MEDIT_WINDDIR, "WINDDIR=0\n", true},      {MEDIT_INPUT, "INPUT__=true\n", false},
               {MEDIT_TEE_POS, "TEE_POS=-1\n", false},    {MEDIT_MISSION, "MISSION=100\n", false}};
  for (const auto& c : cases) {
    char text[64];
    MissionEdit_FormatLine(text, sizeof text, m, c.line, 99);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(MissionEdit_Repeats(c.line), c.repeats) << c.line;
  }
  m.m_ucFairway = 0;
  char text[64];
  MissionEdit_FormatLine(text, sizeof text, m, MEDIT_INPUT, 0);
  EXPECT_STREQ(text, "INPUT__=false\n");
}

// A round in a mission with the editor's pad on controller 0; every button up unless a test holds it.
class MissionEditorRound : public MissionRoundEnv {
 protected:
  void SetUp() override {
    SetUpMission(3);
    state_->m_Round.m_Shot.m_fAimAngle = 0.0f;
    mission_ = MasterData::EditMission(3);
    *mission_ = MissionRecord{};
    mission_->m_nTryMax = 3;
    mission_->m_nTryNum = 2;
    mission_->m_nTeeChoice = 0;
    mission_->m_afStart[0] = 10.0f;
    mission_->m_afStart[2] = 20.0f;
  }
  // One frame of step 42 with `button` on its press frame (counter 1), or none.
  void Frame(int button = -1) {
    HoldOnly(button);
    round_->m_nNextStep = -1;
    round_->StepEditMission();
  }
  std::string UserFile() const { return home_.root() + "/data/QUELLMARK/Pelmo21t/mission.txt"; }

  MissionRecord* mission_ = nullptr;
};

TEST_F(MissionEditorRound, TheMenuOpensTheValueEditorOnTheCurrentMission) {
  CGameMain& r = *round_;
  Frame(PAD_DOWN);
  EXPECT_EQ(r.m_nEditMenuCursor, 1);
  Frame(PAD_UP);
  Frame(PAD_UP);
  EXPECT_EQ(r.m_nEditMenuCursor, 3);  // round from EDIT to EXIT
  Frame(PAD_DOWN);
  Frame(PAD_CIRCLE);
  EXPECT_EQ(r.m_bEditing, 1);
  EXPECT_EQ(r.m_nEditMission, 3);
  Frame();
  EXPECT_NE(r.m_EditShown.find("HOLE_NO=1\n"), std::string::npos);
  EXPECT_NE(r.m_EditShown.find(" [ no  4 ]\n"), std::string::npos);
  // While editing the up and down buttons walk the value lines, not the menu.
  Frame(PAD_UP);
  EXPECT_EQ(r.m_nEditMenuCursor, 0);
  EXPECT_EQ(r.m_nEditField, MEDIT_MISSION);
  Frame(PAD_CIRCLE);
  EXPECT_EQ(r.m_bEditing, 0);
}

TEST_F(MissionEditorRound, PressLinesChangeOnThePressAndRepeatLinesOnTheRepeat) {
  CGameMain& r = *round_;
  r.m_bEditing = 1;
  const struct {
    int line, counter, before, after;
  } cases[] = {
      {MEDIT_HOLE, 1, 4, 5},         // press frame
      {MEDIT_HOLE, 0, 4, 4},         // the repeat's first frame is not a press
      {MEDIT_TIME, 0, 1000, 2000},   // repeat: the first frame
      {MEDIT_TIME, 12, 1000, 2000},  // and every fourth frame after eight
      {MEDIT_TIME, 1, 1000, 1000},   // not the frame after
      {MEDIT_WINDDIR, 12, 360, 360},
  };
  for (const auto& c : cases) {
    SetField(*mission_, c.line, c.before);
    r.m_nEditField = c.line;
    ReleasePads();
    g_PadManager.pads[0].buttons[PAD_RIGHT] = c.counter;
    r.EditMissionRecord();
    EXPECT_EQ(Field(*mission_, c.line), c.after) << c.line << " at " << c.counter;
  }
  // The add button is tested first: both held only add.
  SetField(*mission_, MEDIT_POWER, 50);
  r.m_nEditField = MEDIT_POWER;
  g_PadManager.pads[0].buttons[PAD_RIGHT] = 0;
  g_PadManager.pads[0].buttons[PAD_LEFT] = 0;
  r.EditMissionRecord();
  EXPECT_EQ(mission_->m_nPower, 55);
}

TEST_F(MissionEditorRound, AnyStickMoveCancelsTheTeeAndTheBallFollowsTheStart) {
  CGameMain& r = *round_;
  r.m_bEditing = 1;
  r.m_nEditField = MEDIT_HOLE;
  const struct {
    float x, y;
    int tee;
  } cases[] = {{0.0f, 0.0f, 0}, {0.28f, -0.28f, 0}, {0.3f, 0.0f, -1}, {0.0f, -1.0f, -1}};
  for (const auto& c : cases) {
    mission_->m_nTeeChoice = 0;
    mission_->m_afStart[0] = 10.0f;
    mission_->m_afStart[2] = 20.0f;
    ReleasePads();
    g_PadManager.pads[0].analog[2] = c.x;
    g_PadManager.pads[0].analog[3] = c.y;
    r.EditMissionRecord();
    EXPECT_EQ(mission_->m_nTeeChoice, c.tee) << c.x << " " << c.y;
    EXPECT_FLOAT_EQ(mission_->m_afStart[0], 10.0f - StickDeadZone(c.x));
    EXPECT_FLOAT_EQ(mission_->m_afStart[2], 20.0f - StickDeadZone(c.y));
    const CPlayerState& player = state_->m_Round.GetCurrentPlayer();
    EXPECT_FLOAT_EQ(player.m_vBallPos.x, mission_->m_afStart[0]);
    EXPECT_FLOAT_EQ(player.m_vBallPos.z, mission_->m_afStart[2]);
    EXPECT_EQ(player.m_nAttribute, 4);
    EXPECT_EQ(player.m_ucOnTee, 1);
  }
  // The stick walks in the aim's frame: a quarter turn moves the sideways push along z.
  state_->m_Round.m_Shot.m_fAimAngle = 1.5707964f;
  mission_->m_afStart[0] = 10.0f;
  mission_->m_afStart[2] = 20.0f;
  ReleasePads();
  g_PadManager.pads[0].analog[2] = 1.0f;
  r.EditMissionRecord();
  EXPECT_NEAR(mission_->m_afStart[0], 10.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(mission_->m_afStart[2] - 20.0f), 1.0f, 1e-4f);
}

TEST_F(MissionEditorRound, TheTeeLineOffTheTeeOnlyWritesTheRecord) {
  CGameMain& r = *round_;
  CRoundState& round = state_->m_Round;
  r.m_bEditing = 1;
  r.m_nEditField = MEDIT_TEE_POS;
  round.m_ucTeeChoice = 0;
  ReleasePads();
  g_PadManager.pads[0].buttons[PAD_LEFT] = 1;
  r.EditMissionRecord();
  EXPECT_EQ(mission_->m_nTeeChoice, -1);
  EXPECT_EQ(r.m_nEditTeeCursor, 0);
  EXPECT_EQ(round.m_ucTeeChoice, 0);
  EXPECT_EQ(round.GetCurrentPlayer().m_nAttribute, 4);
  // Back onto tee 0, then tee 1: the round's tee follows and the ball stands on the teeing ground.
  for (int tee : {0, 1}) {
    ReleasePads();
    g_PadManager.pads[0].buttons[PAD_RIGHT] = 1;
    r.EditMissionRecord();
    EXPECT_EQ(mission_->m_nTeeChoice, tee);
    EXPECT_EQ(round.m_ucTeeChoice, tee);
    EXPECT_EQ(round.GetCurrentPlayer().m_nAttribute, 1);
  }
  ReleasePads();
  g_PadManager.pads[0].buttons[PAD_RIGHT] = 1;
  r.EditMissionRecord();
  EXPECT_EQ(mission_->m_nTeeChoice, -1);  // round from tee 1
}

TEST_F(MissionEditorRound, TheJumpOpensTheChosenMissionThroughTheHoleEnd) {
  CGameMain& r = *round_;
  CSaveData& save = state_->m_SaveData;
  r.m_bEditing = 1;
  r.m_nEditField = MEDIT_MISSION;
  const struct { int from, delta, target; } cases[] = {{5, 1, 6}, {99, 1, 0}, {0, -1, 99}, {1, -1, 0}};
  for (const auto& c : cases) {
    state_->m_Round.SetMission(3);
    r.m_nEditMission = c.from;
    ReleasePads();
    g_PadManager.pads[0].buttons[c.delta > 0 ? PAD_RIGHT : PAD_LEFT] = 1;
    g_PadManager.pads[0].buttons[PAD_START] = 1;
    r.m_nNextStep = -1;
    r.EditMissionRecord();
    EXPECT_EQ(r.m_nEditMission, c.target);
    EXPECT_EQ(r.m_nNextStep, STEP_HOLE_END);
    // The hole end's next mission: the one after the mission handed over is the chosen one.
    for (int bit = 440; bit < 560; ++bit) save.SetBit(bit, 0);
    r.m_nNextStep = -1;
    r.StepMissionNext();
    EXPECT_EQ(state_->m_Round.GetMissionId(), c.target) << c.from;
    EXPECT_EQ(r.m_nNextStep, STEP_NEXT_HOLE);
    // Only a mission before the chosen one is recorded; the first has none.
    int bits = 0;
    for (int bit = 440; bit < 560; ++bit) bits += save.TestBit(bit) ? 1 : 0;
    if (c.target == 0) {
      EXPECT_EQ(bits, 0);
    } else {
      EXPECT_TRUE(save.TestBit(450 + c.target - 1)) << c.target;
    }
    EXPECT_FALSE(r.m_bEditJumpFirst);
  }
}

// What SAVE must write for the record texts as they stand: 100 headers "ミッションg-n\n" in
// code page 932, each followed by the mission's text and two CR LF pairs, and nothing after.
std::string ExpectedMissionText() {
  static const char kHeader[] = "\x83\x7e\x83\x62\x83\x56\x83\x87\x83\x93";
  std::string text;
  for (int m = 0; m < 100; ++m) {
    text += kHeader + std::to_string(m / 10 + 1) + "-" + std::to_string(m % 10 + 1) + "\n";
    text += Mission_BuildText(m);
    text += "\r\n\r\n";
  }
  return text;
}

TEST_F(MissionEditorRound, SaveWritesEveryMissionsTextIntoThePerUserFolder) {
  CGameMain& r = *round_;
  mission_->m_fNearPin = 3.0f;  // an edit shows in the saved text
  Frame(PAD_DOWN);
  Frame(PAD_DOWN);
  Frame(PAD_CIRCLE);
  const std::string file = home_.Read(UserFile());
  const std::string want = ExpectedMissionText();
  ASSERT_EQ(file.size(), want.size());
  EXPECT_EQ(file, want);
  EXPECT_EQ(r.m_nEditTextLength, static_cast<int>(want.size()));
  EXPECT_EQ(file.compare(0, 14,
                         "\x83\x7e\x83\x62\x83\x56\x83\x87\x83\x93"
                         "1-1\n"),
            0);
  const std::string last =
      "\x83\x7e\x83\x62\x83\x56\x83\x87\x83\x93"
      "10-10\n";
  EXPECT_NE(file.find(last), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 4), "\r\n\r\n");  // no terminating zero
  // Nothing of the data folder is touched.
  EXPECT_FALSE(std::filesystem::exists(home_.root() + "/work/mission.txt"));
}

TEST_F(MissionEditorRound, AFailedSaveLeavesOneLogLineAndTheEditorGoesOn) {
  CGameMain& r = *round_;
  std::filesystem::create_directories(UserFile());  // a folder where the file would go
  r.m_nEditMenuCursor = 2;
  Frame(PAD_CIRCLE);
  EXPECT_TRUE(std::filesystem::is_directory(UserFile()));
  EXPECT_EQ(CountLines("mission editor: cannot open mission.txt"), 1);
  EXPECT_EQ(r.m_nNextStep, -1);
}

TEST_F(MissionEditorRound, AimingEntersTheEditorAndExitReturnsToTheStoredStep) {
  CGameMain& r = *round_;
  r.m_nStep = STEP_AIM;
  r.m_nNextStep = -1;
  ASSERT_TRUE(r.OpenMissionEditor());
  EXPECT_EQ(r.m_nEditReturnStep, STEP_AIM);
  r.ApplyStepRequest();
  EXPECT_EQ(r.m_nStep, STEP_EDIT_MISSION);
  // The step machine runs the editor: up to EXIT, then chosen.
  for (int button : {PAD_UP, PAD_CIRCLE}) {
    ReleasePads();
    g_PadManager.pads[0].buttons[button] = 1;
    r.ExecStep();
    r.ApplyStepRequest();
  }
  EXPECT_EQ(r.m_nStep, STEP_AIM);
  EXPECT_EQ(r.m_nPrevStep, STEP_EDIT_MISSION);
  EXPECT_EQ(r.m_nEditReturnStep, -1);
  // Outside a mission the editor neither opens nor holds the round.
  state_->m_Round.m_nGameMode = GAMEMODE_STROKE;
  EXPECT_FALSE(r.OpenMissionEditor());
  r.m_nStep = STEP_EDIT_MISSION;
  r.m_nEditReturnStep = STEP_AIM_VIEW_A;
  r.m_nNextStep = -1;
  r.StepEditMission();
  EXPECT_EQ(r.m_nNextStep, STEP_AIM_VIEW_A);
}

}  // namespace
