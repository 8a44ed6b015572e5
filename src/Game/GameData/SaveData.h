#pragma once
// The system save block: byte for byte the content of the system save file (197,944 bytes,
// little-endian), with the records stored inside it.

#include <cstddef>
#include <cstdint>

#include "Game/GameData/TournamentEntry.h"
#include "qmk/console/VuMath.h"

// One item-experience record (14 bytes): the experience and six words the game keeps unused.
struct ItemExpRecord {
  uint16_t m_usExp;
  uint16_t m_ausReserved[6];
};
static_assert(sizeof(ItemExpRecord) == 14);

constexpr int SAVE_EXP_ITEMS = 112;  // item slots per golfer in the experience tables
constexpr int SAVE_EXP_GOLFERS = 13;

// Course record (100 bytes), one per stock course.
struct CourseRecord {
  int32_t m_nRounds;
  int32_t m_nHoles;
  int32_t m_nStrokes;
  int32_t m_nPutts;
  int32_t m_nCount4;
  int32_t m_nBestTotal;
  int32_t m_nTotalSum;
  float m_fAverageTotal;
  float m_fPuttsPerHole;
  float m_afStat[4];        // largest (9), smallest (10), largest (11, 12)
  int32_t m_anStatSum[12];  // statistics 13-24
};
static_assert(sizeof(CourseRecord) == 100);

// One shot of a replay (76 bytes).
struct ReplayShot {
  uint16_t m_ausValue[4];
  uint32_t m_adwValue[6];
  uint32_t m_dwUnwritten;
  uint32_t m_adwSwing[10];
};
static_assert(sizeof(ReplayShot) == 76);

// A custom golfer's values at one shot of a replay (32 bytes).
struct ReplayCustomValues {
  uint16_t m_ausBase[7];
  int8_t m_cBase;
  uint8_t m_ucPad0;
  uint16_t m_ausGrowth[7];
  int8_t m_cGrowth;
  uint8_t m_ucPad1;
};
static_assert(sizeof(ReplayCustomValues) == 32);

// Copy of the custom golfer in a replay (124 bytes).
struct ReplayCustomCopy {
  char m_szName[32];
  ReplayCustomValues m_Values;
  uint8_t m_aucLook[60];
};
static_assert(sizeof(ReplayCustomCopy) == 124);

// The header fields of a replay as the round driver records and reads them.
struct ReplayHeader {
  uint32_t m_dwHeader;
  uint8_t m_ucCourse;
  uint8_t m_ucHole;
  uint8_t m_ucCharacter;
  uint8_t m_aucByte924[2];
  uint8_t m_ucByte927;
  uint8_t m_aucByte930[2];
  uint8_t m_aucByte934[2];
  uint16_t m_ausItems[4];  // the words at 940
};

constexpr int REPLAY_SHOTS = 10;

// One replayed hole, "VTR" (1,552 bytes).
struct ReplayRecord {
  uint32_t m_dwHeader;
  ReplayShot m_aShot[10];
  uint16_t m_ausShotA[10];
  uint16_t m_ausShotB[10];
  uint32_t m_adwShotC[10];
  float m_afShotD[10];
  uint32_t m_adwShotE[10];
  uint8_t m_aucByte924[2];
  uint8_t m_ucCourse;
  uint8_t m_ucByte927;
  uint8_t m_ucHole;
  uint8_t m_ucCharacter;
  uint8_t m_aucByte930[2];
  uint8_t m_ucScoreClass;  // 255 = none
  uint8_t m_ucFlags;       // bit 0 in use, bit 1 protected
  uint8_t m_aucByte934[2];
  float m_fRank;
  uint16_t m_ausWord940[4];
  uint16_t m_ausShotWords[10][4];
  uint8_t m_aucDate[8];  // clock record: 0, second, minute, hour, 0, day, month, year - 2000 (BCD)
  ReplayCustomCopy m_Custom;
  ReplayCustomValues m_aShotCustom[10];
  uint8_t m_aucReserved[72];

  // The record the round driver fills while a hole is played, outside the save block.
  static ReplayRecord* GetScratch();
  static void ClearScratch();
  static void LoadToScratch(const ReplayRecord* record);

  // Recording into the scratch record (SuspendReplay.cpp); shots outside 0-9 are not recorded.
  static void SetHeader(const ReplayHeader& header);
  static void SetShot(int n, const uint16_t values16[4], const uint32_t values32[6], uint16_t a, uint16_t b);
  static void SetShotSwing(int n, const uint32_t words[10]);
  static void SetShotItems(int n, const uint16_t items[4]);
  static void SetShotValues(int n, uint32_t a, float f, uint32_t b);
  static void SetShotCustom(int n, int id);
  // Swing record of shot n of a saved replay; null outside the slots or shots.
  static const uint32_t* GetShotSwing(int slot, int n);

  // A custom golfer (ids 13-16) into and out of a 124-byte copy.
  static void CopyCustom(int id, ReplayCustomCopy* record);
  static void RestoreCustom(int id, const ReplayCustomCopy* record);
};
static_assert(sizeof(ReplayRecord) == 1552);
static_assert(offsetof(ReplayRecord, m_ausShotA) == 764);
static_assert(offsetof(ReplayRecord, m_afShotD) == 844);
static_assert(offsetof(ReplayRecord, m_ucCourse) == 926);
static_assert(offsetof(ReplayRecord, m_ucScoreClass) == 932);
static_assert(offsetof(ReplayRecord, m_fRank) == 936);
static_assert(offsetof(ReplayRecord, m_ausShotWords) == 948);
static_assert(offsetof(ReplayRecord, m_aucDate) == 1028);
static_assert(offsetof(ReplayRecord, m_Custom) == 1036);
static_assert(offsetof(ReplayRecord, m_aShotCustom) == 1160);
static_assert(offsetof(ReplayRecord, m_aucReserved) == 1480);

// The round header of a suspended round (240 bytes).
struct StoredHole {
  int32_t m_nWeather;
  float m_fWindDir;
  uint8_t m_ucPin;
  uint8_t m_ucWindSpeed;
  uint8_t m_aucReserved[2];
};
static_assert(sizeof(StoredHole) == 12);

struct StoredRoundHeader {
  uint8_t m_ucCourse;
  uint8_t m_ucHole;
  uint8_t m_ucHoleCount;
  uint8_t m_ucFirstHole;
  uint8_t m_ucCourseVariant;
  uint8_t m_ucTournament;
  uint8_t m_ucReserved6;
  uint8_t m_ucPlayerCount;
  uint8_t m_ucCurPlayer;
  uint8_t m_ucTeeChoice;
  uint8_t m_aucReserved10[2];
  int32_t m_nClub;
  uint8_t m_ucTurnPos;
  uint8_t m_aucTurnOrder[4];
  uint8_t m_aucReserved21[3];
  StoredHole m_aHole[18];
};
static_assert(sizeof(StoredRoundHeader) == 240);
static_assert(offsetof(StoredRoundHeader, m_ucTurnPos) == 16);
static_assert(offsetof(StoredRoundHeader, m_aHole) == 24);

// The saved part of a player record (376 bytes): stored as it stands with a suspended round, and the
// first part of the live record CPlayerState.
struct StoredPlayer {
  int16_t m_sCharaId;
  int16_t m_sVariant;
  int16_t m_sPad;  // -1 = the computer plays the slot
  uint8_t m_aucReserved6[2];
  int32_t m_nLie;
  float m_fGauge;
  float m_fGaugeMax;
  Vector4 m_vBallPos;
  Matrix4 m_mBall;
  uint32_t m_dwCounterA;
  uint32_t m_dwCounterB;
  uint32_t m_adwHoleWord[18];
  uint32_t m_dwCounterC;
  int16_t m_asStrokes[18];
  int16_t m_asResult[18];  // match modes: 1 won, -1 lost, 0 halved
  int16_t m_asPutts[18];
  uint8_t m_ucCounting;
  uint8_t m_ucReserved293;
  int16_t m_sTotal;
  int16_t m_sAfterTotal;
  int16_t m_asItem[4];  // club set, ball, accessory 1, accessory 2
  int16_t m_sMinusOne;
  uint8_t m_ucOnTee;
  uint8_t m_ucByte309;
  uint8_t m_aucReserved310[2];
  float m_fPinDistance;
  int32_t m_nAttribute;  // collision attribute under the ball
  uint8_t m_ucHoledOut;
  uint8_t m_ucLowScoreClass;
  uint8_t m_ucRoundFlag;
  uint8_t m_ucByte323;
  uint32_t m_dwWord324;
  uint8_t m_aucByte328[2];
  uint8_t m_aucReserved330[2];
  int32_t m_nSkins;
  int16_t m_asHoleValue[18];
  uint32_t m_dwLast;

  // The team (0 or 1) the team set-up put the golfer in: the first byte at 328.
  int GetTeam() const { return m_aucByte328[0] & 1; }
};
static_assert(sizeof(StoredPlayer) == 376);
static_assert(offsetof(StoredPlayer, m_mBall) == 36);
static_assert(offsetof(StoredPlayer, m_dwCounterC) == 180);
static_assert(offsetof(StoredPlayer, m_asPutts) == 256);
static_assert(offsetof(StoredPlayer, m_asItem) == 298);
static_assert(offsetof(StoredPlayer, m_fPinDistance) == 312);
static_assert(offsetof(StoredPlayer, m_nSkins) == 332);
static_assert(offsetof(StoredPlayer, m_dwLast) == 372);

// A custom golfer (2,324 bytes).
struct CustomCharacter {
  uint8_t m_aucReserved0[4];
  uint32_t m_dwTwo;
  char m_szName[32];
  uint8_t m_ucInUse;
  uint8_t m_ucReserved41;
  ItemExpRecord m_aExp[SAVE_EXP_ITEMS];
  uint8_t m_aucReserved1610[4];
  uint8_t m_aucGrowthFlag[32];
  uint16_t m_ausBase[7];  // power, control, timing, spin, trouble lie, curve skill, capacity
  int8_t m_cBase;
  uint8_t m_ucReserved1661;
  uint16_t m_ausGrowth[7];
  int8_t m_cGrowth;
  uint8_t m_ucReserved1677;
  uint16_t m_usPoints;
  uint8_t m_aucAchieve[8][18][2][2];  // [course][hole][variant][0 eagle or better, 1 birdie]
  uint8_t m_aucLook[60];              // appearance data of the character editor
  uint8_t m_aucStamp[8];              // clock record at creation

  int GetLevel() const { return m_usPoints / 10 + 1; }
};
static_assert(sizeof(CustomCharacter) == 2324);
static_assert(offsetof(CustomCharacter, m_aExp) == 42);
static_assert(offsetof(CustomCharacter, m_aucGrowthFlag) == 1614);
static_assert(offsetof(CustomCharacter, m_ausBase) == 1646);
static_assert(offsetof(CustomCharacter, m_ausGrowth) == 1662);
static_assert(offsetof(CustomCharacter, m_usPoints) == 1678);
static_assert(offsetof(CustomCharacter, m_aucAchieve) == 1680);
static_assert(offsetof(CustomCharacter, m_aucLook) == 2256);
static_assert(offsetof(CustomCharacter, m_aucStamp) == 2316);

// Suspended-round slots, one per (play style, game mode).
struct SuspendSlotHead {
  uint8_t m_ucInUse;
  uint8_t m_aucReserved[3];
};

struct SuspendTournament {  // play style 0, modes 6 and 11
  SuspendSlotHead m_Head;
  StoredRoundHeader m_Header;
  StoredPlayer m_aPlayer[2];
  CustomCharacter m_Custom;
  uint8_t m_aucStats[100];
  TournamentEntry m_aField[60];
  uint8_t m_aucEntrantFlag[60];
  uint16_t m_usTournamentValue;
  uint8_t m_aucReserved5042[2];
  ReplayRecord m_Replay;  // mode 6 only
};
static_assert(sizeof(SuspendTournament) == 6596);
static_assert(offsetof(SuspendTournament, m_Custom) == 996);
static_assert(offsetof(SuspendTournament, m_aucStats) == 3320);
static_assert(offsetof(SuspendTournament, m_aField) == 3420);
static_assert(offsetof(SuspendTournament, m_aucEntrantFlag) == 4980);
static_assert(offsetof(SuspendTournament, m_usTournamentValue) == 5040);
static_assert(offsetof(SuspendTournament, m_Replay) == 5044);

struct SuspendStroke {  // play style 0, mode 0
  SuspendSlotHead m_Head;
  StoredRoundHeader m_Header;
  StoredPlayer m_Player;
  CustomCharacter m_Custom;
  uint8_t m_aucStats[100];
  ReplayRecord m_Replay;
};
static_assert(sizeof(SuspendStroke) == 4596);
static_assert(offsetof(SuspendStroke, m_Custom) == 620);
static_assert(offsetof(SuspendStroke, m_aucStats) == 2944);
static_assert(offsetof(SuspendStroke, m_Replay) == 3044);

struct SuspendSurvival {  // play style 0, mode 8
  SuspendSlotHead m_Head;
  int32_t m_nStrokeLogCount;
  uint8_t m_aucStrokeLog[1000];
  StoredRoundHeader m_Header;
  StoredPlayer m_aPlayer[2];
  CustomCharacter m_Custom;
};
static_assert(sizeof(SuspendSurvival) == 4324);
static_assert(offsetof(SuspendSurvival, m_Header) == 1008);
static_assert(offsetof(SuspendSurvival, m_aPlayer) == 1248);
static_assert(offsetof(SuspendSurvival, m_Custom) == 2000);

struct SuspendMulti {  // play style 1: stroke play, match play, skins match
  SuspendSlotHead m_Head;
  StoredRoundHeader m_Header;
  StoredPlayer m_aPlayer[4];
  CustomCharacter m_aCustom[4];
};
static_assert(sizeof(SuspendMulti) == 11044);
static_assert(offsetof(SuspendMulti, m_aCustom) == 1748);

struct SuspendBestBall {  // play style 1, mode 2
  SuspendMulti m_Base;
  uint8_t m_aucTeamHoled[2];
  uint8_t m_aucReserved[2];
  uint32_t m_adwTeamScore[2];
  uint32_t m_adwTeamHoleResult[2][18];
};
static_assert(sizeof(SuspendBestBall) == 11200);
static_assert(offsetof(SuspendBestBall, m_adwTeamScore) == 11048);
static_assert(offsetof(SuspendBestBall, m_adwTeamHoleResult) == 11056);

struct SuspendFoursome {  // play style 1, mode 3
  SuspendMulti m_Base;
  uint32_t m_dwCurTeam;
  uint32_t m_adwCurMember[2];
  uint32_t m_adwTeam[2][2];
  float m_afTeamBall[2][4];
  uint32_t m_adwTeamValue[2];
  uint8_t m_aucTeamHoled[2];
  uint8_t m_aucReserved11114[2];
  uint32_t m_adwTeamWord[2];
  float m_afTeamMatrix[2][4][4];
  uint32_t m_adwTeamScore[2];
  uint32_t m_adwTeamHoleResult[2][18];
};
static_assert(sizeof(SuspendFoursome) == 11404);
static_assert(offsetof(SuspendFoursome, m_adwTeam) == 11056);
static_assert(offsetof(SuspendFoursome, m_afTeamBall) == 11072);
static_assert(offsetof(SuspendFoursome, m_adwTeamValue) == 11104);
static_assert(offsetof(SuspendFoursome, m_aucTeamHoled) == 11112);
static_assert(offsetof(SuspendFoursome, m_adwTeamWord) == 11116);
static_assert(offsetof(SuspendFoursome, m_afTeamMatrix) == 11124);
static_assert(offsetof(SuspendFoursome, m_adwTeamScore) == 11252);
static_assert(offsetof(SuspendFoursome, m_adwTeamHoleResult) == 11260);

struct SuspendSuddenDeath {  // play style 1, mode 4
  SuspendMulti m_Base;
  int32_t m_nSuddenDeathValue;
};
static_assert(sizeof(SuspendSuddenDeath) == 11048);

struct SuspendArea {
  SuspendTournament m_Tournament;
  SuspendStroke m_Stroke;
  SuspendSurvival m_Survival;
  SuspendMulti m_MultiStroke;
  SuspendMulti m_MultiMatch;
  SuspendMulti m_MultiSkins;
  SuspendBestBall m_BestBall;
  SuspendFoursome m_Foursome;
  SuspendSuddenDeath m_SuddenDeath;
};
static_assert(sizeof(SuspendArea) == 82300);
static_assert(offsetof(SuspendArea, m_Stroke) == 6596);
static_assert(offsetof(SuspendArea, m_Survival) == 11192);
static_assert(offsetof(SuspendArea, m_MultiStroke) == 15516);
static_assert(offsetof(SuspendArea, m_MultiMatch) == 26560);
static_assert(offsetof(SuspendArea, m_MultiSkins) == 37604);
static_assert(offsetof(SuspendArea, m_BestBall) == 48648);
static_assert(offsetof(SuspendArea, m_Foursome) == 59848);
static_assert(offsetof(SuspendArea, m_SuddenDeath) == 71252);

// The option bytes (20).
struct SaveOptions {
  uint8_t m_ucShotUnit;  // 0 yards, 1 metres
  uint8_t m_ucPuttUnit;  // 1 metres, 2 feet
  uint8_t m_aucReserved2[2];
  uint8_t m_ucMusic;
  uint8_t m_ucSoundEffects;
  uint8_t m_ucReserved6;
  int8_t m_cBrightness;  // -20..20; gamma 1.4 + 0.05 x value
  uint8_t m_aucReserved8[5];
  uint8_t m_ucDefaultOne;  // set by the defaults, never read
  uint8_t m_aucReserved14[4];
  uint8_t m_ucAutoSave;
  uint8_t m_ucReserved19;
};
static_assert(sizeof(SaveOptions) == 20);
static_assert(offsetof(SaveOptions, m_cBrightness) == 7);
static_assert(offsetof(SaveOptions, m_ucDefaultOne) == 13);
static_assert(offsetof(SaveOptions, m_ucAutoSave) == 18);

// One survival ranking entry (34 bytes).
struct SurvivalEntry {
  int16_t m_sResult;
  char m_szName[32];
};
static_assert(sizeof(SurvivalEntry) == 34);

constexpr uint32_t SAVE_DATA_SIZE = 197944;
constexpr int SAVE_UNLOCK_BITS = 1024;
constexpr int SAVE_REPLAYS = 54;
constexpr int SAVE_CUSTOM_SLOTS = 4;
constexpr int SAVE_CUSTOM_FIRST_ID = 13;

class CSaveData {
 public:
  uint8_t m_aucCheck[8];  // check value over bytes 8 to the end
  uint32_t m_dwSize;
  uint8_t m_aucUnlock[128];
  uint8_t m_aucReserved140[2];
  ItemExpRecord m_aExp[SAVE_EXP_GOLFERS * SAVE_EXP_ITEMS];
  uint8_t m_aucReserved20526[2];
  CourseRecord m_aRecord[7];
  ReplayRecord m_aReplay[SAVE_REPLAYS];
  SuspendArea m_Suspend;
  SaveOptions m_Options;
  int16_t m_asBestPlace[42];  // 0 never finished, -1 just opened
  SurvivalEntry m_aSurvival[5];
  uint8_t m_aucReserved187610[1030];
  uint16_t m_usCounter;
  uint8_t m_aucReserved188642[2];
  CustomCharacter m_aCustom[SAVE_CUSTOM_SLOTS];
  uint8_t m_aucReserved197940[4];

  CSaveData();
  void SetDefaults();
  void ResetCustomSlot(int slot);

  // Unlock bits.
  int TestBit(int n) const;
  void SetBit(int n, int on);
  void SetAllUnlocks(int on);

  // Wrappers over the game state's save block.
  static int IsFlagSet(int n);
  static int IsItemOwned(int item);
  static bool IsCourseOpen(int course);
  static void SetTournamentFlag(int t, int on);
  static int GetTournamentFlag(int t);
  static void SetEpisodeFlag(int e, int f, int on);
  static int GetEpisodeFlag(int e, int f);
  static void SetFlag689(int on);
  static int GetFlag689();
  static void SetFlag800(int on);
  static int GetFlag800();

  // Item experience: the stock golfers' table (clamped to the item's maximum) and the custom slots.
  int GetExp(int golfer, int item) const;
  void SetExp(int golfer, int item, int value);
  void AddExp(int golfer, int item, int delta);
  int GetCustomExp(int id, int item) const;
  void SetCustomExp(int id, int item, int value);
  void AddCustomExp(int id, int item, int delta);
  static int GetItemExpMax(int item);

  // Custom slots.
  CustomCharacter* GetCustomCharacter(int slot);
  bool IsCustomSlotUsed(int slot) const;
  CustomCharacter* GetCustomSlotOfId(int id);
  const CustomCharacter* GetCustomSlotOfId(int id) const;
  bool IsCustomIdUsed(int id) const;
  const char* GetCustomName(int slot) const;
  uint8_t* GetCustomLook(int id);
  int GetCustomStat(int id, int k) const;
  void SetCustomStat(int id, int k, int v);
  int GetCustomPoints(int id) const;
  void SetCustomPoints(int id, int v);
  int CountCustomFlags(int id) const;
  int GetCustomGrid(int id, int course, int hole, int variant, int k) const;
  static bool IsSameCustom(const CustomCharacter* a, const CustomCharacter* b);

  // Records, replays, tournament places, the round counter, the survival ranking.
  CourseRecord* GetRecord(int course);
  ReplayRecord* GetReplay(int slot);
  bool IsReplayUsed(int slot) const;
  bool IsReplayLocked(int slot) const;
  void ToggleReplayLock(int slot);
  int GetBestPlace(int t) const;
  void SetBestPlace(int t, int v);
  void SetCounter(int v);
  void AddCounter(int v);
  int GetCounter() const;
  void AddSurvivalResult(int result);

  // Rewards (Tournament.cpp): an item id while it is not owned (else 0), a golfer bit while clear
  // (else -1).
  int FindNewReward(int t) const;
  int GetSurvivalReward(int result) const;
  int GetCourseScoreReward(int course, int total) const;
  int GetGolferUnlockBit(int t, int tournamentValue) const;
  int GetListReward(int index) const;

  // Replays (SuspendReplay.cpp).
  void SaveReplay(int slot, float value, uint8_t scoreClass);
  int GetReplayStrokes(int slot, int par) const;
  int ChooseReplaySlot() const;
  ReplayCustomCopy* GetReplayCustom(int slot);
};
static_assert(sizeof(CSaveData) == SAVE_DATA_SIZE);
static_assert(offsetof(CSaveData, m_dwSize) == 8);
static_assert(offsetof(CSaveData, m_aucUnlock) == 12);
static_assert(offsetof(CSaveData, m_aExp) == 142);
static_assert(offsetof(CSaveData, m_aRecord) == 20528);
static_assert(offsetof(CSaveData, m_aReplay) == 21228);
static_assert(offsetof(CSaveData, m_Suspend) == 105036);
static_assert(offsetof(CSaveData, m_Options) == 187336);
static_assert(offsetof(CSaveData, m_asBestPlace) == 187356);
static_assert(offsetof(CSaveData, m_aSurvival) == 187440);
static_assert(offsetof(CSaveData, m_aucReserved187610) == 187610);
static_assert(offsetof(CSaveData, m_usCounter) == 188640);
static_assert(offsetof(CSaveData, m_aCustom) == 188644);
static_assert(offsetof(CSaveData, m_aucReserved197940) == 197940);
