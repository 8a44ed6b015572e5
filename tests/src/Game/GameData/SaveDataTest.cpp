/*
 * Checks the byte layout and the accessors of the save block CSaveData. Some tests build a block
 * of their own and compare it with an image from fixtures::SaveBlock; the fixture tests use the
 * block inside the game state, because the static accessors reach the save through g_pGameState
 * and not through an object. A value written through one accessor is read back through another
 * accessor, a field or the raw bytes. Steps and table rows within a test often build on each
 * other, so their order matters.
 */
#include "Game/GameData/SaveData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "ScriptedRand.h"
#include "fixtures/SaveBlock.h"

namespace {

// Views the object in place, without a copy: the pointer follows later writes to the save and is
// valid as long as the save lives.
const uint8_t* BytesOf(const CSaveData& save) { return reinterpret_cast<const uint8_t*>(&save); }

// Offset of the first byte where the block differs from the image, or -1.
long FirstDifference(const CSaveData& save, const std::vector<uint8_t>& image) {
  // The image's size sets the bound, not the block's, so the image must not be longer than
  // CSaveData. Bytes of the block beyond a shorter image would go uncompared.
  const uint8_t* bytes = BytesOf(save);
  for (size_t i = 0; i < image.size(); ++i) {
    if (bytes[i] != image[i]) return static_cast<long>(i);
  }
  return -1;
}

TEST(SaveDataDefaults, FreshBlockHasExactlyTheDefaultBytes) {
  auto save = std::make_unique<CSaveData>();
  const fixtures::SaveBlock defaults = fixtures::SaveBlock::Defaults();
  const std::vector<uint8_t>& image = defaults.Bytes();
  // An ASSERT, because the comparison below walks image.size() bytes of the block and must not
  // start when the sizes differ.
  ASSERT_EQ(image.size(), sizeof(CSaveData));
  EXPECT_EQ(FirstDifference(*save, image), -1);
}

TEST(SaveDataDefaults, SetDefaultsZeroesTheCustomSlots) {
  auto save = std::make_unique<CSaveData>();
  // Dirties a custom slot and an unlock bit first, so that the checks below prove the work of
  // SetDefaults and not that of the constructor.
  save->GetCustomCharacter(2)->m_ucInUse = 1;
  save->SetBit(5, 1);
  save->SetDefaults();
  const fixtures::SaveBlock defaults = fixtures::SaveBlock::Defaults();
  const std::vector<uint8_t>& image = defaults.Bytes();
  // SetDefaults leaves everything from kCustom to the end at zero, while a freshly constructed
  // block already holds base values in its custom slots. That is why the image is compared only up
  // to kCustom afterwards.
  for (size_t i = fixtures::SaveBlock::kCustom; i < fixtures::SaveBlock::kSize; ++i)
    ASSERT_EQ(BytesOf(*save)[i], 0) << i;
  EXPECT_EQ(std::memcmp(BytesOf(*save), image.data(), fixtures::SaveBlock::kCustom), 0);
  // Resetting a slot fills in its base values but does not mark it as in use.
  save->ResetCustomSlot(2);
  EXPECT_FALSE(save->IsCustomSlotUsed(2));
  EXPECT_EQ(save->GetCustomCharacter(2)->m_ausBase[6], 30);
}

TEST(SaveDataDefaults, FreshBlockReadsAsTheGameExpects) {
  auto save = std::make_unique<CSaveData>();
  // Walks all 1024 bits, so a stray default bit fails as well as a lost one. Bits 171 and 211 are
  // what IsItemOwned reads for items 1 and 41, and bits 30 and 34 belong to courses 0 and 4.
  for (int bit = 0; bit < 1024; ++bit) {
    const bool expected = bit == 0 || bit == 7 || bit == 30 || bit == 34 || bit == 171 || bit == 172 ||
                          bit == 210 || bit == 211 || bit == 450 || bit == 700;
    ASSERT_EQ(save->TestBit(bit), expected ? 1 : 0) << bit;
  }
  EXPECT_EQ(save->m_Options.m_ucShotUnit, 0);
  EXPECT_EQ(save->m_Options.m_ucPuttUnit, 1);
  EXPECT_EQ(save->m_Options.m_ucMusic, 1);
  EXPECT_EQ(save->m_Options.m_ucSoundEffects, 1);
  EXPECT_EQ(save->m_Options.m_cBrightness, 0);
  EXPECT_EQ(save->m_Options.m_ucAutoSave, 1);
  EXPECT_EQ(save->m_dwSize, 197944u);
  for (int slot = 0; slot < 4; ++slot) {
    const CustomCharacter* c = save->GetCustomCharacter(slot);
    EXPECT_FALSE(save->IsCustomSlotUsed(slot));
    // The reset values of a slot. They are present although the slot counts as unused, and with no
    // points the level is 1, not 0.
    const uint16_t base[7] = {90, 90, 90, 80, 90, 80, 30};
    EXPECT_EQ(std::memcmp(c->m_ausBase, base, sizeof(base)), 0);
    EXPECT_EQ(c->GetLevel(), 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Layout: sentinels written through the accessors land at the file's offsets.

class SaveDataLayoutTest : public GameStateTest {};

TEST_F(SaveDataLayoutTest, AccessorsWriteAtTheFileOffsets) {
  // Each offset is spelled out as block start + index x record size + field. Replay 53, for
  // example, starts at 21228 + 53 x 1552 = 103484, and one record further is 105036, where the
  // m_Suspend offsets begin. Custom ids count from 13, so id 16 is slot 3 at 188644 + 3 x 2324.
  struct Case {
    const char* what;
    // Receives the block inside the game state. The row for bit 689 ignores its argument because
    // that setter is static.
    std::function<void(CSaveData&)> write;
    size_t offset;
    // The expected bytes are little-endian: 0x01020304 is stored as 4, 3, 2, 1 and 1.0f
    // (0x3F800000) as 0, 0, 0x80, 0x3F. Bits count from the lowest of their byte, so bit 689 = 86
    // x 8 + 1 is 0x02 in byte 86.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"unlock bit 1023", [](CSaveData& s) { s.SetBit(1023, 1); }, 12 + 127, {0x80}},
      {"unlock bit 689", [](CSaveData&) { CSaveData::SetFlag689(1); }, 12 + 86, {0x02}},
      {"experience golfer 12 item 1",
       [](CSaveData& s) { s.SetExp(12, 1, 0x1E); },
       142 + (12 * 112 + 1) * 14,
       {0x1E, 0x00}},
      {"course record 6",
       [](CSaveData& s) { s.GetRecord(6)->m_nStrokes = 0x01020304; },
       20528 + 600 + 8,
       {4, 3, 2, 1}},
      {"replay 53 flags", [](CSaveData& s) { s.ToggleReplayLock(53); }, 21228 + 53 * 1552 + 933, {2}},
      {"replay 0 rank",
       [](CSaveData& s) { s.GetReplay(0)->m_fRank = 1.0f; },
       21228 + 936,
       {0, 0, 0x80, 0x3F}},
      {"sudden-death value",
       [](CSaveData& s) { s.m_Suspend.m_SuddenDeath.m_nSuddenDeathValue = 0x0A0B0C0D; },
       105036 + 71252 + 11044,
       {0x0D, 0x0C, 0x0B, 0x0A}},
      {"foursome team score",
       [](CSaveData& s) { s.m_Suspend.m_Foursome.m_adwTeamScore[1] = 7; },
       105036 + 59848 + 11252 + 4,
       {7, 0, 0, 0}},
      {"tournament value",
       [](CSaveData& s) { s.m_Suspend.m_Tournament.m_usTournamentValue = 0x1234; },
       105036 + 5040,
       {0x34, 0x12}},
      {"survival stroke log",
       [](CSaveData& s) { s.m_Suspend.m_Survival.m_aucStrokeLog[999] = 0x77; },
       105036 + 11192 + 8 + 999,
       {0x77}},
      {"brightness", [](CSaveData& s) { s.m_Options.m_cBrightness = -20; }, 187343, {0xEC}},
      {"best place 41", [](CSaveData& s) { s.SetBestPlace(41, -1); }, 187356 + 82, {0xFF, 0xFF}},
      {"counter", [](CSaveData& s) { s.SetCounter(0xBEEF); }, 188640, {0xEF, 0xBE}},
      {"custom 16 points",
       [](CSaveData& s) { s.SetCustomPoints(16, 0x0102); },
       188644 + 3 * 2324 + 1678,
       {0x02, 0x01}},
      {"custom 13 growth 6",
       [](CSaveData& s) { s.SetCustomStat(13, 6, 0x0304); },
       188644 + 1662 + 12,
       {4, 3}},
      {"custom 15 experience item 111",
       [](CSaveData& s) { s.SetCustomExp(15, 111, 0x0506); },
       188644 + 2 * 2324 + 42 + 111 * 14,
       {6, 5}},
  };
  for (const Case& c : cases) {
    auto save = std::make_unique<CSaveData>();
    // Restores the defaults for each row, so one row's write can't hide in the next. The write
    // must go to this copy because a static setter changes the save of g_pGameState; the local
    // block stays untouched as the reference.
    g_pGameState->m_SaveData = *save;
    CSaveData& target = g_pGameState->m_SaveData;
    c.write(target);
    const uint8_t* bytes = BytesOf(target);
    for (size_t i = 0; i < c.bytes.size(); ++i)
      EXPECT_EQ(bytes[c.offset + i], c.bytes[i]) << c.what << " +" << i;
    // Nothing else changed.
    std::vector<uint8_t> expected(BytesOf(*save), BytesOf(*save) + sizeof(CSaveData));
    // Patches the expected bytes into a copy of the defaults. Comparing the whole block then
    // catches an accessor that also touches a neighbour, for example by writing too wide a value.
    std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<long>(c.offset));
    EXPECT_EQ(FirstDifference(target, expected), -1) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Bits and their families

TEST_F(GameStateTest, BitsOutsideTheArrayAreNeitherReadNorWritten) {
  // The whole block is kept, since an unchecked bit would land in other data: bit 1024 is byte
  // 128, just past the 128-byte array, and bit 5000 is byte 625, far behind it.
  std::vector<uint8_t> before(BytesOf(Save()), BytesOf(Save()) + sizeof(CSaveData));
  EXPECT_EQ(Save().TestBit(1024), 0);
  EXPECT_EQ(Save().TestBit(-1), 0);
  Save().SetBit(1024, 1);
  Save().SetBit(5000, 1);
  Save().SetBit(-1, 1);
  EXPECT_EQ(FirstDifference(Save(), before), -1);
  // The last valid index still works in both directions, so the limit is not one too low.
  Save().SetBit(1023, 1);
  EXPECT_EQ(Save().TestBit(1023), 1);
  Save().SetBit(1023, 0);
  EXPECT_EQ(Save().TestBit(1023), 0);
}

TEST_F(GameStateTest, SetAllUnlocksSetsTheFamilies) {
  // Starts from the default block. Bit 700 is the one default bit outside the four families, so it
  // shows that bits elsewhere keep their value.
  Save().SetAllUnlocks(1);
  for (int bit = 0; bit < 1024; ++bit) {
    const bool family =
        bit <= 12 || (bit >= 30 && bit <= 36) || (bit >= 170 && bit <= 281) || (bit >= 440 && bit <= 549);
    const bool defaultBit = bit == 700;
    ASSERT_EQ(Save().TestBit(bit), (family || defaultBit) ? 1 : 0) << bit;
  }
}

TEST_F(GameStateTest, FlagWrappers) {
  // These static calls see the default bits of the fixture's save through g_pGameState.
  EXPECT_TRUE(CSaveData::IsItemOwned(1));
  EXPECT_TRUE(CSaveData::IsItemOwned(41));
  EXPECT_FALSE(CSaveData::IsItemOwned(3));
  EXPECT_EQ(CSaveData::IsFlagSet(700), 1);

  EXPECT_TRUE(CSaveData::IsCourseOpen(0));
  EXPECT_TRUE(CSaveData::IsCourseOpen(4));
  EXPECT_FALSE(CSaveData::IsCourseOpen(6));
  Save().SetBit(36, 1);
  EXPECT_TRUE(CSaveData::IsCourseOpen(6));
  // Bit 31 belongs to course 1 as bit 36 does to course 6, yet the set bit alone does not open the
  // course.
  Save().SetBit(31, 1);
  EXPECT_FALSE(CSaveData::IsCourseOpen(1));  // not in this edition

  // Each flag is written through its wrapper and read back by raw bit number, which pins the
  // mapping. Two wrappers that were wrong in the same way would still agree with each other.
  CSaveData::SetTournamentFlag(41, 1);
  EXPECT_EQ(Save().TestBit(611), 1);
  EXPECT_EQ(CSaveData::GetTournamentFlag(41), 1);
  CSaveData::SetEpisodeFlag(3, 1, 1);
  EXPECT_EQ(Save().TestBit(627), 1);
  EXPECT_EQ(CSaveData::GetEpisodeFlag(3, 1), 1);
  EXPECT_EQ(CSaveData::GetEpisodeFlag(3, 0), 0);
  CSaveData::SetFlag800(1);
  EXPECT_EQ(CSaveData::GetFlag800(), 1);
  EXPECT_EQ(CSaveData::GetFlag689(), 0);
  CSaveData::SetFlag800(0);
  EXPECT_EQ(Save().TestBit(800), 0);
}

// ---------------------------------------------------------------------------------------------
// Experience

TEST_F(GameStateTest, StockExperienceIsClampedToTheItemMaximum) {
  // The stored value is the smaller of set + add and the item maximum. Item 1 with 20 + 25 = 45
  // ends at 30, and an item whose maximum is 0 stays at 0 whatever is added.
  struct Case {
    int item, set, add, expected;
  } cases[] = {
      {1, 100, 0, 30},                                      // 15 per level x 2 levels
      {1, 20, 5, 25},  {1, 20, 25, 30}, {19, 529, 2, 530},  // 53 x 10
      {2, 5, 0, 0},                                         // no levels
      {105, 50, 0, 0},                                      // past the item table: no maximum to reach
      {111, 1, 1, 0},
  };
  for (const Case& c : cases) {
    Save().SetExp(6, c.item, c.set);
    Save().AddExp(6, c.item, c.add);
    EXPECT_EQ(Save().GetExp(6, c.item), c.expected) << c.item;
  }
  EXPECT_EQ(CSaveData::GetItemExpMax(19), 530);
  EXPECT_EQ(CSaveData::GetItemExpMax(100), 0);
}

TEST_F(GameStateTest, CustomExperienceIsNotClamped) {
  // A slot that is not in use reads as 0, so the slot must be marked before the values below can
  // be seen. The 1005 is far above the 30 that limits item 1 for a stock golfer.
  EXPECT_EQ(Save().GetCustomExp(13, 1), 0);
  Save().GetCustomCharacter(0)->m_ucInUse = 1;
  Save().SetCustomExp(13, 1, 1000);
  Save().AddCustomExp(13, 1, 5);
  EXPECT_EQ(Save().GetCustomExp(13, 1), 1005);
  Save().SetCustomExp(14, 1, 7);  // slot not in use: stored, but not read
  EXPECT_EQ(Save().GetCustomExp(14, 1), 0);
  // The write is dropped. It must not fall through to the stock table, where golfer 12 has an
  // entry of its own.
  Save().SetCustomExp(12, 1, 7);  // not a custom id
  EXPECT_EQ(Save().GetExp(12, 1), 0);
  EXPECT_EQ(Save().GetCustomExp(17, 1), 0);
}

// ---------------------------------------------------------------------------------------------
// Custom slots

TEST_F(GameStateTest, CustomSlotsById) {
  // Ids 13 to 16 stand for slots 0 to 3, and the ids on either side give null.
  EXPECT_EQ(Save().GetCustomSlotOfId(12), nullptr);
  EXPECT_EQ(Save().GetCustomSlotOfId(17), nullptr);
  EXPECT_EQ(Save().GetCustomSlotOfId(13), Save().GetCustomCharacter(0));
  EXPECT_EQ(Save().GetCustomSlotOfId(16), Save().GetCustomCharacter(3));
  EXPECT_FALSE(Save().IsCustomIdUsed(15));
  Save().GetCustomCharacter(2)->m_ucInUse = 1;
  EXPECT_TRUE(Save().IsCustomIdUsed(15));
  EXPECT_TRUE(Save().IsCustomSlotUsed(2));

  std::strcpy(Save().GetCustomCharacter(1)->m_szName, "ポルメ");
  // The name is asked for by slot, the look by id: slot 1 and id 14 are the same record.
  EXPECT_STREQ(Save().GetCustomName(1), "ポルメ");
  EXPECT_EQ(Save().GetCustomLook(14), Save().GetCustomCharacter(1)->m_aucLook);
  EXPECT_EQ(Save().GetCustomLook(3), nullptr);

  // An id outside 13 to 16 answers -1. A valid id answers its stored value even when the slot is
  // not in use, unlike the experience.
  EXPECT_EQ(Save().GetCustomStat(0, 2), -1);
  EXPECT_EQ(Save().GetCustomStat(13, 2), 0);
  Save().SetCustomStat(13, 2, 44);
  EXPECT_EQ(Save().GetCustomStat(13, 2), 44);
  EXPECT_EQ(Save().GetCustomPoints(5), -1);
  Save().SetCustomPoints(14, 29);
  EXPECT_EQ(Save().GetCustomPoints(14), 29);
  // The level follows from the points: 29 points give level 3, where a fresh slot with none has
  // level 1.
  EXPECT_EQ(Save().GetCustomCharacter(1)->GetLevel(), 3);
}

TEST_F(GameStateTest, AchievementGridAndItsCount) {
  EXPECT_EQ(Save().GetCustomGrid(13, 7, 9, 0, 0), 1);  // the reset edit-course marks
  EXPECT_EQ(Save().GetCustomGrid(13, 7, 10, 0, 0), 0);
  EXPECT_EQ(Save().CountCustomFlags(13), 0);  // only courses 0-6 count
  CustomCharacter* c = Save().GetCustomCharacter(0);
  c->m_aucAchieve[0][0][0][0] = 1;
  // Cells are counted when they are not zero, and their values are not summed: 1, 3 and 1 count as
  // 3, not 5.
  c->m_aucAchieve[6][17][1][1] = 3;
  c->m_aucAchieve[3][4][1][0] = 1;
  EXPECT_EQ(Save().CountCustomFlags(13), 3);
  EXPECT_EQ(Save().GetCustomGrid(13, 6, 17, 1, 1), 3);
  EXPECT_EQ(Save().CountCustomFlags(12), 0);
  EXPECT_EQ(Save().GetCustomGrid(12, 0, 0, 0, 0), 0);
}

TEST(SaveDataCustom, SameCustomComparesTheStampButItsFifthByte) {
  struct Case {
    int byte;
    // Byte -1 leaves the stamps equal. Otherwise flipping one bit guarantees a difference in
    // exactly that byte, and index 4 is the one whose change is ignored.
    bool same;
  } cases[] = {{-1, true}, {4, true}, {0, false}, {3, false}, {5, false}, {7, false}};
  for (const Case& c : cases) {
    CustomCharacter a{}, b{};
    const uint8_t stamp[8] = {0, 0x12, 0x34, 0x09, 0, 0x15, 0x06, 0x02};
    std::memcpy(a.m_aucStamp, stamp, 8);
    std::memcpy(b.m_aucStamp, stamp, 8);
    if (c.byte >= 0) b.m_aucStamp[c.byte] ^= 0x01;
    EXPECT_EQ(CSaveData::IsSameCustom(&a, &b), c.same) << c.byte;
  }
}

// ---------------------------------------------------------------------------------------------
// Replays, places, counter

TEST_F(GameStateTest, ReplayUseNeedsTheCourseData) {
  ReplayRecord* r = Save().GetReplay(10);
  r->m_ucCourse = 4;
  MasterData::SetCourseDataPresent(0, true);
  // The data is present but the record is not marked as used. Both are needed for course 4, while
  // course 6 below counts as used without data set 0.
  EXPECT_FALSE(Save().IsReplayUsed(10));
  r->m_ucFlags = 1;
  EXPECT_TRUE(Save().IsReplayUsed(10));
  MasterData::SetCourseDataPresent(0, false);
  EXPECT_FALSE(Save().IsReplayUsed(10));
  r->m_ucCourse = 6;
  EXPECT_TRUE(Save().IsReplayUsed(10));

  EXPECT_FALSE(Save().IsReplayLocked(10));
  Save().ToggleReplayLock(10);
  EXPECT_TRUE(Save().IsReplayLocked(10));
  // Bit 0 marks the record as used and bit 1 is the lock; toggling the lock must leave bit 0
  // alone.
  EXPECT_EQ(r->m_ucFlags, 3);
  Save().ToggleReplayLock(10);
  EXPECT_FALSE(Save().IsReplayLocked(10));

  ReplayRecord::GetScratch()->m_ucHole = 9;
  ReplayRecord::ClearScratch();
  EXPECT_EQ(ReplayRecord::GetScratch()->m_ucHole, 0);
}

TEST_F(GameStateTest, BestPlacesAndCounter) {
  Round().m_ucTournament = 12;
  // Index -1 stands for the round's current tournament, here 12, for writing and reading alike. As
  // a stored place, -1 is an ordinary value, and index 0 is a real tournament.
  Save().SetBestPlace(-1, 3);
  EXPECT_EQ(Save().GetBestPlace(12), 3);
  EXPECT_EQ(Save().GetBestPlace(-1), 3);
  Save().SetBestPlace(0, -1);
  EXPECT_EQ(Save().GetBestPlace(0), -1);

  Save().SetCounter(98);
  Save().AddCounter(2);
  EXPECT_EQ(Save().GetCounter(), 100);
  Save().SetCounter(0);
  EXPECT_EQ(Save().GetCounter(), 0);
}

// ---------------------------------------------------------------------------------------------
// Survival ranking

TEST_F(GameStateTest, SurvivalRanking) {
  // All steps go into one save, so each row shows the ranking after every result so far. The 25 of
  // golfer 6 goes between 30 and 20 and pushes out one entry.
  struct Step {
    int chara, result;
    int16_t ranking[5];
  } steps[] = {
      {0, 0, {0, 0, 0, 0, 0}},  // below 1: not recorded
      {0, 10, {10, 0, 0, 0, 0}},     {1, 20, {20, 10, 0, 0, 0}},
      {2, 10, {20, 10, 10, 0, 0}},  // equal to an entry: placed before it
      {3, 5, {20, 10, 10, 5, 0}},    {4, 30, {30, 20, 10, 10, 5}},
      {5, 1, {30, 20, 10, 10, 5}},    // below all five: not recorded
      {6, 25, {30, 25, 20, 10, 10}},  // the fifth is dropped
  };
  const char* const names[] = {"ジョシー", "バーマン", "トム"};
  for (const Step& s : steps) {
    // The entry takes its name from the golfer of player 0 at the moment of the call, so the
    // golfer must be set first.
    State().m_aPlayer[0].m_sCharaId = static_cast<int16_t>(s.chara);
    Save().AddSurvivalResult(s.result);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Save().m_aSurvival[i].m_sResult, s.ranking[i]) << s.result << " #" << i;
  }
  // Entries 2-4 are now 20 (golfer 1), 10 (golfer 2), 10 (golfer 0).
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(Save().m_aSurvival[2 + i].m_szName, names[i]);
  // The short name is copied up to its terminator and the field zero-padded.
  const SurvivalEntry& e = Save().m_aSurvival[4];
  for (size_t i = std::strlen(e.m_szName); i < sizeof(e.m_szName); ++i) EXPECT_EQ(e.m_szName[i], 0) << i;
}

TEST_F(GameStateTest, SurvivalRankingNamesACustomGolferBySlot) {
  CustomCharacter* c = Save().GetCustomCharacter(2);
  std::memset(c->m_szName, 'A', sizeof(c->m_szName));  // a full field without terminator
  State().m_aPlayer[0].m_sCharaId = 15;
  Save().AddSurvivalResult(3);
  // The copy stops at 31 characters, which leaves room for the terminator that the source lacks.
  // The name is taken although slot 2 was never marked as used.
  EXPECT_EQ(std::strlen(Save().m_aSurvival[0].m_szName), 31u);
  std::strcpy(c->m_szName, "カスタム");
  // 4 beats the 3 recorded before, so the new entry is first again.
  Save().AddSurvivalResult(4);
  EXPECT_STREQ(Save().m_aSurvival[0].m_szName, "カスタム");
}

}  // namespace
