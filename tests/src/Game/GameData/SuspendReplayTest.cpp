/*
 * Checks two kinds of data kept in the save block: suspended rounds and replays. The suspend tests
 * fill a round, store it, usually swap in a new game state that inherits just the save block, then
 * resume and compare fields; others damage the stored bytes first and expect a refusal or a
 * clamped value. The replay tests build a record in a scratch buffer, save it to a numbered slot
 * and read it back through the round record. The scratch buffer and the course-data flags are
 * static and outlive a game state, so fixtures and tests reset them by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "ScriptedRand.h"

namespace {

// Restores the course-archive flags that a test changes.
class CourseArchives {
 public:
  // The flags belong to MasterData and not to the game state, so a new state does not reset them.
  // Taking them here and putting them back in the destructor also covers a test that an ASSERT
  // ends early.
  CourseArchives() {
    for (int a = 0; a < 3; ++a) m_saved[a] = MasterData::IsCourseDataPresent(a == 0 ? 0 : (a == 1 ? 1 : 3));
  }
  ~CourseArchives() {
    for (int a = 0; a < 3; ++a) MasterData::SetCourseDataPresent(a, m_saved[a]);
  }

 private:
  bool m_saved[3];
};

// Style and mode together pick the storage slot: mode 0 with style 0 is single stroke play, with
// style 1 multi stroke play. The name is used for the failure trace.
struct Pair {
  const char* name;
  int style;
  int mode;
  int players;  // player records kept with the round
};

// The first two rows share one slot, and the number of player records differs by row, so the
// resume test has to work out which fields to expect from style and mode.
const Pair kPairs[] = {
    {"tournament", 0, 6, 2},   {"final tournament", 0, 11, 2}, {"stroke play", 0, 0, 1},
    {"survival", 0, 8, 2},     {"multi stroke play", 1, 0, 4}, {"match play", 1, 1, 4},
    {"skins match", 1, 5, 4},  {"best-ball match", 1, 2, 4},   {"two-ball foursome", 1, 3, 4},
    {"sudden death", 1, 4, 4},
};

// A round with a distinct value in every field that a suspended round keeps.
void FillRound(CGameState& s, const Pair& p) {
  CRoundState& r = s.m_Round;
  r.m_nPlayStyle = p.style;
  r.m_nGameMode = p.mode;
  r.m_ucCourse = 4;
  r.m_ucHole = 5;
  r.m_ucHoleCount = 9;
  r.m_ucFirstHole = 2;
  r.m_ucCourseVariant = 1;
  // Tournament 41 goes with mode 11. A mode 6 round holding 41 comes back as mode 11, so the plain
  // tournament row uses 7 to keep its mode.
  r.m_ucTournament = p.mode == 11 ? 41 : 7;
  r.m_ucPlayerCount = static_cast<uint8_t>(p.players);
  // The last kept player is current, which is the highest index that is still valid: 3 with four
  // players.
  r.m_cCurPlayer = static_cast<int8_t>(p.players - 1);
  r.m_ucTeeChoice = 2;
  r.m_nClub = 6;
  r.m_ucTurnPos = 1;
  // Gives 3, 2, 1, 0, the reverse of index order, so a turn order that was merely reset to index
  // order would not pass.
  for (int i = 0; i < 4; ++i) r.m_aucTurnOrder[i] = static_cast<uint8_t>(3 - i);
  for (int h = 0; h < 18; ++h) {
    // Hole 17 is the one checked later: weather 17 % 4 = 1, wind direction 1.7, pin 17 % 3 = 2,
    // wind speed 17.
    s.m_aHole[h].m_nWeather = h % 4;
    s.m_aHole[h].m_fWindDir = 0.1f * static_cast<float>(h);
    s.m_aHole[h].m_ucPin = static_cast<uint8_t>(h % 3);
    s.m_aHole[h].m_ucWindSpeed = static_cast<uint8_t>(h);
  }
  for (int i = 0; i < 4; ++i) {
    CPlayerState& pl = s.m_aPlayer[i];
    pl.m_sCharaId = static_cast<int16_t>(i + 1);
    pl.m_asStrokes[3] = static_cast<int16_t>(10 + i);
    pl.m_asItem[2] = static_cast<int16_t>(70 + i);
    // The winnings add up to 0 + 100 + 200 + 300 = 600, exactly what six holes at 100 put in, so
    // the resumed skins pot comes to 0.
    pl.m_nSkins = 100 * i;
    pl.m_aucStats[7] = static_cast<uint8_t>(50 + i);
  }
  // Both lists get values that depend on the index. The resume test reads one end of each:
  // opponent 59 + 13 = 72 and flag 59 - 0 = 59.
  for (int i = 0; i < 60; ++i) {
    r.m_aField[i].m_ucOpponent = static_cast<uint8_t>(i + 13);
    r.m_aucEntrantFlag[i] = static_cast<uint8_t>(59 - i);
  }
  r.m_usTournamentValue = 5;
  r.m_nStrokeLogCount = 3;
  r.m_aucStrokeLog[2] = 9;
  r.m_aucTeamHoled[1] = 1;
  r.m_adwTeamScore[0] = 7;
  r.m_adwTeamHoleResult[1][17] = 2;
  r.m_dwCurTeam = 1;
  r.m_adwCurMember[0] = 1;
  r.m_adwTeam[1][0] = 2;
  r.m_avTeamBall[1].z = 4.5f;
  r.m_adwTeamValue[0] = 3;
  r.m_adwTeamWord[1] = 11;
  r.m_amTeamBall[0].m[3][1] = 2.5f;
  r.m_nSuddenDeathValue = 17;
  // The scratch replay is shared by all rounds in the process, so it is emptied before the marker
  // goes in. The marker shows later which modes store the replay with the round.
  ReplayRecord::ClearScratch();
  ReplayRecord::GetScratch()->m_dwHeader = 0xABCD;
}

class SuspendTest : public GameStateTest {
 protected:
  // A new game state that has only the save block of the old one.
  void Restart() {
    // The save block has to be copied before the old state is replaced, because the move
    // assignment destroys that state. The global pointer must then follow, or it would point at
    // freed memory. Clearing the scratch replay keeps the old marker from passing for a restored
    // one.
    auto fresh = std::make_unique<CGameState>();
    fresh->m_SaveData = m_state->m_SaveData;
    m_state = std::move(fresh);
    g_pGameState = m_state.get();
    ReplayRecord::ClearScratch();
  }
};

TEST_F(SuspendTest, SuspendThenResumeRestoresEachPlayMode) {
  CourseArchives archives;
  MasterData::SetCourseDataPresent(0, true);  // course 4
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.name);
    // A new state for each pair gives an empty save block. Without it the final tournament would
    // find the slot already filled by the tournament row before it.
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    FillRound(State(), p);
    EXPECT_EQ(State().HasSuspendedRound(p.style, p.mode), 0);
    State().SuspendRound();
    EXPECT_EQ(State().HasSuspendedRound(p.style, p.mode), 1);

    Restart();
    // Resuming finds the slot by style and mode and acts when the resume flag is set, so these
    // three must be in place before the call. The other round fields keep their fresh values,
    // which makes a field that was not restored visible.
    Round().m_nPlayStyle = p.style;
    Round().m_nGameMode = p.mode;
    Round().m_ucResume = 1;
    State().ResumeSuspendedRound();
    const CRoundState& r = Round();
    EXPECT_EQ(r.m_ucCourse, 4);
    EXPECT_EQ(r.m_ucHole, 5);
    EXPECT_EQ(r.m_ucHoleCount, 9);
    EXPECT_EQ(r.m_ucFirstHole, 2);
    EXPECT_EQ(r.m_ucCourseVariant, 1);
    EXPECT_EQ(r.m_ucPlayerCount, p.players);
    EXPECT_EQ(r.m_cCurPlayer, p.players - 1);
    EXPECT_EQ(r.m_ucTeeChoice, 2);
    EXPECT_EQ(r.m_nClub, 6);
    EXPECT_EQ(r.m_ucTurnPos, 1);
    // Compared just for the players the slot keeps; with one player that is entry 0, holding 3.
    for (int i = 0; i < p.players; ++i) EXPECT_EQ(r.m_aucTurnOrder[i], 3 - i);
    EXPECT_EQ(State().m_aHole[17].m_nWeather, 1);
    EXPECT_FLOAT_EQ(State().m_aHole[17].m_fWindDir, 1.7f);
    EXPECT_EQ(State().m_aHole[17].m_ucPin, 2);
    EXPECT_EQ(State().m_aHole[17].m_ucWindSpeed, 17);
    // Player records past the kept count must still be zero as in the fresh state: in survival,
    // players 0 and 1 return with 10 and 11 strokes and players 2 and 3 with 0.
    for (int i = 0; i < 4; ++i) {
      const bool kept = i < p.players;
      EXPECT_EQ(State().m_aPlayer[i].m_asStrokes[3], kept ? 10 + i : 0) << i;
      EXPECT_EQ(State().m_aPlayer[i].m_asItem[2], kept ? 70 + i : 0) << i;
    }
    const bool tournament = p.mode == 6 || p.mode == 11;
    const bool singleStroke = p.style == 0 && p.mode == 0;
    // From here on the checks are about fields that some modes store and others drop. A dropped
    // field must show the fresh state's value, which is not zero everywhere: 0xFF in the stroke
    // log, 1 in the first team value, 100 in the skins pot.
    EXPECT_EQ(State().m_aPlayer[0].m_aucStats[7], (tournament || singleStroke) ? 50 : 0);
    EXPECT_EQ(r.m_aField[59].m_ucOpponent, tournament ? 72 : 0);
    EXPECT_EQ(r.m_aucEntrantFlag[0], tournament ? 59 : 0);
    EXPECT_EQ(r.m_usTournamentValue, tournament ? 5 : 0);
    // The final tournament shares the tournament slot but does not bring the scratch replay back,
    // so mode 11 expects 0 here.
    EXPECT_EQ(ReplayRecord::GetScratch()->m_dwHeader, (p.mode == 6 || singleStroke) ? 0xABCDu : 0u);
    EXPECT_EQ(r.m_nStrokeLogCount, p.mode == 8 ? 3 : 0);
    EXPECT_EQ(r.m_aucStrokeLog[2], p.mode == 8 ? 9 : 0xFF);
    const bool bestBall = p.style == 1 && p.mode == 2;
    const bool foursome = p.style == 1 && p.mode == 3;
    EXPECT_EQ(r.m_aucTeamHoled[1], (bestBall || foursome) ? 1 : 0);
    EXPECT_EQ(r.m_adwTeamScore[0], (bestBall || foursome) ? 7u : 0u);
    EXPECT_EQ(r.m_adwTeamHoleResult[1][17], (bestBall || foursome) ? 2u : 0u);
    EXPECT_EQ(r.m_dwCurTeam, foursome ? 1u : 0u);
    EXPECT_EQ(r.m_adwCurMember[0], foursome ? 1u : 0u);
    EXPECT_EQ(r.m_adwTeam[1][0], foursome ? 2u : 0u);
    EXPECT_FLOAT_EQ(r.m_avTeamBall[1].z, foursome ? 4.5f : 0.0f);
    EXPECT_EQ(r.m_adwTeamValue[0], foursome ? 3u : 1u);
    EXPECT_EQ(r.m_adwTeamWord[1], foursome ? 11u : 0u);
    EXPECT_FLOAT_EQ(r.m_amTeamBall[0].m[3][1], foursome ? 2.5f : 0.0f);
    EXPECT_EQ(r.m_nSuddenDeathValue, (p.style == 1 && p.mode == 4) ? 17 : 0);
    // Skins: the pot is what the holes so far put in, less what was won: 6 x 100 - 600.
    EXPECT_EQ(r.m_nSkinsPot, (p.style == 1 && p.mode == 5) ? 0 : 100);
    // Resuming does not use up the slot: the stored round still counts as valid afterwards.
    EXPECT_EQ(State().IsSuspendedRoundValid(), 1);
  }
}

// The stored tournament number decides the mode on resuming. Both modes use one slot, so asking
// with mode 6 finds the round, and number 41 turns the mode into the final tournament.
TEST_F(SuspendTest, FinalTournamentSuspendedAsModeSixResumesAsModeEleven) {
  FillRound(State(), {"", 0, 6, 2});
  Round().m_ucTournament = 41;
  State().SuspendRound();
  Restart();
  Round().m_nPlayStyle = 0;
  Round().m_nGameMode = 6;
  Round().m_ucResume = 1;
  State().ResumeSuspendedRound();
  EXPECT_EQ(Round().m_nGameMode, GAMEMODE_FINAL_TOURNAMENT);
  EXPECT_EQ(Round().m_ucTournament, 41);
}

TEST_F(SuspendTest, EditCourseRoundsAreNotKept) {
  for (const Pair& p : {Pair{"", 1, 0, 4}, Pair{"", 0, 0, 1}, Pair{"", 1, 3, 4}}) {
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    FillRound(State(), p);
    // The first call stores a round on course 4, so the second one, on course 7, has something to
    // remove. The expected 0 therefore means that the older round is dropped too, not just that
    // the new one is refused.
    State().SuspendRound();
    Round().m_ucCourse = 7;
    State().SuspendRound();
    EXPECT_EQ(State().HasSuspendedRound(p.style, p.mode), 0);
  }
  // The tournament slot keeps any course.
  FillRound(State(), {"", 0, 6, 2});
  Round().m_ucCourse = 7;
  State().SuspendRound();
  EXPECT_EQ(State().HasSuspendedRound(0, 6), 1);
  EXPECT_EQ(State().HasSuspendedRound(0, 11), 1);  // the same slot
}

// A stored round whose course, hole or counts lie outside the tables is refused and never resumed;
// stored skins winnings of any size leave a pot within its type.
TEST_F(SuspendTest, DamagedStoredRoundsAreRefused) {
  CourseArchives archives;
  MasterData::SetCourseDataPresent(0, true);  // course 4
  // Each case changes one header field of an otherwise good round, so a refusal can be traced to
  // that field.
  struct Case {
    const char* what;
    std::function<void(StoredRoundHeader&)> damage;
  } cases[] = {
      {"unknown course", [](StoredRoundHeader& h) { h.m_ucCourse = 178; }},
      {"unknown hole", [](StoredRoundHeader& h) { h.m_ucHole = 200; }},
      {"first hole past the course", [](StoredRoundHeader& h) { h.m_ucFirstHole = 18; }},
      {"more holes than a course has", [](StoredRoundHeader& h) { h.m_ucHoleCount = 19; }},
      {"more players than the slot keeps", [](StoredRoundHeader& h) { h.m_ucPlayerCount = 5; }},
      {"current player past the players", [](StoredRoundHeader& h) { h.m_ucCurPlayer = 9; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    FillRound(State(), {"", 1, 5, 4});
    State().SuspendRound();
    // Proves the round valid before the damage; otherwise the 0 expected below could have another
    // cause. The ASSERT ends the test, and the flags are still restored by the guard object.
    ASSERT_EQ(State().IsSuspendedRoundValid(), 1);
    c.damage(Save().m_Suspend.m_MultiSkins.m_Header);
    EXPECT_EQ(State().IsSuspendedRoundValid(), 0);
    // Course 1 differs from the stored course 4 and from the damaged 178, so finding 1 after the
    // call shows that the round record was left alone.
    Round().m_ucCourse = 1;
    Round().m_ucResume = 1;
    State().ResumeSuspendedRound();
    EXPECT_EQ(Round().m_ucCourse, 1);  // nothing restored
  }
  m_state = std::make_unique<CGameState>();
  g_pGameState = m_state.get();
  FillRound(State(), {"", 1, 5, 4});
  State().SuspendRound();
  // Four winnings of 2147483647 make 8589934588. Taken from the 600 put in, the pot would be
  // -8589933988, far below what 32 bits hold, so it must stop at INT32_MIN. The sum therefore
  // needs a wider type or a clamp on the way.
  for (StoredPlayer& p : Save().m_Suspend.m_MultiSkins.m_aPlayer) p.m_nSkins = INT32_MAX;
  ASSERT_EQ(State().IsSuspendedRoundValid(), 1);
  Round().m_ucResume = 1;
  State().ResumeSuspendedRound();
  EXPECT_EQ(Round().m_nSkinsPot, INT32_MIN);
}

TEST_F(SuspendTest, PairsWithoutASlotAndResumeWithoutTheFlag) {
  // A copy of the raw bytes catches a write anywhere in the save block, which the slot queries
  // below could miss. The state must not be replaced before the comparison.
  const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(&Save()),
                                    reinterpret_cast<uint8_t*>(&Save()) + sizeof(CSaveData));
  for (const Pair& p : {Pair{"", 0, 7, 1}, Pair{"", 0, 1, 1}, Pair{"", 1, 6, 4}, Pair{"", 2, 0, 1}}) {
    FillRound(State(), p);
    State().SuspendRound();
    EXPECT_EQ(State().HasSuspendedRound(p.style, p.mode), 0);
    EXPECT_EQ(State().IsSuspendedRoundValid(), 0);
  }
  EXPECT_EQ(std::memcmp(before.data(), &Save(), sizeof(CSaveData)), 0);

  FillRound(State(), {"", 0, 0, 1});
  State().SuspendRound();
  Restart();
  Round().m_nPlayStyle = 0;
  Round().m_nGameMode = 0;
  // Style and mode match a filled slot, so the cleared flag is the one thing that stops the
  // resume. Course 0 is the fresh value; the stored round has 4.
  Round().m_ucResume = 0;
  State().ResumeSuspendedRound();
  EXPECT_EQ(Round().m_ucCourse, 0);
}

TEST_F(SuspendTest, CustomGolfersAreCopiedAndChecked) {
  CourseArchives archives;
  MasterData::SetCourseDataPresent(0, true);
  for (int id : {13, 15}) {
    CustomCharacter* c = Save().GetCustomSlotOfId(id);
    c->m_ucInUse = 1;
    // The id is written into the stamp as a marker, so the copies can be told apart by slot
    // position.
    c->m_aucStamp[1] = static_cast<uint8_t>(id);
    c->m_szName[0] = 'A';
  }
  FillRound(State(), {"", 1, 1, 4});
  // Has to come after FillRound, which gives the players ids 1 to 4. Players 1 and 3 stay stock
  // golfers.
  State().m_aPlayer[0].m_sCharaId = 13;
  State().m_aPlayer[2].m_sCharaId = 15;
  State().SuspendRound();
  const SuspendMulti& slot = Save().m_Suspend.m_MultiMatch;
  EXPECT_EQ(slot.m_aCustom[0].m_aucStamp[1], 13);
  EXPECT_EQ(slot.m_aCustom[2].m_aucStamp[1], 15);
  EXPECT_EQ(slot.m_aCustom[1].m_ucInUse, 0);  // stock golfer: left as it was
  EXPECT_EQ(State().IsSuspendedRoundValid(), 1);

  // The custom copies are not written back on resuming.
  Save().GetCustomSlotOfId(15)->m_szName[0] = 'B';
  Round().m_ucResume = 1;
  State().ResumeSuspendedRound();
  EXPECT_EQ(Save().GetCustomSlotOfId(15)->m_szName[0], 'B');

  // Re-created (new stamp; the fifth byte is not compared) or deleted: not valid.
  Save().GetCustomSlotOfId(15)->m_aucStamp[4] = 9;
  EXPECT_EQ(State().IsSuspendedRoundValid(), 1);
  Save().GetCustomSlotOfId(15)->m_aucStamp[2] = 9;
  EXPECT_EQ(State().IsSuspendedRoundValid(), 0);
  // Puts the stamp right again so that the next refusal comes from the deleted golfer 13 alone.
  Save().GetCustomSlotOfId(15)->m_aucStamp[2] = 0;
  Save().GetCustomSlotOfId(13)->m_ucInUse = 0;
  EXPECT_EQ(State().IsSuspendedRoundValid(), 0);
  Save().GetCustomSlotOfId(13)->m_ucInUse = 1;
  EXPECT_EQ(State().IsSuspendedRoundValid(), 1);

  // Single-player slots copy player 0 only.
  FillRound(State(), {"", 0, 8, 2});
  State().m_aPlayer[0].m_sCharaId = 13;
  State().m_aPlayer[1].m_sCharaId = 15;
  State().SuspendRound();
  EXPECT_EQ(Save().m_Suspend.m_Survival.m_Custom.m_aucStamp[1], 13);

  // Course data missing: -1.
  Round().m_nPlayStyle = 1;
  Round().m_nGameMode = 1;
  EXPECT_EQ(State().IsSuspendedRoundValid(), 1);
  // The answer has three values: 1 for a usable round, 0 for a bad one, -1 when the round is fine
  // but its course data is absent. Treating it as a plain truth value would take -1 for valid.
  MasterData::SetCourseDataPresent(0, false);
  EXPECT_EQ(State().IsSuspendedRoundValid(), -1);
}

TEST_F(SuspendTest, DamagedCountsFromTheSaveFileStayInTheirArrays) {
  FillRound(State(), {"", 0, 8, 2});
  State().SuspendRound();
  // The log holds 1000 entries, so a stored count of 5000 must be cut to 1000 on resuming.
  // Appending to the full log then leaves the count alone instead of writing past the array.
  Save().m_Suspend.m_Survival.m_nStrokeLogCount = 5000;
  Restart();
  Round().m_nPlayStyle = 0;
  Round().m_nGameMode = 8;
  Round().m_ucResume = 1;
  State().ResumeSuspendedRound();
  EXPECT_EQ(Round().m_nStrokeLogCount, 1000);
  Round().AppendStrokeLog(1);
  EXPECT_EQ(Round().m_nStrokeLogCount, 1000);

  FillRound(State(), {"", 1, 3, 4});
  State().SuspendRound();
  // Both values are used as indices: the team must stay below 2 and the team member below 4. Just
  // the bounds are checked, not which value replaces the damaged one.
  Save().m_Suspend.m_Foursome.m_dwCurTeam = 7;
  Save().m_Suspend.m_Foursome.m_adwTeam[0][1] = 9;
  Round().m_ucResume = 1;
  State().ResumeSuspendedRound();
  EXPECT_LT(Round().m_dwCurTeam, 2u);
  EXPECT_LT(Round().m_adwTeam[0][1], 4u);
}

// ---------------------------------------------------------------------------------------------
// Replays

class ReplayTest : public GameStateTest {
 protected:
  // Records left in the static scratch buffer by an earlier test would otherwise show up in this
  // one.
  void SetUp() override {
    GameStateTest::SetUp();
    ReplayRecord::ClearScratch();
  }

 public:
  // Slot in use on course 6, whose data is always there.
  void Use(int slot, int scoreClass, float rank, bool locked = false) {
    ReplayRecord* r = Save().GetReplay(slot);
    r->m_ucCourse = 6;
    // Bit 0 marks the slot as used and bit 1 as locked, so a locked replay has flags 3.
    r->m_ucFlags = static_cast<uint8_t>(1 | (locked ? 2 : 0));
    r->m_ucScoreClass = static_cast<uint8_t>(scoreClass);
    r->m_fRank = rank;
  }
  void UseAll(int scoreClass, float rank, bool locked) {
    for (int s = 0; s < SAVE_REPLAYS; ++s) Use(s, scoreClass, rank, locked);
  }
};

TEST_F(ReplayTest, StrokesFromTheScoreClass) {
  // Rows 5 to 9 fit par + class - 6, for example 4 + 9 - 6 = 7. Rows 10 and 12 fit par + class -
  // 7, for example 3 + 12 - 7 = 8, so classes 9 and 10 give the same strokes. Class 255 gives 0.
  const int classes[][3] = {
      // class, par, strokes
      {0, 4, 1}, {1, 5, 2}, {2, 4, 2}, {3, 4, 2},  {4, 3, 2},  {5, 4, 3},   {6, 4, 4},
      {7, 4, 5}, {8, 4, 6}, {9, 4, 7}, {10, 4, 7}, {12, 3, 8}, {255, 4, 0},
  };
  for (const auto& c : classes) {
    Use(3, c[0], 0.0f);
    EXPECT_EQ(Save().GetReplayStrokes(3, c[1]), c[2]) << c[0];
  }
  EXPECT_EQ(Save().GetReplayStrokes(-1, 4), 0);
  EXPECT_EQ(Save().GetReplayStrokes(54, 4), 0);
}

TEST_F(ReplayTest, SlotChoice) {
  CourseArchives archives;
  // The cases pin down the order of choice: the first free slot, then among unlocked replays the
  // highest class, then the smallest rank, then the lowest index. Class 255 ranks below class 0
  // and is taken just when its rank is under 0. With nothing to overwrite the answer is -1.
  struct Case {
    const char* name;
    std::function<void(ReplayTest&)> setup;
    int expected;
  } cases[] = {
      {"empty block", [](ReplayTest&) {}, 0},
      {"first free",
       [](ReplayTest& t) {
         t.Use(0, 6, 1.0f);
         t.Use(1, 6, 1.0f);
       },
       2},
      {"all protected", [](ReplayTest& t) { t.UseAll(6, 1.0f, true); }, -1},
      {"worse class first",
       [](ReplayTest& t) {
         t.UseAll(6, 1.0f, false);
         t.Use(20, 7, 5.0f);
       },
       20},
      {"protected worse class skipped",
       [](ReplayTest& t) {
         t.UseAll(6, 1.0f, false);
         t.Use(20, 7, 5.0f, true);
         t.Use(30, 6, 0.5f);
       },
       30},
      {"equal class, smaller rank",
       [](ReplayTest& t) {
         t.UseAll(6, 1.0f, false);
         t.Use(40, 6, 0.9f);
       },
       40},
      {"equal rank keeps the first", [](ReplayTest& t) { t.UseAll(6, 1.0f, false); }, 0},
      {"class 255 with rank 0 never chosen", [](ReplayTest& t) { t.UseAll(255, 0.0f, false); }, -1},
      {"class 255 with negative rank",
       [](ReplayTest& t) {
         t.UseAll(255, 0.0f, false);
         t.Use(9, 255, -2.0f);
       },
       9},
      {"class 255 loses to class 0",
       [](ReplayTest& t) {
         t.UseAll(255, -1.0f, false);
         t.Use(12, 0, 3.0f);
       },
       12},
      // A locked replay of a course whose data is missing reads as free but is the player's: kept.
      {"locked replay of a missing course",
       [](ReplayTest& t) {
         t.UseAll(6, 1.0f, false);
         t.Use(5, 6, 1.0f, true);
         g_pGameState->m_SaveData.GetReplay(5)->m_ucCourse = 0;
         t.Use(8, 6, 1.0f);
         g_pGameState->m_SaveData.GetReplay(8)->m_ucCourse = 0;
       },
       8},
  };
  // Takes away the data of course 0, used by the last case. Course 6, which Use sets, is not
  // affected. There slot 8 reads as free, while slot 5 comes earlier but is locked.
  MasterData::SetCourseDataPresent(0, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Save().SetDefaults();
    c.setup(*this);
    EXPECT_EQ(Save().ChooseReplaySlot(), c.expected);
  }
}

TEST_F(ReplayTest, RecordSaveAndPlayBack) {
  CustomCharacter* c = Save().GetCustomSlotOfId(14);
  c->m_ucInUse = 1;
  // Five bytes, so the terminating null is copied along with the four letters.
  std::memcpy(c->m_szName, "NAME", 5);
  c->m_ausGrowth[0] = 33;
  c->m_cBase = -2;
  c->m_aucLook[59] = 8;

  ReplayHeader header{};
  header.m_dwHeader = 0x12345678;
  header.m_ucCourse = 6;
  header.m_ucHole = 17;
  header.m_ucCharacter = 14;
  header.m_aucByte924[1] = 3;
  header.m_ucByte927 = 4;
  header.m_aucByte930[0] = 5;
  header.m_aucByte934[1] = 6;
  header.m_ausItems[3] = 77;
  ReplayRecord::SetHeader(header);
  const uint16_t v16[4] = {1, 2, 3, 4};
  const uint32_t v32[6] = {5, 6, 7, 8, 9, 10};
  // Shot 9 is the last of the ten a record holds, so this also tests the upper edge of the
  // per-shot arrays.
  ReplayRecord::SetShot(9, v16, v32, 11, 12);
  const uint32_t swing[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 99};
  ReplayRecord::SetShotSwing(9, swing);
  const uint16_t items[4] = {21, 22, 23, 24};
  ReplayRecord::SetShotItems(9, items);
  ReplayRecord::SetShotValues(9, 13, 1.5f, 14);
  ReplayRecord::SetShotCustom(9, 14);
  // Shots beyond the tenth are not recorded.
  ReplayRecord::SetShot(10, v16, v32, 11, 12);
  ReplayRecord::SetShotValues(-1, 13, 1.5f, 14);

  // Slot -1 is what ChooseReplaySlot returns when nothing may be overwritten, so saving there must
  // do nothing. The scratch record stays intact for the save into slot 7.
  Save().SaveReplay(-1, 1.0f, 6);
  Save().SaveReplay(7, 2.5f, 4);
  const ReplayRecord* saved = Save().GetReplay(7);
  EXPECT_EQ(saved->m_ucFlags, 1);
  EXPECT_EQ(saved->m_ucScoreClass, 4);
  EXPECT_FLOAT_EQ(saved->m_fRank, 2.5f);
  EXPECT_EQ(saved->m_aucDate[0], 0);
  EXPECT_EQ(saved->m_aucDate[4], 0);
  // December is 0x12 in BCD, the largest month possible, so the check does not depend on the day
  // the test runs.
  EXPECT_LE(saved->m_aucDate[6], 0x12);  // month in BCD
  EXPECT_STREQ(Save().GetReplayCustom(7)->m_szName, "NAME");
  EXPECT_EQ(Save().GetReplayCustom(54), nullptr);

  // Playback from the slot named by the round record.
  c->m_ausGrowth[0] = 0;
  c->m_cBase = 0;
  // The round's replay accessors read from this slot, whereas GetShotSwing is static and is given
  // the slot number itself.
  Round().m_nReplaySlot = 7;
  ReplayHeader read{};
  ReplayCustomCopy copy{};
  Round().GetReplayHeader(&read, &copy);
  EXPECT_EQ(read.m_dwHeader, 0x12345678u);
  EXPECT_EQ(read.m_ucHole, 17);
  EXPECT_EQ(read.m_ucCharacter, 14);
  EXPECT_EQ(read.m_aucByte924[1], 3);
  EXPECT_EQ(read.m_ucByte927, 4);
  EXPECT_EQ(read.m_aucByte930[0], 5);
  EXPECT_EQ(read.m_aucByte934[1], 6);
  EXPECT_EQ(read.m_ausItems[3], 77);
  EXPECT_EQ(copy.m_Values.m_ausGrowth[0], 33);
  EXPECT_EQ(copy.m_aucLook[59], 8);
  ASSERT_NE(Round().GetReplayShot(9), nullptr);
  EXPECT_EQ(Round().GetReplayShot(9)->m_adwValue[5], 10u);
  EXPECT_EQ(ReplayRecord::GetShotSwing(7, 9)[9], 99u);
  EXPECT_EQ(Round().GetReplayShotItems(9)[3], 24);
  uint32_t a = 0, b = 0;
  float f = 0;
  Round().GetReplayShotValues(9, &a, &f, &b);
  EXPECT_EQ(a, 13u);
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_EQ(b, 14u);
  EXPECT_EQ(saved->m_ausShotA[9], 11);
  EXPECT_EQ(saved->m_ausShotB[9], 12);
  // Writes the golfer values recorded with shot 9 back into the live custom slot, which was zeroed
  // above.
  Round().RestoreReplayShotCustom(9, 14);
  EXPECT_EQ(c->m_ausGrowth[0], 33);
  EXPECT_EQ(c->m_cBase, -2);

  // The replay input asks by stroke count: past the tenth shot there is nothing to read.
  EXPECT_EQ(Round().GetReplayShot(10), nullptr);
  EXPECT_EQ(Round().GetReplayShotItems(12), nullptr);
  EXPECT_EQ(ReplayRecord::GetShotSwing(7, 10), nullptr);
  // The outputs still hold 13, 1.5 and 14 from the earlier read, so 0 shows that a missing shot
  // clears the value instead of leaving it stale.
  Round().GetReplayShotValues(10, &a, &f, &b);
  EXPECT_EQ(a, 0u);
  // Slot 60 is past the last replay, so even shot 0, a valid index, yields a null pointer.
  Round().m_nReplaySlot = 60;
  EXPECT_EQ(Round().GetReplayShot(0), nullptr);
}

TEST_F(ReplayTest, StockGolferHeaderClearsTheCustomCopyAndCustomRoundTrip) {
  // Leaves a trace of an earlier custom golfer. A header for stock golfer 3 must remove it, or
  // playback could carry a custom golfer's data that has nothing to do with the shot.
  ReplayRecord::GetScratch()->m_Custom.m_szName[0] = 'X';
  ReplayHeader header{};
  header.m_ucCharacter = 3;
  ReplayRecord::SetHeader(header);
  EXPECT_EQ(ReplayRecord::GetScratch()->m_Custom.m_szName[0], 0);

  CustomCharacter* c = Save().GetCustomSlotOfId(16);
  c->m_szName[0] = 'Q';
  c->m_ausBase[6] = 44;
  c->m_cGrowth = 5;
  c->m_aucLook[0] = 1;
  ReplayCustomCopy copy{};
  ReplayRecord::CopyCustom(16, &copy);
  // Takes a slot index, unlike the calls around it, which take golfer id 16. Wiping the slot
  // between copy and restore means the values checked below come from the copy.
  Save().ResetCustomSlot(3);
  ReplayRecord::RestoreCustom(16, &copy);
  EXPECT_EQ(c->m_szName[0], 'Q');
  EXPECT_EQ(c->m_ausBase[6], 44);
  EXPECT_EQ(c->m_cGrowth, 5);
  EXPECT_EQ(c->m_aucLook[0], 1);
  // The copy still holds golfer 16's data, so an unchanged 'Q' shows that a stock id leaves the
  // target untouched rather than clearing it.
  ReplayRecord::CopyCustom(5, &copy);  // not a custom golfer: nothing
  EXPECT_EQ(copy.m_szName[0], 'Q');

  ReplayRecord other{};
  other.m_dwHeader = 42;
  ReplayRecord::LoadToScratch(&other);
  EXPECT_EQ(ReplayRecord::GetScratch()->m_dwHeader, 42u);
}

}  // namespace
