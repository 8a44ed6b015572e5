#pragma once
// Adding a touched triangle to a collision query's exclusion table, so that the next query of the
// same step does not hit it again.
#include <cstdint>

#include "Lib/Collision/CollisionResult.h"

// Keys the part in the first free or matching of the 12 slots (none: nothing), then stores the
// triangle in the first free or matching of its 64 entries (a full list is left unchanged).
void CollisionHits_Add(CCollisionResult& result, CCollisionPart* part, std::uint32_t triangle);
