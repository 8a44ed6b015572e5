/*
 * Cheap overlap tests between axis-aligned boxes and points, segments, swept spheres or other
 * boxes, plus the re-boxing of a transformed box. The three segment tests share one helper and
 * differ only in how the segment is passed and in the radius. Touching counts as overlap
 * throughout.
 */
#include "Lib/Collision/Octree/BoxTests.h"

#include <algorithm>
#include <cmath>

namespace {

// Rejects only when both ends lie beyond the same face, so true means "may touch". For a box 0..1,
// a segment from (-1, 0.5, 0.5) to (0.5, 3, 0.5) passes although it misses the corner.
bool SegmentTouches(const CBox& box, const Vector4& s, const Vector4& e, float r) {
  const float Vector4::*axes[3] = {&Vector4::x, &Vector4::y, &Vector4::z};
  for (auto axis : axes) {
    const float lo = box.m_min.*axis;
    if (s.*axis + r < lo && e.*axis + r < lo) return false;
  }
  for (auto axis : axes) {
    const float hi = box.m_max.*axis;
    if (s.*axis - r > hi && e.*axis - r > hi) return false;
  }
  return true;
}

}  // namespace

bool Box_Contains(const CBox& box, const Vector4& p) {
  return box.m_min.x <= p.x && p.x <= box.m_max.x && box.m_min.y <= p.y && p.y <= box.m_max.y &&
         box.m_min.z <= p.z && p.z <= box.m_max.z;
}

bool Box_IntersectsSegment(const CBox& box, const CSegment& segment) {
  return SegmentTouches(box, segment.m_start, segment.m_end, 0.0f);
}

bool Box_IntersectsSweptSphere(const CBox& box, const CSphere& sphere, const CSegmentPtrs& segment) {
  return SegmentTouches(box, *segment.m_start, *segment.m_end, *sphere.m_radius);
}

bool Box_IntersectsSegmentPtrs(const CBox& box, const CSegmentPtrs& segment) {
  return SegmentTouches(box, *segment.m_start, *segment.m_end, 0.0f);
}

bool Box_IntersectsBox(const CBox& a, const CBox& b) {
  Vector4 ca, cb, ha, hb;
  Box_GetCenter(a, ca);
  Box_GetCenter(b, cb);
  Box_GetHalfSize(a, ha);
  Box_GetHalfSize(b, hb);
  return std::fabs(ca.x - cb.x) <= ha.x + hb.x && std::fabs(ca.y - cb.y) <= ha.y + hb.y &&
         std::fabs(ca.z - cb.z) <= ha.z + hb.z;
}

void Box_Transform(CBox& out, const CBox& box, const Matrix4& matrix) {
  const CBox in = box;
  CBox r;
  for (int i = 0; i < 8; ++i) {
    Vector4 corner;
    // The bits of i pick the corner: 1 for maximum x, 2 for y, 4 for z, so i = 5 is maximum x,
    // minimum y, maximum z.
    Vec4_SetXYZ(corner, (i & 1) ? in.m_max.x : in.m_min.x, (i & 2) ? in.m_max.y : in.m_min.y,
                (i & 4) ? in.m_max.z : in.m_min.z);
    Vector4 p;
    MatApply(p, matrix, corner);
    // The first corner seeds both bounds, so no starting extremes are needed.
    if (i == 0) {
      Vec4_SetXYZ(r.m_min, p.x, p.y, p.z);
      r.m_max = r.m_min;
      continue;
    }
    r.m_min.x = std::min(r.m_min.x, p.x);
    r.m_min.y = std::min(r.m_min.y, p.y);
    r.m_min.z = std::min(r.m_min.z, p.z);
    r.m_max.x = std::max(r.m_max.x, p.x);
    r.m_max.y = std::max(r.m_max.y, p.y);
    r.m_max.z = std::max(r.m_max.z, p.z);
  }
  out = r;
}
