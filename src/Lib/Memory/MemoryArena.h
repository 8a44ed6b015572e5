#pragma once
// The arena that stands in for the console's main memory: 32 MB mapped below 2 GB, so that a pointer
// into it fits a 32-bit word and is its own console address.
#include <cstddef>
#include <cstdint>

constexpr std::size_t kMemoryArenaSize = 33554432;

// Maps the arena on first use (zeroed); null when the low address range is not available.
char* GetMemoryArena();
// True for a pointer into the arena; false for everything while the arena is not mapped.
bool IsInMemoryArena(const void* p);
