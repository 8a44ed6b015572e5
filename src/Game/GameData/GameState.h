#pragma once
// The one game state: the conditions of the round's 18 holes, the four player records, the round record,
// the edit courses, the save block and the memory-card screen's small blocks. Plain records whose
// constructors set the defaults; everything reaches the one instance through g_pGameState.

#include <cstdint>

#include "Game/GameData/GolferParam.h"
#include "Game/GameData/SaveData.h"
#include "qmk/console/VuMath.h"
#include "Game/GameData/TournamentEntry.h"

// The hole editor's two edit courses (a layer above; Game/GameData/EditCourseSeam.h).
class EditCourseSet;

// Game mode ids (round record's game-mode field).
enum GameMode {
  GAMEMODE_STROKE = 0,
  GAMEMODE_MATCH = 1,
  GAMEMODE_BESTBALL = 2,
  GAMEMODE_FOURSOME = 3,
  GAMEMODE_SUDDENDEATH = 4,
  GAMEMODE_SKINS = 5,
  GAMEMODE_TOURNAMENT = 6,
  GAMEMODE_MISSION = 7,
  GAMEMODE_SURVIVAL = 8,
  GAMEMODE_TRAINING = 9,
  GAMEMODE_REPLAY = 10,
  GAMEMODE_FINAL_TOURNAMENT = 11,
  GAMEMODE_TESTPLAY = 12,
};

// The name the game shows for modes 0-10 (Shift-JIS); null for the others.
const char* GetGameModeName(int mode);

// Conditions of one hole of the round.
struct HoleInfo {
  int32_t m_nWeather;  // 0 fine, 1 cloudy, 2 light rain, 3 rain
  float m_fWindDir;    // radians, -pi..pi
  uint8_t m_ucPin;     // pin variant 0-2
  uint8_t m_ucWindSpeed;
  uint8_t m_ucPar;
  uint16_t m_usLength;  // metres

  HoleInfo();
  int GetPar() const { return m_ucPar; }
};

// One player slot: the saved record (StoredPlayer) first, then what lives only in memory.
struct CPlayerState : StoredPlayer {
  // Not saved.
  uint32_t m_adwClubClassShots[4];  // woods, irons, wedges, putter
  float m_fLastShotDistance;
  float m_fPrevDistance;
  Vector4 m_vShotStart;
  Vector4 m_vShotEnd;
  Vector4 m_vThirdPos;
  int32_t m_nShotStartAttribute;
  int32_t m_nShotEndAttribute;
  uint32_t m_dwAfterShotStart;
  int32_t m_nGoodShotRun;
  uint8_t m_aucStats[100];    // the round's statistics, laid out as a course record
  uint8_t m_ucMatchStanding;  // match modes: 0 no chance, 1 the stroke can win, 2 the stroke halves
  int32_t m_nPlayoffHoles;    // sudden death: play-off holes survived
  float m_fGaugeBefore;       // the gauge before the last shot, restored by its instant replay
  uint8_t m_ucChipIn = 0;     // the hole was holed from off the green
  uint8_t m_ucLongPutt = 0;   // the hole was holed with a long putt

  CPlayerState();
  void Reset();
  void UpdateLie();
  void SetAttribute(int32_t attribute) { m_nAttribute = attribute; }
  float GetGauge() const { return m_fGauge; }
  void SetGauge(float gauge) { m_fGauge = gauge; }
  float GetGaugeRatio() const;
  void SetHoledOut(uint8_t holed);
  void SetLowScoreClass(uint8_t low) { m_ucLowScoreClass = low; }
  void SetRoundFlag(uint8_t flag) { m_ucRoundFlag = flag; }
  void SetChipIn(uint8_t on) { m_ucChipIn = on; }
  void SetLongPutt(uint8_t on) { m_ucLongPutt = on; }
  void AddStroke(int hole);
  void RemoveStroke(int hole);
  void ClearHoleScore(int hole);
  void ClearScores();
  int GetPutts(int hole) const { return m_asPutts[hole]; }
  void SetPutts(int hole, int n) { m_asPutts[hole] = static_cast<int16_t>(n); }
  int GetCurrentHoleStrokes() const;
  int GetHoleScoreClass() const;
  void CountHoleResults();
  void SaveShotStart();
  void SavePreviousShot();
  void ClearShotCounts();
  void ClearStats();
  CourseRecord GetStats() const;
  void SetStats(const CourseRecord& stats);
  void StoreTo(StoredPlayer* stored) const;
  void LoadFrom(const StoredPlayer* stored);

  // Golfer parameters (GolferParam.cpp): any golfer with any items, and this player with its own.
  static int16_t CalcParam(GolferParamKind kind, int chara, const int16_t* items, int count, int inPlay,
                           int lie, ParamBreakdown* out = nullptr);
  static int16_t CalcHeight(int chara, const int16_t* items, int count, int inPlay);
  static float CalcPowerDistance(int chara, const int16_t* items, int count, int inPlay);
  int16_t CalcParamWithItems(GolferParamKind kind, ParamBreakdown* out = nullptr) const;
  int16_t CalcHeightParam() const;
  int16_t CalcCapacity() const;

  // Items: mastery, equipment and growth.
  int GetItemMastery(int item) const;
  int GetEquippedItemMastery(int slot) const;
  int GetEquippedItemWeight(int slot) const;
  int GetEquippedItemLevels(int slot) const;
  void AddItemExp(int item, int delta);
  bool TryGainItemExpAfterSwing(int slot);
  bool TryGainItemExpAfterStop(int slot);
  bool TryGainItemExpAtHoleEnd(int slot);

  // Custom golfers.
  bool RecordBirdie(int customId, int course, int hole, int variant);
  void SetCustomFlag(int i, uint8_t v);
  int GetCustomFlag(int i) const;
};

// Swing inputs and aim of the round record.
struct ShotSetting {
  float m_fPowerRatio;  // 0.05-1.0 after a swing
  float m_afSwingA[2];  // back-swing point
  float m_afSwingB[2];  // highest point while the gauge runs
  float m_afSwingS[2];  // current point
  float m_afSwingC[2];  // widest sideways deflection
  float m_fSideSpin;    // positive = right
  float m_fTopSpin;     // positive = top
  float m_fGaugeStepInv;
  float m_fAimAngle;      // radians, -pi..pi
  float m_fGestureAngle;  // radians

  void SetAimAngle(float angle);
  // The swing's power, its four stick points and the spins back to nothing.
  void ClearSwing();
};

// The round and play settings.
struct CRoundState {
  uint8_t m_ucCourse;
  uint8_t m_ucHole;
  uint8_t m_ucHoleCount;
  uint8_t m_ucFirstHole;
  uint8_t m_ucCourseVariant;
  uint8_t m_ucTournament;
  uint8_t m_ucByte6;
  uint8_t m_ucPlayerCount;
  uint8_t m_ucByte8;
  int8_t m_cCurPlayer;
  uint8_t m_aucTurnOrder[4];
  uint8_t m_ucTurnPos;
  uint8_t m_ucTeeChoice;
  int32_t m_nClub;  // 0-13, 13 = putter
  ShotSetting m_Shot;
  int32_t m_nAccuracyClass;
  uint8_t m_ucShotInputFlag;
  int32_t m_nClubKind;  // 0 full, 1 full with extra distance, 2 approach, 3 putt
  int32_t m_nSubKind;
  uint8_t m_ucDriverFlag;
  Vector4 m_vTarget;
  Vector4 m_vSecond;
  float m_fGaugeSpeed;
  uint32_t m_adwDriver[5];
  int32_t m_nPlayStyle;  // 0 single, 1 several players
  int32_t m_nGameMode;
  uint8_t m_ucDriverFlag2;
  int32_t m_nSystemValue;
  int32_t m_nSkinsPot;
  int32_t m_nDriverValue;
  uint32_t m_adwTeam[2][2];  // player numbers of the team members
  uint32_t m_dwCurTeam;
  uint32_t m_adwCurMember[2];
  Vector4 m_avTeamBall[2];
  uint32_t m_adwTeamWord[2];
  Matrix4 m_amTeamBall[2];
  uint32_t m_adwTeamValue[2];
  uint8_t m_aucTeamHoled[2];
  uint32_t m_adwTeamScore[2];
  uint32_t m_adwTeamHoleResult[2][18];
  int32_t m_nReplaySlot;
  TournamentEntry m_aField[60];
  uint8_t m_aucEntrantFlag[60];
  uint16_t m_usTournamentValue;
  int32_t m_nStrokeLogCount;
  uint8_t m_aucStrokeLog[1000];
  int32_t m_nMission;
  int32_t m_nMissionTries;
  int32_t m_nMissionState;
  int32_t m_anTryResult[20];
  int32_t m_nGatedValue;
  uint8_t m_ucGateFlag;
  int32_t m_nSuddenDeathValue;
  int32_t m_nEpisode;
  int32_t m_nEpisodeResult;
  uint8_t m_ucInstantReplay;
  uint8_t m_ucResume;
  int32_t m_nMovie;  // 0 opening, 1 ending
  int32_t m_nMissKind;
  float m_fMissAngleA;
  float m_fMissFactorB;
  float m_fMissFactorC;
  float m_fSpreadFactorD;
  float m_fCurveFactorE;
  float m_fMissAngleF;
  int32_t m_nImpactDeviation;
  float m_fLiePower = 0.0f;  // the power share the lie allowed the committed shot
  uint8_t m_ucReplayKind;    // 0 none, 1 instant replay with new camera work, 2 with the same
  uint8_t m_ucHoleScored;    // the hole's scores are booked (re-entering the hole end books nothing)
  int32_t m_nSkinsWinner;    // the hole's skins winner, -1 none
  int32_t m_nCentreImpacts;  // dead-centre impacts of the round

  CRoundState();

  int GetFirstHole() const { return m_ucFirstHole; }
  void SetFirstHole(uint8_t hole) { m_ucFirstHole = hole; }

  // Teams.
  void SetTeamPlayer(int t, int m, int player) { m_adwTeam[t][m] = static_cast<uint32_t>(player); }
  int GetTeamMember(int t, int m) const { return static_cast<int>(m_adwTeam[t][m]); }
  bool IsNotInTeam0(int player) const;
  int GetTeamPlayer(int t) const;
  int GetTeamNextPlayer(int t) const;
  int GetOtherTeamNextPlayer() const;
  void SwitchTeam();
  void ShareTeamStroke();
  void SetTeamBalls(const Vector4& a, const Vector4& b);
  void SetTeamBall(int t, float x, float y, float z, float w);
  void SetTeamBallPosition(const Vector4& position) { m_avTeamBall[m_dwCurTeam] = position; }
  void SetTeamValue(uint32_t v) { m_adwTeamValue[m_dwCurTeam] = v; }
  uint32_t GetTeamValue() const { return m_adwTeamValue[m_dwCurTeam]; }
  void SetTeamFlag(uint8_t flag) { m_aucTeamHoled[m_dwCurTeam] = flag; }
  uint8_t GetTeamFlag() const { return m_aucTeamHoled[m_dwCurTeam]; }
  bool AreTeamFlagsSet() const { return m_aucTeamHoled[0] != 0 && m_aucTeamHoled[1] != 0; }
  void ResetTeamFlags();
  void ClearTeamScore(int t) { m_adwTeamScore[t] = 0; }
  void ClearTeamHoleResults(int t);

  // Skins pot.
  void AddHundred() { m_nSkinsPot += 100; }
  void ResetHundred() { m_nSkinsPot = 100; }

  void SetTurnOrder(int hole);

  // Missions.
  void ClearTryResults();
  void SetMission(int id);
  int GetMissionId() const { return m_nMission; }
  void SetMissionState(int v) { m_nMissionState = v; }
  int GetMissionState() const { return m_nMissionState; }
  bool IsTryDone(int i) const { return m_anTryResult[i] != 0; }
  void SetTryResult(int i, int v) { m_anTryResult[i] = static_cast<uint8_t>(v); }

  void SetGatedValue(int v);
  int GetGatedValue() const { return m_nGatedValue; }
  void SetGateFlag(uint8_t flag) { m_ucGateFlag = flag; }

  // Story.
  void SetEpisode(int n) { m_nEpisode = n; }
  int GetEpisode() const { return m_nEpisode; }
  void SetEpisodeResult(int r) { m_nEpisodeResult = r; }
  int GetEpisodeResult() const { return m_nEpisodeResult; }

  // Stroke log of a survival round.
  void ClearStrokeLog();
  void AppendStrokeLog(uint8_t value);
  int GetStrokeLog(int i) const { return m_aucStrokeLog[i]; }
  void SetStrokeLog(int i, uint8_t value) { m_aucStrokeLog[i] = value; }

  // The player whose shot this is.
  CPlayerState& GetCurrentPlayer() const;

  // Club distances and choice (ShotClub.cpp), in metres.
  float GetFullDistance() const;
  float GetClubDistance() const;
  float GetPowerDistance() const;
  float GetScaledClubDistance(float f) const;
  float GetClubBallSpeed() const;
  void SelectClubForDistance(float d);
  float GetGaugeSpeed();

  // The swing (ShotSwing.cpp): impact window, accuracy class 0-4 and the miss values A-F.
  int GetLieClubPercent() const;
  int GetAccuracyClass() const;
  void EvaluateSwing();

  // What the swing makes of the ball (ShotValues.cpp).
  float GetSpreadBase() const;
  float GetSpread() const;
  int GetSpinInputFlags() const;
  float CalcCurve() const;
  float CalcSpin() const;
  float GetLaunchAngle() const;
  float GetSideAngle() const;
  // The miss values the ball reads: speed loss C, backspin loss B, side spin E, miss pitch A.
  enum ShotValue { SHOTVALUE_SPEED_LOSS, SHOTVALUE_BACKSPIN_LOSS, SHOTVALUE_SIDE_SPIN, SHOTVALUE_MISS_PITCH };
  float GetShotValue(ShotValue which) const;

  // Aim and target point (ShotAim.cpp); the target is recomputed whenever the aim changes.
  void ComputeShot();
  void AimAtTarget();

  // Tournament field, progress and story (Tournament.cpp). The entrant flags hold the order list.
  int GetFieldSize() const;
  // A new field of the round's tournament; secondRound 1 takes it from the first round's ranking.
  void InitTournamentField(int secondRound);
  void FillTournamentField(int flag);
  void RankTournamentField(int keepPrevious);
  void AdvanceTournamentField(int playerDone);
  void DrawEntrantHole(int i, int t);
  void SetTournamentEntry(int i, const TournamentEntry* source);
  int GetPlayerPlace() const;
  bool UpdateBestPlace();
  void UnlockNextTournaments();
  int CheckEpisodeAfterTournament(int id);
  static bool CheckFinalEpisode();

  // Replay playback from the slot named by the replay slot field (SuspendReplay.cpp).
  void GetReplayHeader(ReplayHeader* header, ReplayCustomCopy* custom) const;
  const ReplayShot* GetReplayShot(int n) const;
  const uint16_t* GetReplayShotItems(int n) const;
  void GetReplayShotValues(int n, uint32_t* a, float* f, uint32_t* b) const;
  void RestoreReplayShotCustom(int n, int id) const;
};

class CGameState {
 public:
  int32_t m_nLieColumn;
  HoleInfo m_aHole[18];
  CPlayerState m_aPlayer[4];
  CRoundState m_Round;
  EditCourseSet* m_pEditCourseSet;
  CSaveData m_SaveData;
  int32_t m_anCardWord[8];
  uint8_t m_aucEditHeader[144];

  CGameState();

  void InitHoles();
  void ClearWeather();
  void ClearWind();
  void SetPinVariants(uint8_t random);
  void SetHolePars(int course);
  void DrawHoleWind(int course, int hole, int table);
  HoleInfo* GetCurrentHoleInfo() { return &m_aHole[m_Round.m_ucHole]; }
  CRoundState* GetRoundState() { return &m_Round; }

  int GetHoleUnderPar(int course, int hole) const;
  int GetCurrentHoleUnderPar() const;
  // Suspended rounds (SuspendReplay.cpp).
  uint8_t HasSuspendedRound(int style, int mode) const;
  void SuspendRound();
  void ResumeSuspendedRound();
  int32_t IsSuspendedRoundValid() const;
  void StoreRoundState(StoredRoundHeader* header) const;
  void RestoreRoundState(const StoredRoundHeader* header);

  // Lie rates of the current player's shot (LieRate.cpp): lower 0-99 and upper 0-100 power percentages.
  float GetCurrentLieFactor() const;
  int GetItemLieBonus() const;
  int CalcLieRateA() const;
  int CalcLieRateB() const;

  int GetItemExp(int id, int item) const;
  void SetItemExp(int id, int item, int value);

 private:
  void FinishHoleTable();
};

// A neutral factor for the head-up display.
float ReturnOne();

// The one game state, set when the game system creates it.
extern CGameState* g_pGameState;
