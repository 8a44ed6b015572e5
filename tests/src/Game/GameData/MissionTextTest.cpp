/*
 * Checks the Japanese instruction text built for a mission. The main test feeds hand-made records
 * to Mission_BuildTextForRecord and compares the whole text, covering time limit, power, spin,
 * putt, chip-in and near-pin missions in their single, repeated and consecutive wording. Another
 * test fixes the byte encoding. The last one goes through Mission_BuildText, which takes the
 * record from the mission table and the distance unit from the saved options, and shows that the
 * returned pointer is valid just until the next call changes the text.
 */
#include "Game/GameData/MissionText.h"

#include <gtest/gtest.h>

#include <string>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "ScriptedRand.h"

namespace {

// A mission record with only the fields the text reads.
MissionRecord Mission(int count, int timeLimit, int power, int spin, float nearPin, bool consecutive,
                      bool fairway, int tee, bool putt) {
  // Value initialisation zeroes the whole record, so a field not passed in reads as 0 and cannot
  // vary between cases.
  MissionRecord m{};
  m.m_nTryNum = count;
  m.m_nTimeLimit = timeLimit;
  m.m_nPower = power;
  m.m_nSpin = spin;
  m.m_fNearPin = nearPin;
  m.m_ucConsecutive = consecutive;
  m.m_ucFairway = fairway;
  // The cases use 0 for a shot from the tee and -1 for one from the start position. Without a
  // putt, 0 turns the wording from chip-in to hole in one.
  m.m_nTeeChoice = tee;
  m.m_ucPutt = putt;
  return m;
}

// puttUnit 1 prints metres and 2 prints feet. With another value the number and its unit are left
// out while the rest of the sentence stays.
struct TextCase {
  const char* name;
  MissionRecord record;
  int puttUnit;
  const char* expected;
};

TEST(MissionText, EveryKindOfMission) {
  // A count of 1 selects wording without a number. Distances show one decimal: 4.8 m is about
  // 15.748 ft and prints as 15.7, and 6.0 m is about 19.685 ft and prints as 19.7. A near-pin
  // distance of 0 means the mission has no distance goal.
  const TextCase cases[] = {
      // Time limit.
      {"time, fairway, once", Mission(1, 60000, 0, 0, 0, false, true, 0, false), 1,
       "制限時間内に\nＥＸＣＥＬＬＥＮＴで\nフェアウェイキープせよ\n○１Ｗでチャレンジ\n"},
      {"time, fairway, 3 in a row", Mission(3, 60000, 0, 0, 0, true, true, 0, false), 1,
       "制限時間内に\nＥＸＣＥＬＬＥＮＴで\nフェアウェイキープを\n3回連続で成功せよ！\n○１Ｗでチャレンジ\n"},
      {"time, fairway, 3 times", Mission(3, 60000, 0, 0, 0, false, true, 0, false), 1,
       "制限時間内に\nＥＸＣＥＬＬＥＮＴで\nフェアウェイキープを\n3回成功せよ！\n○１Ｗでチャレンジ\n"},
      {"time, one putt", Mission(1, 45000, 0, 0, 0, false, false, -1, true), 1,
       "制限時間内に\nパットをきめよ\n"},
      {"time, one chip-in", Mission(1, 45000, 0, 0, 0, false, false, -1, false), 1,
       "制限時間内に\nチップインせよ\n"},
      {"time, putts in a row", Mission(4, 45000, 0, 0, 0, true, false, -1, true), 1,
       "制限時間内に\nパットを4回\n連続で成功せよ！\n"},
      {"time, chip-ins", Mission(2, 45000, 0, 0, 0, false, false, -1, false), 1,
       "制限時間内に\nチップインを2回\n成功せよ！\n"},
      {"time, near pin in feet", Mission(2, 45000, 0, 0, 4.8f, true, false, -1, false), 2,
       "制限時間内に\nピンそば15.7ft以内に\n2回連続でつけよ！\n"},
      {"time, near pin once", Mission(1, 45000, 0, 0, 4.8f, false, false, -1, false), 1,
       "制限時間内に\nピンそば4.8m以内に\nつけよ！\n"},
      // Required power.
      {"power only", Mission(2, 0, 90, 0, 0, false, false, 0, false), 1, "90％以上のパワーで、\n"},
      {"power, fairway", Mission(2, 0, 70, 0, 0, false, true, 0, false), 1,
       "70％以上のパワーで、\nＥＸＣＥＬＬＥＮＴで\nフェアウェイキープを\n2回成功せよ！\n○１Ｗでチャレンジ"
       "\n"},
      // Neither.
      {"back spin once", Mission(1, 0, 0, 1, 0, false, false, -1, false), 1,
       "バックスピンで\nチップインせよ！\n"},
      {"back spin twice", Mission(2, 0, 0, 1, 0, false, false, -1, false), 1,
       "2回、バックスピンで\nチップインせよ！\n"},
      {"top spin once", Mission(1, 0, 0, -1, 0, false, false, -1, false), 1,
       "トップスピンで\nチップインせよ！\n"},
      {"top spin 3 times", Mission(3, 0, 0, -1, 0, false, false, -1, false), 1,
       "3回、トップスピンで\nチップインせよ！\n"},
      {"one putt", Mission(1, 0, 0, 0, 0, false, false, -1, true), 1, "パットをきめよ\n"},
      {"one chip-in", Mission(1, 0, 0, 0, 0, false, false, -1, false), 1, "チップインせよ\n"},
      {"holes in one from the tee", Mission(2, 0, 0, 0, 0, true, false, 0, false), 1,
       "ホールインワンを2回\n連続で成功せよ！\n"},
      {"putts from the start position", Mission(3, 0, 0, 0, 0, false, false, -1, true), 1,
       "パットを3回\n成功せよ！\n"},
      {"chip-ins in a row", Mission(5, 0, 0, 0, 0, true, false, -1, false), 1,
       "チップインを5回\n連続で成功せよ！\n"},
      {"near pin in a row", Mission(3, 0, 0, 0, 2.5f, true, false, -1, false), 1,
       "ピンそば2.5m以内に\n3回連続でつけよ！\n"},
      {"near pin once in feet", Mission(1, 0, 0, 0, 6.0f, false, false, -1, false), 2,
       "ピンそば19.7ft以内に\nつけよ！\n"},
      {"unknown putt unit leaves the distance out", Mission(1, 0, 0, 0, 6.0f, false, false, -1, false), 0,
       "ピンそば以内に\nつけよ！\n"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The conversion to std::string makes this a comparison of contents; EXPECT_EQ on two char
    // pointers would compare their addresses.
    EXPECT_EQ(std::string(Mission_BuildTextForRecord(&c.record, c.puttUnit)), std::string(c.expected));
  }
}

TEST(MissionText, TextIsShiftJis) {
  const MissionRecord m = Mission(1, 0, 0, 0, 0, false, false, -1, true);
  // "パ" is 0x83 0x70 in code page 932.
  const unsigned char* text = reinterpret_cast<const unsigned char*>(Mission_BuildTextForRecord(&m, 1));
  // The expected strings elsewhere are literals that follow the build's character set, so they
  // could change along with the produced text and still match. Fixed byte values do not. The bytes
  // are read as unsigned because 0x83 in a signed char would be negative and never equal 0x83.
  EXPECT_EQ(text[0], 0x83);
  EXPECT_EQ(text[1], 0x70);
}

class MissionTableText : public GameStateTest {};

TEST_F(MissionTableText, FirstMissionInMetresAndFeetAndTheSharedBuffer) {
  Save().m_Options.m_ucPuttUnit = 1;
  // The pointer is kept on purpose: after the second call it must show the new text, although it
  // was obtained from the first.
  const char* text = Mission_BuildText(0);
  EXPECT_STREQ(text, "ピンそば6.0m以内に\n2回つけよ！\n");
  Save().m_Options.m_ucPuttUnit = 2;
  // This comparison also makes the call that rewrites the buffer, so it has to come before the
  // check of the text in feet.
  EXPECT_EQ(Mission_BuildText(0), text);  // one buffer, overwritten by each call
  EXPECT_STREQ(text, "ピンそば19.7ft以内に\n2回つけよ！\n");
  // The table holds missions 0 to 99. An index just past either end yields an empty string, so the
  // result can be printed without a null check.
  EXPECT_STREQ(Mission_BuildText(100), "");
  EXPECT_STREQ(Mission_BuildText(-1), "");
}

}  // namespace
