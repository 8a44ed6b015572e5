// The skin plug-in on whole models: bones bound by name (a slot without a name skipped), vertices
// moved by one bone or averaged over two, the correction of each matrix mode, the second buffer
// half, an illegal function failing every frame, and set-ups refused on missing or damaged data.
#include <gtest/gtest.h>

#include "Lib/HiP/HiPlugSkin.h"
#include "PlugModelEnv.h"
#include "fixtures/SkinData.h"

using fixtures::HrchyNodeDesc;
using fixtures::SkinDesc;

namespace {

fixtures::ShapeDesc Body() {
  fixtures::ShapeDesc s;
  s.name = "shape_body";
  s.skin = 1;
  s.geometries = {{"", {fixtures::ShapeGroupDesc{4, 3, {}, {}}}}};
  return s;
}

// Two bones at (10, 0, 0) and (0, 20, 0), held in slots 0 and 2 around a slot without a name.
const std::vector<HrchyNodeDesc> kBones = {{"hrchy_b0", "", {10, 0, 0}}, {"hrchy_b1", "", {0, 20, 0}}};

// Vertex 0 on bone 0, vertex 1 half on each bone, vertex 2 on bone 2 (the second bone).
SkinDesc Skin(std::uint32_t mode = 0, std::uint32_t function = 0) {
  SkinDesc s;
  s.bones = {"hrchy_b0", "", "hrchy_b1"};
  s.function = function;
  s.mode = mode;
  s.entries = {{"shape_body",
                0,
                0,
                {{{1, 0, 0}, {0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}},
                 {{0, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 0, 0}, {0, 2, 0, 0}},
                 {{0, 0, 1}, {1, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}}}};
  return s;
}

class HiPlugSkinTest : public PlugModelEnv {
 protected:
  void SetUp() override {
    PlugModelEnv::SetUp();
    HiPlugSkin_ResetForTest();
  }
  CPlugObj* LoadBody(const SkinDesc& skin, bool hold = false) {
    return Load(fixtures::MakeSkinModel({Body()}, kBones, skin).model.image.Build(), hold);
  }
  static void ExpectAt(const float* p, float x, float y, float z, const std::string& where) {
    ASSERT_NE(p, nullptr) << where;
    EXPECT_FLOAT_EQ(p[0], x) << where;
    EXPECT_FLOAT_EQ(p[1], y) << where;
    EXPECT_FLOAT_EQ(p[2], z) << where;
  }
};

// The model stands at (100, 0, 0), and so does the shape's base matrix: mode 0 brings the skinned
// vertices back into the shape's own space (the base matrix adds the 100 when drawn); modes 1 and
// 2 apply the base matrix to them (another 100).
TEST_F(HiPlugSkinTest, BonesMoveTheirVerticesAndTwoHalvesAverage) {
  for (std::uint32_t mode : {0u, 1u, 2u}) {
    const std::string where = "mode " + std::to_string(mode);
    CPlugObj* obj = LoadBody(Skin(mode));
    ASSERT_EQ(obj->GetFailedPlugCount(), 0) << where;
    EXPECT_EQ(log_.Size(), 0u) << where << " " << (log_.Size() ? log_.Lines()[0] : "");
    HiGPlugBlock* skin = Plug(obj, PLUG_SKIN);
    EXPECT_EQ(HiSkin_GetBoneCount(skin), 2) << where;  // the slot without a name is skipped
    EXPECT_EQ(HiSkin_GetShapeArgument(skin), HiShape_GetArgs(obj->GetFirstShapePlug())) << where;
    Matrix4& world = obj->GetWorldMatrix();
    world.m[3][0] = 100.0f;
    obj->Process(HIG_PROCESS_PRE_CALC);
    const float dx = mode == 0 ? 0.0f : 200.0f;
    ExpectAt(Element(obj, 0, 0), 11 + dx, 0, 0, where + ", one bone");
    ExpectAt(Element(obj, 0, 1), 5 + dx, 11, 0, where + ", half and half");
    ExpectAt(Element(obj, 0, 2), 0 + dx, 20, 1, where + ", the bone after the empty slot");
    ExpectAt(Element(obj, 1, 2), 1, 0, 0, where + ", normal");
    EXPECT_FLOAT_EQ(Element(obj, 1, 2)[3], 0.0f) << where;
  }
}

TEST_F(HiPlugSkinTest, BindMatrixIsAppliedBeforeTheBone) {
  SkinDesc skin = Skin();
  skin.bind = {fixtures::SkinTranslation(0, 0, 5), fixtures::SkinUnit(), fixtures::SkinUnit()};
  CPlugObj* obj = LoadBody(skin);
  obj->Process(HIG_PROCESS_PRE_CALC);
  ExpectAt(Element(obj, 0, 0), 11, 0, 5, "bound vertex");
}

TEST_F(HiPlugSkinTest, DoubleBufferedShapeIsWrittenInTheHalfOfTheFrame) {
  CPlugObj* obj = LoadBody(Skin(), true);
  SetHalf(obj, 1);
  obj->Process(HIG_PROCESS_PRE_CALC);
  ExpectAt(Element(obj, 0, 0, 1), 11, 0, 0, "half 1");
  ExpectAt(Element(obj, 0, 0, 0), 0, 0, 0, "half 0 untouched");
}

TEST_F(HiPlugSkinTest, FunctionTwoFailsEveryFrame) {
  CPlugObj* obj = LoadBody(Skin(0, 2));
  ASSERT_EQ(obj->GetFailedPlugCount(), 0);
  HiGPlugBlock* skin = Plug(obj, PLUG_SKIN);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(HiPlugSkin(skin, HIG_PROCESS_PRE_CALC), HIG_INVALID_DATA) << frame;
    EXPECT_STREQ(HiGGetWorkArea()->lastError, "HiP Skin : illegal skin function\n");
  }
  EXPECT_EQ(log_.Count("HiP Skin : illegal skin function\n"), 1);  // told once until another error
  ExpectAt(Element(obj, 0, 0), 0, 0, 0, "not skinned");
  SkinDesc mode3 = Skin(3, 0);
  obj = LoadBody(mode3);
  EXPECT_EQ(HiPlugSkin(Plug(obj, PLUG_SKIN), HIG_PROCESS_PRE_CALC), HIG_INVALID_DATA);
}

TEST_F(HiPlugSkinTest, WithoutWeightsOnlyTheSkinMatricesAreMade) {
  SkinDesc skin = Skin();
  skin.weights = false;
  CPlugObj* obj = LoadBody(skin);
  ASSERT_EQ(obj->GetFailedPlugCount(), 0);
  obj->Process(HIG_PROCESS_PRE_CALC);
  ExpectAt(Element(obj, 0, 0), 0, 0, 0, "no weights, no vertices");
}

TEST_F(HiPlugSkinTest, SetUpFailuresAreTold) {
  struct Case {
    const char* what;
    SkinDesc skin;
    const char* message;
  };
  std::vector<Case> cases;
  cases.push_back({"bone node", Skin(), "スキン ベースマトリクス発見できず hrchy_zz"});
  cases.back().skin.bones[2] = "hrchy_zz";
  cases.push_back({"shape", Skin(), "no sceHiPlugShapeDataHead"});
  cases.back().skin.entries[0].shape = "shape_zz";
  cases.push_back({"geometry", Skin(), "no sceHiPlugShapeMatHead"});
  cases.back().skin.entries[0].geometry = 1;
  cases.push_back({"group", Skin(), "no sceHiPlugShapeGeoHead"});
  cases.back().skin.entries[0].group = 3;
  cases.push_back({"bone index", Skin(), "HiP Skin : illegal shape data format\n"});
  cases.back().skin.entries[0].vertices[1].bone[1] = 3;
  cases.push_back({"more vertices than the group", Skin(), "HiP Skin : illegal shape data format\n"});
  cases.back().skin.entries[0].vertices.push_back({{0, 0, 0}});
  for (const Case& c : cases) {
    log_.Clear();
    HiPlugSkin_ResetForTest();
    CPlugObj* obj = LoadBody(c.skin);
    EXPECT_EQ(Plug(obj, PLUG_SKIN)->work, 0u) << c.what;
    EXPECT_EQ(log_.Count(c.message), 1) << c.what;
    EXPECT_EQ(obj->GetFailedPlugCount(), 1) << c.what;
  }
}

TEST_F(HiPlugSkinTest, MissingBlocksAreTold) {
  auto model = fixtures::MakeSkinModel({Body()}, kBones, Skin());
  const fixtures::Bytes good = model.model.image.Build();
  // The skin plug's data references: bind, skin matrices, bones, weights, base matrices.
  const std::uint32_t refs = model.model.image.Offset(model.skin) + 32;
  const char* messages[] = {"can't find SKIN_LB", "can't find SKIN_LW", "can't find SKIN_BW", nullptr,
                            "can't find BASEMATRIX"};
  for (int r = 0; r < 5; ++r) {
    if (messages[r] == nullptr) continue;
    log_.Clear();
    HiPlugSkin_ResetForTest();
    fixtures::Bytes bytes = good;
    fixtures::PutU32(bytes.data(), refs + 16 * r + 4, 0x01000007);  // a variant nobody looks up
    CPlugObj* obj = Load(bytes);
    EXPECT_EQ(Plug(obj, PLUG_SKIN)->work, 0u) << messages[r];
    EXPECT_EQ(log_.Count(messages[r]), 1) << messages[r];
  }
}

}  // namespace
