// Fuzz target: collision images (parts, octrees, height maps, attributes) parsed in place, then a
// ray and a height asked of whatever was accepted.
#include <cstdint>

#include "FuzzSupport.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/HiG/HiError.h"
#include "Lib/Memory/MainHeap.h"

namespace {
void Quiet(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!GetMainHeap()) InitMemory();
  HiSetErrorCallback(Quiet);
  fuzz::AlignedCopy image(data, size);
  CCollisionComponent component;
  if (component.Parse(image.data(), image.size())) {
    PreparedResult result;
    Vector4 a, b;
    Vec4_Set(a, 3, 40, 3, 1);
    Vec4_Set(b, 3, -40, 3, 1);
    component.TestRay(CSegment{a, b}, result);
    component.GetHeightAt(3, 3);
  }
  return 0;
}
