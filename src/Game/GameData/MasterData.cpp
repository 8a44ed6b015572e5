/*
 * Answers lookups in the game's fixed tables, mostly by plain indexing, with fallbacks for some
 * out-of-range golfers, lies, attributes and items. Two pieces of state change at run time: the
 * mask of mounted course archives, which SetCourseDataPresent must update before
 * IsCourseDataPresent can confirm the courses that need them, and a working copy of the missions.
 * The mission getters read that copy, so a change made through EditMission shows in them until
 * ResetMissions restores the table. Hole pars of the edit course come from the loaded course set
 * instead of a table.
 */
#include "Game/GameData/MasterData.h"

#include <cstring>

#include "Game/GameData/EditCourseSeam.h"
#include "Game/GameData/GameState.h"

namespace {

// This edition: the present courses in menu order, each course's slot and the survival course list.
const int32_t s_anAvailableCourse[8] = {0, 4, 6, 7, 0, 0, 0, 0};
// Inverse of the first four entries above: index 2 holds course 6, and course 6 has slot 2.
// Courses 1, 2, 3 and 5 take slots 4-7, which IsCoursePresent reads as not present, so the two
// arrays must change together.
const int32_t s_anCourseSlot[8] = {0, 4, 5, 6, 1, 7, 2, 3};
// Lists only courses that have a slot below 4, with repeats; a course added here must be present
// too.
const int32_t s_anSurvivalCourse[8] = {0, 4, 0, 4, 4, 0, 6, 7};

// Bit n set: course data archive n is mounted.
uint32_t s_uCourseArchives = 0;

// Both a negative lie and one past the table read record 4, so the lie getters need no check of
// their own.
int LieIndex(int lie) { return (lie < 0 || lie >= MASTER_LIES) ? 4 : lie; }

// Null tells the item getters to answer their empty value instead of reading outside the table.
const ItemRecord* Item(int item) { return (item < 0 || item >= MASTER_ITEMS) ? nullptr : &g_aItem[item]; }

// Any id that is not a stock golfer, custom golfers included, reads golfer 0.
const CharacterRecord& CharacterOrFirst(int id) {
  return g_aCharacter[(id >= 0 && id < MASTER_STOCK_GOLFERS) ? id : 0];
}

}  // namespace

const char* MasterData::GetCourseName(int course) { return g_apszCourseName[course]; }
int MasterData::GetAvailableCourse(int index) { return s_anAvailableCourse[index]; }
int MasterData::GetCourseSlot(int course) { return s_anCourseSlot[course]; }
bool MasterData::IsCoursePresent(int course) { return s_anCourseSlot[course] < 4; }
int MasterData::GetSurvivalCourse(int index) { return s_anSurvivalCourse[index]; }

// Each course needs one archive bit: courses 0 and 4 bit 0, courses 1 and 2 bit 1, courses 3 and 5
// bit 2. Course -1 asks for all three. With archives 0 and 2 mounted the mask is 5, so course 3
// passes (5 & 4 = 4) but -1 fails (5 & 7 = 5, not 7). Other courses need no archive and always
// pass.
bool MasterData::IsCourseDataPresent(int course) {
  uint32_t need;
  switch (course) {
    case 0:
    case 4:
      need = 1;
      break;
    case 1:
    case 2:
      need = 2;
      break;
    case 3:
    case 5:
      need = 4;
      break;
    case -1:
      need = 7;
      break;
    default:
      return true;
  }
  return (s_uCourseArchives & need) == need;
}

// The archive number is a shift count into a 32-bit mask, so it must lie in 0-31. Setting or
// clearing a bit twice does no harm.
void MasterData::SetCourseDataPresent(int archive, bool present) {
  if (present)
    s_uCourseArchives |= 1u << archive;
  else
    s_uCourseArchives &= ~(1u << archive);
}

int MasterData::GetHolePar(int course, int hole) {
  // The par table has rows for courses 0-6 only, so course 7 must leave before the table is read.
  if (course == 7) {
    // No edit course loaded: answer the default par rather than follow a null pointer.
    const EditCourseSet* set = g_pGameState ? g_pGameState->m_pEditCourseSet : nullptr;
    const EditHoleParReader read = GetEditHoleParReader();
    if (!set || !read) return 4;
    return read(*set, g_pGameState->m_Round.m_ucCourseVariant, hole);
  }
  return g_aucHolePar[course][hole];
}

int MasterData::GetHoleHandicap(int course, int hole) {
  // Like the pars, the handicap table has no row for course 7; 0 stands for no handicap.
  if (course == 7) return 0;
  return g_aucHoleHandicap[course][hole];
}

const CharacterRecord* MasterData::GetCharacter(int id) { return &CharacterOrFirst(id); }

const char* MasterData::GetCharacterFullName(int id) {
  return g_apszCharacterFullName[(id >= 0 && id < MASTER_STOCK_GOLFERS) ? id : 0];
}

const char* MasterData::GetCharacterShortName(int id) {
  return g_apszCharacterShortName[(id >= 0 && id < MASTER_STOCK_GOLFERS) ? id : 0];
}

// From here to GetCharacterTimingSand, ids of 13 or more get fixed values instead of golfer 0's.
// Only the upper end is checked, so the id must not be negative.
int MasterData::GetCharacterPower(int id) {
  return id >= MASTER_STOCK_GOLFERS ? 100 : g_aCharacter[id].m_sPower;
}
int MasterData::GetCharacterControl(int id) {
  return id >= MASTER_STOCK_GOLFERS ? 85 : g_aCharacter[id].m_sControl;
}
int MasterData::GetCharacterTiming(int id) {
  return id >= MASTER_STOCK_GOLFERS ? 105 : g_aCharacter[id].m_sTiming;
}
int MasterData::GetCharacterTimingRough(int id) {
  return id >= MASTER_STOCK_GOLFERS ? 105 : g_aCharacter[id].m_sTimingRough;
}
int MasterData::GetCharacterTimingSand(int id) {
  return id >= MASTER_STOCK_GOLFERS ? 105 : g_aCharacter[id].m_sTimingSand;
}
// From here on, ids outside the stock golfers take golfer 0's values, unlike the power, control
// and timing getters above.
int MasterData::GetCharacterRain(int id) { return CharacterOrFirst(id).m_sRain; }
int MasterData::GetCharacterSpin(int id) { return CharacterOrFirst(id).m_sSpin; }
int MasterData::GetCharacterHeight(int id) { return CharacterOrFirst(id).m_sHeight; }
int MasterData::GetCharacterTroubleLie(int id) { return CharacterOrFirst(id).m_sTroubleLie; }
int MasterData::GetCharacterCurveSkill(int id) { return CharacterOrFirst(id).m_sCurveSkill; }
int MasterData::GetCharacterCurve(int id) { return CharacterOrFirst(id).m_sCurve; }
int MasterData::GetCharacterCapacity(int id) { return CharacterOrFirst(id).m_cCapacity; }
int MasterData::GetCharacterGender(int id) { return CharacterOrFirst(id).m_cFemale; }

int MasterData::GetRivalClubSet(int id) {
  return id >= 0 && id < MASTER_STOCK_GOLFERS ? g_aucRivalClubSet[id] : 0;
}
int MasterData::GetRivalBall(int id) { return id >= 0 && id < MASTER_STOCK_GOLFERS ? g_aucRivalBall[id] : 0; }

const ClubRecord* MasterData::GetClub(int club) { return &g_aClub[club]; }
float MasterData::GetClubCarry(int club) { return g_aClub[club].m_fCarry; }
float MasterData::GetClubBallSpeed(int club) { return g_aClub[club].m_fBallSpeed; }
float MasterData::GetClubLaunchAngle(int club) { return g_aClub[club].m_fLaunchAngle; }
float MasterData::GetClubSpreadFull(int club) { return g_aClub[club].m_fSpreadFull; }
float MasterData::GetClubSpreadApproach(int club) { return g_aClub[club].m_fSpreadApproach; }
float MasterData::GetClubSpin(int club) { return g_aClub[club].m_fSpin; }

// Outside the table, coefficient A answers 1 and coefficient B answers 0.
float MasterData::GetAttributeCoefA(int attribute) {
  return (attribute < 0 || attribute >= MASTER_ATTRIBUTES) ? 1.0f : g_afAttributeCoefA[attribute];
}

float MasterData::GetAttributeCoefB(int attribute) {
  return (attribute < 0 || attribute >= MASTER_ATTRIBUTES) ? 0.0f : g_afAttributeCoefB[attribute];
}

// The fallback 25 lies past the last lie, 23, so the lie getters that receive it read record 4
// through LieIndex.
int MasterData::MapAttributeToLie(int attribute) {
  return (attribute < 0 || attribute >= MASTER_ATTRIBUTES) ? 25 : g_aucAttributeLie[attribute];
}

// Only the lie is corrected: the club must be 0-12, since a record holds 13 percentages although
// there are 14 clubs, and the rate column must be 0-3.
int MasterData::GetLieClubPercent(int lie, int club) { return g_aLie[LieIndex(lie)].m_aucClubPercent[club]; }
int MasterData::GetLieRateA(int lie, int column) { return g_aLie[LieIndex(lie)].m_asRateA[column]; }
int MasterData::GetLieRateB(int lie, int column) { return g_aLie[LieIndex(lie)].m_asRateB[column]; }
int MasterData::GetLieSpin(int lie) { return g_aLie[LieIndex(lie)].m_sSpin; }
float MasterData::GetLieFactor(int lie) { return g_aLie[LieIndex(lie)].m_fFactor; }

int MasterData::GetLieValue(int lie, int golfer) {
  const LieRecord& rec = g_aLie[LieIndex(lie)];
  // Lies outside 0-23 also leave here, with the first value of record 4.
  if (lie < 7 || lie > 14) return rec.m_anValue[0];
  // The rough and sand grades compare the golfer's trouble-lie skill with 100, but both sides answer the
  // same word: the one at 40 for the rough, the one at 48 for the sand.
  (void)golfer;
  return lie <= 10 ? rec.m_anValue[1] : rec.m_anValue[3];
}

const char* MasterData::GetItemName(int item) {
  const ItemRecord* rec = Item(item);
  return rec ? rec->m_szName : "";
}

// k is an ItemParam, 0-14, and is not checked; an item outside 0-99 answers 0 for any k.
int MasterData::GetItemParam(int item, int k) {
  const ItemRecord* rec = Item(item);
  return rec ? rec->m_asParam[k] : 0;
}

int MasterData::GetItemCode(int item) {
  const ItemRecord* rec = Item(item);
  return rec ? rec->m_sCode : 0;
}

int MasterData::GetItemExpPerLevel(int item) { return GetItemParam(item, ITEM_EXP_PER_LEVEL); }
int MasterData::GetItemLevels(int item) { return GetItemParam(item, ITEM_LEVELS); }
// The item screens' gauge shows as many segments as the item has mastery levels.
int MasterData::GetItemGrade(int item) { return GetItemLevels(item); }
const char* MasterData::GetClubSetName(int index) { return g_apszClubSetName[index]; }
const char* MasterData::GetBallName(int index) { return g_apszBallName[index]; }
const char* MasterData::GetAccessoryName(int index) { return g_apszAccessoryName[index]; }

int MasterData::GetTournamentCount() { return MASTER_TOURNAMENTS; }
const char* MasterData::GetTournamentName(int t) { return g_apszTournamentName[t]; }
const TournamentRecord* MasterData::GetTournamentByte(int t) { return &g_aTournament[t]; }
int MasterData::GetTournamentFieldSize(int t) { return g_aTournament[t].m_ucEntrants; }
int MasterData::GetTournamentQualifyPlaces(int t) { return g_aTournament[t].m_ucQualifyPlace; }

// Every number not listed counts as regular, even one outside the table.
bool MasterData::IsRegularTournament(int t) {
  switch (t) {
    case 3:
    case 9:
    case 15:
    case 21:
    case 29:
    case 37:
    case 39:
    case 41:
      return false;
    default:
      return true;
  }
}

const char* MasterData::GetOpponentName(int n) { return g_aOpponent[n].m_szName; }
int MasterData::GetOpponentSkillA(int n) { return g_aOpponent[n].m_sSkillA; }
int MasterData::GetOpponentSkillB(int n) { return g_aOpponent[n].m_sSkillB; }
int MasterData::GetStrengthStep(int row, int k) { return g_acStrengthStep[row][k]; }

namespace {

// The records the round reads: a copy of the read-only table, so that the development editor's
// changes reach the next try and the table itself stays as built.
MissionRecord* MissionCopy() {
  // The static initialiser below fills the copy once, on the first call. Copying on each call
  // would wipe the editor's changes, and reading the array without coming through here could find
  // it still zeroed.
  static MissionRecord s_aCopy[MASTER_MISSIONS];
  static const bool s_bFilled = [] {
    std::memcpy(s_aCopy, g_aMission, sizeof s_aCopy);
    return true;
  }();
  (void)s_bFilled;
  return s_aCopy;
}

}  // namespace

// Points into the same array that EditMission hands out, so a pointer already held sees later
// edits. The index is not checked here.
const MissionRecord* MasterData::GetMission(int m) { return &MissionCopy()[m]; }
MissionRecord* MasterData::EditMission(int m) {
  return m >= 0 && m < MASTER_MISSIONS ? &MissionCopy()[m] : nullptr;
}
// Overwrites the copy in place, so record pointers already held stay valid and show the built
// values again.
void MasterData::ResetMissions() { std::memcpy(MissionCopy(), g_aMission, sizeof g_aMission); }
int MasterData::GetMissionCourse(int m) { return MissionCopy()[m].m_nCourse; }
int MasterData::GetMissionHole(int m) { return MissionCopy()[m].m_nHole; }
int MasterData::GetMissionTryMax(int m) { return MissionCopy()[m].m_nTryMax; }
int MasterData::GetMissionTryNum(int m) { return MissionCopy()[m].m_nTryNum; }
int MasterData::GetMissionTimeLimit(int m) { return MissionCopy()[m].m_nTimeLimit; }

// The weather class is kept in the field named m_nZero.
int MasterData::GetMissionWeather(int m) { return MissionCopy()[m].m_nZero; }

// The fourth component is 1 because the vector is a position, not a direction.
Vector4 MasterData::GetMissionStartPos(int m) {
  const float* s = MissionCopy()[m].m_afStart;
  return Vector4{s[0], s[1], s[2], 1.0f};
}

int MasterData::GetMissionParam(int m, MissionParam k) {
  const MissionRecord& rec = MissionCopy()[m];
  switch (k) {
    case MISSION_CONSECUTIVE:
      return rec.m_ucConsecutive;
    case MISSION_KIND:
      return rec.m_nKind;
    case MISSION_TEE:
      return rec.m_nTeeChoice;
    case MISSION_F:
      return rec.m_nValueF;
    case MISSION_G:
      return rec.m_nValueG;
    case MISSION_H:
      return rec.m_nValueH;
  }
  // Reached only when k is not one of the listed parameters.
  return 0;
}

// Two rows per hole: course 2, hole 3, table 1 is row (2 * 18 + 3) * 2 + 1 = 79. The pointer is
// writable and leads to the table itself, so a write lasts and ResetMissions does not undo it.
WeatherWindRow* MasterData::GetWeatherWind(int course, int hole, int table) {
  return &g_aWeatherWind[(course * MASTER_HOLES + hole) * 2 + table];
}

const CColor* MasterData::GetColourTable() {
  // Built once, on first use.
  static const struct Table {
    CColor colour[MASTER_COLOURS];
    Table() {
      for (int i = 0; i < MASTER_COLOURS; ++i) {
        const uint8_t* c = g_aucColourBytes[i];
        colour[i].SetBytes(c[0], c[1], c[2], c[3]);
      }
    }
  } s_table;
  return s_table.colour;
}

// Compares red, green and blue exactly and ignores alpha; the first match wins. No match also
// answers 0, so the caller cannot tell it from a match with entry 0.
int MasterData::FindColour(const CColor& colour) {
  const CColor* table = GetColourTable();
  for (int i = 0; i < MASTER_COLOURS; ++i) {
    if (table[i].r == colour.r && table[i].g == colour.g && table[i].b == colour.b) return i;
  }
  return 0;
}
