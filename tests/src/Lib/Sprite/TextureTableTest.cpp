/*
 * Checks the table of named texture records: how a load finds or fills a record, how holders are
 * counted, which files are refused, and that all memory goes back. The tests write generated files
 * into a scratch folder and load them under a key. A key already in the table yields the same
 * record with one more holder, and the last release empties that record. The fixture compares the
 * main heap's used total before and after each test, so a test that leaves lasting blocks behind
 * must add them to heapInUse_. Records outside the table and their blocks in GS memory are covered
 * too.
 */
#include "Lib/Sprite/Texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "FileDeviceScope.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Texture/Tim2.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/Slz.h"
#include "fixtures/Tim2File.h"

using fixtures::Bytes;

namespace {

// A table of 256 records in a scratch working folder; at the end the table is gone and every block
// it took from the game heap has gone back.
class TextureTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The heap serves the whole process and may already exist from an earlier test.
    if (!GetMainHeap()) InitMemory();
    // Taken before the device and the table exist, so TearDown has to remove both before it
    // compares.
    heapInUse_ = GetMainHeap()->GetUsedTotal();
    device_.emplace();
    Texture_CreateTable(256);
  }
  void TearDown() override {
    // A count of 0 removes the table along with any records a test still holds.
    Texture_CreateTable(0);
    device_.reset();
    EXPECT_EQ(GetMainHeap()->GetUsedTotal(), heapInUse_);
  }
  void Write(const std::string& name, const Bytes& bytes) {
    fixtures::WriteBytes(device_->Folder() / name, bytes);
  }
  void Remove(const std::string& name) { std::filesystem::remove(device_->Folder() / name); }
  // inUse is 1 for a taken record and 0 for a free one, so the sum is the number of records taken.
  int InUse() const {
    int n = 0;
    for (int i = 0; i < Texture_GetTableCount(); ++i) n += Texture_GetRecord(i)->inUse;
    return n;
  }

  std::optional<support::FileDeviceScope> device_;
  std::uint32_t heapInUse_ = 0;
};

}  // namespace

TEST_F(TextureTable, SameNameTwiceIsOneReadAndTwoHolders) {
  Write("a.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(8, 4)));
  TexRecord* first = Texture_Load("a.tm2", "a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->refCount, 1);
  EXPECT_STREQ(first->name, "a");
  // Without the file the second load can only have come from the table.
  Remove("a.tm2");
  TexRecord* second = Texture_Load("a.tm2", "a");
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->refCount, 2);
  Texture_Release(first);
  EXPECT_EQ(first->refCount, 1);
  EXPECT_EQ(first->inUse, 1);
  // The last holder's release clears the name and the image, which also makes the key unknown to
  // the table.
  Texture_Release(first);
  EXPECT_EQ(first->inUse, 0);
  EXPECT_EQ(first->name[0], 0);
  EXPECT_EQ(first->image, nullptr);
  // A third load reads the file again: it is gone, so nothing.
  EXPECT_EQ(Texture_Load("a.tm2", "a"), nullptr);
  // The new file is 2 pixels wide where the old one was 8, so the width proves that the file was
  // read again.
  Write("a.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(2, 2)));
  TexRecord* third = Texture_Load("a.tm2", "a");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->picture.width, 2);
  Texture_Release(third);
  Texture_Release(nullptr);
  Texture_Release(third);  // a free record has no holder left to drop
  EXPECT_EQ(third->refCount, 0);
}

TEST_F(TextureTable, TheNameIsTheKey) {
  Write("a.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(8, 4)));
  Write("b.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(16, 16)));
  TexRecord* a = Texture_Load("a.tm2", "x");
  // Key "x" is already held, so b.tm2 is never read: the width stays 8, from a.tm2, rather than
  // 16.
  TexRecord* b = Texture_Load("b.tm2", "x");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->picture.width, 8);
  // Keys are compared with regard to case.
  EXPECT_EQ(Texture_Find("X"), nullptr);
  // Keys keep at most 31 characters.
  std::string longName(40, 'k');
  TexRecord* c = Texture_Load("b.tm2", longName.c_str());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::string(c->name), longName.substr(0, 31));
  // Two loads under "x" made two holders of one record, so it takes two releases.
  Texture_Release(a);
  Texture_Release(a);
  Texture_Release(c);
}

TEST_F(TextureTable, The257thNameFindsNoRecordAndTheMenuTableHoldsAThousand) {
  Write("t.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(2, 2)));
  // One file under 256 different keys takes 256 records, because records are told apart by key and
  // not by path.
  for (int i = 0; i < 256; ++i) ASSERT_NE(Texture_Load("t.tm2", std::to_string(i).c_str()), nullptr) << i;
  EXPECT_EQ(Texture_FindFree(), nullptr);
  EXPECT_EQ(Texture_Load("t.tm2", "256"), nullptr);
  EXPECT_NE(Texture_Load("t.tm2", "255"), nullptr);  // a name already held still works

  // The main menu's table: re-created empty with 1,000 records, and again with 256 when it ends.
  Texture_CreateTable(1000);
  // None of the 256 records was released; creating the table anew drops them all, whatever their
  // holder counts.
  EXPECT_EQ(InUse(), 0);
  for (int i = 0; i < 1000; ++i) ASSERT_NE(Texture_Load("t.tm2", std::to_string(i).c_str()), nullptr) << i;
  EXPECT_EQ(Texture_Load("t.tm2", "1000"), nullptr);
  Texture_CreateTable(256);
  EXPECT_EQ(Texture_GetTableCount(), 256);
  EXPECT_EQ(InUse(), 0);
  EXPECT_EQ(Texture_Find("0"), nullptr);
}

TEST_F(TextureTable, FilesThatAreNoPicturesAreRefused) {
  fixtures::Tim2Options clut2;
  clut2.id = "CLT2";
  Write("clut.tm2", fixtures::Tim2File(fixtures::Tim2Indexed4(4, 4), clut2));
  Bytes off = fixtures::Tim2File(fixtures::Tim2Direct32(4, 4));
  // The second byte of the "TIM2" mark turns from 49 to 4A, which is the value the expected
  // message prints.
  off[1] = 'J';
  Write("off.tm2", off);
  // A file with no pictures fails when picture 0 is asked for.
  Write("empty.tm2", fixtures::Tim2File(std::vector<fixtures::Tim2Picture>{}));
  // The pixels alone take 64 x 64 x 4 = 16,384 bytes, so cutting 100 bytes off the end leaves the
  // sizes in the headers larger than the file.
  Bytes truncated = fixtures::Tim2File(fixtures::Tim2Direct32(64, 64));
  truncated.resize(truncated.size() - 100);
  Write("cut.tm2", truncated);
  struct Case {
    const char* path;
    const char* line;
  } cases[] = {
      {"clut.tm2", ""},
      {"off.tm2", "Tim2CheckFileHedaer: TIM2 is broken 54,4A,4D,32\n"},
      {"empty.tm2", "Tim2GetPictureHeader: Illegal image no.(0)\n"},
      {"cut.tm2", "Tim2CheckFileHeader: TIM2 is damaged, picture 0: sizes past the end of the picture\n"},
      {"missing.tm2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Texture_Load(c.path, "t"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    // A refused file must not leave a record taken.
    EXPECT_EQ(InUse(), 0);
  }
}

TEST_F(TextureTable, PictureAndClutOfPictureZero) {
  // With format id 1 the first picture header starts at byte 128 instead of directly behind the
  // 16-byte file header.
  fixtures::Tim2Options at128;
  at128.formatId = 1;
  Bytes indexed = fixtures::Tim2File(fixtures::Tim2Indexed8(16, 8), at128);
  Write("i.tm2", indexed);
  fixtures::Tim2Picture unused = fixtures::Tim2Direct32(4, 4);
  unused.clutColors = 16;  // colours, but CLUT type 0
  Write("u.tm2", fixtures::Tim2File(unused));

  TexRecord* i = Texture_Load("i.tm2", "i");
  ASSERT_NE(i, nullptr);
  auto* image = static_cast<std::uint8_t*>(i->image);
  // The pixels follow the 48-byte picture header: 128 + 48 = 176, the offset compared further
  // down.
  EXPECT_EQ(static_cast<std::uint8_t*>(i->picture.data), image + 128 + 48);
  EXPECT_EQ(i->picture.width, 16);
  EXPECT_EQ(i->picture.height, 8);
  // 16 x 8 pixels of one byte take 128 bytes, and the CLUT comes right after them.
  EXPECT_EQ(static_cast<std::uint8_t*>(i->clut), image + 128 + 48 + 128);
  EXPECT_EQ(std::memcmp(i->picture.data, indexed.data() + 176, 128), 0);
  EXPECT_EQ(TexRecord_GetState(i), 1u);
  // tex0 points into the record itself, so a record copied byte by byte would still point at the
  // registers of the first one.
  EXPECT_EQ(i->tex0, &i->regs.tex0.data);

  TexRecord* u = Texture_Load("u.tm2", "u");
  ASSERT_NE(u, nullptr);
  // The CLUT type decides, not the number of colours.
  EXPECT_EQ(u->clut, nullptr);
  Texture_Release(i);
  Texture_Release(u);
}

TEST_F(TextureTable, PackedFiles) {
  Bytes tim2 = fixtures::Tim2File(fixtures::Tim2Indexed4(16, 16));
  Write("p.tm2", fixtures::SlzChain({tim2}, 1));
  Write("plain.tm2", tim2);
  // Forty bytes of value 7 unpack without trouble but are no TIM2 file.
  Write("bad.tm2", fixtures::SlzChain({Bytes(40, 7)}, 0));
  // Only the first 20 bytes of a good chain are kept, so its packed data breaks off.
  Bytes broken = fixtures::SlzChain({tim2}, 1);
  broken.resize(20);
  Write("broken.tm2", broken);
  Bytes huge = fixtures::SlzChain({tim2}, 1);
  // 2,147,483,632 in decimal, the number the message must show. The size is refused against what
  // the heap holds.
  std::uint32_t hugeSize = 0x7FFFFFF0u;
  std::memcpy(huge.data() + 8, &hugeSize, 4);  // the unpacked size of block 0
  Write("huge.tm2", huge);
  // SetHeapAllocMode returns the mode it replaces. The earlier mode is kept here and put back at
  // the end of the test.
  std::int32_t mode = SetHeapAllocMode(0);

  TexRecord* p = Texture_LoadSlz("p.tm2", "p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p->image, tim2.data(), tim2.size()), 0);
  EXPECT_EQ(SetHeapAllocMode(0), 0);  // the mode in force before is back
  // The second load finds the key in the table and only adds a holder.
  EXPECT_EQ(Texture_LoadSlz("p.tm2", "p"), p);
  EXPECT_EQ(p->refCount, 2);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Texture_LoadSlz("plain.tm2", "plain"), nullptr);  // not an SLZ chain
  EXPECT_EQ(Texture_LoadSlz("bad.tm2", "bad"), nullptr);      // unpacks to no TIM2 file
  EXPECT_EQ(Texture_LoadSlz("broken.tm2", "broken"), nullptr);
  EXPECT_EQ(Texture_LoadSlz("none.tm2", "none"), nullptr);
  EXPECT_EQ(Texture_LoadSlz("huge.tm2", "huge"), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Texture_LoadSlz: huge.tm2 unpacks to 2147483632 bytes, more than the heap holds\n"),
            std::string::npos)
      << out;
  // Only p is left; the five refused files hold no records.
  EXPECT_EQ(InUse(), 1);
  Texture_Release(p);
  Texture_Release(p);
  SetHeapAllocMode(mode);
}

TEST_F(TextureTable, StandAloneRecordsAndVideoMemory) {
  // The GS memory manager's own records stay for the process.
  std::uint32_t before = GetMainHeap()->GetUsedTotal();
  g_GsMemoryMgr.Init();
  g_GsMemoryMgr.AddRegion(0, 1 << 20, 1);
  // Only what the manager took is added to the expected total, so TearDown still notices any other
  // block left over.
  heapInUse_ += GetMainHeap()->GetUsedTotal() - before;
  Bytes file = fixtures::Tim2File(fixtures::Tim2Direct32(8, 8));
  auto* image = static_cast<std::uint8_t*>(MemAlloc(file.size(), __FILE__, __LINE__, 16));
  std::memcpy(image, file.data(), file.size());
  TexRecord record;
  testing::internal::CaptureStdout();
  // One byte short of the real size, so the picture reaches past the end and the record is not set
  // up.
  EXPECT_EQ(Texture_CreateFromTim2(&record, "s", image, static_cast<std::uint32_t>(file.size()) - 1),
            nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(record.inUse, 0);  // the image stays the caller's
  ASSERT_EQ(Texture_CreateFromTim2(&record, "s", image, static_cast<std::uint32_t>(file.size())), &record);
  EXPECT_EQ(Texture_Find("s"), nullptr);  // never found by name

  // Passing the record to AllocN ties it to the manager, which shows as queued = 1. Both blocks
  // belong to the same record.
  record.imageBlock = g_GsMemoryMgr.AllocN(8192, 0, 0, 0, 1, &record, 256, __FILE__, __LINE__, 0);
  record.clutBlock = g_GsMemoryMgr.AllocN(1024, 0, 0, 0, 1, &record, 256, __FILE__, __LINE__, 0);
  ASSERT_TRUE(record.imageBlock && record.clutBlock);
  EXPECT_EQ(record.queued, 1);
  // Gives back both blocks and takes the record off the manager's books; the image in main memory
  // stays.
  TexRecord_FreeVram(&record);
  EXPECT_EQ(record.imageBlock, nullptr);
  EXPECT_EQ(record.clutBlock, nullptr);
  EXPECT_EQ(record.queued, 0);
  EXPECT_EQ(g_GsMemoryMgr.UsedListHead(), nullptr);
  EXPECT_EQ(record.image, image);  // the image is not the destructor's
  // The test never frees the image itself. This release has to do it, or the heap check in
  // TearDown fails.
  Texture_Release(&record);
}

TEST_F(TextureTable, RecreatingTheTableGivesBackTheImagesStillHeld) {
  Write("a.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(32, 32)));
  // Two keys, two records, and neither is released before the table is made anew.
  ASSERT_NE(Texture_Load("a.tm2", "a"), nullptr);
  ASSERT_NE(Texture_Load("a.tm2", "b"), nullptr);
  Texture_CreateTable(256);
  EXPECT_EQ(InUse(), 0);
  // TearDown checks that the heap holds nothing more than before.
}

TEST_F(TextureTable, ARecordThatGoesAwayLeavesTheLinearTextureList) {
  std::uint32_t before = GetMainHeap()->GetUsedTotal();
  g_GsMemoryMgr.Init();
  g_GsMemoryMgr.AddRegion(0, 1 << 20, 1);
  heapInUse_ += GetMainHeap()->GetUsedTotal() - before;
  g_GsMemoryMgr.SetSimpleAddressCalc(true);
  ASSERT_EQ(g_GsMemoryMgr.SetMode(1), 0);
  Write("a.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)));
  TexRecord* a = Texture_Load("a.tm2", "a");
  TexRecord* b = Texture_Load("a.tm2", "b");
  ASSERT_TRUE(a && b);
  // In this mode each allocation links its record to the one before, so a leads to b.
  ASSERT_NE(g_GsMemoryMgr.AllocN(256, 0, 0, 0, 1, a, 256, __FILE__, __LINE__, 0), nullptr);
  ASSERT_NE(g_GsMemoryMgr.AllocN(256, 0, 0, 0, 1, b, 256, __FILE__, __LINE__, 0), nullptr);
  EXPECT_EQ(TexRecord_GetNext(a), b);
  // One record leaves by its last release and the other with the table. Each has to unlink itself,
  // or the manager would later walk into freed memory.
  Texture_Release(a);
  Texture_CreateTable(256);          // b's record goes with the table
  g_GsMemoryMgr.FreeUnlocked(true);  // walks nothing that has gone
  // Address 0 shows that the region is handed out from its start again.
  EXPECT_EQ(g_GsMemoryMgr.AllocN(256, 0, 0, 0, 1, nullptr, 256, __FILE__, __LINE__, 0)->address, 0u);
  // The manager is global and outlives the test, so its settings are put back for the tests that
  // follow.
  g_GsMemoryMgr.SetMode(0);
  g_GsMemoryMgr.SetSimpleAddressCalc(false);
}
