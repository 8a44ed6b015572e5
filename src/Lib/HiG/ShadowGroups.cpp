// Grouping of shadow casters by light-space rectangles and boxes.
#include "Lib/HiG/ShadowGroups.h"

#include <algorithm>
#include <cmath>

namespace {

// Joins shadow casters into groups kept as index chains in the caller's arrays. Both groupings
// take casters in index order and compare each one with earlier roots, whose bounds grow as
// members join. Rectangles join the one root with the smallest diagonal ratio, while a box that
// touches several roots merges their groups. Entries before i must therefore be filled in before
// Shadow_AddEntryBox is called for i.
float Diagonal(const ShadowRect& r) {
  const float w = r.x1 - r.x0, h = r.y1 - r.y0;
  return std::sqrt(w * w + h * h);
}
ShadowRect Union(const ShadowRect& a, const ShadowRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool Overlap(const ShadowRect& a, const ShadowRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
bool Touch(const Vector4& alo, const Vector4& ahi, const Vector4& blo, const Vector4& bhi) {
  return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
         blo.z <= ahi.z;
}
void Grow(Vector4& lo, Vector4& hi, const Vector4& blo, const Vector4& bhi) {
  lo = {std::min(lo.x, blo.x), std::min(lo.y, blo.y), std::min(lo.z, blo.z), lo.w};
  hi = {std::max(hi.x, bhi.x), std::max(hi.y, bhi.y), std::max(hi.z, bhi.z), hi.w};
}

}  // namespace

void Shadow_GroupRects(ShadowRect* rects, int n, std::int32_t* root, std::int32_t* link) {
  for (int i = 0; i < n; ++i) root[i] = link[i] = -1;
  for (int c = 0; c < n; ++c) {
    int best = -1;
    float bestRatio = 0.0f;
    for (int j = 0; j < c; ++j) {
      if (root[j] != -1 || !Overlap(rects[j], rects[c])) continue;
      const float d1 = std::max(Diagonal(rects[j]), Diagonal(rects[c]));
      const float d2 = Diagonal(Union(rects[j], rects[c]));
      const float ratio = d2 / d1;
      // Two 10 x 10 rectangles shifted by 2 give 15.6 / 14.1, about 1.10, and join. The same shape
      // at 200 x 200, shifted by 40, has a union diagonal of 312 and is refused by the stricter
      // 1.1.
      if (!(ratio < 1.3f) || (d2 >= 200.0f && !(ratio < 1.1f))) continue;
      if (best < 0 || ratio < bestRatio) best = j, bestRatio = ratio;
    }
    if (best < 0) continue;
    rects[best] = Union(rects[best], rects[c]);
    root[c] = best;
    // The newcomer goes right behind the root, so casters 1 and 2 joining root 0 in turn read 0,
    // 2, 1.
    link[c] = link[best];
    link[best] = c;
  }
}

void Shadow_AddEntryBox(ShadowEntries& e, int i, const Vector4& lo, const Vector4& hi) {
  e.order[i] = -1;
  e.next[i] = -1;
  e.tail[i] = i;
  e.min[i] = lo;
  e.max[i] = hi;
  for (int j = 0; j < i; ++j) {
    // The test uses i's own box, which stays as given even after i has joined a grown group.
    if (e.order[j] != -1 || !Touch(e.min[j], e.max[j], e.min[i], e.max[i])) continue;
    if (e.order[i] == -1) {
      // i joins j's chain right behind j.
      e.order[i] = j;
      e.next[i] = e.next[j];
      e.next[j] = i;
      if (e.tail[j] == j) e.tail[j] = i;
      Grow(e.min[j], e.max[j], e.min[i], e.max[i]);
    } else {
      // i already joined k: j's whole group follows k's.
      const int k = e.order[i];
      e.order[j] = k;
      // The old tail of k must be linked to j before the tail moves on to the end of j's chain.
      e.next[e.tail[k]] = j;
      e.tail[k] = e.tail[j];
      Grow(e.min[k], e.max[k], e.min[j], e.max[j]);
    }
  }
}
