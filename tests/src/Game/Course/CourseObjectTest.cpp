/*
 * Checks how course objects get their transform, their file names and their models. A hep object's
 * rotation, scale and position become the model's matrix and world box, while placed objects turn
 * the numbers in a list name into model and animation names and load those. Matrix and name tests
 * run on plain values; tests that load models use the course environment, reading from the scratch
 * folder or from a pack set as the file device's current one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CourseTestEnv.h"
#include "Game/Course/CourseObject.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Utillty/QuatToMatrix.h"
#include "fixtures/AnimeData.h"
#include "fixtures/CourseHole.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/PackDir.h"

namespace {

// Row 0 of the matrix is where the x axis ends up, as vectors are rows here; w is 0 because it is
// a direction.
Vector4 XAxis(const Matrix4& m) { return {m.m[0][0], m.m[0][1], m.m[0][2], 0}; }

TEST(CourseObjectMatrix, QuaternionsGiveTheirRotation) {
  Matrix4 m;
  QuatToMatrix(m, {0, 0, 0, 1});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f);
  // A quaternion holds the sine and cosine of half the angle, and for 90 degrees both are the
  // square root of 0.5.
  const float h = std::sqrt(0.5f);
  QuatToMatrix(m, {0, h, 0, h});  // a quarter turn about y
  EXPECT_NEAR(m.m[0][0], 0, 1e-6f);
  EXPECT_NEAR(m.m[0][2], -1, 1e-6f);
  EXPECT_NEAR(m.m[2][0], 1, 1e-6f);
  EXPECT_NEAR(m.m[1][1], 1, 1e-6f);
  EXPECT_EQ(m.m[3][3], 1.0f);
}

// Euler angles turn about y first, then z, then x: the x axis turned a quarter about y lies on z,
// which a turn about x moves onto y while a turn about z leaves it.
TEST(CourseObjectMatrix, EulerAnglesTurnAboutYThenZThenX) {
  // The second row fixes the order of y and z: turning about z first would put the axis on y,
  // where the later y turn leaves it, instead of on z.
  struct Row {
    float x, y, z;
    Vector4 axis;  // |component| expected 1
  } rows[] = {{90, 90, 0, {0, 1, 0, 0}}, {0, 90, 90, {0, 0, 1, 0}}, {0, 0, 90, {0, 1, 0, 0}}};
  for (const Row& r : rows) {
    HepObject o;
    o.m_vRot = {r.x, r.y, r.z, 1};
    Matrix4 m;
    CCourseObject::RotationOf(o, m);
    const Vector4 x = XAxis(m);
    // Only sizes are compared, so the sense of each turn is not tested here.
    EXPECT_NEAR(std::fabs(x.x), r.axis.x, 1e-5f) << r.x << " " << r.y << " " << r.z;
    EXPECT_NEAR(std::fabs(x.y), r.axis.y, 1e-5f) << r.x << " " << r.y << " " << r.z;
    EXPECT_NEAR(std::fabs(x.z), r.axis.z, 1e-5f) << r.x << " " << r.y << " " << r.z;
  }
}

class CourseObjects : public CourseTestEnv {};

TEST_F(CourseObjects, SetMatrixScalesTurnsAndMovesTheHolder) {
  fixtures::WriteBytes(Dir() / "tree01.gom", fixtures::CourseTreeModel());
  HepObject o;
  o.m_nRotKind = 1;
  o.m_vQuat = {0, 0, 0, 1};
  o.m_vScale = {2, 3, 4, 1};
  o.m_vPos = {10, 20, 30, 1};
  CCourseModelHolder holder;
  // SetMatrix receives only the holder, so the object must be linked and the model loaded before
  // the call.
  holder.m_pObject = &o;
  ASSERT_TRUE(holder.m_Model.LoadByName("tree01.gom"));
  CCourseObject::SetMatrix(&holder);
  const Matrix4& m = *holder.m_Model.GetMatrix();
  // The position stays unscaled in the last row, which shows that scaling comes before the move.
  const float expected[4][4] = {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {10, 20, 30, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.m[r][c], expected[r][c]) << r << c;
  // The tree's quad spans x -3..3 and y 0..12 around its origin.
  using L = fixtures::CourseHoleLayout;
  // The box is in world space: x runs from 10 - 2 * 3 = 4 to 16, and y from 20 to 20 + 3 * 12 =
  // 56.
  EXPECT_FLOAT_EQ(holder.m_vBox[0].x, 10 - 2 * L::kTreeHalfWidth);
  EXPECT_FLOAT_EQ(holder.m_vBox[1].x, 10 + 2 * L::kTreeHalfWidth);
  EXPECT_FLOAT_EQ(holder.m_vBox[0].y, 20);
  EXPECT_FLOAT_EQ(holder.m_vBox[1].y, 20 + 3 * L::kTreeHeight);
}

TEST(PlacedObjectNames, NumbersAndFileNames) {
  std::int32_t group = -1, id = -1, anim = -1;
  ASSERT_TRUE(CPlacedObject::ParseName("pld/pld1_205_2_path.anm", &group, &id, &anim));
  EXPECT_EQ(group, 1);
  EXPECT_EQ(id, 205);
  EXPECT_EQ(anim, 2);
  char name[32];
  CPlacedObject::ModelName(name, sizeof name, id);
  EXPECT_STREQ(name, "am205.gom");
  CPlacedObject::AnimName(name, sizeof name, id, anim);
  EXPECT_STREQ(name, "am205_02.anm");
  CPlacedObject::ArchiveName(name, sizeof name, 12);
  // Ids are padded to three digits, so 12 becomes "012", while animation numbers take two.
  EXPECT_STREQ(name, "am012.lza");
  EXPECT_TRUE(CPlacedObject::HasOwnAnimation(205));
  EXPECT_FALSE(CPlacedObject::HasOwnAnimation(12));
  // One number is not enough; group, id and animation must all be there.
  EXPECT_FALSE(CPlacedObject::ParseName("pld1_path.anm", &group, &id, &anim));
}

TEST(CourseObjectNodes, TheFolderPartIsDroppedOnlyWithAPackCurrent) {
  EXPECT_STREQ(CCourseObjectNode::LoadName("obj/tree01.gom", true), "tree01.gom");
  EXPECT_STREQ(CCourseObjectNode::LoadName("obj/tree01.gom", false), "obj/tree01.gom");
  CCourseObjectList list;
  CCourseObjectNode a, b, c;
  a.Set("a", "", 3);
  b.Set("b", "", 5);
  c.Set("c", "", 5);
  // Inserting after null puts a node at the head, so adding c, b, a gives the order a, b, c, and
  // Find(5) meets b before c.
  list.InsertAfter(nullptr, &c);
  list.InsertAfter(nullptr, &b);
  list.InsertAfter(nullptr, &a);
  EXPECT_EQ(list.Find(5), &b);
  EXPECT_EQ(list.Find(7), nullptr);
  // The nodes are locals declared after the list and are destroyed before it, so the list is reset
  // while they still exist.
  list.Init();
}

// Object id 205 loads its model and its animation of number 2; id 12 its model alone.
TEST_F(CourseObjects, PlacedObjectsLoadTheirAnimationFromId200On) {
  fixtures::HrchyNodeDesc node;
  node.name = "tree01";
  fixtures::AnimeTrackDesc track{"t", "tree01", 10, {0, 10}, {{2, 0x200, {0, 0, 0, 1, 0, 0}}}};
  const auto anime = fixtures::MakeAnimeModel({node}, {track}).image.Build();
  fixtures::PackDirBuilder pack;
  pack.File("am205.gom", fixtures::CourseTreeModel())
      .File("am012.gom", fixtures::CourseTreeModel())
      .File("am300.gom", fixtures::CourseTreeModel())
      .File("am205_02.anm", anime);
  const fixtures::Bytes image = pack.BuildPack();
  CPackDir dir;
  ASSERT_TRUE(dir.Attach(image.data(), image.size()));
  g_FileDevice.m_pCurPack = &dir;
  // The pack has no animation for id 12, which loads all the same. Id 205 with number 3 and id 300
  // fail although their models are present, because "am205_03.anm" and "am300_00.anm" are not.
  struct Row {
    int id, anim;
    bool loads;
  } rows[] = {{205, 2, true}, {12, 2, true}, {205, 3, false}, {300, 0, false}};
  for (const Row& r : rows) {
    CPlacedObject object;
    object.m_nId = r.id;
    object.m_nAnim = r.anim;
    EXPECT_EQ(object.LoadModel(), r.loads) << r.id << " " << r.anim;
  }
  // The device is global and must not keep a pointer to the local pack. The loop uses EXPECT,
  // since a failed ASSERT would return before this line.
  g_FileDevice.m_pCurPack = nullptr;
}

}  // namespace
