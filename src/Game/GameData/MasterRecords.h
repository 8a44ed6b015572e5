#pragma once
// Record layouts of the game's constant master tables. The byte layouts are the game's own (other code
// reads records by address), so every record is fixed-width and its size is checked.

#include <cstddef>
#include <cstdint>

// One stock golfer (32 bytes).
struct CharacterRecord {
  int16_t m_sPower;
  int16_t m_sControl;
  int16_t m_sTiming;
  int16_t m_sTimingRough;  // timing on lies 7-10
  int16_t m_sTimingSand;   // timing on lies 11-14
  int16_t m_sRain;
  int16_t m_sSpin;
  int16_t m_sHeight;
  float m_fBase;  // 100.0 in every record
  int16_t m_sTroubleLie;
  int16_t m_sCurveSkill;
  int16_t m_sCurve;  // negative draws, positive fades
  int8_t m_cCapacity;
  int8_t m_cFemale;
  uint8_t m_ucNumber;
  uint8_t m_aucZero[3];
};
static_assert(sizeof(CharacterRecord) == 32);
static_assert(offsetof(CharacterRecord, m_fBase) == 16);
static_assert(offsetof(CharacterRecord, m_ucNumber) == 28);

// One club (24 bytes).
struct ClubRecord {
  float m_fCarry;           // metres at power 100
  float m_fBallSpeed;       // metres per second
  float m_fLaunchAngle;     // radians at height 100
  float m_fSpreadFull;      // club kinds 0 and 1
  float m_fSpreadApproach;  // club kinds 2 and 3
  float m_fSpin;
};
static_assert(sizeof(ClubRecord) == 24);

// One lie kind (56 bytes).
struct LieRecord {
  float m_fFactor;
  int16_t m_asRateA[4];  // one per lie column
  int16_t m_asRateB[4];
  int16_t m_sSpin;               // percent
  uint8_t m_aucClubPercent[13];  // clubs 0-12
  uint8_t m_ucZero;
  int32_t m_anValue[5];  // the words at 36, 40, 44, 48, 52
};
static_assert(sizeof(LieRecord) == 56);
static_assert(offsetof(LieRecord, m_anValue) == 36);

// One item (64 bytes): club sets, balls and accessories.
struct ItemRecord {
  char m_szName[32];
  int16_t m_asParam[15];
  int16_t m_sCode;
};
static_assert(sizeof(ItemRecord) == 64);

// One tournament (16 bytes).
struct TournamentRecord {
  uint8_t m_ucClass;
  uint8_t m_ucCourse;
  uint8_t m_ucB2;
  uint8_t m_ucB3;
  uint8_t m_ucHoles;
  uint8_t m_ucTeeChoice;
  int8_t m_cStrength;
  uint8_t m_ucQualifyPlace;
  uint8_t m_ucEntrants;
  uint8_t m_ucB9;
  int16_t m_sReward1;
  int16_t m_sReward2;
  int8_t m_cOrder;
  uint8_t m_ucZero;
};
static_assert(sizeof(TournamentRecord) == 16);
static_assert(offsetof(TournamentRecord, m_sReward1) == 10);

// One tournament opponent (36 bytes).
struct OpponentRecord {
  char m_szName[32];
  int16_t m_sSkillA;  // row of the strength pattern table
  int16_t m_sSkillB;  // target total against par for a full round
};
static_assert(sizeof(OpponentRecord) == 36);

// One mission (96 bytes).
struct MissionRecord {
  int32_t m_nCourse;
  int32_t m_nHole;
  int32_t m_nOne;
  int32_t m_nTryMax;
  int32_t m_nTryNum;  // successes required
  int32_t m_nKind;
  int32_t m_nTimeLimit;  // milliseconds, 0 = none
  int32_t m_nPower;      // required power percent, 0 = none
  int32_t m_nSpin;
  float m_fNearPin;  // metres, 0 = none
  uint8_t m_ucOne;
  uint8_t m_ucConsecutive;
  uint8_t m_ucFairway;
  uint8_t m_ucByte43;
  int32_t m_nTeeChoice;  // -1 = the record's start position
  uint8_t m_ucPutt;
  uint8_t m_aucZero[3];
  int32_t m_nValueE;
  int32_t m_nValueF;
  int32_t m_nValueG;
  uint8_t m_aucFixed[4];  // 0, 1, 1, 0 in every record
  int32_t m_nValueH;
  int32_t m_nZero;
  int32_t m_anMinusOne[2];
  float m_afStart[3];
};
static_assert(sizeof(MissionRecord) == 96);
static_assert(offsetof(MissionRecord, m_fNearPin) == 36);
static_assert(offsetof(MissionRecord, m_nTeeChoice) == 44);
static_assert(offsetof(MissionRecord, m_nValueH) == 68);
static_assert(offsetof(MissionRecord, m_afStart) == 84);

// One row of the weather and wind table (16 bytes).
struct WeatherWindRow {
  uint16_t m_ausChance[3];  // percent: fine, cloudy, light rain (the rest is rain)
  uint16_t m_usUnused;
  uint16_t m_usSpeedLo;
  uint16_t m_usSpeedHi;
  uint16_t m_usDirLo;  // tenths of a degree
  uint16_t m_usDirHi;
};
static_assert(sizeof(WeatherWindRow) == 16);

// Sizes of the tables.
constexpr int MASTER_COURSE_NAMES = 10;
constexpr int MASTER_STOCK_COURSES = 7;
constexpr int MASTER_HOLES = 18;
constexpr int MASTER_CHARACTERS = 14;  // 13 golfers; record 13 is never read
constexpr int MASTER_STOCK_GOLFERS = 13;
constexpr int MASTER_CLUBS = 14;
constexpr int MASTER_ATTRIBUTES = 52;
constexpr int MASTER_LIES = 24;
constexpr int MASTER_ITEMS = 100;
constexpr int MASTER_CLUB_SETS = 39;
constexpr int MASTER_BALLS = 31;
constexpr int MASTER_ACCESSORIES = 29;
constexpr int MASTER_TOURNAMENTS = 42;
constexpr int MASTER_OPPONENTS = 226;
constexpr int MASTER_STRENGTH_ROWS = 8;
constexpr int MASTER_MISSIONS = 100;
constexpr int MASTER_WEATHER_COURSES = 8;
constexpr int MASTER_COLOURS = 47;

// The tables (MasterTables.cpp).
extern const char* const g_apszCourseName[MASTER_COURSE_NAMES];
extern const uint8_t g_aucHolePar[MASTER_STOCK_COURSES][MASTER_HOLES];
extern const uint8_t g_aucHoleHandicap[MASTER_STOCK_COURSES][MASTER_HOLES];
extern const CharacterRecord g_aCharacter[MASTER_CHARACTERS];
extern const char* const g_apszCharacterFullName[MASTER_STOCK_GOLFERS];
extern const char* const g_apszCharacterShortName[MASTER_STOCK_GOLFERS];
extern const uint8_t g_aucRivalClubSet[MASTER_STOCK_GOLFERS];
extern const uint8_t g_aucRivalBall[MASTER_STOCK_GOLFERS];
extern const ClubRecord g_aClub[MASTER_CLUBS];
extern const float g_afAttributeCoefA[MASTER_ATTRIBUTES];
extern const float g_afAttributeCoefB[MASTER_ATTRIBUTES];
extern const uint8_t g_aucAttributeLie[MASTER_ATTRIBUTES];
extern const LieRecord g_aLie[MASTER_LIES];
extern const ItemRecord g_aItem[MASTER_ITEMS];
extern const char* const g_apszClubSetName[MASTER_CLUB_SETS];
extern const char* const g_apszBallName[MASTER_BALLS];
extern const char* const g_apszAccessoryName[MASTER_ACCESSORIES];
extern const TournamentRecord g_aTournament[MASTER_TOURNAMENTS];
extern const char* const g_apszTournamentName[MASTER_TOURNAMENTS];
extern const OpponentRecord g_aOpponent[MASTER_OPPONENTS];
extern const int8_t g_acStrengthStep[MASTER_STRENGTH_ROWS][6];
extern const MissionRecord g_aMission[MASTER_MISSIONS];
extern WeatherWindRow g_aWeatherWind[MASTER_WEATHER_COURSES * MASTER_HOLES * 2];
extern const uint8_t g_aucColourBytes[MASTER_COLOURS][4];
