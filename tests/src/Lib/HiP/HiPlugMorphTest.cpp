// The morph plug-in on whole models: weights interpolated per key and the blend written only when a
// weight changed (once per buffer half), weight-0 targets left out, the reset filling both halves,
// and bindings that fail by name, by skin word or on damaged data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Lib/HiP/HiPlugMorph.h"
#include "PlugModelEnv.h"
#include "Lib/HiP/HiPlugSkin.h"
#include "fixtures/MorphData.h"
#include "fixtures/SkinData.h"

using fixtures::MorphGeometryDesc;
using fixtures::MorphTrackDesc;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

fixtures::ShapeDesc Face(std::uint32_t skin = 0) {
  fixtures::ShapeDesc s;
  s.name = "shape_face";
  s.skin = skin;
  fixtures::ShapeGroupDesc g{4, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}};
  g.name = "grp_face";
  s.geometries = {{"", {g}}};
  return s;
}

// The base is the face as drawn; "smile" moves every vertex by (2, 4, 6) and turns the normals to x;
// "frown" holds infinities, which would show in any blend that took it in.
std::vector<MorphGeometryDesc> Geometries(const std::string& group = "grp_face") {
  return {{"base", {{group, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1}}}},
          {"smile", {{group, {2, 4, 6, 3, 4, 6, 2, 5, 6}, {1, 0, 0, 1, 0, 0, 1, 0, 0}}}},
          {"frown", {{group, {kInf, kInf, kInf, kInf, kInf, kInf, kInf, kInf, kInf}, {}}}}};
}

// Smile 0.5 from frame 0 to 30, rising to 1 at 60; frown 0 throughout.
MorphTrackDesc Track() {
  return {"track_face", 60, {0, 30, 60}, "base", {{"smile", {0.5f, 0.5f, 1.0f}}, {"frown", {0, 0, 0}}}};
}

class HiPlugMorphTest : public PlugModelEnv {
 protected:
  void SetUp() override {
    PlugModelEnv::SetUp();
    HiPlugMorph_ResetForTest();
  }
  CPlugObj* LoadFace(bool hold, const std::vector<MorphTrackDesc>& tracks = {Track()}) {
    return Load(fixtures::MakeMorphModel({Face()}, Geometries(), tracks).model.image.Build(), hold);
  }
  // Vertex 1 of the face in a half, against the base (1, 0, 0) moved by `weight` times (2, 4, 6).
  void ExpectBlend(CPlugObj* obj, int half, float weight, const char* where) {
    const float* p = Element(obj, 0, 1, half);
    ASSERT_NE(p, nullptr) << where;
    EXPECT_FLOAT_EQ(p[0], 1 + 2 * weight) << where;
    EXPECT_FLOAT_EQ(p[1], 4 * weight) << where;
    EXPECT_FLOAT_EQ(p[2], 6 * weight) << where;
    EXPECT_FLOAT_EQ(p[3], 1.0f) << where;  // w is not written
    const float* n = Element(obj, 1, 1, half);
    EXPECT_FLOAT_EQ(n[0], weight) << where;
    EXPECT_FLOAT_EQ(n[2], 1 - weight) << where;
  }
  static void Scribble(CPlugObj* obj, int half) { const_cast<float*>(Element(obj, 0, 1, half))[0] = 99.0f; }
  static void Frame(CPlugObj* obj, int half) {
    SetHalf(obj, half);
    obj->Process(HIG_PROCESS_PRE_CALC);
  }
};

TEST_F(HiPlugMorphTest, ConstantWeightsRecomputeOncePerBufferAndWeightZeroAddsNothing) {
  CPlugObj* obj = LoadFace(true);
  ASSERT_EQ(obj->GetFailedPlugCount(), 0);
  EXPECT_EQ(log_.Size(), 0u);
  EXPECT_EQ(obj->GetMorphMaxFrame(), 60u);
  Frame(obj, 0);  // frame 0
  ExpectBlend(obj, 0, 0.5f, "half 0, frame 0");
  Frame(obj, 1);  // frame 1
  ExpectBlend(obj, 1, 0.5f, "half 1, frame 1");
  // The weights stay 0.5 up to frame 30: neither half is written again.
  Scribble(obj, 0);
  Scribble(obj, 1);
  for (int frame = 2; frame < 10; ++frame) Frame(obj, frame & 1);
  EXPECT_EQ(Element(obj, 0, 1, 0)[0], 99.0f);
  EXPECT_EQ(Element(obj, 0, 1, 1)[0], 99.0f);
  // A weight that changes is written into the half of the frame (frame 40: 0.5 + 0.5 x 10 / 30).
  obj->SetMorphFrame(40);
  obj->SetMorphUseFrame(1);
  Frame(obj, 1);
  ExpectBlend(obj, 1, 0.5f + 0.5f * 10 / 30, "half 1, frame 40");
  EXPECT_EQ(Element(obj, 0, 1, 0)[0], 99.0f);
  // Frame 130 is frame 10 of the track: half 1 goes back to 0.5, half 0 still holds it.
  obj->SetMorphFrame(130);
  Frame(obj, 1);
  ExpectBlend(obj, 1, 0.5f, "half 1, frame 130");
  Frame(obj, 0);
  EXPECT_EQ(Element(obj, 0, 1, 0)[0], 99.0f);
}

TEST_F(HiPlugMorphTest, OnlyWeightZeroTargetsLeaveTheBase) {
  const MorphTrackDesc track{"t", 10, {0, 10}, "base", {{"frown", {0, 0}}, {"smile", {}}}};
  CPlugObj* obj = LoadFace(false, {track});
  Scribble(obj, 0);
  Frame(obj, 0);
  ExpectBlend(obj, 0, 0.0f, "weights 0");
}

TEST_F(HiPlugMorphTest, ResetFillsBothBuffersWithFrameZero) {
  CPlugObj* obj = LoadFace(true);
  obj->SetMorphFrame(60);
  obj->SetMorphUseFrame(1);
  Frame(obj, 0);
  Frame(obj, 1);
  ExpectBlend(obj, 1, 0.5f, "frame 60 is frame 0");
  Scribble(obj, 0);
  Scribble(obj, 1);
  obj->ResetMorphs();
  ExpectBlend(obj, 0, 0.5f, "half 0 after the reset");
  ExpectBlend(obj, 1, 0.5f, "half 1 after the reset");
  // A single-buffered model has one half to fill.
  CPlugObj* single = LoadFace(false);
  Scribble(single, 0);
  ASSERT_EQ(HiPlugMorph_Reset(Plug(single, PLUG_MORPH)), HIG_OK);
  ExpectBlend(single, 0, 0.5f, "single buffer after the reset");
}

// On a skinned shape the blend goes into the skin's bind-pose vertices, which the skin then moves
// by their bone (here one bone at (10, 0, 0)).
TEST_F(HiPlugMorphTest, SkinnedShapeIsBlendedBeforeTheSkin) {
  fixtures::SkinDesc skin;
  skin.bones = {"hrchy_bone"};
  skin.entries = {{"shape_face", 0, 0, {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}}};
  const fixtures::HrchyNodeDesc bone{"hrchy_bone", "", {10, 0, 0}};
  std::vector<MorphGeometryDesc> geometries = Geometries();
  for (MorphGeometryDesc& g : geometries) g.skin = 1;
  const fixtures::EditorModel model = fixtures::MakeSkinModel({Face(1)}, {bone}, skin).model;
  CPlugObj* obj = Load(fixtures::AddMorph(model, geometries, {Track()}).model.image.Build());
  ASSERT_EQ(obj->GetFailedPlugCount(), 0);
  obj->Process(HIG_PROCESS_PRE_CALC);
  const float* p = Element(obj, 0, 1);
  EXPECT_FLOAT_EQ(p[0], 10 + 1 + 2 * 0.5f);
  EXPECT_FLOAT_EQ(p[1], 4 * 0.5f);
  EXPECT_FLOAT_EQ(p[2], 6 * 0.5f);
  const float* n = Element(obj, 1, 1);
  EXPECT_FLOAT_EQ(n[0], 0.5f);
  EXPECT_FLOAT_EQ(n[2], 0.5f);
}

TEST_F(HiPlugMorphTest, RebindKeepsWorking) {
  CPlugObj* obj = LoadFace(false);
  HiGPlugBlock* morph = Plug(obj, PLUG_MORPH);
  obj->RebindMorphs();
  ASSERT_NE(morph->work, 0u);
  Frame(obj, 0);
  ExpectBlend(obj, 0, 0.5f, "after the rebind");
  EXPECT_EQ(HiPlugMorph(morph, 5), HIG_OK);
  EXPECT_EQ(log_.Count("想定外"), 1);
  // A rebind that fails leaves the plug without a work record, which the model then skips.
  auto* data = static_cast<std::uint32_t*>(HiGGetPlugData(morph, 0x00120101, 0x01000001));
  data[1] = 4;
  EXPECT_EQ(HiPlugMorph_Rebind(morph), HIG_INVALID_DATA);
  EXPECT_EQ(morph->work, 0u);
  EXPECT_EQ(HiPlugMorph_GetLength(morph), 0);
  obj->Process(HIG_PROCESS_PRE_CALC);
  EXPECT_EQ(log_.Count("plug stack is null"), 0);
}

// Each failing binding is told and leaves the plug without a work record.
TEST_F(HiPlugMorphTest, BindingFailuresAreToldAndLeaveNoWork) {
  struct Case {
    const char* what;
    std::vector<MorphGeometryDesc> geometries;
    MorphTrackDesc track;
    std::uint32_t skin;
    const char* message;
  };
  std::vector<MorphGeometryDesc> longer = Geometries();
  longer[0].refs[0].positions.resize(12, 0.0f);  // four vertices against a group of three
  const Case cases[] = {
      {"base",
       Geometries(),
       {"t", 10, {0, 10}, "nope", {}},
       0,
       "Morph オリジナル モーフジオメトリ発見できませんでした [nope]"},
      {"target",
       Geometries(),
       {"t", 10, {0, 10}, "base", {{"gone", {0, 1}}}},
       0,
       "Morph ターゲット モーフジオメトリ発見できませんでした [gone]"},
      {"group", Geometries("grp_none"), Track(), 0,
       "Morph 想定外！ ベースモーフ発見できませんでした。 [grp_none]"},
      {"skin word", Geometries(), Track(), 7, "Morph スキン違う！ [grp_face]"},
      {"longer than its group", longer, Track(), 0, "has more vertices than its vertex group"},
      {"target shorter than base",
       [&] {
         std::vector<MorphGeometryDesc> g = Geometries();
         g[1].refs[0].positions.resize(6);
         return g;
       }(),
       Track(), 0, "target [smile] has fewer vertices than its base [base]"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    CPlugObj* obj =
        Load(fixtures::MakeMorphModel({Face(c.skin)}, c.geometries, {c.track}).model.image.Build());
    HiGPlugBlock* morph = Plug(obj, PLUG_MORPH);
    ASSERT_NE(morph, nullptr) << c.what;
    EXPECT_EQ(morph->work, 0u) << c.what;
    EXPECT_EQ(log_.Count(c.message), 1) << c.what;
    EXPECT_EQ(obj->GetFailedPlugCount(), 1) << c.what;
    EXPECT_EQ(obj->GetMorphMaxFrame(), 0u) << c.what;
  }
}

TEST_F(HiPlugMorphTest, WrongVersionsAndDamagedOffsetsAreRefused) {
  auto model = fixtures::MakeMorphModel({Face()}, Geometries(), {Track()});
  const fixtures::Bytes good = model.model.image.Build();
  const std::uint32_t anime = model.model.image.Offset(model.morphData) + 16;
  const std::uint32_t geometry = model.model.image.Offset(model.geometryData) + 16;
  struct Case {
    std::uint32_t at, value;
    const char* message;
  } cases[] = {
      {anime + 4, 4, "morph バージョン違う!"},
      {geometry + 4, 3, "morph バージョン違う!"},
      {anime + 16 + 16, 0x7FFFFFF0, "a track lies outside its data block"},             // base record
      {anime + 12, 0x10000000, "a track lies outside its data block"},                  // track count
      {geometry + 16 + 8, 0xFFFFFFF0, "a morph geometry lies outside its data block"},  // references
  };
  for (const Case& c : cases) {
    log_.Clear();
    fixtures::Bytes bytes = good;
    fixtures::PutU32(bytes.data(), c.at, c.value);
    CPlugObj* obj = Load(bytes);
    EXPECT_EQ(Plug(obj, PLUG_MORPH)->work, 0u) << c.message;
    EXPECT_EQ(log_.Count(c.message), 1) << c.message;
  }
}

}  // namespace
