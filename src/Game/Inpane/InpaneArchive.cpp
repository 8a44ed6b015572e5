// The cache of the head-up display's five texture archives: each read whole on first use from the
// top of the heap, kept until the panes have built their items.
#include <cstdio>

#include "Game/Inpane/InpaneCore.h"
#include "Lib/File/File.h"
#include "Lib/Memory/MainHeap.h"

namespace {

constexpr const char* kArchiveNames[INPANE_ARC_COUNT] = {"inpane/sub", "inpane/training",
                                                         "result/ResultScoreCard", "result/ResultRanking2",
                                                         "result/ResultSkinsScore2"};

// A null data pointer marks an archive not loaded, which is what LoadArchive tests.
struct Slot {
  std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
};
Slot g_Archive[INPANE_ARC_COUNT];

}  // namespace

const char* InpaneArchiveName(int index) {
  return index >= 0 && index < INPANE_ARC_COUNT ? kArchiveNames[index] : nullptr;
}

void CInpaneCore::LoadArchive(int index) {
  // A bad index and an archive already held both end here, so repeated calls cost no second read.
  if (index < 0 || index >= INPANE_ARC_COUNT || g_Archive[index].data) return;
  char path[64];
  std::snprintf(path, sizeof path, "%s.lza", kArchiveNames[index]);
  CFile file;
  if (!file.Open(path, 0)) return;
  // The allocation mode is changed only once the file is open and put back after the read, so a
  // failed open leaves it as it was.
  const std::int32_t mode = SetHeapAllocMode(1);
  const std::uint32_t capacity = file.GetSize();
  // An empty file still gets one byte, so its slot has a pointer and counts as loaded.
  auto* data = static_cast<std::uint8_t*>(MemAlloc(capacity != 0 ? capacity : 1, __FILE__, __LINE__, 16));
  const int got = file.ReadSync(data, -1);
  file.Close();
  SetHeapAllocMode(mode);
  g_Archive[index].data = data;
  // A failed read keeps the block with size 0, and the size never exceeds the block's capacity.
  g_Archive[index].size = got < 0                                      ? 0
                          : static_cast<std::uint32_t>(got) < capacity ? static_cast<std::uint32_t>(got)
                                                                       : capacity;
}

// The cache keeps ownership: the pointer is good until FreeArchives. A valid index can still give
// null and size 0 when the file did not open.
const std::uint8_t* CInpaneCore::GetArchive(int index, std::uint32_t* size) {
  LoadArchive(index);
  const bool valid = index >= 0 && index < INPANE_ARC_COUNT;
  if (size) *size = valid ? g_Archive[index].size : 0;
  return valid ? g_Archive[index].data : nullptr;
}

// Resetting the slots lets a later GetArchive read the files again.
void CInpaneCore::FreeArchives() {
  for (Slot& slot : g_Archive) {
    if (slot.data) MemFree(slot.data);
    slot = Slot{};
  }
}
