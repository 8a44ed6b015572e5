#include "Lib/File/File.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstring>
#include <random>
#include <string>

#include "Addr32.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/FileNet.h"
#include "Lib/File/LoadFile.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/MainHeap.h"
#include "fixtures/DiskArchive.h"
#include "FileDeviceScope.h"

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::PackDirBuilder;

namespace {

Bytes Pattern(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(seed + i * 13 + i / 256);
  return b;
}

// Every test starts with a device as the game's start-up leaves it, in a scratch working folder.
class FileLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_heapInUse = GetMainHeap()->GetUsedTotal();
    m_device.emplace();
  }
  void TearDown() override {
    m_device.reset();
    FileNet_SetSocketLayer(nullptr);
    // Every block the file layer took from the game heap has gone back.
    EXPECT_EQ(GetMainHeap()->GetUsedTotal(), m_heapInUse);
  }
  support::ScratchFolder& Dir() { return m_device->Folder(); }
  std::optional<support::FileDeviceScope> m_device;
  std::uint32_t m_heapInUse = 0;
};

}  // namespace

TEST_F(FileLayer, HostFileSizesAreWholeSectors) {
  Bytes data = Pattern(3000, 1);
  fixtures::WriteBytes(Dir() / "Model/Ball.gom", data);
  CFile f;
  ASSERT_TRUE(f.Open("model/ball.GOM"));
  EXPECT_EQ(f.GetFlags(), 16u);
  EXPECT_EQ(f.GetSize(), 4096u);
  Bytes out(f.GetSize());
  EXPECT_EQ(f.ReadSync(out.data(), -1), 3000);
  EXPECT_EQ(f.GetProgress(), 32767);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
  // In parts: the last part is cut at the exact size.
  EXPECT_EQ(f.Seek(0, 0), 0);
  EXPECT_EQ(f.ReadSync(out.data(), 1000), 1000);
  EXPECT_EQ(f.GetCurrent(), 1000u);
  EXPECT_EQ(f.ReadSync(out.data() + 1000, 2500), 2000);
  EXPECT_EQ(f.ReadSync(out.data(), 10), 0);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
  // Asynchronous reads have finished on return.
  f.Seek(0, 0);
  Bytes async(4096);
  f.ReadAsync(async.data(), -1);
  EXPECT_TRUE(f.IsReady());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), async.begin()));
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_FALSE(f.Open("missing.gom"));
}

TEST_F(FileLayer, PreloadReadsIntoMemory) {
  Bytes data = Pattern(5000, 2);
  fixtures::WriteBytes(Dir() / "a.bin", data);
  CFile f;
  ASSERT_TRUE(f.Open("a.bin", 0, true));
  EXPECT_EQ(f.GetFlags(), FILE_MEMORY);
  EXPECT_EQ(f.GetSize(), 5000u);  // memory images report their exact size
  Bytes out(5000);
  EXPECT_EQ(f.ReadSync(out.data(), -1), 5000);
  EXPECT_EQ(out, data);
}

TEST_F(FileLayer, WriteCreatesOrEmptiesHostFile) {
  fixtures::WriteBytes(Dir() / "out.bin", Bytes(500, 1));
  CFile f;
  ASSERT_TRUE(f.Open("out.bin", 0x2010));
  f.Write("0123456789", 10);
  EXPECT_EQ(f.GetExactSize(), 10u);
  f.Close();
  EXPECT_EQ(fixtures::ReadBytes(Dir() / "out.bin"),
            Bytes({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  CFile g;
  ASSERT_TRUE(g.Open("new.bin", 0x2010));  // created
  EXPECT_TRUE(fs::exists(Dir() / "new.bin"));
  CFile r;
  ASSERT_TRUE(r.Open("new.bin"));
  EXPECT_LT(r.Write("x", 1), 0);  // read access: the host refuses
}

TEST_F(FileLayer, MemoryPackAndPackFile) {
  PackDirBuilder tree;
  tree.File("menu/title.tm2", Pattern(4000, 3)).File("font.ffn", "FONT");
  // The loader's road: an SLZ pack file unpacked whole, then a view on it.
  fixtures::WriteBytes(Dir() / "menu.lza", fixtures::BuildPackFile(tree, 2));
  Bytes packed = fixtures::ReadBytes(Dir() / "menu.lza");
  Bytes image(SlzData::GetSize(packed.data(), packed.size(), 0));
  ASSERT_TRUE(SlzData::Decode(packed.data(), packed.size(), image.data(), image.size(), 0));
  CPackDir pack(image.data(), image.size());
  ASSERT_TRUE(pack.IsValid());
  g_FileDevice.m_pCurPack = &pack;

  CFile f;
  ASSERT_TRUE(f.Open("MENU/Title.tm2"));
  EXPECT_EQ(f.GetFlags(), FILE_MEMORY);
  EXPECT_EQ(f.GetSize(), 4000u);
  EXPECT_EQ(pack.GetCurrentDir(), pack.Lookup("/menu"));  // the folder stays current
  f.Seek(3950, 0);
  Bytes out(100);
  EXPECT_EQ(f.ReadSync(out.data(), 100), 50);
  f.Seek(-10, 2);
  EXPECT_EQ(f.GetCurrent(), 3990u);
  ASSERT_TRUE(f.Open("font.ffn"));
  EXPECT_EQ(f.ReadSync(out.data(), -1), 4);
  EXPECT_FALSE(f.Open("menu/none.tm2"));
  EXPECT_FALSE(f.Open("nofolder/title.tm2"));
}

TEST_F(FileLayer, DiskArchiveEntries) {
  PackDirBuilder tree;
  tree.File("x.gom", Pattern(5000, 4)).File("sub/y.col", Pattern(100, 5)).File("z.bin", Pattern(2048, 6));
  fixtures::WriteDiskArchive(Dir().Path(), "DIMG0/MENU0", tree);
  ASSERT_EQ(g_FileDevice.MountArc("dimg0/menu0"), 0);
  CFile f;
  ASSERT_TRUE(f.Open("x.gom"));
  EXPECT_EQ(f.GetFlags(), FILE_ARCHIVE);
  EXPECT_EQ(f.GetSize(), 6144u);
  Bytes out(f.GetSize());
  EXPECT_EQ(f.ReadSync(out.data(), -1), 6144);  // whole sectors: the following data come along
  Bytes want = Pattern(5000, 4);
  EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin()));
  EXPECT_EQ(f.Seek(-2048, 2), 0);
  EXPECT_EQ(f.GetCurrent(), 4096u);
  EXPECT_EQ(f.Seek(1000, 0), 0);  // not a whole sector: logged and ignored
  EXPECT_EQ(f.GetCurrent(), 4096u);
  EXPECT_EQ(f.Seek(2048, 0), 0);
  EXPECT_EQ(f.ReadSync(out.data(), 100), 100);
  EXPECT_TRUE(std::equal(want.begin() + 2048, want.begin() + 2148, out.begin()));

  // While that entry is open the archive is passed over.
  CFile g;
  EXPECT_FALSE(g.Open("sub/y.col"));
  f.Close();
  ASSERT_TRUE(g.Open("sub/y.col"));
  EXPECT_EQ(g.GetSize(), 2048u);
  EXPECT_EQ(g.ReadSync(out.data(), 100), 100);
  Bytes y = Pattern(100, 5);
  EXPECT_TRUE(std::equal(y.begin(), y.end(), out.begin()));
  g.Close();
  // A folder the archive does not hold is passed over: the name is found at the root.
  ASSERT_TRUE(g.Open("a/b/x.gom"));
  EXPECT_EQ(g.GetSize(), 6144u);
  g.Close();
  ASSERT_TRUE(g.Open("z.bin"));
  EXPECT_EQ(g.GetSize(), 2048u);
}

// An entry reaching past its data file would size the reader's buffer from the directory alone:
// the archive refuses it and the loose file of that name is read instead.
TEST_F(FileLayer, ArchiveEntryPastTheDataFileIsRefused) {
  struct Row {
    std::uint32_t offset, size;
    bool fromArchive;
  } rows[] = {
      {0, 1125, true},          // the whole data file
      {0, 66000, false},        // 66 KB claimed in a 1,125-byte file
      {1024, 102, false},       // one byte past the end
      {1024, 101, true},        // ends at the end
      {0x7FFFF000, 10, false},  // starts far past the end
  };
  const Bytes loose = Pattern(300, 9);
  fixtures::WriteBytes(Dir() / "x.gom", loose);
  const Bytes arc = Pattern(1125, 4);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.size);
    fixtures::WriteBytes(Dir() / "R.qph", fixtures::BuildRawPackDir(
                                              {{"", true, 0, 2}, {"x.gom", false, row.offset, row.size}}));
    fixtures::WriteBytes(Dir() / "R.arc", arc);
    const int slot = g_FileDevice.MountArc("R");
    ASSERT_EQ(slot, 0);
    CFile f;
    ASSERT_TRUE(f.Open("x.gom"));
    EXPECT_EQ(f.GetFlags(), row.fromArchive ? FILE_ARCHIVE : FILE_HOST);
    Bytes out(f.GetSize());
    const int got = f.ReadSync(out.data(), -1);
    if (row.fromArchive) {
      EXPECT_TRUE(std::equal(arc.begin() + row.offset, arc.begin() + row.offset + row.size, out.begin()));
    } else {
      EXPECT_EQ(got, 300);
      EXPECT_TRUE(std::equal(loose.begin(), loose.end(), out.begin()));
    }
    f.Close();
    delete g_FileDevice.m_pArc[slot];
    g_FileDevice.m_pArc[slot] = nullptr;
  }
}

TEST_F(FileLayer, PackBeforeArchiveForReadingArchiveForWriting) {
  PackDirBuilder arcTree;
  arcTree.File("both.bin", "from-archive");
  fixtures::WriteDiskArchive(Dir().Path(), "ARC", arcTree);
  ASSERT_EQ(g_FileDevice.MountArc("ARC"), 0);
  PackDirBuilder packTree;
  packTree.File("both.bin", "from-pack");
  Bytes image = packTree.BuildPack();
  CPackDir pack(image.data(), image.size());
  g_FileDevice.m_pCurPack = &pack;
  CFile f;
  ASSERT_TRUE(f.Open("both.bin"));
  EXPECT_EQ(f.GetFlags(), FILE_MEMORY);
  f.Close();
  ASSERT_TRUE(f.Open("both.bin", 0x2010));
  EXPECT_EQ(f.GetFlags(), 0x2000u | FILE_ARCHIVE);
  EXPECT_LT(f.Write("x", 1), 0);  // archive entries are not written
}

TEST_F(FileLayer, MountLimitsAndDamagedDirectory) {
  PackDirBuilder tree;
  tree.File("a", "1");
  fixtures::WriteDiskArchive(Dir().Path(), "A", tree);
  for (int i = 0; i < FILE_ARCHIVE_SLOTS; ++i) ASSERT_EQ(g_FileDevice.MountArc("A"), i);
  EXPECT_EQ(g_FileDevice.MountArc("A"), -1);
  EXPECT_EQ(g_FileDevice.MountArc("missing"), -1);
  for (auto& arc : g_FileDevice.m_pArc) {
    delete arc;
    arc = nullptr;
  }
  // A directory without its magic, or without its data file, is not mounted.
  auto pair = tree.BuildDiskPair();
  pair.qph[0] ^= 0xFF;
  fixtures::WriteBytes(Dir() / "BAD.qph", pair.qph);
  fixtures::WriteBytes(Dir() / "BAD.arc", pair.arc);
  EXPECT_EQ(g_FileDevice.MountArc("BAD"), -1);
  fixtures::WriteBytes(Dir() / "HALF.qph", tree.BuildDiskPair().qph);
  EXPECT_EQ(g_FileDevice.MountArc("HALF"), -1);
  EXPECT_EQ(g_FileDevice.MountArc(std::string(300, 'n').c_str()), -1);
}

TEST_F(FileLayer, BaseFolderAndDefaultFlags) {
  fixtures::WriteBytes(Dir() / "data/x.tm2", Bytes(10, 1));
  g_FileDevice.SetBaseFolder("data/");
  EXPECT_STREQ(g_FileDevice.m_szBaseFolder, "data");
  CFile f;
  EXPECT_TRUE(f.Open("/x.tm2"));
  EXPECT_FALSE(f.Open("x.tm2"));
  g_FileDevice.SetBaseFolder("");
  EXPECT_STREQ(g_FileDevice.m_szBaseFolder, "");
  EXPECT_EQ(g_FileDevice.SetDefaultFlags(0x1234), 0x34u);
  g_FileDevice.SetDefaultFlags(16);
  EXPECT_FALSE(f.Open(("/" + std::string(300, 'p')).c_str()));
}

TEST_F(FileLayer, DiscFilesGoThroughThePerFrameRing) {
  Bytes data = Pattern(5000, 7);
  fixtures::WriteBytes(Dir() / "DIMG1/MOVIE.BIN", data);
  // An empty queue: polling changes nothing.
  g_FileDevice.ExecutePolling();
  EXPECT_EQ(g_FileDevice.m_nPollState, 0);
  EXPECT_EQ(g_FileDevice.m_nQueued, 0);

  CFile f;
  ASSERT_TRUE(f.Open("dimg1/movie.bin", FILE_DISC));
  EXPECT_EQ(f.GetSize(), 6144u);
  Bytes out(6144, 0xEE);
  f.ReadAsync(out.data(), 4096);
  EXPECT_FALSE(f.IsReady());
  EXPECT_EQ(g_FileDevice.m_nQueued, 1);
  g_FileDevice.ExecutePolling();  // frame 1: issued to the drive
  EXPECT_FALSE(f.IsReady());
  g_FileDevice.ExecutePolling();  // frame 2: completion collected
  EXPECT_TRUE(f.IsReady());
  EXPECT_EQ(g_FileDevice.m_nQueued, 0);
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 4096, out.begin()));
  EXPECT_EQ(f.GetCurrent(), 4096u);
  // A synchronous read polls the ring itself; sectors past the end read as zeros.
  EXPECT_EQ(f.ReadSync(out.data(), -1), 2048);
  EXPECT_TRUE(std::equal(data.begin() + 4096, data.end(), out.begin()));
  EXPECT_EQ(out[1000], 0);
  EXPECT_EQ(f.Seek(2048, 0), 0);
  f.Sync();
  EXPECT_EQ(f.GetCurrent(), 2048u);
  EXPECT_EQ(f.Seek(-4096, 1), -1);  // before the file
  EXPECT_FALSE(f.Open("dimg1/none.bin", FILE_DISC));
}

namespace {

// A scripted server: replies are handed out in the given pieces.
struct Script {
  std::vector<std::string> pieces;
  std::size_t next = 0;
  std::string sent;
} g_script;

const NetSocketLayer kScripted = {
    [] { return 3; },
    [](const char* host) { return host && *host ? 1 : 0; },
    [](int, const char*, int) { return 0; },
    [](int, const void* d, int n) {
      g_script.sent.append(static_cast<const char*>(d), std::size_t(n));
      return n;
    },
    [](int, void* b, int n) {
      if (g_script.next >= g_script.pieces.size()) return 0;
      const std::string& p = g_script.pieces[g_script.next++];
      int k = int(p.size()) < n ? int(p.size()) : n;
      std::memcpy(b, p.data(), std::size_t(k));
      return k;
    },
    [](int) { return 0; },
};

void Serve(std::vector<std::string> pieces) {
  g_script.pieces = std::move(pieces);
  g_script.next = 0;
  g_script.sent.clear();
}

}  // namespace

TEST_F(FileLayer, HttpTransfers) {
  CFile f;
  EXPECT_FALSE(f.Open("course.bin", FILE_NET));  // the platform's socket layer: nothing arrives
  FileNetTransfer t{nullptr, 0, 0};
  EXPECT_EQ(FileNet_Write(&t, "abc", 3), 0);  // a PUT that sent nothing does not succeed

  FileNet_SetSocketLayer(&kScripted);
  FileNet_SetHost("server");
  Serve({"HTTP/1.0 200 OK\r\nDate: x\r\nContent-Len", "gth: 10\r\n\r\n0123", "456789EXTRA"});
  ASSERT_TRUE(f.Open("course.bin", FILE_NET));
  EXPECT_EQ(g_script.sent,
            "GET /course.bin HTTP/1.0\r\nHost: server:80\r\nUser-Agent: CourseEditor/0.0\r\n\r\n");
  EXPECT_EQ(f.GetExactSize(), 10u);
  char buf[16] = {};
  EXPECT_EQ(f.ReadSync(buf, -1), 10);
  EXPECT_STREQ(buf, "0123456789");
  f.Close();

  Serve({"HTTP/1.0 404 Not Found\r\n\r\n"});
  EXPECT_FALSE(f.Open("course.bin", FILE_NET));
  Serve({"HTTP/1.0 200 OK\r\nContent-length: 5\r\n"});  // the header never ends
  EXPECT_FALSE(f.Open("course.bin", FILE_NET));

  Serve({"HTTP/1.0 200 OK\r\n\r\n"});
  ASSERT_TRUE(f.Open("up.bin", 0x2000 | FILE_NET));
  EXPECT_EQ(f.Write("abc", 3), 1);
  EXPECT_NE(g_script.sent.find("PUT /up.bin HTTP/1.0\r\n"), std::string::npos);
  EXPECT_NE(g_script.sent.find("Content-length: 3\r\n\r\nabc\r\n"), std::string::npos);
  FileNet_SetHost("");
  EXPECT_FALSE(f.Open("course.bin", FILE_NET));  // unknown host
}

TEST_F(FileLayer, LoadFileReadsWholeFile) {
  std::uint32_t before = GetMainHeap()->GetUsedTotal();
  EXPECT_EQ(LoadFile("missing.bin"), nullptr);
  EXPECT_EQ(GetMainHeap()->GetUsedTotal(), before);  // nothing allocated
  Bytes data = Pattern(3000, 8);
  fixtures::WriteBytes(Dir() / "whole.bin", data);
  auto* block = static_cast<std::uint8_t*>(LoadFile("whole.bin"));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(addr32::Fits(block));  // a game-heap block, usable in 32-bit fields
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
  EXPECT_EQ(GetMainHeap()->GetUsedTotal(), before + 4096);  // whole sectors
  EXPECT_TRUE(std::equal(data.begin(), data.end(), block));
  MemFree(block);
}

// Damaged archive directories and server replies, under the sanitizer build: nothing may read or
// write out of bounds, whatever the bytes say.
TEST_F(FileLayer, RandomDirectoriesAndRepliesStayInBounds) {
  PackDirBuilder tree;
  tree.File("a.gom", Pattern(3000, 1)).File("sub/b.col", Pattern(10, 2)).File("sub/deep/c", "c");
  auto pair = tree.BuildDiskPair();
  std::mt19937 rng(4242);
  const char* paths[] = {"a.gom", "sub/b.col", "sub/deep/c", "x/a.gom", "../sub/b.col"};
  for (int round = 0; round < 300; ++round) {
    Bytes qph = pair.qph;
    if (round % 2) qph.resize(rng() % (qph.size() + 1));
    for (int k = 0; k < 4 && qph.size() > 16; ++k) qph[16 + rng() % (qph.size() - 16)] = std::uint8_t(rng());
    fixtures::WriteBytes(Dir() / "R.qph", qph);
    fixtures::WriteBytes(Dir() / "R.arc", pair.arc);
    int slot = g_FileDevice.MountArc("R");
    for (const char* p : paths) {
      CFile f;
      // A damaged entry may claim gigabytes; the game's allocation would stop it, the test skips it.
      if (!f.Open(p) || f.GetSize() > (1u << 20)) continue;
      Bytes out(f.GetSize());
      f.ReadSync(out.data(), -1);
    }
    if (slot >= 0) {
      delete g_FileDevice.m_pArc[slot];
      g_FileDevice.m_pArc[slot] = nullptr;
    }
  }
  FileNet_SetSocketLayer(&kScripted);
  FileNet_SetHost("server");
  const std::string good = "HTTP/1.0 200 OK\r\nContent-length: 12\r\n\r\nhello world!";
  for (int round = 0; round < 2000; ++round) {
    std::string reply = good;
    for (int k = 0; k < 3; ++k) reply[rng() % reply.size()] = char(rng());
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < reply.size();) {
      std::size_t n = 1 + rng() % 8;
      pieces.push_back(reply.substr(at, n));
      at += n;
    }
    Serve(pieces);
    CFile f;
    if (f.Open("x", FILE_NET)) {
      Bytes out(f.GetExactSize() + 1);
      f.ReadSync(out.data(), -1);
    }
  }
}
