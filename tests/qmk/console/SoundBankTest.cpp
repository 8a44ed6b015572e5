// The bank layout readers on generated and damaged banks.
#include "qmk/console/SoundBank.h"

#include <gtest/gtest.h>

#include "fixtures/SoundBank.h"
#include "qmk/qmkSound/Sound.h"

namespace {

using fixtures::SeqBankFile;

TEST(SeqBank, FindsStreamsAndTheNextPresentOne) {
  // Entry 0 holds one stream. Entry 1 has slots 0 to 3 with only slot 2 present, so a search can
  // both skip forward over gaps and run out of slots.
  auto sq = SeqBankFile()
                .Sequence(0, 0, {0xFF})
                .Absent(1, 0)
                .Absent(1, 1)
                .Sequence(1, 2, SeqBankFile::Notes({SeqBankFile::Note(2, 3, 4)}))
                .Absent(1, 3)
                .Bytes();
  SeqTable table;
  ASSERT_TRUE(SeqFindTable(sq.data(), std::uint32_t(sq.size()), &table));
  EXPECT_EQ(table.offset, SeqBankFile::kTable);
  EXPECT_EQ(table.highestEntry, 1u);
  const std::uint32_t size = std::uint32_t(sq.size());
  // Slot 0 of entry 1 is absent, so the search passes slots 0 and 1 and stops at slot 2. The byte
  // found there, 0x92, is 0x90 with the note's first argument, 2, in its low bits.
  std::int64_t s = SeqFindStream(sq.data(), size, table, 1, 0);
  ASSERT_GE(s, 0);
  EXPECT_EQ(sq[s], 0x92);
  EXPECT_EQ(SeqFindStream(sq.data(), size, table, 1, 2), s);
  EXPECT_EQ(SeqFindStream(sq.data(), size, table, 1, 3), -1);  // absent and none after it
  EXPECT_EQ(SeqFindStream(sq.data(), size, table, 1, 4), -1);  // beyond the entry's highest
  EXPECT_EQ(SeqFindStream(sq.data(), size, table, 2, 0), -1);  // beyond the highest entry
  EXPECT_EQ(SeqFindStream(sq.data(), size, table, -1, 0), -1);
  EXPECT_EQ(sq[SeqFindStream(sq.data(), size, table, 0, 0)], 0xFF);
}

TEST(SeqBank, DamagedTablesAreNotUsed) {
  auto sq = SeqBankFile().Sequence(0, 0, {0xFF}).Bytes();
  SeqTable table;
  // A size of 40 ends just before the table offset, which starts at byte 40, so the field must not
  // be read.
  EXPECT_FALSE(SeqFindTable(sq.data(), 40, &table));
  auto none = SeqBankFile().NoTable().Bytes();
  EXPECT_FALSE(SeqFindTable(none.data(), std::uint32_t(none.size()), &table));
  auto far = sq;
  far[40] = 0xF0;  // table offset past the end
  EXPECT_FALSE(SeqFindTable(far.data(), std::uint32_t(far.size()), &table));
  auto many = sq;
  many[SeqBankFile::kTable + 12 + 3] = 0x40;  // a huge highest entry
  EXPECT_FALSE(SeqFindTable(many.data(), std::uint32_t(many.size()), &table));
  auto entry = sq;
  entry[SeqBankFile::kTable + 32 + 2] = 0x7F;  // an entry offset past the end
  // The table header is still intact here, so finding the table succeeds. The bad offset shows up
  // only when a stream of that entry is looked up.
  ASSERT_TRUE(SeqFindTable(entry.data(), std::uint32_t(entry.size()), &table));
  EXPECT_EQ(SeqFindStream(entry.data(), std::uint32_t(entry.size()), table, 0, 0), -1);
}

TEST(WaveBank, FindsTonesAndAnswersNothingOutsideTheData) {
  fixtures::WaveBankFiles bank;
  bank.Sound("a.wav").Sound("b.wav");
  // The pan byte is 0x80 | 10, or 138, and must be read back as 10: the top bit is no part of the
  // position.
  bank.Tone(0, 0, 0, {1, 100, 0x80 | 10, -3, 5});
  bank.Tone(1, 1, 2, {0, 7, 64, 0, 0});
  auto whd = bank.Whd();
  const std::uint32_t size = std::uint32_t(whd.size());
  EXPECT_EQ(SampleListCount(reinterpret_cast<SoundSampleRecord*>(whd.data()), size), 2);
  WaveBlock block;
  ASSERT_TRUE(WaveFindBlock(whd.data(), size, &block));
  EXPECT_EQ(block.block, bank.BlockOffset());
  ToneInfo t = WaveFindTone(whd.data(), size, block, 0, 0, 0);
  EXPECT_EQ(t.sample, 1);
  EXPECT_EQ(t.volume, 100);
  EXPECT_EQ(t.pan, 10);
  EXPECT_EQ(t.coarse, -3);
  EXPECT_EQ(t.fine, 5);
  t = WaveFindTone(whd.data(), size, block, 1, 1, 2);
  EXPECT_EQ(t.volume, 7);
  // Each round puts just one of the three indices out of range, so every bound is tested alone.
  // The answer is then a silent tone: no sample, volume 0 and the middle pan, 64.
  for (auto [s, p, n] : {std::tuple{100000, 0, 0}, std::tuple{0, 100000, 0}, std::tuple{0, 0, 1000000}}) {
    t = WaveFindTone(whd.data(), size, block, s, p, n);
    EXPECT_EQ(t.sample, -1);
    EXPECT_EQ(t.volume, 0);
    EXPECT_EQ(t.pan, 64);
  }
  // No terminator within the size: no list, no block.
  EXPECT_EQ(SampleListCount(reinterpret_cast<SoundSampleRecord*>(whd.data()), 32), -1);
  EXPECT_FALSE(WaveFindBlock(whd.data(), 32, &block));
}

// Both slashes separate folders, and ".." is refused only as a whole path part, which is why
// "a..b.wav" passes. A leading slash, a colon or an empty name is refused too.
TEST(WaveBank, NamesStayInTheDataFolder) {
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {{"SE/se_menu/a.wav", true},
               {"SE\\a.wav", true},
               {"a..b.wav", true},
               {"../a.wav", false},
               {"SE/../../a.wav", false},
               {"SE\\..\\a.wav", false},
               {"/etc/passwd", false},
               {"\\a.wav", false},
               {"host0:a.wav", false},
               {"C:\\a.wav", false},
               {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsDataFolderPath(c.path), c.ok) << c.path;
}

}  // namespace
