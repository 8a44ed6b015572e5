// The hierarchy plug-in on small hierarchy images: links by name, roots, pivots, node matrices
// against hand-computed ones, the shared tree, culling, node queries and refusal of damaged data.
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPBaseMatrix.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/CameraNode.h"
#include "fixtures/AnimeData.h"
#include "Addr32.h"
#include "GuardedLowImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>

#include "HiErrorLog.h"

using fixtures::HrchyNodeDesc;

namespace {

// Half of a 90 degree turn is 45 degrees, whose sine and cosine both equal sqrt(0.5), so this one
// value fills both the z and w parts of the quaternion.
const float kH = std::sqrt(0.5f);  // quarter turn about z: (0, 0, kH, kH)

// Gives each test a reset plug-in state and one argument block that all of its loaded models
// share, so a change to *root_ or args_ reaches every model at its next calculation.
class HiPlugHrchyTest : public ::testing::Test {
 protected:
  // The main heap is made once and then reused by later tests. Cache contents, cache slot, cache
  // mode and the plug-in's own state outlive a test, so they are put back before anything is
  // loaded.
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    SetHiPlugCacheMode(0);
    HiPlugHrchy_ResetForTest();
    HiP_RegisterPlugins();
    args_ =
        static_cast<HiPHrchyArgs*>(HiMemAlloc(sizeof(HiPHrchyArgs) + sizeof(Matrix4), __FILE__, __LINE__));
    // The matrix starts 16 bytes into the same allocation. That fits without overlap as long as
    // HiPHrchyArgs is exactly 16 bytes; if it grows, both this offset and the allocation must
    // follow.
    root_ = reinterpret_cast<Matrix4*>(reinterpret_cast<std::uint8_t*>(args_) + 16);
    MatUnit(*root_);
    args_->rootMatrix = addr32::ToAddr(root_);
  }
  // Ends the models before their images are released, because each plug block lies inside its
  // image. A model the test has already ended, or whose set-up was refused, has work 0 and is
  // skipped. The arguments go last, as the plugs hold their address.
  void TearDown() override {
    for (auto& m : models_) {
      if (m.plug && m.plug->work) HiPlugHrchy(m.plug, HIG_PROCESS_END);
    }
    models_.clear();
    HiMemFree(args_);
    HiPlugCache_ClearAll();
    SetHiPlugCacheMode(0);
    // The culling test makes a camera local to its body the current one; the reset keeps later
    // tests from meeting it.
    CCameraNode::ResetCurrentForTest();
  }

  // One loaded image with the fixture description it was built from. Node and Record find their
  // targets from the fixture's own layout, not through the plug-in's links, so tests can compare
  // those links with independently computed addresses.
  struct Loaded {
    fixtures::HrchyModel model;
    std::unique_ptr<GuardedLowImage> image;
    // Points into image and is valid for as long as that image lives.
    HiGPlugBlock* plug = nullptr;
    HiPHrchyNode* Node(int i) const {
      return reinterpret_cast<HiPHrchyNode*>(Payload(model.hrchyData) + fixtures::HrchyNodeOffset(i));
    }
    HiPBaseMatrixRecord* Record(int i) const {
      return reinterpret_cast<HiPBaseMatrixRecord*>(Payload(model.baseMatrices) +
                                                    fixtures::BaseMatrixOffset(i));
    }
    // A block's payload starts 16 bytes after the block's offset in the image; the tests that
    // patch raw bytes add the same 16.
    std::uint8_t* Payload(int block) const { return image->data() + model.image.Offset(block) + 16; }
  };

  // Builds, parses and (unless `setUp` is false) sets the plug up; the last one loaded is models_.back().
  Loaded& Load(const std::vector<HrchyNodeDesc>& nodes, const std::vector<std::array<float, 3>>& pivots = {},
               bool setUp = true, int expect = HIG_OK) {
    return LoadModel(fixtures::MakeHrchyModel(nodes, pivots), setUp, expect);
  }
  // When bytes is given it replaces the built image, while model still supplies the offsets; a
  // patched copy must therefore keep the layout of the original. Parsing and entry lookup are
  // expected to succeed even for damaged payloads, since refusing those is left to the plug-in's
  // set-up.
  Loaded& LoadModel(const fixtures::HrchyModel& model, bool setUp = true, int expect = HIG_OK,
                    const fixtures::Bytes* bytes = nullptr) {
    models_.emplace_back();
    Loaded& m = models_.back();
    m.model = model;
    m.image = std::make_unique<GuardedLowImage>(bytes ? *bytes : model.image.Build());
    EXPECT_EQ(HiGParseData(m.image->data(), m.image->size()), HIG_OK);
    EXPECT_EQ(HiGFindEntry(m.image->data(), "Hrchy", &m.plug), HIG_OK);
    m.plug->args = addr32::ToAddr(args_);
    if (setUp) {
      EXPECT_EQ(HiGCallPlugTree(m.plug, HIG_PROCESS_INIT), HIG_OK);  // the registry's row reaches the plug-in
      // The tree call above is expected to return HIG_OK even when the plug-in refuses its data.
      // The refusal shows as a work field still at zero, so expect only chooses between a work
      // record and none.
      EXPECT_EQ(m.plug->work != 0, expect == HIG_OK);
    }
    return m;
  }

  HiErrorLog log_;
  // A deque keeps references to its elements valid when more are added at the end, so a test can
  // hold one Loaded& while it loads the next model.
  std::deque<Loaded> models_;
  HiPHrchyArgs* args_ = nullptr;  // followed by the root matrix, both in the low arena
  Matrix4* root_ = nullptr;
};

// Compares with a tolerance of 1e-5 because kH is rounded and the products of a quarter turn need
// not come out as exact integers. Matrices are in row-vector form, with the translation in row 3.
void ExpectMatrix(const Matrix4& m, const std::array<std::array<float, 4>, 4>& e, const char* what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(m.m[r][c], e[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
}

Matrix4 Translation(float x, float y, float z) {
  return Matrix4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
}

}  // namespace

// Follows one child through the chain root, a, b. The step (0, 1, 0) of b picks row 1 of a's
// matrix, (-2, 0, 0); added to a's world position (101, 2, 3) it gives (99, 2, 3).
TEST_F(HiPlugHrchyTest, NodeMatricesAreLocalTimesParent) {
  Loaded& m =
      Load({{"hrchy_a", "", {1, 2, 3}, {0, 0, kH, kH}, {2, 2, 2}}, {"hrchy_b", "hrchy_a", {0, 1, 0}}});
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY), m.plug);
  *root_ = Translation(100, 0, 0);
  ASSERT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  // L(a): rows of the quarter turn scaled by 2, then its translation; the root only moves it.
  ExpectMatrix(m.Record(0)->world, {{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {101, 2, 3, 1}}}, "a world");
  // The normal matrix drops the translation but keeps the scale of 2; it is neither normalised nor
  // inverted.
  ExpectMatrix(m.Record(0)->normal, {{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}}, "a normal");
  // L(b) is a unit step along y, which a's matrix turns into -2 along x.
  ExpectMatrix(m.Record(1)->world, {{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {99, 2, 3, 1}}}, "b world");
  ExpectMatrix(m.Record(1)->normal, {{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}}, "b normal");
  EXPECT_EQ(log_.Size(), 0u);
}

// Parentless nodes are chained through sibling, with the first one as the tree's root. Both must
// start from the root matrix: were b calculated as a child of a, its x would be 10 + 1 = 11
// instead of 10.
TEST_F(HiPlugHrchyTest, TwoRootsBecomeSiblingsUnderTheRootMatrix) {
  Loaded& m = Load({{"hrchy_a", "", {1, 0, 0}}, {"hrchy_b", "", {0, 2, 0}}});
  EXPECT_EQ(m.Node(0)->sibling, addr32::ToAddr(m.Node(1)));
  EXPECT_EQ(HiPlugHrchy_GetRoot(m.plug), m.Node(0));
  *root_ = Translation(10, 0, 0);
  ASSERT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  EXPECT_FLOAT_EQ(m.Record(0)->world.m[3][0], 11.0f);
  EXPECT_FLOAT_EQ(m.Record(1)->world.m[3][0], 10.0f);
  EXPECT_FLOAT_EQ(m.Record(1)->world.m[3][1], 2.0f);
}

// Set-up still succeeds when a parent name matches nothing. The node is reported, gets no matrices
// and cannot be found by name. Element [3][3] serves as the sign of a written matrix, since a
// calculated one has 1 there.
TEST_F(HiPlugHrchyTest, UnresolvedParentIsReportedAndLeftOutOfTheTree) {
  Loaded& m = Load({{"hrchy_a", ""}, {"hrchy_b", "hrchy_zz", {5, 5, 5}}});
  EXPECT_EQ(log_.Count("Hierarchy 階層情報解決できません this[hrchy_b] parent[hrchy_zz]"), 1);
  ASSERT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  EXPECT_FLOAT_EQ(m.Record(0)->world.m[3][3], 1.0f);
  EXPECT_FLOAT_EQ(m.Record(1)->world.m[3][3], 0.0f) << "no matrices for a node outside the tree";
  EXPECT_EQ(HiPlugHrchy_FindNode(m.plug, "hrchy_b"), nullptr);
}

// A lookup by name would match the node itself, and linking it would make a circle. The name is
// treated as unresolved instead, so both links stay zero.
TEST_F(HiPlugHrchyTest, NodeCannotBeItsOwnParent) {
  Loaded& m = Load({{"hrchy_a", ""}, {"hrchy_b", "hrchy_b"}});
  EXPECT_EQ(m.Node(1)->parent, 0u);
  EXPECT_EQ(m.Node(1)->child, 0u);
  EXPECT_EQ(log_.Count("this[hrchy_b] parent[hrchy_b]"), 1);
  EXPECT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
}

// Two nodes share a name and the message is expected twice, yet set-up goes on. The later child
// goes to node 1, the first bearer of the name, and node 2 stays childless.
TEST_F(HiPlugHrchyTest, DuplicatesAreReportedAndLinkToTheFirst) {
  Loaded& m = Load({{"hrchy_a", ""}, {"hrchy_d", "hrchy_a"}, {"hrchy_d", "hrchy_a"}, {"hrchy_c", "hrchy_d"}});
  EXPECT_EQ(log_.Count("階層に同一名があります、オブジェクトを特定できません [hrchy_d]"), 2);
  EXPECT_EQ(m.Node(3)->parent, addr32::ToAddr(m.Node(1)));
  EXPECT_EQ(m.Node(1)->child, addr32::ToAddr(m.Node(3)));
  EXPECT_EQ(m.Node(2)->child, 0u);
}

TEST_F(HiPlugHrchyTest, PivotAtTheOriginIsNoPivot) {
  const std::vector<HrchyNodeDesc> nodes = {{"hrchy_a", "", {1, 2, 3}, {0, 0, kH, kH}, {1, 3, 1}},
                                            {"hrchy_b", "hrchy_a", {0, 1, 0}, {0, 0, kH, kH}}};
  Loaded& plain = Load(nodes);
  ASSERT_EQ(HiPlugHrchy(plain.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  // Empties the cache so that the second model is set up without the first one's entry.
  HiPlugCache_ClearAll();
  Loaded& origin = Load(nodes, {{0, 0, 0}, {0, 0, 0}});
  ASSERT_EQ(HiPlugHrchy(origin.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  for (int i = 0; i < 2; ++i) {
    // Compared byte for byte, not within a tolerance: a pivot of zero has to give exactly the
    // result of having no pivot data at all.
    EXPECT_EQ(std::memcmp(&plain.Record(i)->world, &origin.Record(i)->world, sizeof(Matrix4)), 0) << i;
    EXPECT_EQ(std::memcmp(&plain.Record(i)->normal, &origin.Record(i)->normal, sizeof(Matrix4)), 0) << i;
  }
  // A pivot at (1, 0, 0) turns the node about that point: t = p - pR = (1, -1, 0).
  HiPlugCache_ClearAll();
  // With p = (1, 0, 0), the quarter turn gives pR = (0, 1, 0), so p - pR is (1, -1, 0). The node
  // has no translation of its own, which leaves the pivot's share visible alone.
  Loaded& pivot = Load({{"hrchy_a", "", {0, 0, 0}, {0, 0, kH, kH}}}, {{1, 0, 0}});
  ASSERT_EQ(HiPlugHrchy(pivot.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  EXPECT_NEAR(pivot.Record(0)->world.m[3][0], 1.0f, 1e-6f);
  EXPECT_NEAR(pivot.Record(0)->world.m[3][1], -1.0f, 1e-6f);
}

// Runs the lookups while the tree is set up, then again after END. The node named "hr" is shorter
// than the "hrchy_" prefix that suffix searches pass over, so it checks that such a name is
// skipped.
TEST_F(HiPlugHrchyTest, NodeQueries) {
  Loaded& m = Load({{"hrchy_ball", "", {0, 0, 0}}, {"hrchy_club", "hrchy_ball"}, {"hr", "hrchy_ball"}});
  EXPECT_EQ(HiPlugHrchy_FindNode(m.plug, "hrchy_club"), m.Node(1));
  EXPECT_EQ(HiPlugHrchy_FindRecord(m.plug, "hrchy_club"), m.Record(1));
  EXPECT_EQ(HiPlugHrchy_FindNodeBySuffix(m.plug, "club"), m.Node(1));
  EXPECT_EQ(HiPlugHrchy_FindRecordBySuffix(m.plug, "ball"), m.Record(0));
  EXPECT_EQ(HiPlugHrchy_FindRotationBySuffix(m.plug, "club"), m.Node(1)->rotation);
  // Suffix searches expect the name without its prefix, so the full name matches nothing.
  EXPECT_EQ(HiPlugHrchy_FindNodeBySuffix(m.plug, "hrchy_club"), nullptr);
  EXPECT_EQ(HiPlugHrchy_FindNodeBySuffix(m.plug, ""), nullptr) << "a name shorter than the prefix";
  EXPECT_EQ(HiPlugHrchy_GetRootRecord(m.plug), m.Record(0));
  // The first call clears the node's link to the record and returns true. With no node left that
  // refers to the record, the second returns false.
  EXPECT_TRUE(HiPlugHrchy_ForgetRecord(m.plug, m.Record(1)));
  EXPECT_EQ(m.Node(1)->record, 0u);
  EXPECT_FALSE(HiPlugHrchy_ForgetRecord(m.plug, m.Record(1)));
  // Boxes: the fixture's boxes are all at the origin.
  Vector4 bounds[2];
  HiPlugHrchy_GetBounds(m.plug, bounds, false);
  EXPECT_FLOAT_EQ(bounds[0].x, 0.0f);
  EXPECT_FLOAT_EQ(bounds[1].w, 1.0f);

  // Record bounds: the boxes placed by the records' world matrices.
  *root_ = Translation(5, 0, 0);
  // Node 1 lost its record link above, and the calculation must still succeed without it.
  ASSERT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  HiPlugHrchy_GetRecordBounds(m.plug, bounds);
  EXPECT_FLOAT_EQ(bounds[0].x, 5.0f);
  EXPECT_FLOAT_EQ(bounds[1].x, 5.0f);
  EXPECT_FLOAT_EQ(bounds[1].y, 0.0f);

  HiPlugHrchy(m.plug, HIG_PROCESS_END);
  EXPECT_EQ(HiPlugHrchy_FindNode(m.plug, "hrchy_club"), nullptr);
  EXPECT_EQ(HiPlugHrchy_GetRootRecord(m.plug), nullptr);
  HiPlugHrchy_GetBounds(m.plug, bounds, true);
  // With no tree, the minimum starts at the largest float and the maximum at its negative. The box
  // is thus inverted, and the first point merged into it would replace both ends.
  EXPECT_FLOAT_EQ(bounds[0].x, 3.4028235e38f);
  EXPECT_FLOAT_EQ(bounds[1].x, -3.4028235e38f);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY), nullptr);
  // Without a work record codes 2 and 4 report the plug-stack error, once.
  EXPECT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_INVALID_DATA);
  EXPECT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_END), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP Hrchy : plug stack is null"), 1);
}

// In mode 1 the first hierarchy set up owns the shared tree and later ones hang their nodes into
// it. The links then cross from one image into another, so the guest is ended first and its nodes
// must be taken out before its image goes.
TEST_F(HiPlugHrchyTest, SharedTreeTakesInAndGivesBackAnotherHierarchy) {
  SetHiPlugCacheMode(1);
  Loaded& body = Load({{"hrchy_body", "", {0, 10, 0}}});
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY_SHARED), body.plug);
  // The arm finds its parent by name in the shared tree; the tool's parent is nowhere, so it is
  // attached under the shared tree's parentless nodes.
  Loaded& arm = Load({{"hrchy_arm", "hrchy_body", {1, 0, 0}}, {"hrchy_tool", "hrchy_none", {0, 0, 2}}});
  // Setting up the arm leaves the shared slot with its owner; the plain hierarchy slot moves to
  // the latest model.
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY_SHARED), body.plug);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY), arm.plug);
  EXPECT_EQ(body.Node(0)->child, addr32::ToAddr(arm.Node(0)));
  EXPECT_EQ(arm.Node(0)->sibling, addr32::ToAddr(arm.Node(1)));
  EXPECT_EQ(HiPlugHrchy_FindNode(body.plug, "hrchy_tool"), arm.Node(1));
  // Only the owner is calculated, yet the arm's records are filled by the same walk. The arm lands
  // at (0, 10, 0) + (1, 0, 0) = (1, 10, 0), and the tool at (0, 10, 0) + (0, 0, 2) = (0, 10, 2).
  ASSERT_EQ(HiPlugHrchy(body.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  EXPECT_FLOAT_EQ(arm.Record(0)->world.m[3][0], 1.0f);
  EXPECT_FLOAT_EQ(arm.Record(0)->world.m[3][1], 10.0f);
  EXPECT_FLOAT_EQ(arm.Record(1)->world.m[3][1], 10.0f);
  EXPECT_FLOAT_EQ(arm.Record(1)->world.m[3][2], 2.0f);
  EXPECT_EQ(log_.Count("階層情報解決できません"), 0) << "nothing is reported while the tree is shared";

  ASSERT_EQ(HiPlugHrchy(arm.plug, HIG_PROCESS_END), HIG_OK);
  // The guest's nodes are unlinked from the owner, whose own tree and shared slot remain in use.
  EXPECT_EQ(body.Node(0)->child, 0u);
  EXPECT_EQ(HiPlugHrchy_FindNode(body.plug, "hrchy_tool"), nullptr);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY_SHARED), body.plug);
  ASSERT_EQ(HiPlugHrchy(body.plug, HIG_PROCESS_END), HIG_OK);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_HRCHY_SHARED), nullptr);
}

TEST_F(HiPlugHrchyTest, CullingMarksNodesAgainstTheCurrentCamera) {
  Loaded& m = Load({{"hrchy_in", ""}, {"hrchy_out", ""}, {"hrchy_off", ""}});
  // After set-up the worldSphere field holds a 32-bit address instead of a file offset, so the
  // spheres can be written only once the model is loaded.
  auto sphere = [&](int i) { return reinterpret_cast<float*>(addr32::FromAddr(m.Node(i)->worldSphere)); };
  const float in[4] = {0, 0, 50, 1}, out[4] = {0, 0, -50, 1};
  std::memcpy(sphere(0), in, 16);
  std::memcpy(sphere(1), out, 16);
  // Bit 1 asks for a node to be tested. The calculation keeps it and adds 8 for the sphere in
  // front of the camera at z = 50, or 2 for the one behind it at z = -50.
  m.Record(0)->culling = 1;
  m.Record(1)->culling = 1;
  CCameraNode camera;
  camera.Draw();  // becomes the current camera node (unit view)
  args_->cull = 1;
  ASSERT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  EXPECT_EQ(m.Record(0)->culling, 1 | 8);
  EXPECT_EQ(m.Record(1)->culling, 1 | 2);
  EXPECT_EQ(m.Record(2)->culling, 0) << "culling not used";
  // Drops the 8 from the first pass, so that a plain 1 afterwards shows that no mark was added.
  m.Record(0)->culling = 1;
  args_->cull = 0;
  ASSERT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  EXPECT_EQ(m.Record(0)->culling, 1) << "the owner switched culling off";
}

// Euler data is accepted with a message, but its rotation is ignored while the translation still
// applies. The node's 0.5 is there so that a rotation applied by mistake would show in the matrix.
TEST_F(HiPlugHrchyTest, EulerHierarchyKeepsNoRotation) {
  fixtures::HrchyModel model = fixtures::MakeHrchyModel({{"hrchy_a", "", {1, 2, 3}, {0.5f, 0, 0, 0}}});
  fixtures::Bytes bytes = model.image.Build();
  // Sets the word at byte 8 of the hierarchy payload to 0x20, which marks the rotations as Euler
  // angles. The patch goes into the raw bytes because set-up reads the mark.
  fixtures::PutU32(bytes.data(), model.image.Offset(model.hrchyData) + 16 + 8, 0x20);
  Loaded& m = LoadModel(model, true, HIG_OK, &bytes);
  EXPECT_EQ(log_.Count("Euler rotations are not supported"), 1);
  ASSERT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  ExpectMatrix(m.Record(0)->world, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}}, "no rotation");
}

TEST_F(HiPlugHrchyTest, LoneNodeHasItsOwnMatrices) {
  HiPHrchyLoneNode node;
  // Fills the node with junk first, so a field that HiPHrchy_InitNode fails to write would show up
  // in the checks below.
  std::memset(&node, 0x7F, sizeof node);
  HiPHrchy_InitNode(&node);
  ExpectMatrix(HiPHrchy_GetNodeMatrix(&node), {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
               "unit");
  // The translation is a point: its w starts at 1 like the rotation's.
  const float start[3][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
  EXPECT_EQ(std::memcmp(node.translation, start[0], 16), 0);
  EXPECT_EQ(std::memcmp(node.rotation, start[1], 16), 0);
  EXPECT_EQ(std::memcmp(node.scale, start[2], 16), 0);
  const float t[4] = {1, 2, 3, 1}, q[4] = {0, 0, kH, kH}, s[4] = {2, 2, 2, 1};
  std::memcpy(node.translation, t, 16);
  std::memcpy(node.rotation, q, 16);
  std::memcpy(node.scale, s, 16);
  // The matrix is recalculated from the three fields by this call. The values are those of node a
  // in the first matrix test but with no root matrix, so x stays 1 instead of 101.
  HiPHrchy_UpdateNode(&node);
  ExpectMatrix(HiPHrchy_GetNodeMatrix(&node), {{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}}},
               "node");
}

// Every offset is checked against its block before anything is relocated; the image ends at a
// guard page, so a read past it would fault.
TEST_F(HiPlugHrchyTest, DamagedDataIsRefused) {
  // One damaged word: value overwrites the 32 bits at byte offset at of the chosen block's
  // payload, and message is part of the text the refusal must log.
  struct Case {
    const char* what;
    int block;  // 0 hierarchy data, 1 base matrices
    std::uint32_t at;
    std::uint32_t value;
    const char* message;
  };
  const std::uint32_t node = fixtures::HrchyNodeOffset(0), rec = fixtures::BaseMatrixOffset(0);
  // The values fail in different ways. Some lie far past the block; some are so near the top of
  // the 32-bit range that adding a length could wrap round; and 16 + 16 lies inside the block but
  // within the node table, where a check against the block's end alone would let it pass.
  const Case cases[] = {
      {"node count", 0, 12, 1000, "do not fit"},
      {"name past the block", 0, node + 48, 0x7FFFFF00u, "outside its data block"},
      {"name inside the node table", 0, node + 48, 16 + 16, "outside its data block"},
      {"parent name", 0, node + 56, 0xFFFFFFF0u, "outside its data block"},
      {"box", 0, node + 80, 0xFFFFFF00u, "outside its data block"},
      {"world sphere", 0, node + 92, 1u << 30, "outside its data block"},
      {"version", 0, 0, 4, "Not Version"},
      {"record count", 1, 12, 1000, "do not fit"},
      {"record name", 1, rec + 128, 0xFFFF0000u, "outside its data block"},
      {"record link", 1, rec + 136, 16 + 150, "サイズ不一致"},
      {"relocated mark in the file", 1, 8, 2, "outside its data block"},
  };
  // Each case patches a newly built image, so one damaged word is tested at a time.
  for (const Case& c : cases) {
    fixtures::HrchyModel model = fixtures::MakeHrchyModel({{"hrchy_a", ""}, {"hrchy_b", "hrchy_a"}});
    fixtures::Bytes bytes = model.image.Build();
    fixtures::PutU32(bytes.data(),
                     model.image.Offset(c.block ? model.baseMatrices : model.hrchyData) + 16 + c.at, c.value);
    Loaded& m = LoadModel(model, true, HIG_INVALID_DATA, &bytes);
    EXPECT_EQ(m.plug->work, 0u) << c.what;
    EXPECT_GE(log_.Count(c.message), 1) << c.what;
    // Clears the plug-in's state and the log, so the next case is judged by its own messages
    // alone.
    HiPlugHrchy_ResetForTest();
    log_.Clear();
  }
  // A node without a base-matrix record of its name.
  fixtures::HrchyModel renamed;
  // Put together by hand so that the node and the record can bear different names. The hierarchy
  // data is referenced first and the base matrices second.
  renamed.hrchy = renamed.image.AddPlug(0x04);
  renamed.hrchyData = renamed.image.AddData(0x04, 1, fixtures::HrchyDataPayload({{"hrchy_a", ""}}));
  renamed.baseMatrices = renamed.image.AddData(0x03, 2, fixtures::BaseMatrixPayload({"hrchy_x"}));
  renamed.image.AddDataRef(renamed.hrchy, renamed.hrchyData);
  renamed.image.AddDataRef(renamed.hrchy, renamed.baseMatrices);
  renamed.image.AddEntry("Hrchy", renamed.hrchy);
  LoadModel(renamed, true, HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("ベースマトリクスが無い[hrchy_a]"), 1);
}

// Links that run in a circle (a damaged shared tree) end every walk at its visit bound.
TEST_F(HiPlugHrchyTest, LoopedLinksEndTheWalks) {
  Loaded& m = Load({{"hrchy_a", ""}, {"hrchy_b", "hrchy_a"}});
  // Node b now has its own parent as child and itself as sibling, so a walk following either link
  // would not end by itself.
  m.Node(1)->child = addr32::ToAddr(m.Node(0));
  m.Node(1)->sibling = addr32::ToAddr(m.Node(1));
  EXPECT_EQ(HiPlugHrchy(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  // The name is not in the tree, so the search cannot stop early at a match and has to run into
  // the bound.
  EXPECT_EQ(HiPlugHrchy_FindNode(m.plug, "hrchy_none"), nullptr);
  // Puts back the zero links b had after set-up, so that END in TearDown works on an intact tree.
  m.Node(1)->child = m.Node(1)->sibling = 0;
}
