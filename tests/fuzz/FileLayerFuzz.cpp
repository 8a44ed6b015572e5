// Fuzz target: the file layer over a disk archive and a memory pack. The input holds the archive's
// directory image, its data file and a pack image; the archive is mounted, the pack made current,
// and files are opened, read whole and in parts, seeked and loaded through CFile and LoadFile. No
// read may reach past what the files hold, and no size may exceed what they can deliver.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/LoadFile.h"
#include "Lib/Memory/MainHeap.h"

namespace {

std::uint32_t Word(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

// Reads the open file whole, then in parts from a few positions.
void ReadAround(CFile& f, std::uint32_t bound) {
  const std::uint32_t size = f.GetSize();
  Check(size <= bound);
  std::vector<std::uint8_t> out(size + 16);
  const int got = f.ReadSync(out.data(), -1);
  Check(got >= 0 && std::uint32_t(got) <= size);
  f.Seek(0, 0);
  f.ReadSync(out.data(), 100);
  f.Seek(2048, 0);
  f.ReadSync(out.data(), int(size));
  f.Seek(-2048, 2);
  f.ReadSync(out.data(), 4096);
  f.Seek(0, 0);
  f.ReadAsync(out.data(), int(size));
  f.Sync();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchHome();
  InitMemory();
  if (chdir(fuzz::ScratchFolder().c_str()) != 0) std::abort();
  g_FileDevice.SetDefaultFlags(FILE_HOST);
  g_FileDevice.m_bHostMode = 1;
  g_FileDevice.Reset();
  // A loose file with the name of an archive entry: taken when the archive does not hold it.
  const std::uint8_t loose[300] = {1, 2, 3};
  fuzz::WriteScratchFile("a.gom", loose, sizeof loose);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::size_t left = size - 8;
  const std::size_t qphSize = std::min<std::size_t>(Word(data), left);
  left -= qphSize;
  const std::size_t arcSize = std::min<std::size_t>(Word(data + 4), left);
  left -= arcSize;
  const std::uint8_t* qph = data + 8;
  const std::uint8_t* arc = qph + qphSize;
  fuzz::WriteScratchFile("R.qph", qph, qphSize);
  fuzz::WriteScratchFile("R.arc", arc, arcSize);
  fuzz::AlignedCopy packImage(arc + arcSize, left);

  const std::uint32_t heapInUse = GetMainHeap()->GetUsedTotal();
  const int slot = g_FileDevice.MountArc("R");
  CPackDir pack;
  if (pack.Attach(packImage.data(), packImage.size())) g_FileDevice.m_pCurPack = &pack;

  // Whatever a file reports, it never exceeds the bytes behind it (archive entries in whole sectors).
  const std::uint32_t bound = std::uint32_t(
      std::max<std::size_t>({(arcSize + 2047) / 2048 * 2048, packImage.size(), std::size_t{4096}}));
  static const char* const kPaths[] = {"a.gom",          "sub/b.col", "sub/deep/c", "x/a.gom",
                                       "menu/title.tm2", "font.ffn",  "/a.gom",     "../sub/b.col",
                                       "sub/",           "",          "menu/"};
  for (const char* path : kPaths) {
    CFile f;
    if (!f.Open(path)) continue;
    ReadAround(f, bound);
    // While an archive entry is open, the archive is passed over for the next file.
    CFile g;
    if (g.Open("sub/b.col")) ReadAround(g, bound);
  }
  for (const char* path : {"a.gom", "sub/b.col", "font.ffn"}) {
    if (void* block = LoadFile(path)) MemFree(block);
  }

  g_FileDevice.m_pCurPack = nullptr;
  if (slot >= 0) {
    delete g_FileDevice.m_pArc[slot];
    g_FileDevice.m_pArc[slot] = nullptr;
  }
  // Every block taken from the game heap has gone back.
  Check(GetMainHeap()->GetUsedTotal() == heapInUse);
  return 0;
}
