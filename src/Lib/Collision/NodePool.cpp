/*
 * Hands out consecutive pieces of one caller-owned block by moving a pointer forward; pieces are
 * not given back singly, only forgotten together when the pool is set or cleared.
 */
#include "Lib/Collision/NodePool.h"

namespace {
NodePoolState g_pool{};
}  // namespace

void NodePool_Set(void* base, std::size_t capacity) {
  g_pool.base = static_cast<std::uint8_t*>(base);
  g_pool.capacity = capacity;
  g_pool.used = 0;
  g_pool.blocks = 0;
}

void NodePool_Clear() { g_pool = NodePoolState{}; }

void* NodePool_Alloc(std::size_t bytes) {
  // Compares the unrounded size: with 12 bytes left a request for 10 succeeds, and its step of 16
  // is then cut to 12.
  if (g_pool.base == nullptr || bytes > g_pool.capacity - g_pool.used) return nullptr;
  void* p = g_pool.base;
  std::size_t step = (bytes + 15) & ~static_cast<std::size_t>(15);
  // The rounding never carries the pool past its end.
  if (step > g_pool.capacity - g_pool.used) step = g_pool.capacity - g_pool.used;
  g_pool.base += step;
  g_pool.used += step;
  g_pool.blocks += 1;
  return p;
}

bool NodePool_IsSet() { return g_pool.base != nullptr; }

const NodePoolState& NodePool_State() { return g_pool; }
