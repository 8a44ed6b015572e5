/*
 * Writes small list files to a temporary device folder, loads them through CTreeAnime and checks
 * which set each model name resolves to. CTreeAnime is used through static calls, so its list
 * outlives a single test body and has to be released between tests. Lookups are tried both before
 * and after BuildIndex, because the two searches can answer differently when a model appears
 * twice.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CourseEdit/treeanime/TreeAnime.h"
#include "FileDeviceScope.h"
#include "Lib/Memory/MainHeap.h"
#include "ReportCapture.h"
#include "fixtures/DiskArchive.h"

namespace {

class TreeAnimeList : public testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before each test, but the main heap is shared by the process, so it is created
    // just once.
    if (!GetMainHeap()) InitMemory();
    m_device.emplace();
  }
  void TearDown() override {
    // The list is dropped while the device still exists, and the next test then starts with no
    // sets.
    CTreeAnime::Release();
    m_device.reset();
  }
  bool Read(const std::string& text) {
    fixtures::WriteBytes(m_device->Folder() / "TreeAnimeApply.txt",
                         fixtures::Bytes(text.begin(), text.end()));
    return CTreeAnime::CreateRelevant("TreeAnimeApply.txt");
  }
  // Optional so that the scope is built after the heap is ready and torn down at a chosen point,
  // after Release.
  std::optional<support::FileDeviceScope> m_device;
};

// Mixes semicolon lines, leading spaces and a tab, a trailing space and a double space before a
// brace; none of these may end up in a name.
const char* kList =
    "; the sway sets\n"
    "sway_a {\n"
    "  tree01.gom\n"
    "\ttree02 \n"
    "}\n"
    ";second\n"
    "  sway_b  {\n"
    "pine\n"
    "}\n";

// Expects bare LF input; text that already has CR LF would get a second CR.
std::string Crlf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST_F(TreeAnimeList, LfAndCrLfListsReadAlike) {
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf);
    ASSERT_TRUE(Read(crlf ? Crlf(kList) : kList));
    ASSERT_EQ(CTreeAnime::GetSetCount(), 2);
    EXPECT_STREQ(CTreeAnime::GetSetName(0), "sway_a");
    EXPECT_STREQ(CTreeAnime::GetSetName(1), "sway_b");
    ASSERT_EQ(CTreeAnime::GetModelCount(0), 2);
    EXPECT_STREQ(CTreeAnime::GetModelName(0, 0), "tree01.gom");
    EXPECT_STREQ(CTreeAnime::GetModelName(0, 1), "tree02");
    ASSERT_EQ(CTreeAnime::GetModelCount(1), 1);
    EXPECT_STREQ(CTreeAnime::GetModelName(1, 0), "pine");
    // The plain search goes first because BuildIndex changes how FindSet looks names up until the
    // list is released.
    for (bool indexed : {false, true}) {
      if (indexed) CTreeAnime::BuildIndex();
      EXPECT_STREQ(CTreeAnime::FindSet("tree02"), "sway_a");
      EXPECT_STREQ(CTreeAnime::FindSet("pine"), "sway_b");
      EXPECT_EQ(CTreeAnime::FindSet("tree03"), nullptr);
      // "pin" is a prefix of "pine", so this guards against a partial match, while "zzz" has a
      // first letter no entry shares.
      EXPECT_EQ(CTreeAnime::FindSet("pin"), nullptr);
      EXPECT_EQ(CTreeAnime::FindSet("zzz"), nullptr);
    }
    CTreeAnime::Release();
  }
}

TEST_F(TreeAnimeList, ASetClosedOnItsNextLineIsEmpty) {
  ASSERT_TRUE(Read("empty {\n}\nfull {\nbush\n}\n"));
  ASSERT_EQ(CTreeAnime::GetSetCount(), 2);
  // The empty set keeps its slot, so "full" is set 1 and must still be found with and without the
  // index.
  EXPECT_EQ(CTreeAnime::GetModelCount(0), 0);
  EXPECT_STREQ(CTreeAnime::FindSet("bush"), "full");
  CTreeAnime::BuildIndex();
  EXPECT_STREQ(CTreeAnime::FindSet("bush"), "full");
}

// A model in two sets: the plain search keeps the last set, the index the first in its sorted order,
// which for equal first characters is the list's quicksort order (not the file order).
TEST_F(TreeAnimeList, ADuplicateModelResolvesByTheSearchKind) {
  ASSERT_TRUE(Read("first {\nelm\n}\nsecond {\nx\nelm\n}\nthird {\na\n}\n"));
  EXPECT_STREQ(CTreeAnime::FindSet("elm"), "second");
  CTreeAnime::BuildIndex();
  ASSERT_TRUE(CTreeAnime::HasIndex());
  EXPECT_STREQ(CTreeAnime::FindSet("elm"), "first");
  EXPECT_STREQ(CTreeAnime::FindSet("a"), "third");
  // Drops the first list with its index before another order of the same names is tried.
  CTreeAnime::Release();
  // Sorting "elm"(first), "elm"(second), "a" moves the second "elm" ahead of the first.
  ASSERT_TRUE(Read("first {\nelm\n}\nsecond {\nelm\na\n}\n"));
  CTreeAnime::BuildIndex();
  EXPECT_STREQ(CTreeAnime::FindSet("elm"), "second");
}

// Many entries of one first letter among others: the four halving steps still find each name.
TEST_F(TreeAnimeList, TheIndexFindsEveryNameOfALongList) {
  std::string text = "big {\n";
  // Names run from "a0" to "v99", with three or four to a letter: "a0", "a26", "a52" and "a78"
  // share one. Matching the first letter alone is therefore not enough, and 100 entries stay below
  // the limit of 128.
  for (int i = 0; i < 100; ++i)
    text += std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i) + "\n";
  text += "}\n";
  ASSERT_TRUE(Read(text));
  CTreeAnime::BuildIndex();
  for (int i = 0; i < 100; ++i) {
    const std::string name = std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i);
    EXPECT_STREQ(CTreeAnime::FindSet(name.c_str()), "big") << name;
  }
}

TEST_F(TreeAnimeList, AMissingListIsReportedOnce) {
  ReportCapture reports;
  // Nothing was written to the device folder, so the load fails; the lookups below must cope with
  // an empty table.
  EXPECT_FALSE(CTreeAnime::CreateRelevant("TreeAnimeApply.txt"));
  ASSERT_EQ(ReportCapture::Reports().size(), 1u);
  EXPECT_NE(ReportCapture::Reports()[0].find("CTreeAnime::CreateRelevant"), std::string::npos);
  EXPECT_EQ(CTreeAnime::GetSetCount(), 0);
  EXPECT_EQ(CTreeAnime::FindSet("pine"), nullptr);
}

// Sets are counted by their "}": an open set without one, and models beyond 128, are dropped.
TEST_F(TreeAnimeList, DamagedListsStayInsideTheirTables) {
  ASSERT_TRUE(Read("open {\npine\n"));
  EXPECT_EQ(CTreeAnime::GetSetCount(), 0);
  std::string text = "many {\n";
  // Of "m0" to "m199", the first 128 are kept, so "m127" is the last one stored and "m150" cannot
  // be found.
  for (int i = 0; i < 200; ++i) text += "m" + std::to_string(i) + "\n";
  ASSERT_TRUE(Read(text + "}\n"));
  ASSERT_EQ(CTreeAnime::GetSetCount(), 1);
  EXPECT_EQ(CTreeAnime::GetModelCount(0), CTreeAnime::kMaxModels);
  EXPECT_EQ(CTreeAnime::FindSet("m150"), nullptr);
}

}  // namespace
