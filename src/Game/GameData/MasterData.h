#pragma once
// Accessors of the game's constant master data: courses, holes, golfers, clubs, collision attributes,
// lies, items, tournaments, opponents, missions, the weather and wind table and the editor colours.
// Indices are the callers' to keep in range except where a fallback is given.

#include <cstdint>

#include "Game/GameData/MasterRecords.h"
#include "Lib/Utillty/Color.h"
#include "qmk/console/VuMath.h"

class MasterData {
 public:
  // Which mission field GetMissionParam reads.
  enum MissionParam { MISSION_CONSECUTIVE, MISSION_KIND, MISSION_TEE, MISSION_F, MISSION_G, MISSION_H };
  // The 15 item values in record order.
  enum ItemParam {
    ITEM_POWER,
    ITEM_CONTROL,
    ITEM_TIMING,
    ITEM_SPIN,
    ITEM_TROUBLE,
    ITEM_CURVE,
    ITEM_LV_POWER,
    ITEM_LV_CONTROL,
    ITEM_LV_TIMING,
    ITEM_LV_SPIN,
    ITEM_LV_TROUBLE,
    ITEM_LV_CURVE,
    ITEM_WEIGHT,
    ITEM_LEVELS,
    ITEM_EXP_PER_LEVEL
  };

  // Courses.
  static const char* GetCourseName(int course);
  static int GetAvailableCourse(int index);
  static int GetCourseSlot(int course);
  static bool IsCoursePresent(int course);
  static int GetSurvivalCourse(int index);
  static bool IsCourseDataPresent(int course);
  static void SetCourseDataPresent(int archive, bool present = true);

  // Holes (course 7: the chosen edit course's hole record).
  static int GetHolePar(int course, int hole);
  static int GetHoleHandicap(int course, int hole);

  // Golfers (ids of 13 or more fall back as the game does).
  static const CharacterRecord* GetCharacter(int id);
  static const char* GetCharacterFullName(int id);
  static const char* GetCharacterShortName(int id);
  static int GetCharacterPower(int id);
  static int GetCharacterControl(int id);
  static int GetCharacterTiming(int id);
  static int GetCharacterTimingRough(int id);
  static int GetCharacterTimingSand(int id);
  static int GetCharacterRain(int id);
  static int GetCharacterSpin(int id);
  static int GetCharacterHeight(int id);
  static int GetCharacterTroubleLie(int id);
  static int GetCharacterCurveSkill(int id);
  static int GetCharacterCurve(int id);
  static int GetCharacterCapacity(int id);
  static int GetCharacterGender(int id);
  // Names of any golfer: ids 13-16 take their custom slot's name.
  static const char* GetCharacterName(int id);
  static const char* GetCharacterFullNameAny(int id);
  // The club set and ball (item ids) a stock golfer plays with as a rival; 0 for any other id.
  static int GetRivalClubSet(int id);
  static int GetRivalBall(int id);

  // Clubs.
  static const ClubRecord* GetClub(int club);
  static float GetClubCarry(int club);
  static float GetClubBallSpeed(int club);
  static float GetClubLaunchAngle(int club);
  static float GetClubSpreadFull(int club);
  static float GetClubSpreadApproach(int club);
  static float GetClubSpin(int club);

  // Collision attributes and lies (a lie outside 0-23 reads lie 4).
  static float GetAttributeCoefA(int attribute);
  static float GetAttributeCoefB(int attribute);
  static int MapAttributeToLie(int attribute);
  static int GetLieClubPercent(int lie, int club);
  static int GetLieRateA(int lie, int column);
  static int GetLieRateB(int lie, int column);
  static int GetLieSpin(int lie);
  static float GetLieFactor(int lie);
  static int GetLieValue(int lie, int golfer);

  // Items (records outside 0-99 answer 0 and the empty name).
  static const char* GetItemName(int item);
  static int GetItemParam(int item, int k);
  static int GetItemCode(int item);
  static int GetItemExpPerLevel(int item);
  static int GetItemLevels(int item);
  // The grade (0-10) of the item screens' ten-segment gauge: the levels its mastery runs through.
  static int GetItemGrade(int item);
  static const char* GetClubSetName(int index);
  static const char* GetBallName(int index);
  static const char* GetAccessoryName(int index);

  // Tournaments and opponents.
  static int GetTournamentCount();
  static const char* GetTournamentName(int t);
  static const TournamentRecord* GetTournamentByte(int t);
  static int GetTournamentFieldSize(int t);
  static int GetTournamentQualifyPlaces(int t);
  static bool IsRegularTournament(int t);
  static const char* GetOpponentName(int n);
  static int GetOpponentSkillA(int n);
  static int GetOpponentSkillB(int n);
  static int GetStrengthStep(int row, int k);

  // Missions.
  static const MissionRecord* GetMission(int m);
  // The record the round reads, for the development editor; null out of range.
  static MissionRecord* EditMission(int m);
  // Every record back to the built table.
  static void ResetMissions();
  static int GetMissionCourse(int m);
  static int GetMissionHole(int m);
  static int GetMissionTryMax(int m);
  static int GetMissionTryNum(int m);
  static int GetMissionTimeLimit(int m);
  // The weather class 0-3 the mission's hole is played in.
  static int GetMissionWeather(int m);
  static Vector4 GetMissionStartPos(int m);
  static int GetMissionParam(int m, MissionParam k);

  // Weather and wind: row (course x 18 + hole) x 2 + table.
  static WeatherWindRow* GetWeatherWind(int course, int hole, int table);

  // Editor colours.
  static const CColor* GetColourTable();
  static int FindColour(const CColor& colour);
};
