// The hole's replay record on a round object that was made but not entered: what a stroke keeps at
// its set-up (seeds, item experience, header) and at its commit (swing, course clocks), read back in
// replay mode into the same values; which rounds record; the tournament field's hole once per hole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Game/Course/Course.h"
#include "Game/GameData/ReplayShotFields.h"
#include "Game/GameMain/AimRules.h"
#include "GameSystem/GameSystem.h"
#include "Lib/Form/Form.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "RoundTestEnv.h"

namespace {

constexpr int kSlot = 3;
constexpr int kCharacter = 2;
constexpr std::int16_t kItems[4] = {5, 40, 70, 81};

// The scene switch the round asks for at its exit, taken and dropped.
struct QuietSwitcher : CFormSwitcher {
  int Init() override { return 0; }
  int Run() override { return 0; }
  int Term() override { return 0; }
  int SetNextScene(int id) override { return id; }
  CForm* GetScene(int) override { return nullptr; }
};

class ReplayRecordTest : public RoundTestEnv {
 protected:
  void SetUp() override {
    RoundTestEnv::SetUp();
    ReplayRecord::ClearScratch();
    CRoundState& round = state_->m_Round;
    round.m_nPlayStyle = 0;
    round.m_nGameMode = GAMEMODE_STROKE;
    round.m_ucPlayerCount = 1;
    round.m_ucCourse = 0;
    round.m_ucHole = 4;
    round.m_cCurPlayer = 0;
    CPlayerState& player = state_->m_aPlayer[0];
    player.m_sCharaId = kCharacter;
    player.m_sPad = 0;
    for (int k = 0; k < 4; ++k) player.m_asItem[k] = kItems[k];
    HoleInfo& hole = state_->m_aHole[4];
    hole.m_fWindDir = 1.25f;
    hole.m_ucWindSpeed = 7;
    hole.m_nWeather = 2;
    hole.m_ucPin = 1;
    course_ = std::make_unique<Course>();
    round_->m_pCourse = course_.get();
  }
  void TearDown() override {
    // The drawing fixture tears down before the round is made, too.
    if (round_) round_->m_pCourse = nullptr;
    course_.reset();
    ReplayRecord::ClearScratch();
    RoundTestEnv::TearDown();
  }
  CRoundState& Round() { return state_->m_Round; }
  CPlayerState& Player() { return state_->m_aPlayer[0]; }
  void Strokes(int n) { Player().m_asStrokes[Round().m_ucHole] = static_cast<std::int16_t>(n); }
  void Seeds(std::uint32_t base) {
    for (int i = 0; i < kRandomSeedSlotCount; ++i) g_RandomSeedSlots[i] = base + 977u * i;
  }
  void ItemExp(int base) {
    for (int k = 0; k < 4; ++k) state_->SetItemExp(kCharacter, kItems[k], base + k);
  }
  // A committed swing of stroke n: power, aim, gesture points, club and the course's clocks.
  void Swing(int n, float power, float aim, int club) {
    ShotSetting& shot = Round().m_Shot;
    shot.m_fPowerRatio = power;
    shot.m_fAimAngle = aim;
    const float a[2] = {-3.0f, -127.0f}, b[2] = {12.0f, 118.0f}, c[2] = {-40.0f, 60.0f};
    std::memcpy(shot.m_afSwingA, a, sizeof a);
    std::memcpy(shot.m_afSwingB, b, sizeof b);
    std::memcpy(shot.m_afSwingC, c, sizeof c);
    Round().m_nClub = club;
    Round().m_nClubKind = club == 13 ? 3 : 1;
    Round().m_nSubKind = 2;
    Player().SetGauge(60.0f + n);
    course_->m_nFrame = 1000 + 100 * n;
    course_->m_fCloudFrame = 12.5f + n;
    course_->m_nSwayFrame = 300 + n;
  }
  // The scratch record stored in the slot, and the round turned into the replay of that slot.
  void WatchReplay() {
    state_->m_SaveData.SaveReplay(kSlot, 10.0f, 6);
    Round().m_nGameMode = GAMEMODE_REPLAY;
    Round().m_nReplaySlot = kSlot;
    round_->m_nReplaySlot = kSlot;
  }

  std::unique_ptr<Course> course_;
};

TEST(ReplayRules, OnlySinglePlayStrokePlayAndTournamentRecord) {
  struct Case {
    int style, mode;
    bool records;
  };
  const Case cases[] = {
      {0, GAMEMODE_STROKE, true},
      {0, GAMEMODE_TOURNAMENT, true},
      {0, GAMEMODE_MISSION, false},
      {0, GAMEMODE_SURVIVAL, false},
      {0, GAMEMODE_TRAINING, false},
      {0, GAMEMODE_REPLAY, false},
      {0, GAMEMODE_FINAL_TOURNAMENT, false},
      {1, GAMEMODE_STROKE, false},
      {1, GAMEMODE_MATCH, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameMain_RecordsReplay(c.style, c.mode), c.records) << c.style << " " << c.mode;
  // The replay input's lead: the longer of the gauge run and the turn, and 166 frames.
  EXPECT_EQ(GameMain_ReplayLeadFrames(40, 12), 206);
  EXPECT_EQ(GameMain_ReplayLeadFrames(3, 25), 191);
  EXPECT_EQ(GameMain_ReplayLeadFrames(0, 0), 166);
}

TEST_F(ReplayRecordTest, TwoStrokesRecordedAreReadBackWithTheirSeedsItemExperienceSwingsAndClocks) {
  round_->BeginHoleReplay();
  EXPECT_EQ(round_->m_nReplaySlot, 0);  // the first free slot of a fresh save
  // Stroke 0: its seeds and experience at the set-up; its shot errors drawn from those seeds.
  Seeds(1000);
  ItemExp(10);
  Strokes(0);
  round_->RecordStrokeStart();
  round_->DrawShotErrors();
  const float lie0 = round_->m_fLiePower, dir0 = round_->m_fDirError;
  Swing(0, 0.83f, 4.0f, 1);  // an aim past pi is kept wrapped
  round_->RecordStrokeSwing();
  // Stroke 1 with other seeds and experience grown by the first.
  Seeds(5000);
  ItemExp(20);
  Strokes(1);
  round_->RecordStrokeStart();
  round_->DrawShotErrors();
  const float lie1 = round_->m_fLiePower, dir1 = round_->m_fDirError;
  Swing(1, 0.41f, -0.5f, 13);
  round_->RecordStrokeSwing();

  // The header names the hole as the round's start reads it.
  const ReplayRecord& scratch = *ReplayRecord::GetScratch();
  EXPECT_EQ(scratch.m_ucHole, 4);
  EXPECT_EQ(scratch.m_ucCharacter, kCharacter);
  EXPECT_EQ(scratch.m_aucByte930[1], 1);
  EXPECT_EQ(scratch.m_aucByte934[0], 7);
  EXPECT_EQ(scratch.m_aucByte934[1], 2);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(scratch.m_ausWord940[k], kItems[k]);

  WatchReplay();
  ItemExp(40);
  Seeds(77);
  course_->m_nFrame = 5;
  state_->m_aHole[4].m_ucWindSpeed = 0;
  struct Expected {
    int n;
    std::uint32_t seedBase;
    int exp;
    float lie, dir, power, aim, gauge;
    int club, frame;
  };
  const Expected strokes[] = {{0, 1000, 10, lie0, dir0, 0.83f, 4.0f - 2.0f * 3.14159265f, 60.0f, 1, 1000},
                              {1, 5000, 20, lie1, dir1, 0.41f, -0.5f, 61.0f, 13, 1100}};
  for (const Expected& e : strokes) {
    Strokes(e.n);
    round_->RecordStrokeStart();
    for (int i = 0; i < kRandomSeedSlotCount; ++i)
      EXPECT_EQ(g_RandomSeedSlots[i], e.seedBase + 977u * i) << e.n;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(state_->GetItemExp(kCharacter, kItems[k]), e.exp + k) << e.n;
    EXPECT_EQ(state_->m_aHole[4].m_ucWindSpeed, 7) << e.n;
    // The same seeds draw the same shot errors.
    round_->DrawShotErrors();
    EXPECT_EQ(round_->m_fLiePower, e.lie) << e.n;
    EXPECT_EQ(round_->m_fDirError, e.dir) << e.n;
    // The swing the replay input plays back.
    ReplayShotSwing swing;
    ASSERT_TRUE(UnpackReplayShotSwing(*Round().GetReplayShot(e.n), &swing)) << e.n;
    EXPECT_FLOAT_EQ(swing.power, e.power) << e.n;
    EXPECT_NEAR(swing.aimAngle, e.aim, 1e-5f) << e.n;
    EXPECT_FLOAT_EQ(swing.gauge, e.gauge) << e.n;
    EXPECT_EQ(swing.club, e.club) << e.n;
    EXPECT_EQ(swing.subKind, 2) << e.n;
    EXPECT_EQ(swing.a[1], -127) << e.n;
    EXPECT_EQ(swing.b[0], 12) << e.n;
    EXPECT_EQ(swing.c[0], -40) << e.n;
    // The commit puts the course's clocks back where they stood.
    course_->m_nFrame = 0;
    round_->RecordStrokeSwing();
    EXPECT_EQ(course_->m_nFrame, e.frame) << e.n;
    EXPECT_FLOAT_EQ(course_->m_fCloudFrame, 12.5f + e.n) << e.n;
    EXPECT_EQ(course_->m_nSwayFrame, 300 + e.n) << e.n;
  }
  // Watching records nothing: the scratch is as the hole left it.
  EXPECT_EQ(ReplayRecord::GetScratch()->m_aShot[0].m_adwSwing[0], 1000u);
}

TEST_F(ReplayRecordTest, AMissionOrAMultiPlayRoundRecordsNothing) {
  const std::pair<int, int> rounds[] = {{0, GAMEMODE_MISSION}, {1, GAMEMODE_STROKE}, {0, GAMEMODE_TRAINING}};
  for (const auto& [style, mode] : rounds) {
    ReplayRecord::ClearScratch();
    Round().m_nPlayStyle = style;
    Round().m_nGameMode = mode;
    round_->m_nReplaySlot = -1;
    Seeds(4242);
    Strokes(0);
    round_->BeginHoleReplay();
    round_->RecordStrokeStart();
    Swing(0, 0.7f, 0.2f, 3);
    round_->RecordStrokeSwing();
    EXPECT_EQ(round_->m_nReplaySlot, -1) << style << " " << mode;
    const ReplayRecord& scratch = *ReplayRecord::GetScratch();
    EXPECT_EQ(scratch.m_aShot[0].m_adwSwing[0], 0u) << style << " " << mode;
    EXPECT_EQ(scratch.m_aShot[0].m_adwValue[0], 0u) << style << " " << mode;
    EXPECT_EQ(scratch.m_adwShotC[0], 0u) << style << " " << mode;
    EXPECT_EQ(scratch.m_ucHole, 0) << style << " " << mode;
  }
}

TEST_F(ReplayRecordTest, ATournamentRecordsAndItsFieldPlaysEachHoleOnce) {
  Round().m_nGameMode = GAMEMODE_TOURNAMENT;
  Round().InitTournamentField(0);
  const int n = Round().GetFieldSize();
  ASSERT_GT(n, 1);
  for (int i = 0; i < n; ++i) {
    Round().m_aField[i].m_ucHolesPlayed = 0;
    Round().m_aField[i].m_ucActive = 1;
  }
  Round().m_ucHole = 0;
  for (int hole = 0; hole < 3; ++hole) {
    Round().m_ucHole = static_cast<std::uint8_t>(hole);
    // The hole's set-up, three strokes handed over, the hole's scoring.
    round_->StepShotSetup();
    EXPECT_GE(round_->m_nReplaySlot, 0);
    for (int stroke = 0; stroke < 3; ++stroke) {
      Strokes(stroke);
      Seeds(100 * hole + stroke);
      round_->RecordStrokeStart();
      Round().AdvanceTournamentField(0);  // as each hand-over does
    }
    Player().m_asStrokes[hole] = 3;
    round_->ScoreHole();
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(Round().m_aField[i].m_ucHolesPlayed, hole + 1) << "hole " << hole << ", entrant " << i;
    EXPECT_EQ(ReplayRecord::GetScratch()->m_aShot[2].m_adwSwing[0],
              static_cast<std::uint32_t>(100 * hole + 2));
  }
}

TEST_F(ReplayRecordTest, AWatchedCustomGolferTakesEachStrokesValuesAndGetsItsOwnBackAtTheEnd) {
  constexpr int kCustom = SAVE_CUSTOM_FIRST_ID;
  CustomCharacter& golfer = *state_->m_SaveData.GetCustomSlotOfId(kCustom);
  golfer.m_ucInUse = 1;
  golfer.m_ausBase[0] = 100;
  Player().m_sCharaId = kCustom;
  Strokes(0);
  round_->BeginHoleReplay();
  round_->RecordStrokeStart();
  // The golfer grows after the hole was played.
  golfer.m_ausBase[0] = 120;
  WatchReplay();
  round_->InitRound();
  ASSERT_TRUE(round_->m_bReplayApplied);
  round_->RecordStrokeStart();
  EXPECT_EQ(golfer.m_ausBase[0], 100);
  QuietSwitcher switcher;
  round_->m_nExitScene = SCENE_MAIN_MENU;
  round_->m_nSubStep = 0;
  for (int frame = 0; frame < 6; ++frame) round_->StepExit();
  EXPECT_EQ(golfer.m_ausBase[0], 120);
}

}  // namespace
