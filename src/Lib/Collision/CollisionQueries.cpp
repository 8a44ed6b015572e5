// The queries of a collision component: swept sphere, segment and ground height. Each segment query
// collects the component octree's leaves, gathers candidate parts from them, then tests the triangles
// of the part octree leaves that the movement touches; only nearer hits replace the result.
#include <algorithm>
#include <cmath>

#include "Lib/Collision/CollisionComponent.h"
#include "Lib/Collision/Octree/BoxTests.h"
#include "Lib/Utillty/MathUtil.h"

namespace {

// These lists live on the stack. Gather stops when its list is full, so further parts are left out
// of the query without any sign to the caller.
constexpr int kOwnListCapacity = 256;
constexpr int kInstanceListCapacity = 128;

enum PartFilter { kCollidable, kCollidableStatic, kCollidableStaticIncluded };

// Each filter narrows the one before: collidable parts, then those that do not move, then those of
// them whose exclusion byte is 0.
bool Passes(const CCollisionPart& part, PartFilter filter) {
  if (!part.m_collidable) return false;
  if (filter == kCollidable) return true;
  if (part.m_moving) return false;
  return filter == kCollidableStatic || part.m_exclusion == 0;
}

// Appends the parts named by the leaves in the result, first appearance first, up to capacity.
int Gather(const CCollisionComponent& owner, const CCollisionResult& result, PartFilter filter,
           CCollisionPart** list, int capacity) {
  int count = 0;
  for (int l = 0; l < result.m_leafCount; ++l) {
    const COctreeNode* leaf = result.m_leaves[l];
    for (int k = 0; k < leaf->m_indexCount; ++k) {
      const int index = leaf->m_indices[k];
      if (index >= owner.m_partCount) continue;
      CCollisionPart* part = &owner.m_parts[index];
      if (!Passes(*part, filter)) continue;
      // Several leaves can name the same part; this search keeps it once, so its triangles are not
      // tested again.
      if (std::find(list, list + count, part) != list + count) continue;
      if (count >= capacity) return count;
      list[count++] = part;
    }
  }
  return count;
}

void Apply(Vector4& v, const Matrix4& m) {
  Vector4 out;
  MatApply(out, m, v);
  Vec4_SetXYZ(v, out.x, out.y, out.z);
}

// Inverse of a matrix; the unit matrix where there is none.
Matrix4 Inverse(const Matrix4& m) {
  Matrix4 inv;
  MatUnit(inv);
  MatInverse(inv, m);
  return inv;
}

Matrix4 InverseAffine(const Matrix4& m) {
  Matrix4 inv;
  MatUnit(inv);
  // The unit matrix is set again on failure, so nothing a failed inversion may have written
  // reaches the caller.
  if (!MatInverseAffine(m, inv)) MatUnit(inv);
  return inv;
}

// Position into the matrix's space, normal rotated by it and made unit length again.
void ToWorld(CCollisionResult& result, const Matrix4& m) {
  // m_contact is left in the space of the triangle, because FillSurface weighs it against vertices
  // that are not transformed.
  Apply(result.m_position, m);
  Vector4 n;
  Vec4_Rotate(n, result.m_normal, m);
  Vec4_Normalize3(n);
  result.m_normal = n;
}

// Integer texel coordinate of a float, kept within 0..limit (nothing for a value that is no number).
std::int64_t TexelCoord(float v, std::int64_t limit) {
  // The negated comparison also catches NaN, which fails every comparison and must not reach the
  // integer cast. The upper bound returns limit itself, one past the last texel, so callers still
  // have to pull it back.
  if (!(v >= 0.0f)) return 0;
  if (!(v < static_cast<float>(limit))) return limit;
  return static_cast<std::int64_t>(v);
}

float Fraction(float v) {
  // Wraps a texture coordinate into 0 up to but not including 1: 2.25 gives 0.25 and -0.25 gives
  // 0.75. A tiny negative such as -1e-9 rounds to exactly 1 after the addition, which the last
  // test turns into 0.
  float f = v - std::trunc(v);
  if (f < 0.0f) f += 1.0f;
  if (f >= 1.0f) f = 0.0f;
  return f;
}

void SegmentTestLeaves(CCollisionPart& part, const CSegment& segment, CCollisionResult& result,
                       const CCollisionComponent& attrOwner, bool writeAttribute, bool& hit) {
  part.m_octree.CollectLeavesSegment(segment, result);
  for (int l = 0; l < result.m_leafCount; ++l) {
    const COctreeNode* leaf = result.m_leaves[l];
    for (int k = 0; k < leaf->m_slotCount; ++k) {
      const std::uint32_t slot = leaf->m_slots[k];
      if (!Triangle_TestSegment(part.Triangle(slot), segment, result)) continue;
      hit = true;
      if (writeAttribute) {
        // A slot is the position of a triangle's first index, so slot 12 belongs to triangle 4.
        // The attribute is written at each accepted hit, so the nearest one has the last word. The
        // table is that of the component owning the part, which in an instance query is not the
        // one queried.
        const std::uint16_t a = part.m_triAttrs[slot / 3];
        result.m_attribute = a < attrOwner.m_attrCount ? attrOwner.m_attrs[a].m_value : 0;
      }
    }
  }
}

}  // namespace

const CCollisionAttr* CCollisionComponent::AttrOf(const CCollisionPart& part, std::uint32_t slot) const {
  if (part.m_triAttrs == nullptr || slot / 3 >= part.m_triangleCount) return nullptr;
  const std::uint16_t a = part.m_triAttrs[slot / 3];
  return a < m_attrCount ? &m_attrs[a] : nullptr;
}

// Derives texture coordinates, colour and surface code from the contact point. The contact must be
// in the same space as the part's vertices, and the part must belong to this component, whose
// attribute table is read.
void CCollisionComponent::FillSurface(CCollisionResult& result, CCollisionPart& part,
                                      std::uint32_t slot) const {
  const std::uint16_t i0 = part.m_indices[slot], i1 = part.m_indices[slot + 1], i2 = part.m_indices[slot + 2];
  const Vector4& v0 = part.m_vertices[i0];
  const Vector4& v1 = part.m_vertices[i1];
  const Vector4& v2 = part.m_vertices[i2];
  const Vector4& c = result.m_contact;
  auto area = [&](const Vector4& a, const Vector4& b) {
    Vector4 da = a, db = b, x;
    da -= c;
    db -= c;
    Vec3_Cross(x, da, db);
    return std::sqrt(Vec3_Dot(x, x));
  };
  // Each vertex is weighted by the triangle that the contact forms with the other two. With the
  // contact on v0, a1 and a2 are 0 and the weights are 1, 0, 0. The helper returns twice the area,
  // but the factor cancels in the division by the sum.
  const float a0 = area(v1, v2), a1 = area(v2, v0), a2 = area(v0, v1);
  const float sum = a0 + a1 + a2;
  const float w0 = a0 / sum, w1 = a1 / sum, w2 = a2 / sum;
  const float* uv = part.m_uvs;
  result.m_u = Fraction(uv[2 * i0] * w0 + uv[2 * i1] * w1 + uv[2 * i2] * w2);
  result.m_v = Fraction(uv[2 * i0 + 1] * w0 + uv[2 * i1 + 1] * w1 + uv[2 * i2 + 1] * w2);

  const CCollisionAttr* attr = AttrOf(part, slot);
  if (attr == nullptr) {
    result.m_hasColour = 0;
    result.m_attribute = 0;
    return;
  }
  if (attr->m_colourMap == nullptr || attr->m_width == 0 || attr->m_height == 0) {
    result.m_hasColour = 0;
    result.m_attribute = attr->m_value;
    return;
  }
  const std::int64_t width = attr->m_width, height = attr->m_height;
  // u and v are below 1, yet u x width can round up to width: keep the texel inside the map.
  const std::int64_t tx = std::min(TexelCoord(result.m_u * static_cast<float>(width), width), width - 1);
  const std::int64_t ty = std::min(TexelCoord(result.m_v * static_cast<float>(height), height), height - 1);
  Vector4 edge = v0;
  edge -= v1;
  // Turns the texture change along the edge v0 to v1 into a step in texels. An edge of length 2
  // gives k = 0.021; a u difference of 0.5 on a map 256 wide gives 2.688, and adding 0.5 before
  // truncation makes ox 3. An edge of length zero yields infinity or NaN, which TexelCoord turns
  // into the limit or 0.
  const float k = 0.021f / (0.5f * std::sqrt(Vec3_Dot(edge, edge)));
  const float du = (uv[2 * i0] - uv[2 * i1]) * k;
  const float dv = (uv[2 * i0 + 1] - uv[2 * i1 + 1]) * k;
  std::int64_t ox = TexelCoord(std::fabs(du * static_cast<float>(width)) + 0.5f, width);
  std::int64_t oy = TexelCoord(std::fabs(dv * static_cast<float>(height)) + 0.5f, height);
  // Shortens the steps so that both neighbours stay on the map: at width 64, tx 62 and ox 3, ox
  // becomes 1 and reaches column 63. The lower bounds come second and can only shorten a step
  // further, so the upper bounds still hold.
  if (tx + ox >= width) ox = width - tx - 1;
  if (ty + oy >= height) oy = height - ty - 1;
  if (tx - ox < 0) ox = tx;
  if (ty - oy < 0) oy = ty;
  const std::int64_t texels[4] = {ty * width + (tx - ox), ty * width + (tx + ox), (ty - oy) * width + tx,
                                  (ty + oy) * width + tx};
  const std::uint8_t* chosen = nullptr;
  // Takes the first of the four neighbours that is neither pure black nor pure white. If none
  // qualifies, the last one tried supplies the colour.
  for (std::int64_t t : texels) {
    chosen = attr->m_palette[attr->m_colourMap[t]];
    const bool black = chosen[0] == 0 && chosen[1] == 0 && chosen[2] == 0;
    const bool white = chosen[0] == 255 && chosen[1] == 255 && chosen[2] == 255;
    if (!black && !white) break;
  }
  result.m_colour.Set(chosen[0] / 255.0f, chosen[1] / 255.0f, chosen[2] / 255.0f, chosen[3] / 255.0f);
  result.m_hasColour = 1;
  result.m_attribute = attr->m_value;
}

// Steps 2.1 to 2.4 of the swept-sphere query over a list of parts.
bool CCollisionComponent::TestSphereAgainst(CCollisionPart* const* parts, int count, const CSphere& sphere,
                                            const CSegmentPtrs& segment, CCollisionResult& result,
                                            CCollisionPart*& hitPart, std::uint32_t& hitSlot) {
  bool hit = false;
  for (int p = 0; p < count; ++p) {
    CCollisionPart& part = *parts[p];
    const CBox& box = part.m_moving ? part.m_world : part.m_local;
    if (!Box_IntersectsSweptSphere(box, sphere, segment)) continue;
    CSegment local{*segment.m_start, *segment.m_end};
    const bool moved = part.m_moving && part.m_current != nullptr;
    // A moving part without a previous matrix has not moved over the frame.
    const Matrix4* previous = moved ? (part.m_previous ? part.m_previous : part.m_current) : nullptr;
    if (moved) {
      // Each end is taken into the part's space with the matrix of its own moment, so the local
      // segment also holds the part's motion. If the part moved by 1 along x while the sphere
      // stood at x = 5, the segment runs from 5 to 4 and the part can still hit the resting
      // sphere.
      Apply(local.m_start, Inverse(*previous));
      Apply(local.m_end, Inverse(*part.m_current));
    }
    CSegmentPtrs localPtrs{&local.m_start, &local.m_end};
    part.m_octree.CollectLeaves(sphere, localPtrs, result);
    for (int l = 0; l < result.m_leafCount; ++l) {
      const COctreeNode* leaf = result.m_leaves[l];
      for (int k = 0; k < leaf->m_slotCount; ++k) {
        const std::uint32_t slot = leaf->m_slots[k];
        // Ignored triangles are passed over before the test, since a hit on one would already have
        // changed the result.
        if (result.IsIgnored(&part, slot)) continue;
        if (!Triangle_TestSphere(part.Triangle(slot), sphere, local, result)) continue;
        if (moved) {
          // ToWorld overwrites the position, so the local point is kept first. The velocity is
          // where that point is now minus where the previous matrix put it; without a previous
          // matrix it is zero.
          const Vector4 localPosition = result.m_position;
          ToWorld(result, *part.m_current);
          Vector4 before;
          MatApply(before, *previous, localPosition);
          Vector4 velocity = result.m_position;
          velocity -= before;
          result.m_velocity = velocity;
        }
        result.m_part = &part;
        result.m_triangle = slot;
        hitPart = &part;
        hitSlot = slot;
        hit = true;
      }
    }
  }
  return hit;
}

// The result is not reset here, so it must be prepared beforehand. A hit already in it counts in
// the return value and has to be beaten by a nearer one, which lets one result run through several
// components.
bool CCollisionComponent::TestSegment(const CSphere& sphere, const CSegmentPtrs& segment,
                                      CCollisionResult& result) {
  if (result.m_leaves == nullptr || result.m_candidates == nullptr) return result.m_distance < kNoHit;
  if (!m_instanceMode) {
    m_octree.CollectLeaves(sphere, segment, result);
    // The parts must be copied out of the leaves now, because the octree of each part fills the
    // same leaf list again.
    result.m_candidateCount = Gather(*this, result, kCollidable, result.m_candidates, kCandidateCapacity);
    CCollisionPart* hitPart = nullptr;
    std::uint32_t hitSlot = 0;
    if (TestSphereAgainst(result.m_candidates, result.m_candidateCount, sphere, segment, result, hitPart,
                          hitSlot))
      FillSurface(result, *hitPart, hitSlot);
    return result.m_distance < kNoHit;
  }

  // Instance mode: each candidate places another component by its matrix.
  m_octree.CollectLeaves(sphere, segment, result);
  result.m_candidateCount = Gather(*this, result, kCollidable, result.m_candidates, kCandidateCapacity);
  for (int c = 0; c < result.m_candidateCount; ++c) {
    CCollisionPart& instancePart = *result.m_candidates[c];
    CCollisionComponent* instance = instancePart.m_instance;
    if (instance == nullptr) continue;
    if (!Box_IntersectsSegmentPtrs(instancePart.PlaceBox(), segment)) continue;
    Matrix4 unit;
    MatUnit(unit);
    const Matrix4& placed = instancePart.m_current ? *instancePart.m_current : unit;
    // The segment goes into the instance's space and not the triangles out of it. The distance is
    // a fraction of the movement, so hits from differently placed instances can be compared
    // directly.
    const Matrix4 inverse = InverseAffine(placed);
    Vector4 s = *segment.m_start, e = *segment.m_end;
    Apply(s, inverse);
    Apply(e, inverse);
    CSegmentPtrs moved{&s, &e};
    instance->m_octree.CollectLeaves(sphere, moved, result);
    // A separate list is needed, as the outer loop is still walking m_candidates.
    CCollisionPart* subParts[kInstanceListCapacity];
    const int count = Gather(*instance, result, kCollidable, subParts, kInstanceListCapacity);
    CCollisionPart* hitPart = nullptr;
    std::uint32_t hitSlot = 0;
    if (TestSphereAgainst(subParts, count, sphere, moved, result, hitPart, hitSlot)) {
      // The instance fills the surface because the triangle attributes index its own table. The
      // result goes to world space at once, before another instance with another matrix can be
      // tested.
      instance->FillSurface(result, *hitPart, hitSlot);
      ToWorld(result, placed);
    }
  }
  return result.m_distance < kNoHit;
}

// Shared by TestRay and TestSegmentSolid. Triangles come from the parts' own octrees; m_instance
// is not followed and the ignore entries are not consulted.
bool CCollisionComponent::TestRayInternal(const CSegment& segment, CCollisionResult& result,
                                          bool skipMoving) {
  if (result.m_leaves == nullptr || result.m_candidates == nullptr) return result.m_distance < kNoHit;
  m_octree.CollectLeavesSegment(segment, result);
  result.m_candidateCount = Gather(*this, result, skipMoving ? kCollidableStatic : kCollidable,
                                   result.m_candidates, kCandidateCapacity);
  CCollisionPart* hitPart = nullptr;
  std::uint32_t hitSlot = 0;
  for (int c = 0; c < result.m_candidateCount; ++c) {
    CCollisionPart& part = *result.m_candidates[c];
    if (!Box_IntersectsSegment(part.PlaceBox(), segment)) continue;
    CSegment local = segment;
    const bool moved = part.m_moving && part.m_current != nullptr;
    if (moved) {
      // Both ends use the current matrix: a ray is tested at one moment, unlike the swept sphere.
      const Matrix4 inverse = Inverse(*part.m_current);
      Apply(local.m_start, inverse);
      Apply(local.m_end, inverse);
    }
    part.m_octree.CollectLeavesSegment(local, result);
    for (int l = 0; l < result.m_leafCount; ++l) {
      const COctreeNode* leaf = result.m_leaves[l];
      for (int k = 0; k < leaf->m_slotCount; ++k) {
        const std::uint32_t slot = leaf->m_slots[k];
        if (!Triangle_TestSegment(part.Triangle(slot), local, result)) continue;
        if (moved) ToWorld(result, *part.m_current);
        result.m_part = &part;
        result.m_triangle = slot;
        hitPart = &part;
        hitSlot = slot;
      }
    }
  }
  // The surface is worked out once, for the hit that remained, and not for each hit that a nearer
  // one replaced.
  if (hitPart != nullptr) FillSurface(result, *hitPart, hitSlot);
  return result.m_distance < kNoHit;
}

bool CCollisionComponent::TestRay(const CSegment& segment, CCollisionResult& result) {
  return TestRayInternal(segment, result, false);
}

bool CCollisionComponent::TestSegmentSolid(const CSegment& segment, CCollisionResult& result) {
  return TestRayInternal(segment, result, true);
}

// Both filters used here leave out moving parts, so the segment needs no transformation and the
// local box serves directly. On a hit, neither the part, the triangle nor the colour is recorded,
// and the attribute only on request. The candidate list is on the stack, so only m_leaves has to
// be supplied.
bool CCollisionComponent::TestSegmentPartsInternal(const CSegment& segment, CCollisionResult& result,
                                                   bool honourExclusion, bool writeAttribute) {
  if (result.m_leaves == nullptr) return result.m_distance < kNoHit;
  m_octree.CollectLeavesSegment(segment, result);
  CCollisionPart* list[kOwnListCapacity];
  const int count = Gather(*this, result, honourExclusion ? kCollidableStaticIncluded : kCollidableStatic,
                           list, kOwnListCapacity);
  bool hit = false;
  for (int c = 0; c < count; ++c) {
    if (!Box_IntersectsSegment(list[c]->m_local, segment)) continue;
    SegmentTestLeaves(*list[c], segment, result, *this, writeAttribute, hit);
  }
  return result.m_distance < kNoHit;
}

bool CCollisionComponent::TestSegmentParts(const CSegment& segment, CCollisionResult& result) {
  return TestSegmentPartsInternal(segment, result, false, false);
}

bool CCollisionComponent::TestSegmentPartsEx(const CSegment& segment, CCollisionResult& result) {
  return TestSegmentPartsInternal(segment, result, true, false);
}

bool CCollisionComponent::TestSegmentAttr(const CSegment& segment, CCollisionResult& result) {
  return TestSegmentPartsInternal(segment, result, false, true);
}

bool CCollisionComponent::TestSegmentInstances(const CSegment& segment, float scale,
                                               CCollisionResult& result) {
  if (result.m_leaves == nullptr) return result.m_distance < kNoHit;
  m_octree.CollectLeavesSegment(segment, result);
  CCollisionPart* list[kOwnListCapacity];
  const int count = Gather(*this, result, kCollidable, list, kOwnListCapacity);
  for (int c = 0; c < count; ++c) {
    CCollisionPart& instancePart = *list[c];
    CCollisionComponent* instance = instancePart.m_instance;
    if (instance == nullptr || !Box_IntersectsSegment(instancePart.m_local, segment)) continue;
    Matrix4 placed;
    MatUnit(placed);
    if (instancePart.m_current) placed = *instancePart.m_current;
    // This changes a copy; the instance's own matrix stays as it is.
    if (scale != 1.0f) placed.m[0][0] = placed.m[1][1] = placed.m[2][2] = scale;
    const Matrix4 inverse = InverseAffine(placed);
    CSegment moved = segment;
    Apply(moved.m_start, inverse);
    Apply(moved.m_end, inverse);
    instance->m_octree.CollectLeavesSegment(moved, result);
    CCollisionPart* subParts[kInstanceListCapacity];
    const int subCount = Gather(*instance, result, kCollidable, subParts, kInstanceListCapacity);
    // Starts false for each instance, so that only an instance that replaced the result moves it
    // to world space. A flag carried over would transform an earlier instance's position a second
    // time.
    bool hit = false;
    for (int p = 0; p < subCount; ++p) {
      if (!Box_IntersectsSegment(subParts[p]->m_local, moved)) continue;
      SegmentTestLeaves(*subParts[p], moved, result, *instance, true, hit);
    }
    if (hit) ToWorld(result, placed);
  }
  return result.m_distance < kNoHit;
}

// Considers parts whose box top lies above the starting height and picks the highest ground
// strictly below it, or else the highest ground found. With heights 3, 4 and 8 in such parts, a
// start at 5 gives 4 and a start at 2 gives 8. Without any ground, y becomes kNoHit.
void CCollisionComponent::GetGroundHeight(Vector4& point) const {
  const float y0 = point.y;
  float below = -kNoHit, any = -kNoHit;
  bool foundBelow = false, foundAny = false;
  for (std::int32_t i = 0; i < m_partCount; ++i) {
    const CCollisionPart& part = m_parts[i];
    if (!part.m_hasHeightMap || !(part.m_local.m_max.y > y0)) continue;
    // GetHeight overwrites y, so each map gets a fresh copy of the point.
    Vector4 q = point;
    part.m_heightMap.GetHeight(q);
    const float h = q.y;
    if (h == kNoHit) continue;
    any = std::max(any, h);
    foundAny = true;
    if (h < y0) {
      below = std::max(below, h);
      foundBelow = true;
    }
  }
  point.y = foundBelow ? below : (foundAny ? any : kNoHit);
}

float CCollisionComponent::GetHeightBelow(float x, float y, float z) const {
  Vector4 p{x, y, z, 1.0f};
  GetGroundHeight(p);
  return p.y;
}

// Takes the highest ground at x, z over all height maps, with no starting height and no box test.
// The y of 0 passed in has no influence.
float CCollisionComponent::GetHeightAt(float x, float z) const {
  float best = -kNoHit;
  bool found = false;
  for (std::int32_t i = 0; i < m_partCount; ++i) {
    const CCollisionPart& part = m_parts[i];
    if (!part.m_hasHeightMap) continue;
    Vector4 q{x, 0.0f, z, 1.0f};
    part.m_heightMap.GetHeight(q);
    if (q.y == kNoHit) continue;
    best = std::max(best, q.y);
    found = true;
  }
  return found ? best : kNoHit;
}
