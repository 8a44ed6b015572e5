#pragma once
// The one linear pool that octrees built at run time take their nodes and lists from, so that an
// instance component's hundreds of nodes cost no heap allocation each and are freed at once.
#include <cstddef>
#include <cstdint>

struct NodePoolState {
  std::uint8_t* base;    // next free byte
  std::size_t capacity;  // bytes of the block as set
  std::size_t used;
  std::uint32_t blocks;
};

// Uses a caller-owned block as the pool (used bytes 0).
void NodePool_Set(void* base, std::size_t capacity);
// Base, capacity, used and block count all 0.
void NodePool_Clear();
// None when used + bytes exceeds the capacity; otherwise the current base, which moves on by bytes
// rounded up to 16.
void* NodePool_Alloc(std::size_t bytes);
bool NodePool_IsSet();
const NodePoolState& NodePool_State();
