// The plug registry: rows in registration order, one per kind and variant. The plug-ins live above
// this layer, so they register here rather than being named by it.
#include "Lib/HiG/HiGPlugRegistry.h"

namespace {

HiGPlugTableEntry g_rows[kHiGPlugRegistryRows];
int g_count = 0;

}  // namespace

bool HiGRegisterPlug(const HiGPlugTableEntry& row) {
  int at = 0;
  while (at < g_count && !HiGTypeMatch(g_rows[at].word0, g_rows[at].word1, row.word0, row.word1)) ++at;
  if (at == kHiGPlugRegistryRows) return false;
  g_rows[at] = row;
  if (at == g_count) ++g_count;
  HiGSetPlugTable(g_rows, g_count);
  return true;
}

const HiGPlugTableEntry* HiGRegisteredPlugs() { return g_rows; }

int HiGRegisteredPlugCount() { return g_count; }

void HiGPlugRegistry_ResetForTest() {
  for (int i = 0; i < g_count; ++i) g_rows[i] = HiGPlugTableEntry{};
  g_count = 0;
}
