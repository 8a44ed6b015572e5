/*
 * Checks how CPackDir resolves paths inside a packed folder tree held in memory as one flat table
 * of numbered entries. PackDirBuilder makes well-formed images, while BuildRawPackDir takes the
 * entry fields directly, so that a test can make them contradict each other. The view points into
 * the caller's bytes, so an image has to stay in place while the view is used. Attach comes first;
 * path calls then start from the current folder, which ChangeDir moves.
 */
#include "Lib/File/PackDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "fixtures/PackDir.h"

using fixtures::Bytes;
using fixtures::PackDirBuilder;

namespace {

// 0 root, 1 a.tm2, 2 sub/, 3 sub/b.gom, 4 c.col
PackDirBuilder FiveEntries() {
  // Entries are numbered in the order of adding, and a folder gets its number just before its
  // first file, so sub/b.gom creates entries 2 and 3.
  PackDirBuilder t;
  t.File("a.tm2", "AAAA").File("sub/b.gom", "BBBBBB").File("c.col", "CC");
  return t;
}

}  // namespace

TEST(PackDir, AttachRefusesNullAndWrongMagic) {
  Bytes image = FiveEntries().BuildPack();
  CPackDir view;
  EXPECT_FALSE(view.Attach(nullptr, 0));
  Bytes wrong = image;
  wrong[0] ^= 1;
  EXPECT_FALSE(view.Attach(wrong.data(), wrong.size()));
  EXPECT_FALSE(view.IsValid());
  ASSERT_TRUE(view.Attach(image.data(), image.size()));
  EXPECT_EQ(view.GetCount(), 5u);
  // A refused attach leaves the view as it was.
  EXPECT_FALSE(view.Attach(wrong.data(), wrong.size()));
  EXPECT_EQ(view.GetImage(), image.data());
}

TEST(PackDir, FiveEntryTreeResolves) {
  Bytes image = FiveEntries().BuildPack();
  CPackDir view(image.data(), image.size());
  ASSERT_TRUE(view.IsValid());
  // Here "" and "." name the root, the current folder, and ".." cannot climb above it. A slash
  // right after another goes back to the root like a leading one, so sub//c.col finds the root's
  // c.col (4) although sub holds no such file. Names have to match in full: b.go and b.gomx both
  // miss b.gom.
  const struct {
    const char* path;
    int entry;
  } cases[] = {
      {"c.col", 4},       {"sub/b.gom", 3},    {"a.tm2", 1},      {"sub", 2},       {"sub/", 2},
      {"/sub/b.gom", 3},  {"b.gom", -1},       {"a.tm2/x", -1},   {"", 0},          {".", 0},
      {"./c.col", 4},     {"sub/../c.col", 4}, {"sub//c.col", 4}, {"SUB/B.GOM", 3}, {"sub/b.go", -1},
      {"sub/b.gomx", -1}, {"..", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(view.Lookup(c.path), c.entry) << c.path;
}

TEST(PackDir, CaseInsensitiveOnlyForAsciiLetters) {
  PackDirBuilder t;
  t.File("model/abc.gom", "x").File("\x83\x41.tm2", "y").File("\xE9x", "z");
  Bytes image = t.BuildPack();
  CPackDir view(image.data(), image.size());
  EXPECT_EQ(view.Lookup("Model/ABC.GOM"), 2);
  EXPECT_EQ(view.Lookup("model/abc.go"), -1);
  EXPECT_EQ(view.Lookup("model/abc.gomx"), -1);
  // 'A' as the second byte of a double-byte character also folds; bytes 0x80 and above never do.
  EXPECT_EQ(view.Lookup("\x83\x61.TM2"), 3);
  EXPECT_EQ(view.Lookup("\xC9x"), -1);
  EXPECT_EQ(view.Lookup("\xE9X"), 4);
}

// A component with more path after it has to be a folder, so x/y passes over file x even when that
// comes first. As the last component, x takes whichever entry comes first in the table.
TEST(PackDir, FileAndFolderOfTheSameName) {
  PackDirBuilder fileFirst;
  fileFirst.File("x", "file").File("x/y", "inner");
  Bytes image = fileFirst.BuildPack();  // 1 file x, 2 folder x, 3 x/y
  CPackDir view(image.data(), image.size());
  EXPECT_EQ(view.Lookup("x/y"), 3);
  EXPECT_EQ(view.Lookup("x"), 1);
  PackDirBuilder dirFirst;
  dirFirst.File("x/y", "inner").File("x", "file");
  Bytes image2 = dirFirst.BuildPack();  // 1 folder x, 2 x/y, 3 file x
  CPackDir view2(image2.data(), image2.size());
  EXPECT_EQ(view2.Lookup("x"), 1);
  EXPECT_EQ(view2.Lookup("x/y"), 2);
}

TEST(PackDir, ChangeDirAndRelativePaths) {
  PackDirBuilder t;
  t.File("a.tm2", "root").File("menu/a.tm2", "menu").File("menu/deep/z", "z");
  Bytes image = t.BuildPack();
  CPackDir view(image.data(), image.size());
  ASSERT_TRUE(view.ChangeDir("menu"));
  // GetData has to run before GetFoundSize, which reports the entry last found. A miss gives "-",
  // since the size would still be that of an earlier hit.
  auto text = [&](const char* path) {
    const void* p = view.GetData(path);
    return p ? std::string(static_cast<const char*>(p), view.GetFoundSize()) : std::string("-");
  };
  EXPECT_EQ(text("a.tm2"), "menu");
  EXPECT_EQ(text("../a.tm2"), "root");
  EXPECT_EQ(text("/a.tm2"), "root");
  EXPECT_EQ(text("./a.tm2"), "menu");
  EXPECT_EQ(text("deep/../a.tm2"), "menu");
  int before = view.GetCurrentDir();
  EXPECT_FALSE(view.ChangeDir("a.tm2"));
  EXPECT_FALSE(view.ChangeDir("nothing"));
  EXPECT_EQ(view.GetCurrentDir(), before);
  EXPECT_TRUE(view.ChangeDir("/"));
  EXPECT_EQ(view.GetCurrentDir(), 0);
}

TEST(PackDir, FindAndGetData) {
  Bytes image = FiveEntries().BuildPack();
  CPackDir view(image.data(), image.size());
  std::uint32_t size = 99;
  EXPECT_EQ(view.Find("sub", &size), -1);
  EXPECT_EQ(size, 0u);
  std::int32_t off = view.Find("sub/b.gom", &size);
  ASSERT_GE(off, 0);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(std::memcmp(image.data() + off, "BBBBBB", 6), 0);
  // Find reports only through its return value and size; GetData is what records the found entry,
  // so there is none yet.
  EXPECT_EQ(view.GetFoundSize(), 0u);
  ASSERT_NE(view.GetData("c.col"), nullptr);
  EXPECT_EQ(view.GetFoundSize(), 2u);
  EXPECT_EQ(view.GetData("missing"), nullptr);
  EXPECT_EQ(view.GetFoundSize(), 2u);  // a miss keeps the last found entry
  PackEntry e;
  ASSERT_TRUE(view.FindFile("a.tm2", &e));
  EXPECT_EQ(std::memcmp(PackEntry_GetData(&e), "AAAA", 4), 0);
  EXPECT_EQ(PackEntry_GetSize(&e), 4u);
  EXPECT_FALSE(view.FindFile("sub", &e));
}

TEST(PackDir, DamagedImagesFailCleanly) {
  // Entry table beyond the image, a count larger than the image, a name offset outside it, a
  // subtree that ends before it starts, data beyond the image, a parent index out of range.
  Bytes good = FiveEntries().BuildPack();
  CPackDir view;
  Bytes farTable = good;
  farTable[4] = 0xF0;
  farTable[5] = 0xFF;
  EXPECT_FALSE(view.Attach(farTable.data(), farTable.size()));
  Bytes bigCount = fixtures::BuildRawPackDir({{"", true, 0, 5000}, {"a", false, 0, 1}});
  EXPECT_FALSE(view.Attach(bigCount.data(), bigCount.size()));
  Bytes header = good;
  header.resize(10);
  EXPECT_FALSE(view.Attach(header.data(), header.size()));

  Bytes badName = fixtures::BuildRawPackDir({{"", true, 0, 2}, {"a", false, 0, 1}});
  // Entry 1 starts at byte 28, after the 16-byte header and the 12-byte root entry. Attach accepts
  // the image, so Lookup itself has to reject the bad name offset.
  badName[16 + 12] = 0xFF;
  badName[16 + 13] = 0xFF;
  ASSERT_TRUE(view.Attach(badName.data(), badName.size()));
  EXPECT_EQ(view.Lookup("a"), -1);

  // A folder's last field is the index just past its subtree. Entry 1 ends at 1, so stepping over
  // d to reach a would land on d again without end; Lookup has to give up instead.
  Bytes loop = fixtures::BuildRawPackDir({{"", true, 0, 3}, {"d", true, 0, 1}, {"a", false, 0, 1}});
  ASSERT_TRUE(view.Attach(loop.data(), loop.size()));
  EXPECT_EQ(view.Lookup("a"), -1);

  Bytes farData = fixtures::BuildRawPackDir({{"", true, 0, 2}, {"a", false, 0x7FFFFFF0, 100}});
  ASSERT_TRUE(view.Attach(farData.data(), farData.size()));
  // Lookup needs only the table and still finds a; GetData has to check the range. 0x7FFFFFF0 +
  // 100 is 0x80000054, too large for a signed 32-bit offset.
  EXPECT_EQ(view.Lookup("a"), 1);
  EXPECT_EQ(view.GetData("a"), nullptr);

  Bytes badParent = fixtures::BuildRawPackDir({{"", true, 0, 3}, {"d", true, 900, 3}, {"a", false, 0, 0}});
  ASSERT_TRUE(view.Attach(badParent.data(), badParent.size()));
  // The parent index 900 matters only when a path climbs with "..", so d/a still resolves.
  EXPECT_EQ(view.Lookup("d/../a"), -1);
  EXPECT_EQ(view.Lookup("d/a"), 2);
}

TEST(PackDir, RandomAndTruncatedImagesStayInBounds) {
  PackDirBuilder t;
  t.File("a.tm2", "1").File("sub/b.gom", "22").File("sub/deep/c", "3").File("d.col", "4").Dir("empty");
  Bytes good = t.BuildPack();
  const char* paths[] = {"a.tm2",         "sub/b.gom", "sub/deep/c",          "../x",
                         "/sub/../d.col", "empty/",    "sub/deep/../../a.tm2"};
  std::mt19937 rng(99);
  for (int round = 0; round < 20000; ++round) {
    Bytes image = good;
    if (round % 3 == 0) image.resize(rng() % (good.size() + 1));
    int flips = 1 + int(rng() % 6);
    for (int k = 0; k < flips && !image.empty(); ++k)
      image[16 + rng() % (image.size() > 16 ? image.size() - 16 : 1) % image.size()] = std::uint8_t(rng());
    Bytes exact(image);  // exactly sized, so that ASan catches any read past the end
    CPackDir view;
    if (!view.Attach(exact.data(), exact.size())) continue;
    for (const char* p : paths) {
      view.Lookup(p);
      view.GetData(p);
      // From the second path on, lookups start in sub if the damaged image still has it, which
      // also exercises a current folder other than the root.
      view.ChangeDir("sub");
    }
  }
}
