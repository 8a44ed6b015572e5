/*
 * Finds where a moving sphere or a plain segment first touches one triangle. Both tests drop a
 * segment of no length, reject by extents, then try the face, which ends the search when hit, and
 * after it the edges and corners. The caller's result carries the nearest fraction so far, 0 at
 * the segment's start and 1 at its end, and a stage overwrites it only with a smaller one. So
 * m_distance must hold a limit before the first call, and one result passed over many triangles
 * keeps the nearest hit.
 */
#include "Lib/Collision/Triangle.h"

#include <algorithm>
#include <cmath>

#include "Lib/Collision/VectorHelpers.h"

namespace {

// Compared with an outward distance times the edge length, because Inside takes a unit normal but
// leaves the edge unscaled.
constexpr float kInsideTolerance = 1.1920929e-7f;
// Share of the contact distance a sphere must still have at its start. Between 95% and 100% the
// fraction clamps to 0 and counts as a hit at once; closer than that the feature is ignored.
constexpr float kNearStart = 0.95f;
constexpr float kVertexLineTolerance = 1e-05f;

Vector4 Diff(const Vector4& a, const Vector4& b) {
  Vector4 d = a;
  d -= b;
  return d;
}

Vector4 Cross(const Vector4& a, const Vector4& b) {
  Vector4 c;
  Vec3_Cross(c, a, b);
  return c;
}

// a + v x k on x, y, z; w = 1.0.
Vector4 AddScaled(const Vector4& a, const Vector4& v, float k) {
  Vector4 r;
  return Vec4_SetXYZ(r, a.x + v.x * k, a.y + v.y * k, a.z + v.z * k);
}

float Clamp01(float t) {
  if (t < 0.0f) return 0.0f;
  if (t > 1.0f) return 1.0f;
  return t;
}

// True when, on one axis, all three vertices lie strictly beyond the segment's extent grown by r.
// Axes in the order x above, z above, x below, z below, y above, y below.
bool QuickReject(const CTriangle& tri, const Vector4& s, const Vector4& e, float r) {
  const Vector4& a = *tri.m_vertex[0];
  const Vector4& b = *tri.m_vertex[1];
  const Vector4& c = *tri.m_vertex[2];
  auto above = [&](float Vector4::*axis) {
    // For a segment from x = 0 to 4 and r = 1, the triangle is dropped when its three x values
    // exceed 5, or in the mirrored test lie under -1.
    const float limit = std::max(s.*axis, e.*axis) + r;
    return a.*axis > limit && b.*axis > limit && c.*axis > limit;
  };
  auto below = [&](float Vector4::*axis) {
    const float limit = std::min(s.*axis, e.*axis) - r;
    return a.*axis < limit && b.*axis < limit && c.*axis < limit;
  };
  return above(&Vector4::x) || above(&Vector4::z) || below(&Vector4::x) || below(&Vector4::z) ||
         above(&Vector4::y) || below(&Vector4::y);
}

// P lies inside the prism of the triangle along N.
bool Inside(const CTriangle& tri, const Vector4& n, const Vector4& p) {
  for (int i = 0; i < 3; ++i) {
    const Vector4& a = *tri.m_vertex[i];
    const Vector4& b = *tri.m_vertex[(i + 1) % 3];
    // The normal crossed with the edge points into the triangle, so a positive product with a - p
    // means p is outside this edge. This relies on n coming from the same vertex order.
    const Vector4 side = Cross(n, Diff(b, a));
    if (Vec3_Dot(side, Diff(a, p)) > kInsideTolerance) return false;
  }
  return true;
}

// Parameter of P's projection along the edge, with ê the unit edge direction.
Vector4 EdgeContact(const Vector4& a, const Vector4& b, const Vector4& e, const Vector4& p) {
  Vector4 unit = e;
  Vec4_Normalize3(unit);
  // The unit length cancels in the ratio: on an edge of length 4, a point projecting 1 unit past a
  // gives s = 0.25. The value is not clamped here, so callers first check that p projects between
  // the ends.
  const float s = Vec3_Dot(unit, Diff(p, a)) / Vec3_Dot(unit, Diff(b, a));
  return AddScaled(a, Diff(b, a), s);
}

void Record(CCollisionResult& result, float t, const Vector4& position, const Vector4& contact,
            const Vector4& normal, std::int32_t kind) {
  result.m_distance = t;
  result.m_position = position;
  result.m_contact = contact;
  result.m_normal = normal;
  result.m_kind = kind;
}

bool SphereFace(const CTriangle& tri, const Vector4& s, const Vector4& e, const Vector4& d, float r,
                CCollisionResult& result) {
  const Vector4& v0 = *tri.m_vertex[0];
  Vector4 n = Cross(Diff(*tri.m_vertex[1], v0), Diff(*tri.m_vertex[2], *tri.m_vertex[1]));
  // A sphere moving along the normal, out through the front, does not hit: the face is one-sided.
  if (Vec3_Dot(n, d) > 0.0f) return false;
  Vec4_Normalize3(n);
  const float dE = Vec3_Dot(n, Diff(e, v0));
  if (dE > r) return false;
  const float dS = Vec3_Dot(n, Diff(s, v0));
  if (dS < -r) return false;
  if (dS < kNearStart * r) return false;
  float t;
  Vector4 p;
  // Moving parallel to the plane would divide by zero below, so the hit is put at the end of the
  // segment, with the centre moved to exactly r from the plane.
  if (dS == dE) {
    t = 1.0f;
    p = AddScaled(e, n, r - dE);
  } else {
    // Solves for the centre being r from the plane: with r = 1, dS = 3 and dE = -1, t is 2 / 4 =
    // 0.5.
    t = Clamp01((dS - r) / (dS - dE));
    p = AddScaled(s, d, t);
  }
  // The negated comparison also rejects a fraction that is not a number.
  if (!(t < result.m_distance)) return false;
  if (!Inside(tri, n, p)) return false;
  Record(result, t, p, AddScaled(p, n, -r), n, kContactFace);
  return true;
}

bool SphereEdge(const Vector4& a, const Vector4& b, const Vector4& s, const Vector4& e, const Vector4& d,
                float r, CCollisionResult& result) {
  const Vector4 edge = Diff(b, a);
  Vector4 c = Cross(d, edge);
  // Movement parallel to the edge, or an edge of no length, gives no common perpendicular to work
  // with.
  if (std::sqrt(Vec3_Dot(c, c)) == 0.0f) return false;
  Vec4_Normalize3(c);
  // Signed distance between the line of movement and the edge's line; beyond r on either side the
  // sphere passes by.
  const float dist = Vec3_Dot(c, Diff(s, a));
  if (dist < -r || dist > r) return false;
  // Distance left to cover within the plane of movement at contact: r = 5 and dist = 3 give h = 4.
  const float h = std::sqrt(r * r - dist * dist);
  // This axis is perpendicular to the edge and points against the movement, so dS is larger than
  // dE.
  Vector4 m = Cross(c, edge);
  Vec4_Normalize3(m);
  const float dE = Vec3_Dot(m, Diff(e, a));
  if (dE > h) return false;
  const float dS = Vec3_Dot(m, Diff(s, a));
  if (dS < kNearStart * h) return false;
  // With h = 4, dS = 10 and dE = -2 this is -6 / -12 = 0.5.
  const float t = Clamp01((h - dS) / (dE - dS));
  if (!(t < result.m_distance)) return false;
  const Vector4 p = AddScaled(s, d, t);
  // A centre that projects past either end of the edge is left to the vertex test.
  if (Vec3_Dot(edge, Diff(p, a)) < 0.0f || Vec3_Dot(edge, Diff(p, b)) > 0.0f) return false;
  Vector4 normal;
  // Adds the two perpendicular parts of the offset from the edge to the centre, which makes the
  // normal point from the edge towards the sphere.
  Vec4_SetXYZ(normal, c.x * dist + m.x * h, c.y * dist + m.y * h, c.z * dist + m.z * h);
  Vec4_Normalize3(normal);
  Record(result, t, p, EdgeContact(a, b, edge, p), normal, kContactEdge);
  return true;
}

bool SphereVertex(const Vector4& v, const Vector4& s, const Vector4& e, const Vector4& d, float r,
                  CCollisionResult& result) {
  Vector4 dn = d;
  Vec4_Normalize3(dn);
  const float dE = Vec3_Dot(dn, Diff(e, v));
  // Distances here run along the movement: negative is before the vertex, positive is past it. A
  // sphere that stops more than r short cannot touch, and one that starts past the vertex is
  // moving away.
  if (dE < -r) return false;
  const float dS = Vec3_Dot(dn, Diff(s, v));
  if (dS > 0.0f) return false;
  const Vector4 sv = Diff(s, v);
  const float nearR = kNearStart * r;
  if (Vec3_Dot(sv, sv) < nearR * nearR) return false;
  // A sphere stopping short of the vertex reaches less far sideways: with r = 5 and dE = -3 the
  // line may pass at most 4 from the vertex.
  const float w = dE < 0.0f ? std::sqrt(r * r - dE * dE) : r;
  const Vector4 vs = Diff(v, s);
  // Removing the part of vs along the movement leaves the offset from the line to the vertex,
  // whose length is the miss distance.
  const Vector4 off = Diff(vs, AddScaled(Vector4{0.0f, 0.0f, 0.0f, 1.0f}, dn, Vec3_Dot(dn, vs)));
  const float dLine = std::sqrt(Vec3_Dot(off, off));
  if (dLine > w) return false;
  // Contact comes before the closest approach: with r = 5, dLine = 3, dS = -10 and dE = 2 the
  // centre stops at -4, so t is 6 / 12 = 0.5.
  const float t = Clamp01((-std::sqrt(r * r - dLine * dLine) - dS) / (dE - dS));
  if (!(t < result.m_distance)) return false;
  const Vector4 p = AddScaled(s, d, t);
  Vector4 normal;
  // A centre exactly on the vertex has no direction to it, so the normal is left at zero.
  if (p.x == v.x && p.y == v.y && p.z == v.z) {
    Vec4_Zero(normal);
  } else {
    normal = Diff(p, v);
    Vec4_Normalize3(normal);
  }
  Record(result, t, p, v, normal, kContactVertex);
  return true;
}

bool SameXYZ(const Vector4& a, const Vector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

bool Triangle_TestSphere(const CTriangle& tri, const CSphere& sphere, const CSegment& segment,
                         CCollisionResult& result) {
  const Vector4& s = segment.m_start;
  const Vector4& e = segment.m_end;
  if (SameXYZ(s, e)) return false;
  const float r = *sphere.m_radius;
  if (QuickReject(tri, s, e, r)) return false;
  const Vector4 d = Diff(e, s);
  if (SphereFace(tri, s, e, d, r, result)) return true;
  bool hit = false;
  // The edge and vertex loops run to the end without stopping at a hit, since a later feature may
  // be nearer; the shared result keeps the smallest fraction.
  for (int i = 0; i < 3; ++i) {
    if (SphereEdge(*tri.m_vertex[i], *tri.m_vertex[(i + 1) % 3], s, e, d, r, result)) hit = true;
  }
  for (int i = 0; i < 3; ++i) {
    if (SphereVertex(*tri.m_vertex[i], s, e, d, r, result)) hit = true;
  }
  return hit;
}

bool Triangle_TestSegment(const CTriangle& tri, const CSegment& segment, CCollisionResult& result) {
  const Vector4& s = segment.m_start;
  const Vector4& e = segment.m_end;
  // A segment without length has no movement to report a fraction of.
  if (SameXYZ(s, e)) return false;
  if (QuickReject(tri, s, e, 0.0f)) return false;
  const Vector4 d = Diff(e, s);

  // Face.
  {
    const Vector4& v0 = *tri.m_vertex[0];
    Vector4 n = Cross(Diff(*tri.m_vertex[1], v0), Diff(*tri.m_vertex[2], *tri.m_vertex[1]));
    Vec4_Normalize3(n);
    const float dS = Vec3_Dot(n, Diff(s, v0));
    const float dE = Vec3_Dot(n, Diff(e, v0));
    // A segment that ends in front of the plane does not reach the face.
    if (!(Vec3_Dot(n, d) > 0.0f) && !(dS < 0.0f) && !(dE > 0.0f)) {
      // With dS = 3 and dE = -1 the plane is crossed at 3 / 4 = 0.75. A segment lying in the plane
      // has equal distances and is given 1.
      const float t = dS == dE ? 1.0f : Clamp01(dS / (dS - dE));
      if (t < result.m_distance) {
        const Vector4 p = AddScaled(s, d, t);
        if (Inside(tri, n, p)) {
          Record(result, t, p, p, n, kContactFace);
          return true;
        }
      }
    }
  }

  // Edges: only a segment whose line meets the edge's line.
  bool hit = false;
  for (int i = 0; i < 3; ++i) {
    const Vector4& a = *tri.m_vertex[i];
    const Vector4& b = *tri.m_vertex[(i + 1) % 3];
    const Vector4 edge = Diff(b, a);
    Vector4 c = Cross(d, edge);
    if (std::sqrt(Vec3_Dot(c, c)) == 0.0f) continue;
    Vec4_Normalize3(c);
    // The distance between the two lines is compared with exact zero, so an edge passed at a tiny
    // gap is not a hit.
    if (Vec3_Dot(c, Diff(s, a)) != 0.0f) continue;
    Vector4 m = Cross(c, edge);
    Vec4_Normalize3(m);
    const float dE = Vec3_Dot(m, Diff(e, a));
    const float dS = Vec3_Dot(m, Diff(s, a));
    if (!(dE <= 0.0f) || !(dS >= 0.0f)) continue;
    const float t = dS == dE ? 1.0f : Clamp01(dS / (dS - dE));
    if (!(t < result.m_distance)) continue;
    const Vector4 p = AddScaled(s, d, t);
    if (Vec3_Dot(edge, Diff(p, a)) < 0.0f || Vec3_Dot(edge, Diff(p, b)) > 0.0f) continue;
    Record(result, t, p, EdgeContact(a, b, edge, p), m, kContactEdge);
    hit = true;
  }
  // Unlike the sphere test, corners are tried only when no edge was hit.
  if (hit) return true;

  // Vertices within 1e-05 of the segment's line.
  Vector4 dn = d;
  Vec4_Normalize3(dn);
  for (int i = 0; i < 3; ++i) {
    const Vector4& v = *tri.m_vertex[i];
    const float dE = Vec3_Dot(dn, Diff(e, v));
    const float dS = Vec3_Dot(dn, Diff(s, v));
    if (!(dE >= 0.0f) || !(dS <= 0.0f)) continue;
    const Vector4 vs = Diff(v, s);
    const Vector4 off = Diff(vs, AddScaled(Vector4{0.0f, 0.0f, 0.0f, 1.0f}, dn, Vec3_Dot(dn, vs)));
    if (std::sqrt(Vec3_Dot(off, off)) > kVertexLineTolerance) continue;
    const float t = dS == dE ? 1.0f : Clamp01(dS / (dS - dE));
    if (!(t < result.m_distance)) continue;
    // The normal points from the vertex back to the segment's start, not along a surface
    // direction.
    Vector4 normal = Diff(s, v);
    Vec4_Normalize3(normal);
    Record(result, t, AddScaled(s, d, t), v, normal, kContactVertex);
    hit = true;
  }
  return hit;
}
