/*
 * Builds collision files in memory, parses them in place and checks both the resulting structures
 * and the answers of the ray, swept-sphere, part, instance and height queries. Most tests start
 * from a Loaded, which keeps the file's layout, its image and the component together, so pointers
 * can be compared with file offsets. A PreparedResult is input as well as output: the distance and
 * ignore entries it already holds limit what a query accepts, so a fresh one is used unless that
 * effect is being tested. Distances are fractions of the segment, from 0 at its start to 1 at its
 * end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollisionTestUtil.h"
#include "Lib/Collision/PartTable.h"
#include "Lib/Utillty/HiError.h"

namespace {

// Shared by the whole file, so a test clears it before it installs Capture.
std::vector<std::string> g_errors;
void Capture(const char* text) { g_errors.emplace_back(text); }

// The order of the members matters. The layout must exist before BuildCollisionFile writes to it,
// the image is made from the bytes, and the component is declared after the image so that it is
// destroyed before the memory its arrays lie in.
struct Loaded {
  fixtures::ColLayout layout;
  std::vector<std::uint8_t> bytes;
  AlignedImage image;
  CCollisionComponent component;
  // The parse result is stored because a constructor cannot use the fatal ASSERT macros; each test
  // checks it before touching the parts.
  bool ok;
  explicit Loaded(const fixtures::ColFile& file = TwoPartFile())
      : bytes(fixtures::BuildCollisionFile(file, &layout)), image(bytes) {
    ok = component.Parse(image.Data(), image.Size());
  }
  CCollisionPart& Part(int i) { return component.m_parts[i]; }
};

TEST(CollisionLoad, BuildsPartsAttributesAndTreesInPlace) {
  Loaded l;
  ASSERT_TRUE(l.ok);
  CCollisionComponent& c = l.component;
  EXPECT_EQ(c.m_inImage, 1);
  ASSERT_EQ(c.m_partCount, 2);
  ASSERT_EQ(c.m_attrCount, 2);
  EXPECT_EQ(c.m_boxMax.y, 20.0f);
  CCollisionPart& ground = l.Part(0);
  EXPECT_STREQ(ground.m_name, "Ground");
  EXPECT_EQ(ground.m_inImage, 1);
  EXPECT_EQ(ground.m_triangleCount, 2u);
  // Arrays are used where they lie in the image; every indexed vertex got w = 1.
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(ground.m_vertices),
            l.image.Data() + l.layout.parts[0].verticesAt);
  for (std::uint32_t v = 0; v < ground.m_vertexCount; ++v) EXPECT_EQ(ground.m_vertices[v].w, 1.0f);
  EXPECT_EQ(ground.m_octree.m_part, &ground);
  EXPECT_NE(ground.m_octree.m_children[1], nullptr);
  EXPECT_EQ(ground.m_heightMap.m_width, 11);
  EXPECT_EQ(ground.m_heightMap.m_inImage, 1);
  EXPECT_EQ(c.m_attrs[1].m_value, 21u);
  // The texels start directly behind the attribute's record of 1048 bytes.
  EXPECT_EQ(c.m_attrs[1].m_colourMap, l.image.Data() + l.layout.attrsAt[1] + 1048);
  EXPECT_EQ(c.m_attrs[0].m_colourMap, nullptr);
  EXPECT_EQ(c.m_octree.m_indexCount, 2);

  // After this call the component is empty and no longer refers to the image, so the reference to
  // the ground part must not be used past this point.
  c.Update();
  EXPECT_EQ(c.m_partCount, 0);
  EXPECT_EQ(c.m_parts, nullptr);
  EXPECT_EQ(c.m_inImage, 0);
}

TEST(CollisionLoad, NamesFlagsAndVersion) {
  fixtures::ColFile file = TwoPartFile();
  // An unexpected version is reported but does not stop the load.
  file.version = 3;
  // "IgnoreCol" inside the name switches collision off for the part, and the match is
  // case-sensitive: the lower-case name below stays collidable.
  file.parts[0].name = "RockIgnoreCol_02";
  file.parts[0].exclusion = 2;
  file.parts[1].name = "rockignorecol";
  file.parts[1].exclusion = 1;
  g_errors.clear();
  HiErrorCallback old = HiSetErrorCallback(Capture);
  Loaded l(file);
  // The old callback goes back before the first ASSERT, which could otherwise leave the test with
  // Capture still installed.
  HiSetErrorCallback(old);
  ASSERT_TRUE(l.ok);  // parsed completely after the message
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0], "error: コリジョン情報のバージョンが違います[3]\n");
  EXPECT_EQ(l.Part(0).m_collidable, 0);
  EXPECT_EQ(l.Part(0).m_exclusion, 0);
  EXPECT_EQ(l.Part(1).m_collidable, 1);
  EXPECT_EQ(l.Part(1).m_exclusion, 1);
}

TEST(CollisionLoad, AttributeWithoutColourMapTakesExactlyItsRecord) {
  fixtures::ColFile file = TwoPartFile();
  file.attrs[1].width = 3;
  // A width of 3 with a height of 0 gives no texels, so the map pointer stays null and the next
  // block follows the record at once.
  file.attrs[1].height = 0;
  Loaded noMap(file);
  ASSERT_TRUE(noMap.ok);
  EXPECT_EQ(noMap.component.m_attrs[1].m_colourMap, nullptr);
  EXPECT_EQ(noMap.layout.partTree[0].blockAt, noMap.layout.attrsAt[1] + 1048);
  // The texel block is padded to a multiple of four. The layout comes from the file builder, so it
  // is the successful parse that shows the loader steps over the same 12 bytes.
  file.attrs[1].height = 3;  // 9 texels take 12 bytes
  Loaded small(file);
  ASSERT_TRUE(small.ok);
  EXPECT_EQ(small.layout.partTree[0].blockAt, small.layout.attrsAt[1] + 1048 + 12);
}

TEST(CollisionLoad, LargerReservedAreasAndEmptyPartsLoad) {
  fixtures::ColFile file = TwoPartFile();
  file.partAreaSize = 436 * 2;  // the hole editor's reservation
  file.parts[0].octree->areaSize = 128 * 2;
  file.attrAreaSize = 5000;
  fixtures::ColPart empty;
  empty.name = "Empty";
  empty.localBox = fixtures::ColBox{{0, 0, 0}, {1, 1, 1}};
  file.parts.push_back(empty);
  // Three part records of 436 bytes each, now that the empty part has been added.
  file.partAreaSize = 436 * 3;
  // The sample's tree lists two parts, so it is replaced by a single node that also names part 2;
  // otherwise the query would not reach the empty part.
  file.partTree = fixtures::ColOctreeNode{};
  file.partTree->box = {{0, -1, 0}, {10, 20, 10}};
  file.partTree->indices = {0, 1, 2};
  Loaded l(file);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.component.m_partCount, 3);
  EXPECT_EQ(l.Part(2).m_vertices, nullptr);
  PreparedResult r;
  // The ray runs through the empty part's box, 0 to 1 in x and z, and must pass it without a hit
  // to find the ground.
  ASSERT_TRUE(l.component.TestRay(CSegment{V(0.5f, 4, 0.5f), V(0.5f, -4, 0.5f)}, r));
  EXPECT_EQ(r.m_part, &l.Part(0));
}

// ---- Queries on the sample ----

TEST(CollisionQuery, SegmentHitsNearestSurfaceWithItsFields) {
  Loaded l;
  ASSERT_TRUE(l.ok);
  PreparedResult r;
  // From above the bridge: the bridge (part 1) at y = 5 is a quarter of the way down.
  ASSERT_TRUE(l.component.TestRay(CSegment{V(3, 10, 3), V(3, -10, 3)}, r));
  EXPECT_FLOAT_EQ(r.m_distance, 0.25f);
  EXPECT_FLOAT_EQ(r.m_position.y, 5.0f);
  EXPECT_FLOAT_EQ(r.m_normal.y, 1.0f);
  EXPECT_EQ(r.m_part, &l.Part(1));
  // Triangles are numbered by the slot of their first index, three slots apart: the first is 0 and
  // the second is 3.
  EXPECT_EQ(r.m_triangle, 0u);
  EXPECT_EQ(r.m_attribute, 7u);
  EXPECT_EQ(r.m_hasColour, 0);
  // Both parts were candidates although only the nearer hit is reported.
  EXPECT_EQ(r.m_candidateCount, 2);

  // Under the bridge: the ground's first triangle, with the colour map.
  PreparedResult g;
  // Starting at y = 4 puts the segment below the bridge; the ground at y = 0 is then 4 of 8 units
  // away, or 0.5.
  ASSERT_TRUE(l.component.TestRay(CSegment{V(3, 4, 3), V(3, -4, 3)}, g));
  EXPECT_FLOAT_EQ(g.m_distance, 0.5f);
  EXPECT_EQ(g.m_kind, kContactFace);
  EXPECT_EQ(g.m_part, &l.Part(0));
  EXPECT_EQ(g.m_triangle, 0u);
  EXPECT_EQ(g.m_attribute, 21u);
  EXPECT_NEAR(g.m_u, 0.3f, 1e-5f);
  EXPECT_NEAR(g.m_v, 0.3f, 1e-5f);
  ASSERT_EQ(g.m_hasColour, 1);
  // The map's bytes 200, 100, 50 and 128 come back as fractions of 255.
  EXPECT_FLOAT_EQ(g.m_colour.r, 200 / 255.0f);
  EXPECT_FLOAT_EQ(g.m_colour.g, 100 / 255.0f);
  EXPECT_FLOAT_EQ(g.m_colour.b, 50 / 255.0f);
  EXPECT_FLOAT_EQ(g.m_colour.a, 128 / 255.0f);

  // The second triangle is slot 3.
  PreparedResult t;
  ASSERT_TRUE(l.component.TestSegmentSolid(CSegment{V(7, 4, 8), V(7, -4, 8)}, t));
  EXPECT_EQ(t.m_triangle, 3u);
  EXPECT_FLOAT_EQ(t.m_contact.x, 7.0f);
  EXPECT_FLOAT_EQ(t.m_contact.z, 8.0f);

  // On the shared diagonal both triangles are hit at the same distance: the first tested stays.
  PreparedResult tie;
  ASSERT_TRUE(l.component.TestRay(CSegment{V(5, 4, 5), V(5, -4, 5)}, tie));
  EXPECT_FLOAT_EQ(tie.m_distance, 0.5f);
  EXPECT_EQ(tie.m_triangle, 0u);

  PreparedResult miss;
  EXPECT_FALSE(l.component.TestRay(CSegment{V(20, 4, 3), V(20, -4, 3)}, miss));
  EXPECT_EQ(miss.m_triangle, kNoTriangle);
  // Start and end are the same point, so the segment has no direction; it counts as a miss.
  EXPECT_FALSE(l.component.TestRay(CSegment{V(3, 4, 3), V(3, 4, 3)}, miss));
}

TEST(CollisionQuery, SweptSphereHonoursIgnoreEntries) {
  Loaded l;
  ASSERT_TRUE(l.ok);
  // The sphere and segment structures hold pointers, so these variables must stay alive and
  // unmoved for the whole query.
  Vector4 s = V(7, 10, 7), e = V(7, -10, 7), centre = s;
  float radius = 0.5f;
  const CSphere sphere{&centre, &radius};
  PreparedResult r;
  ASSERT_TRUE(l.component.TestSegment(sphere, CSegmentPtrs{&s, &e}, r));
  // The sphere touches when its centre is one radius above the ground: 9.5 of 20 units, or 0.475.
  // The position is that centre, at y = 0.5, and the contact is the touched point, at y = 0.
  EXPECT_FLOAT_EQ(r.m_distance, 0.475f);
  EXPECT_FLOAT_EQ(r.m_position.y, 0.5f);
  EXPECT_FLOAT_EQ(r.m_contact.y, 0.0f);
  EXPECT_EQ(r.m_triangle, 3u);
  EXPECT_EQ(r.m_attribute, 21u);

  // The triangle listed for the ground part is skipped by the sphere query only.
  PreparedResult ignored;
  ignored.m_ignoreParts[0] = &l.Part(1);  // another part's entry does not matter
  // Entry i pairs a part with its own list of triangles. Slot 3 stands here under the bridge, so
  // it does not excuse the ground's triangle 3; the second entry does.
  ignored.m_ignoreTriangles[0][0] = 3;
  ignored.m_ignoreParts[1] = &l.Part(0);
  ignored.m_ignoreTriangles[1][0] = 0;
  ignored.m_ignoreTriangles[1][1] = 3;
  EXPECT_FALSE(l.component.TestSegment(sphere, CSegmentPtrs{&s, &e}, ignored));
  PreparedResult ray;
  std::copy(&ignored.m_ignoreParts[0], &ignored.m_ignoreParts[kIgnoreEntries], ray.m_ignoreParts);
  EXPECT_TRUE(l.component.TestRay(CSegment{s, e}, ray));
}

TEST(CollisionQuery, EarlierDistanceIsKeptUnlessBeaten) {
  Loaded l;
  ASSERT_TRUE(l.ok);
  PreparedResult r;
  r.m_distance = 0.4f;  // the ground is at 0.5
  // The call returns true although nothing beat the preset 0.4 and no part was written. A caller
  // that presets a distance must look at the part or distance to know whether this query found
  // something.
  EXPECT_TRUE(l.component.TestRay(CSegment{V(7, 4, 7), V(7, -4, 7)}, r));
  EXPECT_EQ(r.m_distance, 0.4f);
  EXPECT_EQ(r.m_part, nullptr);
  r.m_distance = 0.6f;
  EXPECT_TRUE(l.component.TestRay(CSegment{V(7, 4, 7), V(7, -4, 7)}, r));
  EXPECT_EQ(r.m_distance, 0.5f);
}

TEST(CollisionQuery, PartQueriesFilterAndWriteOnlyWhatTheyOwn) {
  fixtures::ColFile file = TwoPartFile();
  file.parts[1].exclusion = 1;
  Loaded l(file);
  ASSERT_TRUE(l.ok);
  const CSegment down{V(3, 10, 3), V(3, -10, 3)};
  PreparedResult parts;
  // This query reports only how far the hit is; part and attribute keep their initial values.
  ASSERT_TRUE(l.component.TestSegmentParts(down, parts));
  EXPECT_FLOAT_EQ(parts.m_distance, 0.25f);
  EXPECT_EQ(parts.m_part, nullptr);
  EXPECT_EQ(parts.m_attribute, 0u);
  PreparedResult ex;
  ASSERT_TRUE(l.component.TestSegmentPartsEx(down, ex));
  EXPECT_FLOAT_EQ(ex.m_distance, 0.5f);  // the bridge is excluded
  PreparedResult attr;
  // Fills in the attribute and does not honour the exclusion flag: value 7 belongs to the bridge
  // that the Ex query passed over.
  ASSERT_TRUE(l.component.TestSegmentAttr(down, attr));
  EXPECT_EQ(attr.m_attribute, 7u);
  EXPECT_EQ(attr.m_hasColour, 0);

  // A moving part is skipped by the solid and part queries.
  l.Part(1).m_moving = 1;
  PreparedResult solid;
  ASSERT_TRUE(l.component.TestSegmentSolid(down, solid));
  EXPECT_EQ(solid.m_part, &l.Part(0));
}

TEST(CollisionQuery, MovingPartIsTestedInItsOwnSpaceWithVelocity) {
  Loaded l;
  ASSERT_TRUE(l.ok);
  CCollisionPart& bridge = l.Part(1);
  bridge.m_moving = 1;
  // Placed 4 units along x now, 3 units in the frame before.
  bridge.m_world = CBox{V(6, 4, 2), V(8, 6, 4)};
  Matrix4 now, before;
  MatUnit(now);
  MatUnit(before);
  now.m[3][0] = 4;
  before.m[3][0] = 3;
  // The part stores the addresses, so both matrices must outlive the queries below.
  bridge.m_current = &now;
  bridge.m_previous = &before;
  Vector4 s = V(7, 10, 3), e = V(7, -10, 3), centre = s;
  float radius = 0.5f;
  PreparedResult r;
  ASSERT_TRUE(l.component.TestSegment(CSphere{&centre, &radius}, CSegmentPtrs{&s, &e}, r));
  // In the part's space the start is (4, 10, 3) and the end (3, -10, 3).
  EXPECT_FLOAT_EQ(r.m_distance, 0.225f);
  // In the part's space x is 4 - 0.225 = 3.775; the current matrix adds 4 to bring it back to the
  // world.
  EXPECT_NEAR(r.m_position.x, 7.775f, 1e-5f);
  EXPECT_FLOAT_EQ(r.m_position.y, 5.5f);
  EXPECT_NEAR(r.m_contact.x, 3.775f, 1e-5f);  // the contact stays in the part's space
  // The surface moved from offset 3 to offset 4, which makes 1 unit per frame.
  EXPECT_NEAR(r.m_velocity.x, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(r.m_normal.y, 1.0f);
  EXPECT_EQ(r.m_part, &bridge);
  EXPECT_EQ(r.m_triangle, 3u);

  // The ray moves both ends by the current matrix only.
  PreparedResult ray;
  ASSERT_TRUE(l.component.TestRay(CSegment{V(7, 10, 3), V(7, -10, 3)}, ray));
  EXPECT_FLOAT_EQ(ray.m_distance, 0.25f);
  EXPECT_FLOAT_EQ(ray.m_position.x, 7.0f);
  EXPECT_EQ(ray.m_part, &bridge);

  // Without a current matrix the segment is left unmoved and the world box decides.
  bridge.m_current = nullptr;
  PreparedResult unmoved;
  ASSERT_TRUE(l.component.TestRay(CSegment{V(3, 10, 3), V(3, -10, 3)}, unmoved));
  EXPECT_EQ(unmoved.m_part, &l.Part(0));  // the bridge's world box lies elsewhere
  bridge.m_world = bridge.m_local;
  PreparedResult inPlace;
  ASSERT_TRUE(l.component.TestRay(CSegment{V(3, 10, 3), V(3, -10, 3)}, inPlace));
  EXPECT_EQ(inPlace.m_part, &bridge);
}

TEST(CollisionQuery, InstancesPlaceAnotherComponent) {
  Loaded tree;
  ASSERT_TRUE(tree.ok);
  CCollisionComponent course;
  course.LoadGeometry(2);
  Matrix4 first, second;
  MatUnit(first);
  MatUnit(second);
  first.m[3][0] = 100;
  second.m[3][0] = 200;
  course.MakeTreePart(0, &tree.component, &first);
  course.MakeTreePart(1, &tree.component, &second);
  course.MakeTreePart(1, nullptr, &first);  // nothing happens without a component
  EXPECT_STREQ(course.m_parts[0].m_name, "TreeObj");
  // The instance's box is the source component's box moved by the matrix, so its minimum of 0
  // becomes 200.
  EXPECT_FLOAT_EQ(course.m_parts[1].m_local.m_min.x, 200.0f);
  EXPECT_FLOAT_EQ(course.m_parts[1].m_local.m_max.y, 20.0f);
  course.SetUserValue(12);
  course.LoadFromMemory(4096);
  ASSERT_EQ(course.m_instanceMode, 1);

  // Instance 0 stands at x = 100, so 107 is the point 7 of the sample, and the distance is the
  // same as in the direct sphere test.
  Vector4 s = V(107, 10, 7), e = V(107, -10, 7), centre = s;
  float radius = 0.5f;
  PreparedResult r;
  ASSERT_TRUE(course.TestSegment(CSphere{&centre, &radius}, CSegmentPtrs{&s, &e}, r));
  EXPECT_FLOAT_EQ(r.m_distance, 0.475f);
  EXPECT_FLOAT_EQ(r.m_position.x, 107.0f);
  EXPECT_FLOAT_EQ(r.m_position.y, 0.5f);
  EXPECT_EQ(r.m_attribute, 21u);
  // The hit names the part inside the placed component, not the course's own "TreeObj" part, so it
  // does not tell which instance was hit.
  EXPECT_EQ(r.m_part, &tree.Part(0));

  // Scaled instances: the diagonal becomes the scale.
  PreparedResult scaled;
  // The point lies 3 units from the instance at 200, which is 1.5 in its unscaled space. The ends
  // shrink from 4 to 2 in the same way, so the fraction stays 0.5, and the position is returned in
  // world units.
  ASSERT_TRUE(course.TestSegmentInstances(CSegment{V(203, 4, 3), V(203, -4, 3)}, 2.0f, scaled));
  EXPECT_FLOAT_EQ(scaled.m_distance, 0.5f);
  EXPECT_FLOAT_EQ(scaled.m_position.x, 203.0f);
  EXPECT_FLOAT_EQ(scaled.m_position.z, 3.0f);
  EXPECT_EQ(scaled.m_attribute, 21u);
  PreparedResult none;
  // The sample is 10 wide, so x = 150 falls between the instances at 100 and 200.
  EXPECT_FALSE(course.TestSegmentInstances(CSegment{V(150, 4, 3), V(150, -4, 3)}, 1.0f, none));

  // A height map sampled over instances records blocked points above its box.
  CHeightMap map;
  map.Build(course, 1.0f, 1.0f, V(102, -5, 2), V(2, 10, 2), nullptr, 0, true, false);
  EXPECT_EQ(map.m_grid[0], CHeightMap::kHighestValue);
  // At x = 130 the samples lie beyond the first instance, which ends at 110. Nothing blocks them,
  // and the rebuilt map holds 0 where the last one held the highest value.
  map.Build(course, 1.0f, 1.0f, V(130, -5, 2), V(2, 10, 2), nullptr, 0, true, false);
  EXPECT_EQ(map.m_grid[0], 0);
}

TEST(CollisionHeight, GroundHeightPrefersTheHighestBelowThePoint) {
  Loaded l;
  ASSERT_TRUE(l.ok);
  struct Case {
    const char* name;
    float x, y, z, height;
  } cases[] = {
      {"terrain under the point", 3.5f, 10, 2.5f, 1.75f},
      {"bridge above the point is not taken", 3.5f, 3, 3.5f, 1.75f},
      {"bridge under the point", 3.5f, 5.5f, 3.5f, 5.0f},
      {"above every part's box", 3.5f, 30, 3.5f, kNoHit},
      {"outside every map", 50, 1, 50, kNoHit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vector4 p = V(c.x, c.y, c.z);
    // Writes the height over the point's own y, also on a miss, when y becomes kNoHit. The point
    // is therefore made anew for each case.
    l.component.GetGroundHeight(p);
    EXPECT_FLOAT_EQ(p.y, c.height);
    EXPECT_FLOAT_EQ(l.component.GetHeightBelow(c.x, c.y, c.z), c.height);
  }
  // Without a y to stay below, the highest surface wins, here the bridge at 5 over the ground at
  // 1.75.
  EXPECT_FLOAT_EQ(l.component.GetHeightAt(3.5f, 3.5f), 5.0f);
  EXPECT_FLOAT_EQ(l.component.GetHeightAt(8.5f, 8), 4.25f);
  EXPECT_FLOAT_EQ(l.component.GetHeightAt(50, 50), kNoHit);

  fixtures::ColFile file = TwoPartFile();
  // Heights come from the height maps alone: with both removed, the triangles are still loaded but
  // give no height.
  file.parts[0].heightMap.reset();
  file.parts[1].heightMap.reset();
  Loaded flat(file);
  ASSERT_TRUE(flat.ok);
  EXPECT_FLOAT_EQ(flat.component.GetHeightAt(3.5f, 3.5f), kNoHit);
  EXPECT_FLOAT_EQ(flat.component.GetHeightBelow(3.5f, 3, 3.5f), kNoHit);
}

TEST(CollisionPartTable, FillsUpTo255PartsAndFindsNamesWithoutCase) {
  Loaded l;
  ASSERT_TRUE(l.ok);
  // A value other than 0 or 1 shows that the table stores the flag as 0 or 1 and does not copy it.
  l.Part(1).m_moving = 5;
  CPartTable table;
  table.Fill(&l.component);
  ASSERT_EQ(table.m_count, 2);
  EXPECT_STREQ(table.Get(0), "Ground");
  EXPECT_EQ(table.GetMoving(1), 1);
  EXPECT_EQ(table.FindPart("gROUND"), &l.Part(0));
  // The whole name has to match, a leading piece is not enough; a null name finds nothing.
  EXPECT_EQ(table.FindPart("Bridg"), nullptr);
  EXPECT_EQ(table.FindPart(nullptr), nullptr);
  Matrix4 m;
  table.SetCurrentMatrix(1, &m);
  EXPECT_EQ(table.GetCurrentMatrix(1), &m);

  CCollisionComponent many;
  // One part over the limit leaves the table empty; it is not filled with the first 255.
  many.LoadGeometry(256);
  CPartTable full;
  full.Fill(&many);
  EXPECT_EQ(full.m_count, 0);
  many.LoadGeometry(255);
  full.Fill(&many);
  EXPECT_EQ(full.m_count, 255);
  // Index 254 is the last entry of a full table. Parts that were only allocated carry the name
  // "NotCollision".
  EXPECT_STREQ(full.Get(254), "NotCollision");
}

}  // namespace
