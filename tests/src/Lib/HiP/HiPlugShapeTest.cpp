// The shape plug-in on small shape images: version and base-matrix checks, binding by name, vertex
// groups cut to the vector unit's budgets (strips overlap, fans restart at vertex 0), the billboard
// matrix, and a frame's packet for a bound shape.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Addr32.h"
#include "GuardedLowImage.h"
#include "HiErrorLog.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiP/HiPBaseMatrix.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugShape.h"
#include "PacketTestEnv.h"
#include "fixtures/ShapeData.h"

using fixtures::ShapeDesc;
using fixtures::ShapeGroupDesc;

namespace {

class HiPlugShapeTest : public PacketTestEnv {
 protected:
  // HiP_RegisterPlugins has to run before a test calls Load, which expects HiGGetPlugFunc to find
  // HiPlugShape for the parsed plug. The cache is emptied and set to slot 0 first, so a look-up by
  // HIP_CACHE_SHAPE can't return a plug of an earlier test.
  void SetUp() override {
    PacketTestEnv::SetUp();
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    HiShape_ResetForTest();
    HiP_RegisterPlugins();
  }
  // END runs while image_ is still alive, because plug_ points into it. A plug whose INIT was
  // refused has work 0 and is skipped.
  void TearDown() override {
    if (plug_ && plug_->work) HiPlugShape(plug_, HIG_PROCESS_END);
    HiPlugCache_ClearAll();
    HiPCamera_ResetForTest();
    PacketTestEnv::TearDown();
  }
  // Hands back INIT's result instead of checking it, so a test can expect a refusal. Storing the
  // new image frees the one before, so plug_ and shape pointers from an earlier load are dead
  // after this call.
  int Load(const fixtures::ShapeModel& model) {
    image_ = std::make_unique<GuardedLowImage>(model.image.Build());
    EXPECT_EQ(HiGParseData(image_->data(), image_->size()), HIG_OK);
    EXPECT_EQ(HiGFindEntry(image_->data(), "Shape", &plug_), HIG_OK);
    EXPECT_EQ(HiGGetPlugFunc(plug_), &HiPlugShape);  // the registry's row
    return HiPlugShape(plug_, HIG_PROCESS_INIT);
  }
  // One geometry with one group of three vertices, given as nine floats: (0, 0, 0), (1, 0, 0) and
  // (0, 1, 0). Tests tell such shapes apart by name alone.
  static ShapeDesc Triangle(const std::string& name) {
    ShapeDesc s;
    s.name = name;
    s.geometries = {{"", {ShapeGroupDesc{4, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}}}}};
    return s;
  }

  HiErrorLog log_;
  std::unique_ptr<GuardedLowImage> image_;
  HiGPlugBlock* plug_ = nullptr;
};

// The refusal comes before a work record is kept: work is still 0, and TearDown relies on that to
// skip END.
TEST_F(HiPlugShapeTest, VersionSixIsRefused) {
  EXPECT_EQ(Load(fixtures::MakeShapeModel({Triangle("shape_a")}, 6)), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP Shape : Not Version \n"), 1);
  EXPECT_EQ(plug_->work, 0u);
}

// 150 is the distance between the base-matrix records; the hand-built model further down uses 160
// and loads. Two shapes are needed to have two records with a distance between them. One refusal
// writes two log lines.
TEST_F(HiPlugShapeTest, BaseMatricesNotOneRecordApartAreRefused) {
  EXPECT_EQ(Load(fixtures::MakeShapeModel({Triangle("shape_a"), Triangle("shape_b")}, 7, 150)),
            HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("サイズ不一致"), 1);
  EXPECT_EQ(log_.Count("basematrix data was broken"), 1);
}

TEST_F(HiPlugShapeTest, ShapesBindToTheirRecordsAndDrawOnePacketEach) {
  auto model = fixtures::MakeShapeModel({Triangle("shape_a"), Triangle("shape_b")});
  ASSERT_EQ(Load(model), HIG_OK);
  EXPECT_EQ(log_.Size(), 0u);
  EXPECT_EQ(HiShape_GetShapeCount(plug_), 2);
  for (int i = 0; i < 2; ++i) {
    // The binding goes both ways, with each side holding the other as a 32-bit address: the shape
    // names its record, and the record must lead back to the same shape.
    HiShapeRecord* s = HiShape_GetShape(plug_, i);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->baseMatrix, 0u);
    EXPECT_NE(s->packet[0], 0u);
    auto* rec = static_cast<HiPBaseMatrixRecord*>(addr32::FromAddr(s->baseMatrix));
    EXPECT_EQ(addr32::FromAddr(rec->shape), s);
  }
  EXPECT_EQ(HiShape_FindShape(plug_, "shape_b"), HiShape_GetShape(plug_, 1));
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_SHAPE), plug_);
  const std::uint32_t before = Half().used;
  EXPECT_EQ(HiPlugShape(plug_, HIG_PROCESS_POST_CALC), HIG_OK);
  EXPECT_GT(Half().used, before);
}

// A missing record is not a failed set-up: INIT still returns HIG_OK, the name is logged, and the
// shape keeps baseMatrix 0.
TEST_F(HiPlugShapeTest, ShapeWithoutItsRecordIsLoggedAndNotBound) {
  auto model = fixtures::MakeShapeModel({Triangle("shape_a")});
  // The shape data of "shape_zz" against base matrices named "shape_a".
  fixtures::ModelImageBuilder b;
  const int plug = b.AddPlug(3, 1);
  const int data = b.AddData(3, 1, fixtures::ShapeDataPayload({Triangle("shape_zz")}));
  const int mats = b.AddData(3, 2, fixtures::BaseMatrixPayloadStride({"shape_a"}, 160));
  b.AddDataRef(plug, data);
  b.AddDataRef(plug, mats);
  b.AddEntry("Shape", plug);
  // Load takes just the image from the model, so swapping in the hand-built one is enough. The
  // other members still describe the model made above.
  model.image = b;
  ASSERT_EQ(Load(model), HIG_OK);
  EXPECT_EQ(log_.Count("ベースマトリクス発見できず [shape_zz]"), 1);
  EXPECT_EQ(HiShape_GetShape(plug_, 0)->baseMatrix, 0u);
}

// The next shape or geometry starts where the size says: one off a word boundary is refused.
TEST_F(HiPlugShapeTest, SizesOffAWordBoundaryAreRefused) {
  // Shape size at payload + 16 (head) + 8; the first geometry's size at + 16 + 128 + 4.
  for (std::uint32_t at : {16u + 8u, 16u + 128u + 4u}) {
    // The log lives as long as the test, so it is emptied per round; otherwise the second round
    // would count two lines.
    log_.Clear();
    HiShape_ResetForTest();
    auto model = fixtures::MakeShapeModel({Triangle("shape_a"), Triangle("shape_b")});
    fixtures::Bytes bytes = model.image.Build();
    // The 16 added here steps over the data block's own header to its payload. Adding 3 to a size
    // that is a multiple of 4 leaves it off a word boundary.
    const std::uint32_t field = model.image.Offset(model.shapeData) + 16 + at;
    fixtures::PutU32(bytes.data(), field, fixtures::GetU32(bytes.data(), field) + 3);
    image_ = std::make_unique<GuardedLowImage>(bytes);
    ASSERT_EQ(HiGParseData(image_->data(), image_->size()), HIG_OK);
    ASSERT_EQ(HiGFindEntry(image_->data(), "Shape", &plug_), HIG_OK);
    EXPECT_EQ(HiPlugShape(plug_, HIG_PROCESS_INIT), HIG_INVALID_DATA) << at;
    EXPECT_EQ(log_.Count("geometry data was broken"), 1) << at;
  }
}

// A group over a shape record (whose words the set-up writes) or over another group is refused.
TEST_F(HiPlugShapeTest, GroupsOverShapesOrEachOtherAreRefused) {
  auto model = fixtures::MakeShapeModel({Triangle("shape_a"), Triangle("shape_b")});
  const fixtures::Bytes good = model.image.Build();
  const std::uint32_t data = model.image.Offset(model.shapeData);
  // The group tables of the two shapes' geometries (each shape 128 bytes and one 112-byte geometry).
  const std::uint32_t first = data + 16 + 16 + 128 + 96, second = first + 128 + 112;
  const std::uint32_t group = fixtures::GetU32(good.data(), first);
  // Offset 32 falls inside the first shape's record, which follows the 16-byte head. The second
  // value puts the other shape's group 16 bytes into the first shape's group, so the two overlap.
  for (auto [at, value] : {std::pair{first, 32u}, std::pair{second, group + 16}}) {
    log_.Clear();
    HiShape_ResetForTest();
    fixtures::Bytes bytes = good;
    fixtures::PutU32(bytes.data(), at, value);
    image_ = std::make_unique<GuardedLowImage>(bytes);
    ASSERT_EQ(HiGParseData(image_->data(), image_->size()), HIG_OK);
    ASSERT_EQ(HiGFindEntry(image_->data(), "Shape", &plug_), HIG_OK);
    EXPECT_EQ(HiPlugShape(plug_, HIG_PROCESS_INIT), HIG_INVALID_DATA) << value;
    EXPECT_EQ(log_.Count("geometry data was broken"), 1) << value;
  }
}

TEST_F(HiPlugShapeTest, DamagedGroupOffsetIsRefused) {
  auto model = fixtures::MakeShapeModel({Triangle("shape_a")});
  fixtures::Bytes bytes = model.image.Build();
  // The first geometry's group table: shape data payload + 16 (head) + 128 (shape) + 96 (geometry).
  const std::uint32_t table = model.image.Offset(model.shapeData) + 16 + 16 + 128 + 96;
  // The offset is a multiple of 16 and positive as a signed number, so the refusal has to come
  // from its range, far past the end of this small image.
  fixtures::PutU32(bytes.data(), table, 0x7FFFFFF0);
  image_ = std::make_unique<GuardedLowImage>(bytes);
  ASSERT_EQ(HiGParseData(image_->data(), image_->size()), HIG_OK);
  ASSERT_EQ(HiGFindEntry(image_->data(), "Shape", &plug_), HIG_OK);
  EXPECT_EQ(HiPlugShape(plug_, HIG_PROCESS_INIT), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("geometry data was broken"), 1);
}

// A strip triangle needs the two vertices before its last one. The first piece holds vertices 0 to
// 251, so the second starts at 252 - 2 = 250; without that overlap the triangles across the cut
// would be lost.
TEST(HiShapeCut, StripOfAThousandIsCutInPiecesOfAtMost252WithOverlapTwo) {
  HiShapePiece pieces[16];
  int n = 0;
  ASSERT_TRUE(HiShape_CutGroup(4, 1000, 4, true, pieces, 16, &n));
  ASSERT_GT(n, 1);
  for (int i = 0; i < n; ++i) {
    EXPECT_LE(pieces[i].count, 252) << i;
    EXPECT_FALSE(pieces[i].fanAgain);
    if (i > 0) EXPECT_EQ(pieces[i].start, pieces[i - 1].start + pieces[i - 1].count - 2) << i;
  }
  EXPECT_EQ(pieces[0].count, 252);
  EXPECT_EQ(pieces[n - 1].start + pieces[n - 1].count, 1000);
}

// Fan triangles share vertex 0 and the previous rim vertex, so a later piece needs both again. Its
// start and count cover the rim vertices alone: start + count still ends at 300, and fanAgain
// stands for the extra vertex 0.
TEST(HiShapeCut, FanRepeatsVertexZeroInEveryLaterPiece) {
  HiShapePiece pieces[16];
  int n = 0;
  ASSERT_TRUE(HiShape_CutGroup(5, 300, 4, true, pieces, 16, &n));
  ASSERT_EQ(n, 2);
  EXPECT_FALSE(pieces[0].fanAgain);
  EXPECT_TRUE(pieces[1].fanAgain);
  // The later piece carries vertex 0 and goes on one vertex before the first piece's end.
  EXPECT_EQ(pieces[1].start, pieces[0].start + pieces[0].count - 1);
  EXPECT_EQ(pieces[1].start + pieces[1].count, 300);
}

// Separate triangles share nothing, so a piece starts exactly where the one before ended. Counts
// stay multiples of 3, or a cut would split a triangle between two pieces.
TEST(HiShapeCut, TrianglesAndListsHaveNoOverlap) {
  HiShapePiece pieces[16];
  int n = 0;
  ASSERT_TRUE(HiShape_CutGroup(3, 600, 3, true, pieces, 16, &n));
  for (int i = 1; i < n; ++i) EXPECT_EQ(pieces[i].start, pieces[i - 1].start + pieces[i - 1].count);
  for (int i = 0; i < n; ++i) EXPECT_EQ(pieces[i].count % 3, 0);
}

// The camera at (10, 0, 10) seen from the shape at (10, 0, 0) lies along (0, 0, 10), which
// normalizes to (0, 0, 1), the expected third row. Rows 0 to 2 are the axes and row 3 is the
// position.
TEST(HiShapeBillboard, ThirdAxisFacesTheCameraAndPositionIsKept) {
  HiPCamera_ResetForTest();
  Matrix4 view;
  MatUnit(view);
  HiPCamera_SetWorldView(view);
  HiPCamera_SetPosition(Vector4{10.0f, 0.0f, 10.0f, 1.0f});
  Matrix4 world;
  MatUnit(world);
  world.m[3][0] = 10.0f;
  world.m[3][1] = 0.0f;
  world.m[3][2] = 0.0f;
  const Matrix4 m = HiShape_BillboardMatrix(world);
  EXPECT_NEAR(m.m[2][0], 0.0f, 1e-6f);
  EXPECT_NEAR(m.m[2][2], 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(m.m[3][0], 10.0f);
  EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
  // Unit rows with w 0 show that the matrix turns the shape without scaling it.
  for (int r = 0; r < 3; ++r) {
    const float len = std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
    EXPECT_NEAR(len, 1.0f, 1e-5f) << r;
    EXPECT_EQ(m.m[r][3], 0.0f);
  }
  // Axes at right angles.
  EXPECT_NEAR(m.m[0][0] * m.m[2][0] + m.m[0][1] * m.m[2][1] + m.m[0][2] * m.m[2][2], 0.0f, 1e-6f);
  EXPECT_NEAR(m.m[1][0] * m.m[2][0] + m.m[1][1] * m.m[2][1] + m.m[1][2] * m.m[2][2], 0.0f, 1e-6f);
}

}  // namespace
