/*
 * Pins the game's master tables to known values through the MasterData accessors: courses and
 * holes, golfers, clubs, surfaces, lies, items, tournaments, opponents, missions, weather and
 * colours. Most tests read first, last and irregular rows, then probe indices outside a table to
 * fix the fallback answer. Loops add rules that whole tables must keep, such as the par total of a
 * course. Two areas depend on state besides the tables: the archive flags, which one test sets and
 * clears, and course 7, whose par comes from the edit courses held by the current game state.
 */
#include "Game/GameData/MasterData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "HoleEdit/EditCourseSet.h"
#include "ScriptedRand.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Courses and holes

TEST(MasterDataCourses, NamesAndThisEditionsLists) {
  EXPECT_STREQ(MasterData::GetCourseName(0), "つくしの原海岸線");
  EXPECT_STREQ(MasterData::GetCourseName(6), "アヴァロンズ・ヒル");
  EXPECT_STREQ(MasterData::GetCourseName(9), "エディットコースC");

  // The slots put the available courses first, in the order of the available list: 0, 4, 6 and 7
  // get slots 0 to 3, and the absent 1, 2, 3 and 5 get 4 to 7. The survival list replaces each
  // absent course with a present one, for example 1 with 4 and 2 with 0.
  const int available[4] = {0, 4, 6, 7};
  const int slot[8] = {0, 4, 5, 6, 1, 7, 2, 3};
  const int survival[8] = {0, 4, 0, 4, 4, 0, 6, 7};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(MasterData::GetAvailableCourse(i), available[i]);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(MasterData::GetCourseSlot(c), slot[c]);
    EXPECT_EQ(MasterData::GetSurvivalCourse(c), survival[c]);
    EXPECT_EQ(MasterData::IsCoursePresent(c), c == 0 || c == 4 || c == 6 || c == 7) << c;
  }
}

TEST(MasterDataCourses, CourseDataFollowsTheMountedArchives) {
  // The flags belong to MasterData and not to a fixture, so they carry over from test to test.
  // Archive 0 is cleared explicitly here instead of relying on its earlier state. It covers
  // courses 0 and 4 together.
  MasterData::SetCourseDataPresent(0, false);
  EXPECT_FALSE(MasterData::IsCourseDataPresent(0));
  EXPECT_FALSE(MasterData::IsCourseDataPresent(4));
  EXPECT_TRUE(MasterData::IsCourseDataPresent(6));  // no archive bit for it
  EXPECT_TRUE(MasterData::IsCourseDataPresent(7));
  // The second argument defaults to true, so this marks the archive as mounted.
  MasterData::SetCourseDataPresent(0);
  EXPECT_TRUE(MasterData::IsCourseDataPresent(0));
  EXPECT_TRUE(MasterData::IsCourseDataPresent(4));
  // So far the test has mounted archive 0 alone. These expectations count on archives 1 and 2
  // being unmounted when the test starts.
  EXPECT_FALSE(MasterData::IsCourseDataPresent(1));
  EXPECT_FALSE(MasterData::IsCourseDataPresent(5));
  EXPECT_FALSE(MasterData::IsCourseDataPresent(-1));  // needs all three archives
  MasterData::SetCourseDataPresent(1);
  MasterData::SetCourseDataPresent(2);
  EXPECT_TRUE(MasterData::IsCourseDataPresent(-1));
  // Takes back the two mounts made above, so that the state the checks on courses 1 and 5 rely on
  // holds again. Archive 0 stays mounted.
  MasterData::SetCourseDataPresent(1, false);
  MasterData::SetCourseDataPresent(2, false);
}

TEST(MasterDataCourses, HoleParAndStrokeIndexSpotRows) {
  struct Case {
    int course, hole, par, handicap;
  } cases[] = {
      {0, 0, 4, 13}, {0, 17, 4, 12}, {0, 3, 3, 5},  {1, 1, 5, 15},  {3, 8, 5, 3},
      {4, 7, 3, 5},  {5, 13, 3, 10}, {6, 0, 4, 15}, {6, 17, 5, 14}, {2, 9, 4, 18},
  };
  // Courses and holes count from 0, so hole 17 is the eighteenth. The message carries both numbers
  // because several rows share a course.
  for (const Case& c : cases) {
    EXPECT_EQ(MasterData::GetHolePar(c.course, c.hole), c.par) << c.course << "/" << c.hole;
    EXPECT_EQ(MasterData::GetHoleHandicap(c.course, c.hole), c.handicap) << c.course << "/" << c.hole;
  }
  // Every course is a par-72 layout with stroke indices 1-18.
  for (int course = 0; course < 7; ++course) {
    // Stops before course 7, whose pars come from an edit course and not from the table. The
    // stroke indices 1 to 18 add up to 18 * 19 / 2 = 171.
    int par = 0, handicaps = 0;
    for (int hole = 0; hole < 18; ++hole) {
      par += MasterData::GetHolePar(course, hole);
      handicaps += MasterData::GetHoleHandicap(course, hole);
    }
    EXPECT_EQ(par, 72) << course;
    EXPECT_EQ(handicaps, 171) << course;
  }
}

// Course 7 is looked up through the current game state, so these tests need the game state
// fixture, while the plain table tests do without it.
class EditCourseParTest : public GameStateTest {};

TEST_F(EditCourseParTest, CourseSevenReadsTheChosenEditCourse) {
  auto set = std::make_unique<EditCourseSet>();
  set->CreateCourses();
  // The same hole gets a different par in the two courses, 3 and 5, so the answer shows which
  // course was read.
  set->m_pCourse[0]->m_aHole[5].m_nPar = 3;
  set->m_pCourse[1]->m_aHole[5].m_nPar = 5;
  // The state gets a raw pointer while the unique_ptr keeps ownership. It has to be cleared before
  // set goes out of scope, or the state would point to a destroyed object.
  State().m_pEditCourseSet = set.get();

  Round().m_ucCourseVariant = 0;
  EXPECT_EQ(MasterData::GetHolePar(7, 5), 3);
  // Hole 4 was not edited, so this reads the par a newly created course holds.
  EXPECT_EQ(MasterData::GetHolePar(7, 4), 4);
  Round().m_ucCourseVariant = 1;
  EXPECT_EQ(MasterData::GetHolePar(7, 5), 5);
  // Edit courses answer 0 as stroke index, a value outside the 1 to 18 of the built-in courses.
  EXPECT_EQ(MasterData::GetHoleHandicap(7, 5), 0);
  // A hole number past the course, or a course image not made, answers the default.
  EXPECT_EQ(MasterData::GetHolePar(7, 18), 4);
  delete set->m_pCourse[1];
  // The null marks the course as not made. Without it the next lookup would follow a pointer to
  // freed memory.
  set->m_pCourse[1] = nullptr;
  // The variant is still 1, so the lookup meets the empty entry and gives 4 instead of the earlier
  // 5.
  EXPECT_EQ(MasterData::GetHolePar(7, 5), 4);
  State().m_pEditCourseSet = nullptr;
}

TEST_F(EditCourseParTest, WithoutEditCoursesTheParIsTheDefault) {
  // No edit course set is attached in this test, so the lookup has to cope with its absence and
  // not just with an absent course inside a set.
  EXPECT_EQ(MasterData::GetHolePar(7, 0), 4);
}

// ---------------------------------------------------------------------------------------------
// Golfers and clubs

TEST(MasterDataGolfers, RecordsNamesAndFallbacks) {
  // Ids 0 to 12 have names of their own. Ids 13 and 16 belong to custom golfers and show golfer
  // 0's name, in full and in short form.
  EXPECT_STREQ(MasterData::GetCharacterFullName(0), "トム・バセット");
  EXPECT_STREQ(MasterData::GetCharacterShortName(12), "varo");
  EXPECT_STREQ(MasterData::GetCharacterFullName(7), "ベティ・カーティス・ウィルトン");
  EXPECT_STREQ(MasterData::GetCharacterFullName(13), "トム・バセット");  // ids above 12: golfer 0
  EXPECT_STREQ(MasterData::GetCharacterShortName(16), "トム");

  // The last row uses custom id 14 and repeats the numbers of id 0, which shows that these five
  // getters fall back to record 0.
  struct Row {
    int id, rain, spin, height, trouble, curveSkill;
  } rows[] = {{0, 105, 60, 100, 105, 100},
              {6, 65, 110, 98, 95, 105},
              {11, 80, 115, 102, 90, 90},
              {12, 80, 80, 100, 75, 110},
              {14, 105, 60, 100, 105, 100}};
  for (const Row& r : rows) {
    EXPECT_EQ(MasterData::GetCharacterRain(r.id), r.rain) << r.id;
    EXPECT_EQ(MasterData::GetCharacterSpin(r.id), r.spin) << r.id;
    EXPECT_EQ(MasterData::GetCharacterHeight(r.id), r.height) << r.id;
    EXPECT_EQ(MasterData::GetCharacterTroubleLie(r.id), r.trouble) << r.id;
    EXPECT_EQ(MasterData::GetCharacterCurveSkill(r.id), r.curveSkill) << r.id;
  }
  EXPECT_EQ(MasterData::GetCharacterPower(4), 116);
  EXPECT_EQ(MasterData::GetCharacterTiming(1), 60);
  EXPECT_EQ(MasterData::GetCharacterTimingRough(12), 80);
  EXPECT_EQ(MasterData::GetCharacterTimingSand(3), 90);
  EXPECT_EQ(MasterData::GetCharacterControl(1), 115);
  // This value can be negative, so it must pass through the getter with its sign.
  EXPECT_EQ(MasterData::GetCharacterCurve(12), -5);
  EXPECT_EQ(MasterData::GetCharacterCapacity(7), 54);
  EXPECT_EQ(MasterData::GetCharacterGender(6), 0);
  EXPECT_EQ(MasterData::GetCharacterGender(7), 1);
  // The number in a record is not its id: ids 3 and 4 carry 4 and 3. Code must not derive one from
  // the other.
  EXPECT_EQ(MasterData::GetCharacter(3)->m_ucNumber, 4);
  EXPECT_EQ(MasterData::GetCharacter(4)->m_ucNumber, 3);
  EXPECT_FLOAT_EQ(MasterData::GetCharacter(9)->m_fBase, 100.0f);

  // Custom golfers (13-16): fixed values for the first five, record 0 for the rest.
  EXPECT_EQ(MasterData::GetCharacterPower(13), 100);
  // Differs from the power of 100 just above, so the fixed values are set per property and are not
  // one shared number.
  EXPECT_EQ(MasterData::GetCharacterControl(14), 85);
  EXPECT_EQ(MasterData::GetCharacterTiming(15), 105);
  EXPECT_EQ(MasterData::GetCharacterTimingRough(16), 105);
  EXPECT_EQ(MasterData::GetCharacterTimingSand(13), 105);
  EXPECT_EQ(MasterData::GetCharacterSpin(13), 60);
  EXPECT_EQ(MasterData::GetCharacterCapacity(13), 50);
}

TEST(MasterDataClubs, FirstLastAndOddRows) {
  // Clubs run from 0 to 13. EXPECT_FLOAT_EQ allows a few units in the last place, enough for
  // decimal literals while still catching a changed table entry.
  EXPECT_FLOAT_EQ(MasterData::GetClubCarry(0), 209.398f);
  EXPECT_FLOAT_EQ(MasterData::GetClubBallSpeed(0), 82.3f);
  EXPECT_FLOAT_EQ(MasterData::GetClubLaunchAngle(0), 0.097913f);
  EXPECT_FLOAT_EQ(MasterData::GetClubCarry(10), 99.6696f);
  EXPECT_FLOAT_EQ(MasterData::GetClubSpreadApproach(3), 70.0f);
  EXPECT_FLOAT_EQ(MasterData::GetClubSpreadFull(7), 90.0f);
  // Reads the record directly, to show that the pointer from GetClub leads to the same rows as the
  // getters.
  EXPECT_FLOAT_EQ(MasterData::GetClub(9)->m_fLaunchAngle, 0.220784f);
  EXPECT_FLOAT_EQ(MasterData::GetClubSpin(12), 100.0f);
  // Club 13 is the one the item growth cases treat as the putter. Its launch angle is exactly 0,
  // so code must not divide by it.
  EXPECT_FLOAT_EQ(MasterData::GetClubCarry(13), 9.144f);
  EXPECT_FLOAT_EQ(MasterData::GetClubLaunchAngle(13), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Surfaces and lies

TEST(MasterDataSurfaces, CoefficientsWithFallbackAboveTheTable) {
  struct Case {
    int k;
    float a, b;
  } cases[] = {{0, 1.0f, 0.0f},   {1, 0.31f, 1.48f}, {16, 0.35f, 0.005f}, {46, 0.0f, 0.0f},
               {51, 0.02f, 8.0f}, {52, 1.0f, 0.0f},  {200, 1.0f, 0.0f}};
  // Key 51 is the last with values of its own. 52 and 200 give 1 and 0, the same pair as key 0, so
  // a larger key is answered without reading past the table.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MasterData::GetAttributeCoefA(c.k), c.a) << c.k;
    EXPECT_FLOAT_EQ(MasterData::GetAttributeCoefB(c.k), c.b) << c.k;
  }
}

TEST(MasterDataSurfaces, AttributeToLieMapping) {
  // The position is the attribute and the value is its lie. Several attributes may share a lie: 16
  // and 17 both give 19, and 10 and 51 both give 10. The value 25 fills the entries without a lie
  // of their own and is also the answer from 52 upwards.
  const int expected[52] = {25, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 20, 16, 17, 18, 19, 19,
                            25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 20, 25, 25,
                            25, 21, 16, 15, 25, 25, 22, 23, 25, 25, 25, 25, 12, 13, 14, 10};
  for (int k = 0; k < 52; ++k) EXPECT_EQ(MasterData::MapAttributeToLie(k), expected[k]) << k;
  EXPECT_EQ(MasterData::MapAttributeToLie(52), 25);
  EXPECT_EQ(MasterData::MapAttributeToLie(60), 25);
}

TEST(MasterDataLies, RecordsAndTheLieFourFallback) {
  EXPECT_FLOAT_EQ(MasterData::GetLieFactor(0), 0.0148353f);
  // The arguments are lie, then club. Clubs 0 and 12 are the ends of a row; the putter, club 13,
  // is not looked up here.
  EXPECT_EQ(MasterData::GetLieClubPercent(0, 0), 80);
  EXPECT_EQ(MasterData::GetLieClubPercent(0, 12), 84);
  EXPECT_EQ(MasterData::GetLieRateA(7, 2), 85);
  EXPECT_EQ(MasterData::GetLieRateB(7, 3), 100);
  EXPECT_EQ(MasterData::GetLieSpin(5), 95);
  EXPECT_FLOAT_EQ(MasterData::GetLieFactor(23), 0.152891f);
  EXPECT_EQ(MasterData::GetLieClubPercent(23, 12), 52);
  EXPECT_EQ(MasterData::GetLieClubPercent(18, 5), 32);

  // Lie 23 has its own record above, while 24, 30 and the negative -1 all answer like lie 4. The
  // comparison is made against lie 4 itself, so it keeps holding if that record's numbers are
  // changed. Three clubs across the row guard against a match by chance.
  for (int club : {0, 6, 12}) {
    EXPECT_EQ(MasterData::GetLieClubPercent(30, club), MasterData::GetLieClubPercent(4, club));
    EXPECT_EQ(MasterData::GetLieClubPercent(-1, club), MasterData::GetLieClubPercent(4, club));
    EXPECT_EQ(MasterData::GetLieClubPercent(24, club), MasterData::GetLieClubPercent(4, club));
  }
}

TEST(MasterDataLies, LieValueByLieRange) {
  struct Case {
    int lie, golfer, value;
  } cases[] = {
      {2, 0, 13},                         // outside 7-14: the first word
      {6, 0, 1},  {16, 3, 6}, {7, 1, 0},  // rough: the word at 40
      {10, 4, 3}, {11, 1, 2},             // sand: the word at 48
      {14, 4, 8}, {30, 0, 0},             // outside the table: lie 4
  };
  // The lie decides which part of the record is read and the golfer takes part in choosing the
  // value. Each lie occurs once in the list, so the lie alone identifies a failing case.
  for (const Case& c : cases) EXPECT_EQ(MasterData::GetLieValue(c.lie, c.golfer), c.value) << c.lie;
}

// ---------------------------------------------------------------------------------------------
// Items

TEST(MasterDataItems, RecordsNamesAndCodes) {
  EXPECT_STREQ(MasterData::GetItemName(0), "なし");
  // Item names may end in a line break that belongs to the stored text. The club set, ball and
  // accessory names below come without it, so the two kinds are not interchangeable in comparisons
  // or layout.
  EXPECT_STREQ(MasterData::GetItemName(1), "ノーマルクラブ\n");
  EXPECT_STREQ(MasterData::GetItemName(99), "ミドルチェーン\n");
  EXPECT_EQ(MasterData::GetItemCode(31), 31);
  // Codes follow the item index up to a point and then part from it: 31 gives 31, but 32 gives 33
  // and 40 gives 101. An item number must go through GetItemCode wherever a code is wanted.
  EXPECT_EQ(MasterData::GetItemCode(32), 33);
  EXPECT_EQ(MasterData::GetItemCode(40), 101);
  EXPECT_EQ(MasterData::GetItemCode(99), 230);

  // Parameters are signed. Here the base value is -100 and the matching per-level value is 25.
  EXPECT_EQ(MasterData::GetItemParam(19, MasterData::ITEM_CONTROL), -100);
  EXPECT_EQ(MasterData::GetItemParam(19, MasterData::ITEM_LV_CONTROL), 25);
  EXPECT_EQ(MasterData::GetItemParam(19, MasterData::ITEM_WEIGHT), 23);
  // Ten levels of 53 make 530 experience for a finished item, counted as for item 1 in
  // ItemGrowthTest, where 2 levels of 15 make 30.
  EXPECT_EQ(MasterData::GetItemLevels(19), 10);
  EXPECT_EQ(MasterData::GetItemExpPerLevel(19), 53);
  // The gauge's grade: the mastery levels, 0-10 for every record (the beginner's clubs have none).
  const struct { int item, grade; } grades[] = {{6, 4}, {19, 10}, {2, 0}, {41, 0}, {93, 10}};
  for (const auto& g : grades) EXPECT_EQ(MasterData::GetItemGrade(g.item), g.grade) << g.item;
  // Covers the whole item table of 100 records, so a record added with a grade outside the gauge's
  // range fails here.
  for (int item = 0; item < 100; ++item) {
    EXPECT_GE(MasterData::GetItemGrade(item), 0) << item;
    EXPECT_LE(MasterData::GetItemGrade(item), 10) << item;
  }
  EXPECT_EQ(MasterData::GetItemParam(62, MasterData::ITEM_POWER), -50);
  EXPECT_EQ(MasterData::GetItemParam(93, MasterData::ITEM_EXP_PER_LEVEL), 40);

  // These lists count from 0 within their own kind. Club set 0 has the name of item 1, and
  // accessory 28 that of item 99.
  EXPECT_STREQ(MasterData::GetClubSetName(0), "ノーマルクラブ");
  EXPECT_STREQ(MasterData::GetClubSetName(38), "パラソルクラブ");
  EXPECT_STREQ(MasterData::GetBallName(0), "ノーマルボール");
  EXPECT_STREQ(MasterData::GetBallName(30), "ニトロボール");
  EXPECT_STREQ(MasterData::GetAccessoryName(0), "シルバードッグタグ");
  EXPECT_STREQ(MasterData::GetAccessoryName(28), "ミドルチェーン");
}

TEST(MasterDataItems, ItemsPastTheTableAnswerNothing) {
  // The experience tables have 112 item slots, the item table 100 records.
  for (int item : {100, 105, 111}) {
    // With 0 experience per level an item counts as unable to grow, so the growth checks leave
    // such a slot alone.
    EXPECT_EQ(MasterData::GetItemExpPerLevel(item), 0);
    EXPECT_EQ(MasterData::GetItemLevels(item), 0);
    EXPECT_EQ(MasterData::GetItemGrade(item), 0);
    EXPECT_EQ(MasterData::GetItemCode(item), 0);
    // The name must be an empty string and not null: EXPECT_STREQ treats the two as different.
    EXPECT_STREQ(MasterData::GetItemName(item), "");
  }
}

// ---------------------------------------------------------------------------------------------
// Tournaments, opponents, missions

TEST(MasterDataTournaments, RecordsAndRegularity) {
  EXPECT_EQ(MasterData::GetTournamentCount(), 42);
  EXPECT_STREQ(MasterData::GetTournamentName(0), "さくらカップ");
  EXPECT_STREQ(MasterData::GetTournamentName(41), "zuredorizor");
  const TournamentRecord* t27 = MasterData::GetTournamentByte(27);
  EXPECT_EQ(t27->m_ucClass, 4);
  EXPECT_EQ(t27->m_ucCourse, 4);
  // A signed field, like the skill values of the opponents further down.
  EXPECT_EQ(t27->m_cStrength, -1);
  EXPECT_EQ(t27->m_sReward1, 82);
  EXPECT_EQ(t27->m_sReward2, 66);
  EXPECT_EQ(t27->m_cOrder, 24);
  const TournamentRecord* t41 = MasterData::GetTournamentByte(41);
  EXPECT_EQ(t41->m_sReward1, 61);
  EXPECT_EQ(t41->m_sReward2, 0);
  // Tournament 41 is an exception with a field of 2. It is checked here and left out of the loop
  // below, which expects 60 for the other qualifiers and 30 for regular tournaments.
  EXPECT_EQ(MasterData::GetTournamentFieldSize(41), 2);
  EXPECT_EQ(MasterData::GetTournamentFieldSize(39), 60);
  EXPECT_EQ(MasterData::GetTournamentFieldSize(0), 30);
  EXPECT_EQ(MasterData::GetTournamentQualifyPlaces(9), 25);

  for (int t = 0; t < 42; ++t) {
    // Lists the eight indices that are not regular. The spacing is uneven, so the set is written
    // out instead of being computed.
    const bool qualifier = t == 3 || t == 9 || t == 15 || t == 21 || t == 29 || t == 37 || t == 39 || t == 41;
    EXPECT_EQ(MasterData::IsRegularTournament(t), !qualifier) << t;
    if (t != 41) {
      EXPECT_EQ(MasterData::GetTournamentFieldSize(t), qualifier ? 60 : 30) << t;
    }
  }
}

TEST(MasterDataOpponents, RecordsAndStrengthRows) {
  EXPECT_STREQ(MasterData::GetOpponentName(0), "トム");
  EXPECT_EQ(MasterData::GetOpponentSkillA(0), 1);
  EXPECT_EQ(MasterData::GetOpponentSkillB(0), -2);
  EXPECT_STREQ(MasterData::GetOpponentName(106), "クリストファー");
  EXPECT_EQ(MasterData::GetOpponentSkillB(6), -8);
  EXPECT_STREQ(MasterData::GetOpponentName(225), "ノーラ");
  EXPECT_EQ(MasterData::GetOpponentSkillA(225), 5);
  EXPECT_EQ(MasterData::GetOpponentSkillB(225), 1);

  // The first two calls change the first argument, from 0 to 5, and the last two change the
  // second, from 4 to 5. Both changes move the result, so both arguments take part in the lookup.
  EXPECT_EQ(MasterData::GetStrengthStep(0, 1), 1);
  EXPECT_EQ(MasterData::GetStrengthStep(5, 1), 4);
  EXPECT_EQ(MasterData::GetStrengthStep(7, 4), 5);
  EXPECT_EQ(MasterData::GetStrengthStep(7, 5), 7);
}

TEST(MasterDataMissions, RecordsAndParams) {
  const MissionRecord* m0 = MasterData::GetMission(0);
  EXPECT_EQ(m0->m_nOne, 1);
  EXPECT_EQ(m0->m_ucOne, 1);
  EXPECT_EQ(m0->m_aucFixed[1], 1);
  EXPECT_EQ(m0->m_anMinusOne[1], -1);
  EXPECT_EQ(MasterData::GetMissionCourse(0), 0);
  EXPECT_EQ(MasterData::GetMissionHole(0), 5);
  EXPECT_EQ(MasterData::GetMissionTryMax(0), 20);
  // Together with the near-pin distance of 6.0 this also determines the text that MissionTextTest
  // expects for mission 0, so a change to either value must be made in both places.
  EXPECT_EQ(MasterData::GetMissionTryNum(0), 2);
  EXPECT_FLOAT_EQ(m0->m_fNearPin, 6.0f);
  // The position comes back as a Vector4 with w at 1, the usual form for a point.
  const Vector4 start = MasterData::GetMissionStartPos(0);
  EXPECT_FLOAT_EQ(start.x, -41.3855f);
  EXPECT_FLOAT_EQ(start.y, 8.0431f);
  EXPECT_FLOAT_EQ(start.z, -113.26f);
  EXPECT_FLOAT_EQ(start.w, 1.0f);

  EXPECT_EQ(MasterData::GetMissionTimeLimit(97), 20000);
  EXPECT_EQ(MasterData::GetMissionParam(12, MasterData::MISSION_G), 242);
  EXPECT_EQ(MasterData::GetMissionParam(43, MasterData::MISSION_CONSECUTIVE), 1);
  EXPECT_EQ(MasterData::GetMissionParam(9, MasterData::MISSION_H), 3);
  // 0 and -1 are both real settings, so a missing tee choice must not be tested for as zero.
  EXPECT_EQ(MasterData::GetMissionParam(2, MasterData::MISSION_TEE), 0);
  EXPECT_EQ(MasterData::GetMissionParam(0, MasterData::MISSION_TEE), -1);
  EXPECT_EQ(MasterData::GetMissionParam(58, MasterData::MISSION_KIND), 2);
  EXPECT_EQ(MasterData::GetMissionParam(55, MasterData::MISSION_F), 10);
  EXPECT_EQ(MasterData::GetMission(93)->m_ucPutt, 1);
  EXPECT_EQ(MasterData::GetMission(84)->m_nPower, 95);
  EXPECT_EQ(MasterData::GetMissionCourse(99), 6);
  EXPECT_FLOAT_EQ(MasterData::GetMissionStartPos(99).z, -168.577f);
}

// ---------------------------------------------------------------------------------------------
// Weather table and colours

TEST(MasterDataWeather, QuotedRowsAndAuthoredRanges) {
  // The arguments are course, hole and table. The three chances of this row add up to 90 + 5 + 5 =
  // 100.
  const WeatherWindRow* r0 = MasterData::GetWeatherWind(0, 0, 0);
  EXPECT_EQ(r0->m_ausChance[0], 90);
  EXPECT_EQ(r0->m_ausChance[1], 5);
  EXPECT_EQ(r0->m_ausChance[2], 5);
  EXPECT_EQ(r0->m_usSpeedLo, 1);
  EXPECT_EQ(r0->m_usSpeedHi, 4);
  EXPECT_EQ(r0->m_usDirHi, 1800);
  const WeatherWindRow* r1 = MasterData::GetWeatherWind(0, 0, 1);
  EXPECT_EQ(r1->m_ausChance[0], 60);
  EXPECT_EQ(r1->m_usUnused, 10);
  EXPECT_EQ(r1->m_usSpeedHi, 5);
  EXPECT_EQ(r1->m_usDirLo, 1800);
  EXPECT_EQ(r1->m_usDirHi, 3600);

  for (int course = 0; course < 8; ++course) {
    for (int hole = 0; hole < 18; ++hole) {
      for (int table = 0; table < 2; ++table) {
        const WeatherWindRow* r = MasterData::GetWeatherWind(course, hole, table);
        // The chances may add up to less than 100 but not more.
        EXPECT_LE(r->m_ausChance[0] + r->m_ausChance[1] + r->m_ausChance[2], 100);
        // Strictly less, so each row has a real range of speeds and the width Hi - Lo is never 0.
        EXPECT_LT(r->m_usSpeedLo, r->m_usSpeedHi);
        // Table 0 covers directions from 0 to 1800 and table 1 from 1800 to 3600, so the two
        // tables split the full range between them at 1800.
        EXPECT_EQ(r->m_usDirLo, table == 0 ? 0 : 1800);
        EXPECT_EQ(r->m_usDirHi, table == 0 ? 1800 : 3600);
      }
    }
  }
}

TEST(MasterDataColours, TableAndLookup) {
  const CColor* table = MasterData::GetColourTable();
  EXPECT_FLOAT_EQ(table[1].r, 1.0f);
  // Colour components are stored as bytes divided by 255, so a byte of 128 becomes about 0.502 and
  // not exactly one half.
  EXPECT_FLOAT_EQ(table[1].g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(table[1].a, 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(table[46].b, 1.0f);
  EXPECT_FLOAT_EQ(table[46].a, 0.0f);

  CColor c;
  // Looks up table colours by their own bytes and expects the index back. Alpha is set to 200
  // although entry 46 has alpha 0, so a comparison that included alpha would miss it.
  for (int i : {1, 22, 45, 46}) {
    const uint8_t* bytes = g_aucColourBytes[i];
    c.SetBytes(bytes[0], bytes[1], bytes[2], 200);  // alpha is not compared
    EXPECT_EQ(MasterData::FindColour(c), i);
  }
  c.SetBytes(1, 2, 3, 64);
  // 0 is the answer for a colour that matches nothing, so a caller cannot tell it from a match on
  // entry 0.
  EXPECT_EQ(MasterData::FindColour(c), 0);
  c.SetBytes(0, 0, 0, 0);
  EXPECT_EQ(MasterData::FindColour(c), 0);
}

}  // namespace
