// The shadow object's lists: casters counted through clone bases, list membership, defaults.
#include <gtest/gtest.h>

#include <vector>

#include "Lib/HiG/ObbGen.h"
#include "Lib/HiG/PlugShadowObj.h"
#include "Lib/Memory/MainHeap.h"

namespace {

// A model object whose enabled byte and clone list the test sets directly.
class TestObject : public CPlugShadowObj {
 public:
  void Enable(bool on) { m_Enabled = on ? 1 : 0; }
  void AddClone(CPlugObj* clone) { m_Clones.InsertAfter(nullptr, clone); }
  // Needed before a test ends: the clones are declared after the base and so are destroyed first,
  // which would leave the base's list pointing at dead objects when its own destructor runs.
  void ForgetClones() { m_Clones.Init(); }
};

class PlugShadowObjTest : public ::testing::Test {
 protected:
  // The heap outlives a single test, so it is set up only when no earlier test has done so.
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
  }
};

TEST_F(PlugShadowObjTest, CloneBaseStandsForItsEnabledClones) {
  TestObject base, plain, off;
  TestObject clones[4];
  base.SetObjectMode(1);
  for (int i = 0; i < 4; ++i) {
    // Clone 2 alone is disabled, leaving clones 0, 1 and 3 to make the 3 casters counted below, or
    // 4 once the plain object joins the list.
    clones[i].Enable(i != 2);
    base.AddClone(&clones[i]);
  }
  off.Enable(false);
  CPlugShadowObj shadow;
  // The result is 1 although three clones are enabled, so it is not the clone-expanded number that
  // CountCasters gives.
  EXPECT_EQ(shadow.AddCaster(&base), 1);
  EXPECT_EQ(CPlugShadowObj::CountCasters(CLinkList()), 0);
  CLinkList list;
  list.InsertAfter(nullptr, &plain);
  list.InsertAfter(nullptr, &off);
  EXPECT_EQ(CPlugShadowObj::CountCasters(list), 1);  // a disabled object is no caster
  list.Clear();
  shadow.ClearCasters();
  list.InsertAfter(nullptr, &base);
  EXPECT_EQ(CPlugShadowObj::CountCasters(list), 3);
  list.InsertAfter(nullptr, &plain);
  EXPECT_EQ(CPlugShadowObj::CountCasters(list), 4);
  list.Clear();
  base.ForgetClones();
}

TEST_F(PlugShadowObjTest, DefaultsAndLists) {
  CPlugShadowObj shadow;
  EXPECT_EQ(shadow.GetShadowFlags(), 0u);
  EXPECT_EQ(shadow.GetStrength(), 1.0f);
  EXPECT_EQ(shadow.GetSpecialMode(), CPlugShadowObj::kDrawNormal);
  TestObject a, b;
  EXPECT_EQ(shadow.AddToSecondList(&a), 1);
  shadow.ClearSecondList();
  // Adding returns the new length, 1 and then 2, which equals GetEntryCount here because neither
  // object is a clone base.
  EXPECT_EQ(shadow.AddShadowObject(&a), 1);
  EXPECT_EQ(shadow.AddShadowObject(&b), 2);
  EXPECT_EQ(shadow.GetEntryCount(), 2);
  EXPECT_EQ(shadow.RemoveShadowObject(&a), 1);
  EXPECT_EQ(shadow.GetEntryCount(), 1);
  shadow.ClearShadowObjects();
  EXPECT_EQ(shadow.GetEntryCount(), 0);
}

TEST_F(PlugShadowObjTest, CloneBaseInTheGeometryListHasAnEntryPerClone) {
  TestObject base, clones[3];
  base.SetObjectMode(1);
  for (TestObject& c : clones) base.AddClone(&c);
  // Switched off before the base is added, so the 3 entries expected below show that the enabled
  // byte does not matter here, whereas CountCasters skips such a clone.
  clones[1].Enable(false);
  CPlugShadowObj shadow;
  shadow.AddShadowObject(&base);
  EXPECT_EQ(shadow.GetEntryCount(), 3);  // disabled clones keep their entry
  shadow.ClearShadowObjects();
  base.ForgetClones();
}

}  // namespace

namespace {

TEST_F(PlugShadowObjTest, AnObjectThatBuiltNothingLeavesTheGeneratorsOutputAlone) {
  std::vector<Vector4> vertices = {{0, 0, 0, 128}, {1, 0, 0, 128}, {0, 1, 0, 128}, {1, 1, 0, 128}};
  std::vector<ObbTriangle> triangles = {ObbTriangle{1, {0, 1, 2}, 0}, ObbTriangle{1, {1, 3, 2}, 0}};
  CObbGen generator;
  void* image = generator.Generate(vertices.data(), triangles.data(), 2);
  ASSERT_NE(image, nullptr);
  { CPlugShadowObj other; }  // its destructor releases its own shadow data only
  EXPECT_EQ(CObbGen::GetOutputData(), image);
  CPlugShadowObj object;
  object.ReleaseShadow();
  EXPECT_EQ(CObbGen::GetOutputData(), image);
  // The output is reached through static calls and is not tied to the local generator, so the test
  // has to give it back itself.
  CObbGen::ReleaseOutput();
}

}  // namespace
