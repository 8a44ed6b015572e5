// Adding a touched triangle to a collision query's exclusion table.
#include "Game/Course/CollisionHits.h"

// Finds or claims the part's row in the table and writes the triangle there; one already listed is
// rewritten in place and uses no second entry.
void CollisionHits_Add(CCollisionResult& result, CCollisionPart* part, std::uint32_t triangle) {
  for (int e = 0; e < kIgnoreEntries; ++e) {
    if (result.m_ignoreParts[e] != nullptr && result.m_ignoreParts[e] != part) continue;
    result.m_ignoreParts[e] = part;
    std::uint16_t* list = result.m_ignoreTriangles[e];
    for (int i = 0; i < kIgnoreSlots; ++i) {
      if (list[i] == kNoTriangle || list[i] == triangle) {
        list[i] = static_cast<std::uint16_t>(triangle);
        return;
      }
    }
    // A full list ends the call instead of spilling the part into another row.
    return;
  }
}
