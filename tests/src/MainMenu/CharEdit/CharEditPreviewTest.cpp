// The preview's request lists (only what changed since the slot was last queued), the job's passes
// with a stop, the swap's pace, and the file cache with its limit and unreadable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FileDeviceScope.h"
#include "Lib/File/FileDevice.h"
#include "fixtures/GolferModel.h"
#include "fixtures/PackDir.h"
#include "fixtures/Slz.h"
#include "LogTail.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/Memory/MainHeap.h"
#include "MainMenu/CharEdit/CharEditPreview.h"
#include "MainMenu/CharEdit/CharEditSelection.h"

namespace {

// Fixture for the loader that fills the two preview slots. A look is queued as one list of
// requests per slot, a step or a job pass runs a list, and a swap hands over a slot whose list has
// run. All of this lives in the one state that CharEdit_Loader returns, so it outlasts a test and
// SetUp has to put it back by hand.
class CharEditPreviewLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static local runs InitMemory on the first SetUp only; the later tests of this fixture
    // share that heap.
    static const bool heap = [] {
      InitMemory();
      return true;
    }();
    (void)heap;
    CharEditLoaderState& st = CharEdit_Loader();
    for (int s = 0; s < 2; ++s) {
      st.lists[s].clear();
      st.slotState[s] = 0;
      CharEdit_ResetPreviewCache(s);
    }
    st.currentSlot = 0;
    st.skip = st.busy = st.swapDelay = 0;
    // -1 matches no sex and no build, so a 0 or 1 found here later can only come from a list that
    // has run.
    st.shownSex = st.shownBuild = -1;
    CharEdit_InitSelection(&sel_);
    sel_.sex = 1;
  }
  // Cached files stay in the shared loader state, and the totals expected below count from an
  // empty cache.
  void TearDown() override { CharEdit_FreeFileCache(); }

  CharaLook Look() const {
    CharaLook look;
    CharEdit_BuildLook(sel_, &look);
    return look;
  }
  void QueueBoth() {
    const CharaLook look = Look();
    CharEdit_QueuePreview(look, 0);
    CharEdit_QueuePreview(look, 1);
  }
  // Turns a slot's list into one letter per request, in list order, by using the kind as an index:
  // 0 to 4 give T, M, P, U and K.
  static std::string Kinds(int slot) {
    std::string k;
    for (const CharEditRequest& r : CharEdit_Loader().lists[slot]) k += "TMPUK"[r.kind];
    return k;
  }
  // Steps each slot directly, so the job's waiting passes and the swap's pace play no part. One
  // step runs a slot's whole list.
  static void RunAll() {
    for (int s = 0; s < 2; ++s) {
      CharEdit_LoaderStep(s);
    }
  }

  CharEditSelection sel_;
};

TEST_F(CharEditPreviewLists, AFirstQueueIsWholeAndAShoesChangeOneTexture) {
  QueueBoth();
  const CharaLook look = Look();
  int textures = 0, parts = 0;
  for (int t = 0; t < kCharaTextureSlots; ++t) textures += look.texture[t] != kCharaAbsent;
  for (int p = 0; p < kCharaMeshParts; ++p) parts += look.part[p] != kCharaAbsent;
  // The expected order is one U, a T for each texture present, an M for the core, an M for each
  // part present, an M for the animation and a K. The core therefore sits at index textures + 1,
  // and the animation just before the last entry.
  const std::string whole = "U" + std::string(textures, 'T') + "M" + std::string(parts, 'M') + "MK";
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(Kinds(s), whole) << s;
    const auto& list = CharEdit_Loader().lists[s];
    EXPECT_EQ(list[textures + 1].path, "charaedit/woman/small/core/core.gom");
    EXPECT_EQ(list[textures + 1].name, "core");
    EXPECT_EQ(list[list.size() - 2].path, "charaedit/woman/anime/small/ca00_00_00.anm");
    EXPECT_EQ(list[list.size() - 2].name, "anime");
    EXPECT_EQ(list.back().sex, 1);
  }
  RunAll();
  // The shown sex and build change when the lists run, not when they are queued.
  EXPECT_EQ(CharEdit_Loader().shownSex, 1);
  EXPECT_EQ(CharEdit_Loader().shownBuild, 0);

  // One changed choice leaves every other word of the look as it was, so each list holds a single
  // texture. Choice 6 becomes the three-digit folder 006.
  sel_.choices[1][CHAREDIT_ROW_SHOES] = 6;
  QueueBoth();
  for (int s = 0; s < 2; ++s) {
    ASSERT_EQ(Kinds(s), "T") << s;
    EXPECT_EQ(CharEdit_Loader().lists[s][0].path, "charaedit/woman/texture/Shoes/006/shoes.tm2");
  }
  RunAll();
  QueueBoth();
  EXPECT_EQ(Kinds(0), "") << "the same look again queues nothing";
}

TEST_F(CharEditPreviewLists, ABuildChangeRebuildsWhole) {
  QueueBoth();
  RunAll();
  // Body choice 3 belongs to build 1 while the choice 0 queued before it belongs to build 0, so
  // single textures are not enough and the list runs from U to K again.
  sel_.choices[1][CHAREDIT_ROW_BODY] = 3;
  QueueBoth();
  for (int s = 0; s < 2; ++s) {
    const std::string k = Kinds(s);
    EXPECT_EQ(k.front(), 'U');
    EXPECT_EQ(k.substr(k.size() - 2), "MK");
    EXPECT_EQ(CharEdit_Loader().lists[s].back().build, 1);
  }
  RunAll();
  EXPECT_EQ(CharEdit_Loader().shownBuild, 1);
}

TEST_F(CharEditPreviewLists, AStopDiscardsBothListsAndTheJobEndsTwoPassesLater) {
  QueueBoth();
  CharEdit_StopLoader();
  EXPECT_EQ(CharEdit_Loader().currentSlot, -1);
  // The stop only sets the counter; the lists survive until the job has counted it down. The pass
  // from 2 to 1 returns false and leaves them alone, the next one clears both and returns true.
  EXPECT_EQ(CharEdit_Loader().skip, 2);
  EXPECT_FALSE(CharEdit_LoaderJob()) << "the first pass only waits";
  EXPECT_FALSE(CharEdit_Loader().lists[0].empty());
  EXPECT_TRUE(CharEdit_LoaderJob());
  EXPECT_TRUE(CharEdit_Loader().lists[0].empty());
  EXPECT_TRUE(CharEdit_Loader().lists[1].empty());
  EXPECT_EQ(CharEdit_Loader().shownSex, -1) << "the mark was discarded unrun";
  EXPECT_EQ(CharEdit_Loader().currentSlot, 0) << "the next start begins with slot 0";
  EXPECT_TRUE(CharEdit_IsLoaderIdle());
}

TEST_F(CharEditPreviewLists, ASwapTakesFinishedSlotsOnlyTwoFramesApart) {
  QueueBoth();
  // Nothing has run yet, so the current slot is not finished and the swap answers -1.
  EXPECT_EQ(CharEdit_SwapPreview(), -1);
  EXPECT_FALSE(CharEdit_LoaderJob());  // slot 0's list
  EXPECT_EQ(CharEdit_SwapPreview(), 0);
  EXPECT_EQ(CharEdit_Loader().currentSlot, 1);
  EXPECT_FALSE(CharEdit_LoaderJob());  // slot 1's list
  // Slot 1 is finished by now, but the last swap started a delay. Only swap calls follow, so it is
  // these calls that count it down: two are refused and the third hands over slot 1.
  EXPECT_EQ(CharEdit_SwapPreview(), -1);
  EXPECT_EQ(CharEdit_SwapPreview(), -1);
  EXPECT_EQ(CharEdit_SwapPreview(), 1);
  EXPECT_EQ(CharEdit_Loader().currentSlot, 0);
}

TEST_F(CharEditPreviewLists, TheCacheGivesCopiesKeepsWithinItsLimitAndReportsUnreadableFiles) {
  support::FileDeviceScope device;
  LogTail log((device.Folder().UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt").string());
  std::filesystem::create_directories(device.Folder() / "charaedit");
  std::ofstream(device.Folder() / "charaedit/a.bin", std::ios::binary) << "abcdef";
  // No previews are created in this test, so it gives the cache its empty buckets itself.
  CharEdit_Loader().cache.assign(CharEditLoaderState::kBuckets, {});
  CharEdit_Loader().cacheLimit = 1000;
  std::uint32_t size = 0;
  std::uint8_t* a = CharEdit_ReadFileCached("charaedit/a.bin", &size);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(size, 6u);
  // An entry counts 20 more than its contents: 6 + 20 = 26 here, and 3 + 20 = 23 for the second
  // file.
  EXPECT_EQ(CharEdit_Loader().cacheTotal, 26u);
  // With the file gone from the folder, the next read can only be served from memory.
  std::filesystem::remove(device.Folder() / "charaedit/a.bin");
  std::uint8_t* b = CharEdit_ReadFileCached("charaedit/a.bin", &size);
  ASSERT_NE(b, nullptr) << "a cached file is read from memory";
  EXPECT_NE(a, b) << "each caller owns its copy";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 6), "abcdef");
  HiMemFree(a);
  HiMemFree(b);

  // A limit of 0 keeps nothing, yet reads still work.
  std::ofstream(device.Folder() / "charaedit/b.bin", std::ios::binary) << "xyz";
  // The limit is checked before a read, not after it. The 26 already held are over 0 and are
  // dropped, then the new file is added, which leaves 23 and not 49.
  CharEdit_Loader().cacheLimit = 0;
  std::uint8_t* c = CharEdit_ReadFileCached("charaedit/b.bin", &size);
  ASSERT_NE(c, nullptr);
  HiMemFree(c);
  EXPECT_EQ(CharEdit_Loader().cacheTotal, 23u);
  c = CharEdit_ReadFileCached("charaedit/b.bin", &size);
  ASSERT_NE(c, nullptr);
  HiMemFree(c);
  EXPECT_EQ(CharEdit_Loader().cacheTotal, 23u) << "the cache was emptied before the read";

  EXPECT_EQ(CharEdit_ReadFileCached("charaedit/none.bin", &size), nullptr);
  EXPECT_EQ(size, 0u);
  const std::vector<std::string> lines = log.Take();
  // A single line also shows that none of the successful reads above logged anything.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "読み込み失敗 charaedit/none.bin\n");
}

TEST_F(CharEditPreviewLists, APackLendsItsFilesToTheRestOfItsListOnly) {
  support::FileDeviceScope device;
  LogTail log((device.Folder().UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt").string());
  std::filesystem::create_directories(device.Folder() / "charaedit");
  const fixtures::Bytes pack = fixtures::SlzChain(
      {fixtures::PackDirBuilder().File("charaedit/in.tm2", fixtures::GolferTexture(1)).BuildPack()}, 1);
  std::ofstream(device.Folder() / "charaedit/p.lza", std::ios::binary)
      .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  std::ofstream(device.Folder() / "charaedit/bad.lza", std::ios::binary) << "SLZ damaged";
  CharEdit_CreatePreviews();
  // The limit must leave room for the texture, because the last read of this test expects to find
  // it still cached.
  CharEdit_Loader().cacheLimit = 1u << 20;
  CharEdit_QueueTexture(0, "charaedit/in.tm2");  // before the pack: not found
  CharEdit_QueuePack(0, "charaedit/bad.lza");
  CharEdit_QueuePack(0, "charaedit/p.lza");
  CharEdit_QueueTexture(0, "charaedit/in.tm2");
  EXPECT_EQ(Kinds(0), "TPPT");
  // One step runs all four requests. The missing texture and the damaged pack are logged and the
  // list goes on, so the good pack still opens and the second request for the texture succeeds
  // without a third line.
  CharEdit_LoaderStep(0);
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr) << "the pack is the list's only";
  EXPECT_EQ(CharEdit_Loader().slotState[0], 2);
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "読み込み失敗 charaedit/in.tm2\n");
  EXPECT_EQ(lines[1], "golfer editor: pack charaedit/bad.lza is damaged\n");
  // The file read from the pack stays in the cache.
  std::uint32_t size = 0;
  // The texture was never a loose file in the folder and its pack is closed, so only the cache can
  // supply it.
  std::uint8_t* kept = CharEdit_ReadFileCached("charaedit/in.tm2", &size);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(size, fixtures::GolferTexture(1).size());
  HiMemFree(kept);
  CharEdit_DestroyPreviews();
}

}  // namespace
