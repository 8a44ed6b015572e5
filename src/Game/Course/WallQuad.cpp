// The moving-sphere test against one wall quad: its face, then the edges and corners of its first
// triangle.
#include "Game/Course/WallQuad.h"

#include <cmath>

#include "Lib/Collision/VectorHelpers.h"

namespace {

// Finds where along its move a sphere first touches a wall quad and keeps the earliest contact in
// the caller's result. Moves that head away from the face or stay out of its reach are dropped
// first. A face contact ends the test; failing that, the edges and corners are tried in turn. Each
// test stores a contact only if its fraction beats the result's m_distance, so that field must be
// set before the call, and one result can be carried across several quads.
Vector4 Sub(const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 1.0f}; }
Vector4 AddScaled(const Vector4& a, const Vector4& d, float t) {
  return Vector4{a.x + d.x * t, a.y + d.y * t, a.z + d.z * t, 1.0f};
}
Vector4 Cross(const Vector4& a, const Vector4& b) {
  Vector4 out;
  Vec3_Cross(out, a, b);
  return out;
}
float Length(const Vector4& v) { return std::sqrt(Vec3_Dot(v, v)); }

// (num / den) clamped to 0..1; a move that does not close the gap (den 0) counts from its start
// unless the gap is already closed toward its end.
float Fraction(float num, float den) {
  if (den == 0.0f) return num > 0.0f ? 1.0f : 0.0f;
  const float t = num / den;
  if (!(t > 0.0f)) return 0.0f;
  return t < 1.0f ? t : 1.0f;
}

void Record(CCollisionResult& result, float t, const Vector4& centre, const Vector4& touch,
            const Vector4& normal, int kind) {
  // A fraction of the move, not a length; it becomes the limit that later tests must beat.
  result.m_distance = t;
  result.m_position = centre;
  result.m_contact = touch;
  result.m_normal = normal;
  result.m_kind = kind;
}

bool TestEdge(const Vector4& a, const Vector4& b, float r, const Vector4& s, const Vector4& e,
              const Vector4& d, CCollisionResult& result) {
  const Vector4 edge = Sub(b, a);
  Vector4 m = Cross(d, edge);
  if (Length(m) == 0.0f) return false;
  Vec4_Normalize3(m);
  // m is perpendicular to both move and edge, so h is the same all along the move.
  const float h = Vec3_Dot(m, Sub(s, a));
  if (std::fabs(h) > r) return false;
  // The sphere touches when its centre is w from the edge line along u, which points against the
  // move. With r 5 and h 3, w is 4; with us 10 and ue -2, t is then (4 - 10) / (-2 - 10) = 0.5.
  const float w = std::sqrt(r * r - h * h);
  Vector4 u = Cross(m, edge);
  Vec4_Normalize3(u);
  const float ue = Vec3_Dot(u, Sub(e, a));
  const float us = Vec3_Dot(u, Sub(s, a));
  if (ue > w || us < 0.95f * w) return false;
  const float t = Fraction(w - us, ue - us);
  const Vector4 p = AddScaled(s, d, t);
  if (!(Vec3_Dot(edge, Sub(p, a)) >= 0.0f && Vec3_Dot(edge, Sub(p, b)) <= 0.0f)) return false;
  if (!(t < result.m_distance)) return false;
  const float len2 = Vec3_Dot(edge, edge);
  const Vector4 foot = AddScaled(a, edge, Vec3_Dot(edge, Sub(p, a)) / len2);
  Vector4 normal{m.x * h + u.x * w, m.y * h + u.y * w, m.z * h + u.z * w, 1.0f};
  Vec4_Normalize3(normal);
  Record(result, t, p, foot, normal, kContactEdge);
  return true;
}

bool TestCorner(const Vector4& c, float r, const Vector4& s, const Vector4& e, const Vector4& d,
                CCollisionResult& result) {
  Vector4 dn = d;
  Vec4_Normalize3(dn);
  const float dE = Vec3_Dot(dn, Sub(e, c));
  const float dS = Vec3_Dot(dn, Sub(s, c));
  if (dE < -r || dS > 0.0f || Length(Sub(s, c)) < 0.95f * r) return false;
  // If the move ends before drawing level with the corner, only a narrower disc of the sphere gets
  // there: r 5 and dE -4 leave rho 3.
  const float rho = dE < 0.0f ? std::sqrt(r * r - dE * dE) : r;
  const Vector4 toC = Sub(c, s);
  const float along = Vec3_Dot(dn, toC);
  const Vector4 q{toC.x - along * dn.x, toC.y - along * dn.y, toC.z - along * dn.z, 1.0f};
  const float ql = Length(q);
  if (ql > rho) return false;
  const float t = Fraction(-std::sqrt(r * r - ql * ql) - dS, dE - dS);
  if (!(t < result.m_distance)) return false;
  const Vector4 p = AddScaled(s, d, t);
  Vector4 normal = Sub(p, c);
  Vec4_Normalize3(normal);
  Record(result, t, p, c, normal, kContactVertex);
  return true;
}

}  // namespace

bool WallQuad_TestSphere(const WallQuad& quad, const CSphere& sphere, const CSegmentPtrs& move,
                         CCollisionResult& result) {
  const Vector4* c = quad.c;
  const float r = *sphere.m_radius;
  const Vector4& s = *move.m_start;
  const Vector4& e = *move.m_end;
  const Vector4 d = Sub(e, s);

  Vector4 n = Cross(Sub(c[2], c[1]), Sub(c[1], c[0]));
  Vec4_Normalize3(n);
  if (Vec3_Dot(n, d) > 0.0f) return false;
  const float de = Vec3_Dot(n, Sub(e, c[0]));
  const float ds = Vec3_Dot(n, Sub(s, c[0]));
  if (de > r || ds < -r) return false;

  // A sphere already touching the surface at the start slides along it: no face contact.
  if (ds >= 0.95f * r) {
    float t;
    Vector4 p;
    // A move parallel to the face counts as a contact at its end, with the centre pushed out to r
    // from the plane.
    if (ds == de) {
      t = 1.0f;
      p = AddScaled(e, n, r - de);
    } else {
      t = Fraction(r - ds, de - ds);
      p = AddScaled(s, d, t);
    }
    if (t < result.m_distance) {
      bool inside = true;
      for (int k = 0; k < 4 && inside; ++k) {
        const Vector4 edge = Sub(c[(k + 1) & 3], c[k]);
        // n x edge points out of the quad, so a positive value for one edge puts the centre
        // outside.
        inside = Vec3_Dot(Cross(n, edge), Sub(p, c[k])) <= 0.0f;
      }
      if (inside) {
        Record(result, t, p, AddScaled(p, n, -r), n, kContactFace);
        return true;
      }
    }
  }

  // |= does not short-circuit: all six tests run, and the nearest contact is the one left in
  // result.
  bool hit = false;
  hit |= TestEdge(c[0], c[1], r, s, e, d, result);
  hit |= TestEdge(c[1], c[2], r, s, e, d, result);
  hit |= TestEdge(c[2], c[0], r, s, e, d, result);
  hit |= TestCorner(c[0], r, s, e, d, result);
  hit |= TestCorner(c[1], r, s, e, d, result);
  hit |= TestCorner(c[2], r, s, e, d, result);
  return hit;
}
