/*
 * Turns the free and used lists of a CGsMemoryMgr into vectors, so that a test can compare a whole
 * layout at once.
 */
#pragma once
#include "Lib/Memory/GsMemoryMgr.h"

#include <cstdint>
#include <ostream>
#include <vector>

// Copies a free block's values, so a result stays comparable after the manager changes its list.
struct Region {
  std::uint32_t address, size;
  std::int32_t kind;
  bool operator==(const Region&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Region& r) {
  return os << "{" << r.address << ", " << r.size << ", kind " << r.kind << "}";
}

inline std::vector<Region> FreeRegions(const CGsMemoryMgr& mgr) {
  std::vector<Region> out;
  for (const GsMemBlock* r = mgr.FreeListHead(); r; r = r->next)
    out.push_back({r->address, r->size, r->kind});
  return out;
}

// Returns the manager's own nodes, not copies, in list order, so their fields show the state at
// the time they are read.
inline std::vector<const GsMemBlock*> UsedBlocks(const CGsMemoryMgr& mgr) {
  std::vector<const GsMemBlock*> out;
  for (const GsMemBlock* b = mgr.UsedListHead(); b; b = b->next) out.push_back(b);
  return out;
}

// AllocN with the arguments most tests leave alone.
inline GsMemBlock* Take(CGsMemoryMgr& mgr, std::uint32_t size, int psm = 0, int direction = 0, int lock = 0,
                        int owner = 0, TexRecord* texture = nullptr) {
  return mgr.AllocN(size, psm, lock, direction, owner, texture, 256, __FILE__, __LINE__, 0);
}
