/*
 * Checks the collision helpers against small cases worked out by hand. The sphere and segment
 * tests run tables of movements: each row gets a fresh result record, is passed to the triangle
 * routine, and has the returned flag compared before the stored numbers. The distance in that
 * record is the fraction of the movement covered before contact, and it also serves as the limit a
 * new hit has to beat. The last two tests cover the vector, matrix and box helpers and the node
 * pool, whose block is global state set and cleared within one test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CollisionTestUtil.h"
#include "Lib/Collision/NodePool.h"
#include "Lib/Collision/Triangle.h"
#include "Lib/Collision/VectorHelpers.h"

namespace {

// A right triangle in the plane y = 0 whose front faces +y: (0,0,0), (0,0,10), (10,0,0).
const Vector4 kV0 = V(0, 0, 0), kV1 = V(0, 0, 10), kV2 = V(10, 0, 0);
const CTriangle kFlat{{&kV0, &kV1, &kV2}};

// One movement and its expected result. For a hit, position is the sphere's centre at contact,
// contact is the touched point of the triangle, and kind is 0 for the face, 1 for an edge and 2
// for a vertex. Rows that miss leave t and the vectors at zero, and these are not compared.
struct SphereCase {
  const char* name;
  Vector4 start, end;
  float radius;
  bool hit;
  float t;
  Vector4 position, contact, normal;
  int kind;
};

void ExpectNear(const Vector4& a, const Vector4& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(TriangleSphere, FaceEdgeVertexAndMisses) {
  // Hand-computed: radius 1 falling 10 units straight down.
  const float h = std::sqrt(1.0f - 0.72f);  // vertex case: line 0.6*sqrt(2) from V0
  // Over a fall from y = 5 to -5, t is (5 - centre height at contact) / 10. The face stops the
  // centre at y = 1, so t = 0.4. Beside the edge, 0.6 sideways leaves sqrt(1 - 0.36) = 0.8 of
  // height, so t = 0.42. The parallel row starts 0.03 inside the radius and expects the centre put
  // back to y = 1.
  const SphereCase cases[] = {
      {"face", V(2, 5, 2), V(2, -5, 2), 1, true, 0.4f, V(2, 1, 2), V(2, 0, 2), V(0, 1, 0), 0},
      {"edge z=0", V(5, 5, -0.6f), V(5, -5, -0.6f), 1, true, 0.42f, V(5, 0.8f, -0.6f), V(5, 0, 0),
       V(0, 0.8f, -0.6f), 1},
      {"vertex V0", V(-0.6f, 5, -0.6f), V(-0.6f, -5, -0.6f), 1, true, (5 - h) / 10, V(-0.6f, h, -0.6f),
       V(0, 0, 0), V(-0.6f, h, -0.6f), 2},
      {"parallel within r ends at t=1", V(2, 0.97f, 2), V(4, 0.97f, 2), 1, true, 1.0f, V(4, 1, 2), V(4, 0, 2),
       V(0, 1, 0), 0},
      {"moving away from below", V(2, -5, 2), V(2, 5, 2), 1, false, 0, {}, {}, {}, 0},
      {"starts 0.9 r in front: left to edges and vertices",
       V(2, 0.9f, 2),
       V(2, -5, 2),
       1,
       false,
       0,
       {},
       {},
       {},
       0},
      {"start equals end", V(2, 0.5f, 2), V(2, 0.5f, 2), 1, false, 0, {}, {}, {}, 0},
      {"passes beside", V(-3, 5, 5), V(-3, -5, 5), 1, false, 0, {}, {}, {}, 0},
  };
  for (const SphereCase& c : cases) {
    SCOPED_TRACE(c.name);
    PreparedResult r;
    float radius = c.radius;
    Vector4 centre = c.start;
    const CSphere sphere{&centre, &radius};
    const bool hit = Triangle_TestSphere(kFlat, sphere, CSegment{c.start, c.end}, r);
    // A wrong flag ends the whole test here, because the numbers below mean nothing unless hit and
    // miss agree.
    ASSERT_EQ(hit, c.hit);
    if (!c.hit) {
      EXPECT_EQ(r.m_distance, kNoHit);
      continue;
    }
    EXPECT_NEAR(r.m_distance, c.t, 1e-5f);
    ExpectNear(r.m_position, c.position, "position");
    ExpectNear(r.m_contact, c.contact, "contact");
    ExpectNear(r.m_normal, c.normal, "normal");
    EXPECT_EQ(r.m_kind, c.kind);
  }
}

// A hit has to be strictly nearer than the stored one. The face gives (5 - 1) / 10 = 0.4, so a
// record already at 0.4 stays and one at 0.41 is replaced.
TEST(TriangleSphere, HitAtTheCurrentDistanceDoesNotReplaceIt) {
  float radius = 1;
  Vector4 centre{};
  const CSegment seg{V(2, 5, 2), V(2, -5, 2)};
  PreparedResult r;
  r.m_distance = 0.4f;  // exactly what the face gives
  EXPECT_FALSE(Triangle_TestSphere(kFlat, CSphere{&centre, &radius}, seg, r));
  EXPECT_EQ(r.m_distance, 0.4f);
  r.m_distance = 0.41f;
  EXPECT_TRUE(Triangle_TestSphere(kFlat, CSphere{&centre, &radius}, seg, r));
  EXPECT_EQ(r.m_distance, 0.4f);
}

struct SegmentCase {
  const char* name;
  CTriangle tri;
  Vector4 start, end;
  bool hit;
  float t;
  Vector4 position, contact, normal;
  int kind;
};

// Slope y = z: (0,0,0), (0,10,10), (10,0,0), front side up and towards -z.
const Vector4 kS0 = V(0, 0, 0), kS1 = V(0, 10, 10), kS2 = V(10, 0, 0);
const CTriangle kSlope{{&kS0, &kS1, &kS2}};

TEST(TriangleSegment, FaceEdgeVertexAndMisses) {
  const float off = 5e-6f;  // passes V0 within 1e-05 but outside the face
  const float inv3 = 1.0f / std::sqrt(3.0f);
  // The vertex row crosses y = 0 halfway, at (-off, 0, -off), about 7e-6 from V0, so it counts as
  // touching the vertex. For edge and vertex hits the expected normal is the reversed direction of
  // travel. On the slope y = z the line at z = 2 meets the face at y = 2: three of four units down
  // gives 0.75, while stopping at y = 3 falls short.
  const SegmentCase cases[] = {
      {"face", kFlat, V(2, 5, 2), V(2, -5, 2), true, 0.5f, V(2, 0, 2), V(2, 0, 2), V(0, 1, 0), 0},
      {"in the plane, crossing edge z=0", kFlat, V(2, 0, 2), V(2, 0, -2), true, 0.5f, V(2, 0, 0), V(2, 0, 0),
       V(0, 0, 1), 1},
      {"through V0 within 1e-05", kFlat, V(-1 - off, 1, -1 - off), V(1 - off, -1, 1 - off), true, 0.5f,
       V(-off, 0, -off), V(0, 0, 0), V(-inv3, inv3, -inv3), 2},
      {"ends in front of a sloped face", kSlope, V(2, 5, 2), V(2, 3, 2), false, 0, {}, {}, {}, 0},
      {"reaches the sloped face", kSlope, V(2, 5, 2), V(2, 1, 2), true, 0.75f, V(2, 2, 2), V(2, 2, 2),
       V(0, std::sqrt(0.5f), -std::sqrt(0.5f)), 0},
      {"from behind", kFlat, V(2, -5, 2), V(2, 5, 2), false, 0, {}, {}, {}, 0},
      {"start equals end", kFlat, V(2, 0, 2), V(2, 0, 2), false, 0, {}, {}, {}, 0},
  };
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    PreparedResult r;
    const bool hit = Triangle_TestSegment(c.tri, CSegment{c.start, c.end}, r);
    ASSERT_EQ(hit, c.hit);
    if (!c.hit) {
      EXPECT_EQ(r.m_distance, kNoHit);
      continue;
    }
    EXPECT_NEAR(r.m_distance, c.t, 1e-5f);
    ExpectNear(r.m_position, c.position, "position");
    ExpectNear(r.m_contact, c.contact, "contact");
    ExpectNear(r.m_normal, c.normal, "normal");
    EXPECT_EQ(r.m_kind, c.kind);
  }
}

TEST(VectorHelpers, NormaliseCrossRotateAndBoxes) {
  Vector4 v = V(3, 0, 4);
  v.w = 7;
  Vec4_Normalize3(v);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  EXPECT_EQ(v.w, 1.0f);
  // A vector without length must not be divided by its length: x stays 0, and w still becomes 1.
  Vector4 zero{0, 0, 0, 5};
  Vec4_Normalize3(zero);
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.w, 1.0f);

  Vector4 c;
  Vec3_Cross(c, V(1, 0, 0), V(0, 1, 0));
  EXPECT_EQ(c.z, 1.0f);
  EXPECT_EQ(c.w, 1.0f);

  Matrix4 m;
  MatUnit(m);
  MatRotY(m, m, 1.5707964f);
  m.m[3][0] = 100;  // translation is left out
  Vector4 r;
  Vec4_Rotate(r, V(1, 0, 0), m);
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.z, -1, 1e-6f);

  // The box is given by its lowest and highest corners, so in x the centre is (-1 + 3) / 2 = 1 and
  // the half size (3 - -1) / 2 = 2.
  const CBox box{V(-1, 0, 2), V(3, 4, 4)};
  Box_GetCenter(box, c);
  EXPECT_EQ(c.x, 1.0f);
  EXPECT_EQ(c.y, 2.0f);
  EXPECT_EQ(c.z, 3.0f);
  Box_GetHalfSize(box, c);
  EXPECT_EQ(c.x, 2.0f);
  EXPECT_EQ(c.z, 1.0f);
}

TEST(NodePool, RoundsToSixteenAndRefusesPastTheCapacity) {
  alignas(16) std::uint8_t block[64];
  NodePool_Set(block, sizeof block);
  EXPECT_EQ(NodePool_Alloc(1), block);
  EXPECT_EQ(NodePool_State().used, 16u);
  EXPECT_EQ(NodePool_Alloc(32), block + 16);
  // 17 bytes round up to 32 but only 16 are left. The refusal must change neither the used bytes
  // nor the block count, so the exact fit of 16 still succeeds afterwards.
  EXPECT_EQ(NodePool_Alloc(17), nullptr);
  EXPECT_EQ(NodePool_State().used, 48u);
  EXPECT_EQ(NodePool_State().blocks, 2u);
  EXPECT_EQ(NodePool_Alloc(16), block + 48);
  // The pool hands out addresses inside the local array, so it is cleared before that array goes
  // out of scope.
  NodePool_Clear();
  EXPECT_FALSE(NodePool_IsSet());
  EXPECT_EQ(NodePool_Alloc(1), nullptr);
}

}  // namespace
