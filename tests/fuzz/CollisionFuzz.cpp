// Fuzz target: collision images (parts, octrees, height maps, attributes) parsed in place, then a
// ray and a height asked of whatever was accepted.
#include <cstdint>

#include "FuzzSupport.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/HiError.h"

namespace {

void Quiet(const char*) {}

// A query result with the room a query needs.
struct Result : CCollisionResult {
  COctreeNode* leaves[kLeafCapacity];
  CCollisionPart* candidates[kCandidateCapacity];
  Result() {
    Init();
    m_leaves = leaves;
    m_candidates = candidates;
    m_name = "fuzz";
    CollisionHits_Clear(*this);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!GetMainHeap()) InitMemory();
  HiSetErrorCallback(Quiet);
  fuzz::AlignedCopy image(data, size);
  CCollisionComponent component;
  if (component.Parse(image.data(), image.size())) {
    Result result;
    component.TestRay(CSegment{Vector4{3, 40, 3, 1}, Vector4{3, -40, 3, 1}}, result);
    component.GetHeightAt(3, 3);
  }
  return 0;
}
