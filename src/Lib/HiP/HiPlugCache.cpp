// The plug-in cache and its cache-mode switch.
#include "Lib/HiP/HiPlugCache.h"

#include "Lib/Utillty/HiError.h"

namespace {

// Keeps plug pointers by context and slot, with one process-wide current context that the slot set
// and get calls work on. A caller therefore selects its context first, and clearing leaves that
// choice as it is. The table holds bare pointers and frees nothing.
HiGPlugBlock* g_cache[HIP_CACHE_CONTEXTS][HIP_CACHE_SLOTS] = {};
int g_context = 0;
std::uint8_t g_cacheMode = 0;

}  // namespace

void HiPlugCache_Select(int context) {
  if (context < 0 || context >= HIP_CACHE_CONTEXTS) {
    HiErrorPrintf("index over");
    return;
  }
  g_context = context;
}

void sceHiPlugSetPluginCache(int slot, HiGPlugBlock* plug) {
  if (slot < 0 || slot >= HIP_CACHE_SLOTS) {
    HiErrorPrintf("sceHiPlugSetPluginCache::インデックスオーバー");
    return;
  }
  g_cache[g_context][slot] = plug;
}

HiGPlugBlock* sceHiPlugGetPluginCache(int slot) {
  if (slot < 0 || slot >= HIP_CACHE_SLOTS) {
    HiErrorPrintf("sceHiPlugGetPluginCache::インデックスオーバー");
    return nullptr;
  }
  return g_cache[g_context][slot];
}

void HiPlugCache_ClearAll() {
  for (int context = 0; context < HIP_CACHE_CONTEXTS; ++context) HiPlugCache_Clear(context);
}

void HiPlugCache_Clear(int context) {
  // An index out of range is ignored without a message, unlike in the select call.
  if (context < 0 || context >= HIP_CACHE_CONTEXTS) return;
  for (HiGPlugBlock*& slot : g_cache[context]) slot = nullptr;
}

void SetHiPlugCacheMode(std::uint8_t mode) { g_cacheMode = mode; }
std::uint8_t GetHiPlugCacheMode() { return g_cacheMode; }
