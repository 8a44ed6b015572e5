#pragma once
// Grouping of shadow casters: the texture shadows join casters whose light-space rectangles overlap
// within the diagonal ratios; the geometry shadows join objects whose light-space boxes touch.
#include <cstdint>

#include "qmk/console/VuMath.h"

// A light-space rectangle: minimum x, minimum y, maximum x, maximum y.
struct ShadowRect {
  float x0, y0, x1, y1;
};

// Groups n casters in order: root[i] = -1 for a root, else the root it joined; link[i] chains a
// group behind its root (-1 = end). The rectangles of roots grow to their groups'.
void Shadow_GroupRects(ShadowRect* rects, int n, std::int32_t* root, std::int32_t* link);

// The geometry shadows' entries: light-space boxes, order (-1 root, 9999 skipped, else the root
// joined), next (chain, -1 = end) and tail (a root's last entry).
struct ShadowEntries {
  Vector4* min;
  Vector4* max;
  std::int32_t* order;
  std::int32_t* next;
  std::int32_t* tail;
};
// Entry i with box (lo, hi) joins the earlier roots whose boxes it touches.
void Shadow_AddEntryBox(ShadowEntries& e, int i, const Vector4& lo, const Vector4& hi);
