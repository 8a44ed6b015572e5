// The model object on whole models of the hole editor's layout: plugs created by kind, argument
// records, shared images, failed plugs told once, textures by name and the culling modes.
#include <gtest/gtest.h>

#include <memory>

#include "GuardedLowImage.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiGView.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/PlugObj.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/HiP/HiPlugTim2.h"
#include "Lib/Scene/CameraNode.h"
#include "Addr32.h"
#include <cmath>
#include <cstring>
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Memory/GameNew.h"
#include "PacketTestEnv.h"
#include "HiErrorLog.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Tim2File.h"
#include "fixtures/Tim2PlugData.h"

namespace {

class PlugObjTest : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    ASSERT_EQ(Vu1PacketBufInit(65536, 8192, 65536, 1), 0);  // room for two models' packets
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    HiShape_ResetForTest();
    HiP_RegisterPlugins();
  }
  void TearDown() override {
    for (CPlugObj* o : objects_) delete o;
    objects_.clear();
    images_.clear();
    HiPlugCache_ClearAll();
    PacketTestEnv::TearDown();
  }
  // Images outlive the objects that use them.
  std::uint8_t* Image(const fixtures::Bytes& bytes) {
    images_.push_back(std::make_unique<GuardedLowImage>(bytes));
    return images_.back()->data();
  }
  CPlugObj* Make() {
    objects_.push_back(GAME_NEW CPlugObj);
    return objects_.back();
  }
  static int Count(PlugObjEntry* e) {
    int n = 0;
    for (; e; e = e->next) ++n;
    return n;
  }
  static int Logged(const std::string& part) { return HiErrorLog::Count(part); }
  static fixtures::ShapeDesc Triangle(const std::string& name) {
    fixtures::ShapeDesc s;
    s.name = name;
    s.geometries = {{"", {fixtures::ShapeGroupDesc{4, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}}}}};
    return s;
  }

  HiErrorLog log_;  // the error channel's texts while the test runs
  std::vector<CPlugObj*> objects_;
  std::vector<std::unique_ptr<GuardedLowImage>> images_;
};

TEST_F(PlugObjTest, EditorLayoutCreatesFourPlugsWithoutMessages) {
  GuardedLowImage& image = *images_.emplace_back(
      std::make_unique<GuardedLowImage>(fixtures::MakeEditorShapeModel({Triangle("shape_a")}).image.Build()));
  CPlugObj* obj = Make();
  obj->Attach(image.data(), "model", false, 1, image.size());
  for (const auto& l : HiErrorLog::Lines()) ADD_FAILURE() << l;
  for (int kind : {PLUG_MICRO, PLUG_TIM2, PLUG_SHAPE, PLUG_HRCHY})
    EXPECT_EQ(Count(obj->GetKindList(kind)), 1) << kind;
  for (int kind : {PLUG_ANIME, PLUG_SKIN, PLUG_CAMERA, PLUG_MORPH, PLUG_UVANIME, PLUG_SHOWANIME})
    EXPECT_EQ(Count(obj->GetKindList(kind)), 0) << kind;
  EXPECT_EQ(obj->GetFailedPlugCount(), 0);
  EXPECT_TRUE(obj->IsEnabled());
  EXPECT_EQ(obj->GetShapeCount(), 1);
  EXPECT_EQ(obj->GetMicro(), 11);  // lit, coloured shapes
}

TEST_F(PlugObjTest, TwoObjectsSharingAnImageParseItOnce) {
  GuardedLowImage& image = *images_.emplace_back(
      std::make_unique<GuardedLowImage>(fixtures::MakeEditorShapeModel({Triangle("shape_a")}).image.Build()));
  CPlugObj* a = Make();
  a->Attach(image.data(), "model", false, 1, image.size());
  CPlugObj* b = Make();
  b->Attach(image.data(), "model", false, 1, image.size());
  EXPECT_EQ(Count(b->GetKindList(PLUG_SHAPE)), 1);
  EXPECT_EQ(reinterpret_cast<std::uint32_t*>(image.data())[1], 1u);
  EXPECT_EQ(a->GetFirstShapePlug(), b->GetFirstShapePlug());  // the same parsed block
}

TEST_F(PlugObjTest, FailedPlugIsToldOnceAndCounted) {
  fixtures::ShapeDesc broken = Triangle("shape_a");
  auto model = fixtures::MakeEditorShapeModel({broken});
  fixtures::Bytes bytes = model.image.Build();
  fixtures::PutU32(bytes.data(), model.image.Offset(model.shapeData) + 16 + 4, 6);  // version 6
  GuardedLowImage& image = *images_.emplace_back(std::make_unique<GuardedLowImage>(bytes));
  CPlugObj* obj = Make();
  obj->Attach(image.data(), "model", false, 1, image.size());
  EXPECT_EQ(obj->GetFailedPlugCount(), 1);
  EXPECT_EQ(Logged("plug \"Shape\" failed to set up"), 1);
  EXPECT_EQ(Logged("Not Version"), 1);
  EXPECT_EQ(Count(obj->GetKindList(PLUG_SHAPE)), 1);  // kept in the lists as callers expect
  obj->Process(HIG_PROCESS_POST_CALC);                // the failed plug is not called
  EXPECT_EQ(Logged("plug stack is null"), 0);
}

TEST_F(PlugObjTest, SetMicroClamps) {
  CPlugObj* obj = Make();
  const std::pair<int, int> cases[] = {{25, 18}, {-3, 0}, {18, 18}, {0, 0}, {7, 7}};
  for (auto [in, out] : cases) {
    EXPECT_EQ(obj->SetMicro(in), out) << in;
    EXPECT_EQ(obj->GetMicro(), out) << in;
  }
}

TEST_F(PlugObjTest, WithoutCameraNodeAModelIsAlwaysDrawn) {
  GuardedLowImage& image = *images_.emplace_back(
      std::make_unique<GuardedLowImage>(fixtures::MakeEditorShapeModel({Triangle("shape_a")}).image.Build()));
  CPlugObj* obj = Make();
  obj->Attach(image.data(), "model", false, 1, image.size());
  obj->SetCullMode(1);
  const std::uint32_t before = Half().used;
  obj->Render();
  EXPECT_TRUE(obj->IsVisible());
  EXPECT_GT(Half().used, before);
}

}  // namespace

namespace {

TEST_F(PlugObjTest, CullingModesAroundTheViewAndGuardBand) {
  GuardedLowImage& image = *images_.emplace_back(
      std::make_unique<GuardedLowImage>(fixtures::MakeEditorShapeModel({Triangle("shape_a")}).image.Build()));
  CPlugObj* obj = Make();
  obj->Attach(image.data(), "model", false, 1, image.size());
  HiPHrchyNode* node = obj->FindHrchyNode("shape_a");
  ASSERT_NE(node, nullptr);
  auto* box = static_cast<float*>(addr32::FromAddr(node->worldBox));
  auto place = [&](float z, float r) {
    const float b[8] = {-r, -r, z - r, 1, r, r, z + r, 1};
    std::memcpy(box, b, sizeof b);
    obj->ComputeBoundingSphere(false);
  };
  CCameraNode camera;
  camera.Draw();  // the current camera node, unit view
  struct Case {
    float z, r;
    int mode;
    bool drawn;
  };
  const Case cases[] =
      {
          {50, 1, 1, true},     {50, 1, 3, true},  {-50, 1, 1, false}, {-50, 1, 3, false},
          {-50, 1, 5, false},   {-50, 1, 0, true}, {-50, 1, 2, true},  {-50, 1, 4, true},
          {50, 1e5f, 1, false},  // crosses the guard band: mode 1 leaves it out
          {50, 1e5f, 3, true},   // mode 3 draws it (with fog)
      };
  for (const Case& c : cases) {
    place(c.z, c.r / std::sqrt(3.0f));
    obj->SetCullMode(c.mode);
    obj->Render();
    EXPECT_EQ(obj->IsVisible(), c.drawn) << "z " << c.z << " r " << c.r << " mode " << c.mode;
  }
  CCameraNode::ResetCurrentForTest();
}

// A view volume with fixed answers that counts the questions; a fog with a fixed range.
struct FixedVolume : HiGViewVolume {
  FixedVolume(int s, int b) : sphere(s), band(b) { MatUnit(view); }
  const Matrix4& WorldView() const override { return view; }
  int TestSphere(const Vector4&, float) const override { return ++asked, sphere; }
  int TestGuardBand(const Vector4&, float) const override { return ++asked, band; }
  int sphere, band;
  Matrix4 view;
  mutable int asked = 0;
};
struct FixedFog : HiGViewFog {
  float FogNear() const override { return 10.0f; }
  float FogFar() const override { return 110.0f; }
};

// The model culls against whatever volume is current in the model layer, whoever set it.
TEST_F(PlugObjTest, CullingAsksTheCurrentViewVolume) {
  GuardedLowImage& image = *images_.emplace_back(
      std::make_unique<GuardedLowImage>(fixtures::MakeEditorShapeModel({Triangle("shape_a")}).image.Build()));
  CPlugObj* obj = Make();
  obj->Attach(image.data(), "model", false, 1, image.size());
  using V = HiGViewVolume;
  struct Case {
    int mode, sphere, band;
    bool drawn;
  };
  const Case cases[] = {
      {1, V::kInside, V::kInside, true},   {1, V::kInside, V::kCrossing, false},
      {1, V::kOutside, V::kInside, false}, {3, V::kInside, V::kCrossing, true},
      {3, V::kOutside, V::kInside, false}, {5, V::kOutside, V::kInside, false},
      {7, V::kInside, V::kOutside, true},
  };
  for (const Case& c : cases) {
    FixedVolume volume(c.sphere, c.band);
    HiGView_SetCamera(&volume);
    obj->SetCullMode(c.mode);
    obj->Render();
    EXPECT_EQ(obj->IsVisible(), c.drawn) << "mode " << c.mode << " sphere " << c.sphere << " band " << c.band;
    EXPECT_GT(volume.asked, 0) << "mode " << c.mode;
  }
  HiGView_SetCamera(nullptr);
  obj->SetCullMode(1);
  obj->Render();
  EXPECT_TRUE(obj->IsVisible());
}

// A model whose culling turns fog on uses the current fog's range, or the default range without one.
TEST_F(PlugObjTest, CulledFogTakesTheCurrentViewFog) {
  GuardedLowImage& image = *images_.emplace_back(
      std::make_unique<GuardedLowImage>(fixtures::MakeEditorShapeModel({Triangle("shape_a")}).image.Build()));
  CPlugObj* obj = Make();
  obj->Attach(image.data(), "model", false, 1, image.size());
  FixedVolume volume(HiGViewVolume::kInside, HiGViewVolume::kCrossing);  // mode 3: drawn with fog
  HiGView_SetCamera(&volume);
  obj->SetCullMode(3);
  FixedFog fog;
  const std::pair<const HiGViewFog*, std::pair<float, float>> cases[] = {
      {&fog, {10.0f, 110.0f}},
      {nullptr, {kHiGDefaultFogNear, kHiGDefaultFogFar}},
  };
  for (const auto& [current, range] : cases) {
    HiGView_SetFog(current);
    HiPMicro_ForgetFog();
    obj->Render();
    // The fog row the model sent is the one these values make: sending them again adds nothing.
    const std::uint8_t* from = Half().write;
    HiPMicro_SetFog(range.first, range.second, 1);
    EXPECT_EQ(Half().write, from) << range.first << " - " << range.second;
  }
  HiGView_SetCamera(nullptr);
}

// The camera node's draw makes it the model layer's camera; when it goes, models are drawn again.
TEST_F(PlugObjTest, ModelIsCulledThroughTheCameraNodeUntilItGoes) {
  GuardedLowImage& image = *images_.emplace_back(
      std::make_unique<GuardedLowImage>(fixtures::MakeEditorShapeModel({Triangle("shape_a")}).image.Build()));
  CPlugObj* obj = Make();
  obj->Attach(image.data(), "model", false, 1, image.size());
  auto* box = static_cast<float*>(addr32::FromAddr(obj->FindHrchyNode("shape_a")->worldBox));
  const float behind[8] = {-1, -1, -51, 1, 1, 1, -49, 1};
  std::memcpy(box, behind, sizeof behind);
  obj->ComputeBoundingSphere(false);
  obj->SetCullMode(1);
  {
    CCameraNode camera;
    camera.Draw();
    obj->Render();
    EXPECT_FALSE(obj->IsVisible());
  }
  obj->Render();
  EXPECT_TRUE(obj->IsVisible());
}

TEST_F(PlugObjTest, TextureAddedBeforeTheModelIsUsedInsteadOfTheFile) {
  const fixtures::Bytes tim2 = fixtures::Tim2File(fixtures::Tim2Direct32(8, 8));
  auto* data =
      static_cast<std::uint8_t*>(HiMemAlloc(static_cast<std::uint32_t>(tim2.size()), __FILE__, __LINE__));
  std::memcpy(data, tim2.data(), tim2.size());
  CPlugObj* obj = Make();
  obj->AddTexture(data, "textures/ball.tm2", false, static_cast<std::uint32_t>(tim2.size()));
  GuardedLowImage& image = *images_.emplace_back(std::make_unique<GuardedLowImage>(
      fixtures::MakeEditorShapeModel({Triangle("shape_a")}, {"ball.tm2"}).image.Build()));
  obj->Attach(image.data(), "model", false, 1, image.size());
  EXPECT_EQ(HiTim2_GetImage(obj->GetFirstTim2Plug(), 0), data);
  EXPECT_EQ(Logged("テクスチャファイル読み込みに失敗"), 0);
  obj->RemoveTexture("ball.tm2");
  HiMemFree(data);
}

}  // namespace

namespace {

TEST_F(PlugObjTest, TextureAddressesNeverComeFromTheFile) {
  auto model = fixtures::MakeEditorShapeModel({Triangle("shape_a")}, {"missing.tm2"});
  fixtures::Bytes bytes = model.image.Build();
  const std::uint32_t entry = model.image.Offset(model.tim2Data) + 16 + fixtures::Tim2EntryOffset(0);
  fixtures::PutU32(bytes.data(), entry + 8, 0x1000);   // image
  fixtures::PutU32(bytes.data(), entry + 12, 0x40);    // its size
  fixtures::PutU32(bytes.data(), entry + 28, 0x2000);  // CLUT animation
  GuardedLowImage& image = *images_.emplace_back(std::make_unique<GuardedLowImage>(bytes));
  CPlugObj* obj = Make();
  obj->Attach(image.data(), "model", false, 1, image.size());
  EXPECT_EQ(HiTim2_GetImage(obj->GetFirstTim2Plug(), 0), nullptr);
  EXPECT_EQ(Logged("テクスチャファイル読み込みに失敗"), 1);
}

}  // namespace

// What a file says about itself is never believed: a parsed mark in its header (word 1 and the
// parsed flag) does not let its offsets be taken as addresses, and an entry named after one kind
// whose block is of another gets no plug (one line each), so no argument record of the wrong shape
// is bound to it.
TEST_F(PlugObjTest, ParsedMarksAndEntriesOfTheWrongKindFromTheFileAreRefused) {
  fixtures::Bytes marked = fixtures::MakeEditorShapeModel({Triangle("shape_a")}).image.Build();
  fixtures::PutU32(marked.data(), 0, fixtures::GetU32(marked.data(), 0) | HIG_PARSED_FLAG);
  fixtures::PutU32(marked.data(), 4, 1);
  GuardedLowImage& image = *images_.emplace_back(std::make_unique<GuardedLowImage>(marked));
  CPlugObj* obj = Make();
  obj->Attach(image.data(), "model", false, 1, image.size());
  for (const auto& l : HiErrorLog::Lines()) ADD_FAILURE() << l;
  ASSERT_EQ(Count(obj->GetKindList(PLUG_SHAPE)), 1);
  const auto* shape = static_cast<const std::uint8_t*>(obj->GetKindList(PLUG_SHAPE)->data);
  EXPECT_TRUE(shape > image.data() && shape < image.data() + image.size()) << "an offset was parsed";

  // The same mark with an entry that points past the image: checked and refused, nothing marked.
  fixtures::Bytes past = marked;
  fixtures::PutU32(past.data(), 16 + 12, 0x7FFFFFF0u);
  GuardedLowImage& damaged = *images_.emplace_back(std::make_unique<GuardedLowImage>(past));
  log_.Clear();
  CPlugObj* refused = Make();
  refused->Attach(damaged.data(), "model", false, 1, damaged.size());
  EXPECT_EQ(Logged("HiG : model image could not be parsed"), 1);
  EXPECT_EQ(refused->GetKindList(PLUG_SHAPE), nullptr);
  EXPECT_FALSE(refused->IsEnabled());

  struct Case {
    const char* entry;
    int kind;  // PLUG_ kind of the entry
    std::uint8_t blockKind;
  };
  const Case cases[] = {
      {"Hrchy", PLUG_HRCHY, HIG_KIND_MORPH},  {"Morph", PLUG_MORPH, HIG_KIND_HRCHY},
      {"Micro", PLUG_MICRO, HIG_KIND_SHAPE},  {"Camera", PLUG_CAMERA, HIG_KIND_ANIME},
      {"Anime", PLUG_ANIME, HIG_KIND_CAMERA},
  };
  for (const Case& c : cases) {
    fixtures::ModelImageBuilder builder;
    builder.AddEntry(c.entry, builder.AddPlug(c.blockKind));
    GuardedLowImage& wrong = *images_.emplace_back(std::make_unique<GuardedLowImage>(builder.Build()));
    log_.Clear();
    CPlugObj* o = Make();
    o->Attach(wrong.data(), "model", false, 1, wrong.size());
    EXPECT_EQ(o->GetKindList(c.kind), nullptr) << c.entry;
    EXPECT_EQ(o->GetFailedPlugCount(), 1) << c.entry;
    EXPECT_EQ(Logged("names a plug block of kind"), 1) << c.entry;
    EXPECT_EQ(log_.Size(), 1u) << c.entry;
  }
}
