// The active plug table: binding a plug block to the function (and operations) of the row that
// answers its type, and the walk of a plug tree with a process code.
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiGPlugOps.h"

#include "Addr32.h"

#include <cstdint>
#include <vector>

namespace {

const HiGPlugTableEntry* g_plugTable = nullptr;
int g_plugTableCount = 0;

// A plug's 32-bit function slot names its function by handle: index + 1 in this append-only list.
std::vector<HiGPlugFunc>& PlugFuncs() {
  static std::vector<HiGPlugFunc> funcs;
  return funcs;
}

std::uint32_t HandleOf(HiGPlugFunc func) {
  std::vector<HiGPlugFunc>& funcs = PlugFuncs();
  for (std::size_t i = 0; i < funcs.size(); ++i) {
    if (funcs[i] == func) return static_cast<std::uint32_t>(i + 1);
  }
  funcs.push_back(func);
  return static_cast<std::uint32_t>(funcs.size());
}

}  // namespace

int HiGSetPlugTable(const HiGPlugTableEntry* table, int count) {
  g_plugTable = table;
  g_plugTableCount = count;
  return HIG_OK;
}

int HiGFindPlugTableEntry(HiGPlugBlock* block) {
  for (int i = 0; i < g_plugTableCount; ++i) {
    const HiGPlugTableEntry& row = g_plugTable[i];
    if (HiGTypeMatch(row.word0, row.word1, block->type.word0, block->type.word1)) {
      block->func = row.func ? HandleOf(row.func) : 0;
      break;
    }
  }
  return HIG_OK;
}

const HiGPlugOps& HiGGetPlugOps(const HiGPlugBlock* block) {
  static const HiGPlugOps kNone{};
  if (block == nullptr) return kNone;
  for (int i = 0; i < g_plugTableCount; ++i) {
    const HiGPlugTableEntry& row = g_plugTable[i];
    if (HiGTypeMatch(row.word0, row.word1, block->type.word0, block->type.word1))
      return row.ops ? *row.ops : kNone;
  }
  return kNone;
}

HiGPlugFunc HiGGetPlugFunc(const HiGPlugBlock* block) {
  const std::vector<HiGPlugFunc>& funcs = PlugFuncs();
  if (block->func == 0 || block->func > funcs.size()) return nullptr;
  return funcs[block->func - 1];
}

int HiGCallPlugTree(HiGPlugBlock* block, int code) {
  if (HiGPlugFunc func = HiGGetPlugFunc(block)) func(block, code);
  // Children are the plug references, which follow the data references (as the parse reads them).
  HiGRef* ref = HiGPlugRefs(block) + block->dataRefs;
  for (int k = 0; k < block->plugRefs; ++k) {
    HiGCallPlugTree(static_cast<HiGPlugBlock*>(HiGGetRefBlock(&ref[k])), code);
  }
  return HIG_OK;
}
