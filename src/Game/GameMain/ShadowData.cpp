// The shadow data file's check: records, children and packet data inside the image.
#include "Game/GameMain/ShadowData.h"

#include <cstring>
#include <vector>

#include "Lib/HiG/ObbGen.h"

namespace {

// The generator's trees stop at depth 9; a file may go deeper, but not so deep that the shadow
// object's recursive walks run out of stack.
constexpr int kMaxDepth = 32;

struct Walk {
  const std::uint8_t* image;
  std::uint32_t size;
  int records = 0;

  bool Record(std::uint32_t at, int depth) {
    if (depth > kMaxDepth || ++records > kObbMaxNodes) return false;
    if (at % 16 != 0 || at > size || size - at < sizeof(ObbRecord)) return false;
    ObbRecord r;
    std::memcpy(&r, image + at, sizeof r);
    if (r.relocated != 0) return false;
    if (r.size != 0 && r.data != 0) {
      const std::uint64_t end = std::uint64_t{r.data} + std::uint64_t{r.size} * 16u;
      if (r.data % 16 != 0 || end > size) return false;
    }
    // Children lie after their parent, so no walk comes back to a record it has passed.
    for (std::uint32_t child : {r.left, r.right}) {
      if (child == 0) continue;
      if (child <= at || !Record(child, depth + 1)) return false;
    }
    return true;
  }
};

}  // namespace

bool ShadowData_Check(const std::uint8_t* image, std::uint32_t size) {
  if (image == nullptr) return false;
  Walk walk{image, size};
  return walk.Record(0, 0);
}
