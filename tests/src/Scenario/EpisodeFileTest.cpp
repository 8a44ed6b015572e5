// The episode file: the layout of its parts by the counts, and the refusal of damaged files.
#include <gtest/gtest.h>

#include "Scenario/Episode/EpisodeFile.h"
#include "fixtures/EpisodeFile.h"

using namespace fixtures;

namespace {

// Checks the episode file reader against file images built from an EpisodeDesc. Episode_Layout
// turns three counts into byte offsets, and Episode_Parse fills an EpisodeHeader from an image or
// refuses it as a whole. Names take 64 bytes each: two in list A move the models from 372 to 500,
// one model puts the animations at 564, and three of those put the commands at 756.
TEST(EpisodeFile, PartsLieWhereTheCountsPutThem) {
  const EpisodeLayout l = Episode_Layout(2, 1, 3);
  EXPECT_EQ(l.listA, 372u);
  EXPECT_EQ(l.models, 500u);
  EXPECT_EQ(l.anims, 564u);
  EXPECT_EQ(l.commands, 756u);

  EpisodeDesc d;
  d.listA = {"a0", "a1"};
  d.models = {"chara/c01/gom/c01.gom"};
  d.anims = {"chara/c1/anm/x.anm", "chara/c1/anm/y.anm", "chara/c1/anm/z.anm"};
  d.commands = {EpText("Hello"), EpCmd(1), EpCmd(2, "30,0"), EpCmd(33)};
  const Bytes b = EpisodeFileBytes(d);
  // The texts begin after four 16-byte records: offset 820.
  ASSERT_GE(b.size(), 826u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 820)), "Hello");
  EpisodeHeader h;
  ASSERT_TRUE(Episode_Parse(b.data(), b.size(), &h, nullptr));
  EXPECT_EQ(h.stage, "scenario/hep/stage01_a.hep");
  ASSERT_EQ(h.models.size(), 1u);
  EXPECT_EQ(h.models[0], "chara/c01/gom/c01.gom");
  ASSERT_EQ(h.anims.size(), 3u);
  EXPECT_EQ(h.anims[2], "chara/c1/anm/z.anm");
  ASSERT_EQ(h.commands.size(), 4u);
  // A text entry comes back with id 65535 and its line as the text; command 2 carries its argument
  // string in the same field.
  EXPECT_EQ(h.commands[0].id, 65535);
  EXPECT_EQ(h.commands[0].text, "Hello");
  EXPECT_EQ(h.commands[2].text, "30,0");
}

TEST(EpisodeFile, DamagedFilesAreRefused) {
  struct Row {
    const char* what;
    EpisodeDesc desc;
    std::size_t cut;  // bytes dropped from the end
  };
  auto base = [] {
    EpisodeDesc d;
    d.commands = {EpText("line"), EpCmd(33)};
    return d;
  };
  std::vector<Row> rows;
  {
    Row r{"list A over 32", base(), 0};
    r.desc.countA = 33;
    rows.push_back(r);
  }
  {
    Row r{"five actors", base(), 0};
    r.desc.countB = 5;
    rows.push_back(r);
  }
  {
    Row r{"animations over 32", base(), 0};
    r.desc.countC = 33;
    rows.push_back(r);
  }
  {
    Row r{"commands past the end", base(), 0};
    // At 16 bytes a record this count makes 2 to the 32nd bytes, which is 0 in 32-bit arithmetic,
    // so a wrapped size would seem to fit.
    r.desc.countN = 0x10000000;
    rows.push_back(r);
  }
  {
    Row r{"a text past the end", base(), 0};
    // Added to an offset in 32 bits, this length wraps to 16 bytes before it and would look in
    // range.
    r.desc.commands[0].length = 0xFFFFFFF0u;
    rows.push_back(r);
  }
  rows.push_back(Row{"cut in the texts", base(), 3});
  for (const Row& r : rows) {
    Bytes b = EpisodeFileBytes(r.desc);
    b.resize(b.size() - r.cut);
    EpisodeHeader h;
    const char* why = nullptr;
    EXPECT_FALSE(Episode_Parse(b.data(), b.size(), &h, &why)) << r.what;
    EXPECT_NE(why, nullptr) << r.what;
    EXPECT_TRUE(h.commands.empty()) << r.what;
  }
  EpisodeHeader h;
  EXPECT_FALSE(Episode_Parse(nullptr, 0, &h, nullptr));
}

TEST(EpisodeFile, NamesStayWithinTheirSlots) {
  EpisodeDesc d;
  d.stage = std::string(80, 's');  // written as 64 bytes without a zero byte
  const Bytes b = EpisodeFileBytes(d);
  EpisodeHeader h;
  ASSERT_TRUE(Episode_Parse(b.data(), b.size(), &h, nullptr));
  EXPECT_EQ(h.stage.size(), 64u);
}

}  // namespace
