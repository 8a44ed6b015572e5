// A placed tree of the editor on the test device's pixels next to the same tree as the round's course
// loader makes it: lit by the trees' light set, in the fog, its see-through edge alpha-tested so that a
// pond drawn after it shows through the edge; the two pictures are the same. The markers' kinds take
// the sun's light set and the markers' program.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Game/Course/CourseTreeBuilder.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "HoleEdit/overlay/HoleEditOverlayView.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Sprite/Texture.h"
#include "HoleEditViewStub.h"
#include "ModelDrawEnv.h"
#include "fixtures/HoleEditPacks.h"
#include "fixtures/ShapeData.h"

namespace {

constexpr int kKind = 1;  // a tree without sway
const Vector4 kAt{0, 0, 0, 1};
constexpr float kYaw = 30;  // degrees: both panels face the camera a little

std::vector<std::string> Kinds() {
  std::vector<std::string> kinds;
  for (int k = 0; k < HoleEditResource::GetObjectKindCount(); ++k)
    kinds.emplace_back(HoleEditResource::GetObjectName(k));
  return kinds;
}

// The editor's light sets and fog nodes as the overlays and the resources take them, with values of
// a round's weather: the trees' set a warm ambient colour, the sun's another, the fog close and blue.
class SceneView : public HoleEditViewStub {
 public:
  explicit SceneView(support::ModelDrawEnv& env) : HoleEditViewStub(env) {
    for (CLightNode*& light : m_pLight) light = GAME_NEW CLightNode;
    for (CFogNode*& fog : m_pFog) fog = GAME_NEW CFogNode;
    m_pLight[4]->m_vAmbient = Vector4{0.9f, 0.6f, 0.3f, 1.0f};
    m_pLight[2]->m_vAmbient = Vector4{0.35f, 0.35f, 0.35f, 1.0f};
    CFogNode& fog = *m_pFog[0];
    fog.m_r = 40, fog.m_g = 90, fog.m_b = 230;
    fog.m_fNear = 10.0f;
    fog.m_fFar = 60.0f;
    HoleEditOverlays::SetView(this);
  }
  ~SceneView() override {
    HoleEditOverlays::SetView(nullptr);
    for (CLightNode* light : m_pLight) delete light;
    for (CFogNode* fog : m_pFog) delete fog;
  }
  CLightNode* LightSet(std::int32_t n) const override { return n >= 0 && n < 12 ? m_pLight[n] : nullptr; }
  CFogNode* Fog(std::int32_t n) const override { return n >= 0 && n < 2 ? m_pFog[n] : nullptr; }

 private:
  CLightNode* m_pLight[12] = {};
  CFogNode* m_pFog[2] = {};
};

// Water-blue behind the right half of the tree, drawn after the objects like the editor's pond
// (priority 200), lit and fogged by nodes of its own.
fixtures::Bytes PondModel() {
  fixtures::ShapeDesc s;
  s.name = "shape_pond";
  s.flags = 0;
  fixtures::ShapeGroupDesc strip;
  strip.prim = 0x04;
  strip.count = 4;
  strip.positions = {0, 30, 8, 20, 30, 8, 0, -10, 8, 20, -10, 8};
  strip.colours.assign(16, 128.0f);
  for (int v = 0; v < 4; ++v) strip.colours[4 * v] = strip.colours[4 * v + 1] = 20;
  s.geometries = {{"", {strip}}};
  return fixtures::MakeEditorShapeModel({s}).image.Build();
}

class ObjectDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    if (Texture_GetTableCount() == 0) {
      Texture_CreateTable(512);
      ownTable = true;
    }
    const std::vector<std::string> kinds = Kinds();
    std::vector<std::string> pictures, materials;
    for (int i = 0; i < HoleEditResource::kMenuTextures; ++i)
      pictures.emplace_back(HoleEditResource::GetMenuTextureName(i));
    for (int m = 0; m < HoleEditResource::GetMaterialCount(); ++m)
      materials.emplace_back(HoleEditResource::GetMaterialName(m));
    env.WriteFile("he/menu.lza", fixtures::HoleEditMenuLza(pictures, materials));
    env.WriteFile("he/object.lza", fixtures::HoleEditObjectLza(kinds, fixtures::HoleEditPictureTree()));
    env.WriteFile("he/sky.lza", fixtures::HoleEditSkyLza());
    env.WriteFile("play_obj.lza", fixtures::HoleEditPlayObjectLza(kinds, fixtures::HoleEditPictureTree()));
    env.WriteFile("pond.gom", PondModel());
    view = std::make_unique<SceneView>(env);
    pond = env.LoadModel("pond.gom");
    ASSERT_NE(pond, nullptr);
    pond->SetPriority(200);
    pond->Detach();
    env.CameraNode().AddChild(pond);
    pond->SetAttachA(&pondLight);
    pond->SetAttachB(&pondFog);
    env.Camera().m_vEye = Vector4{0, 6, -24, 1};
    env.Camera().m_vTarget = Vector4{0, 6, 0, 1};
  }
  void TearDown() override {
    view.reset();
    if (ownTable) Texture_CreateTable(0);
  }
  // Two frames (the packets one frame builds are sent by the next), the second's picture kept.
  std::vector<std::uint32_t> Picture(const char* name) {
    env.Clear(0x808080);
    env.DrawFrame();
    env.Clear(0x808080);
    env.DrawFrame();
    if (std::getenv("PELMO_TEST_DUMP"))
      env.SaveBmp(std::string(std::getenv("PELMO_TEST_DUMP")) + "object-draw-" + name + ".bmp");
    return env.Pixels();
  }

  support::ModelDrawEnv env;
  bool ownTable = false;
  std::unique_ptr<SceneView> view;
  CModelNode* pond = nullptr;
  CLightNode pondLight;
  CFogNode pondFog;
};

TEST_F(ObjectDraw, APlacedTreeLooksAsTheSameTreeInARound) {
  // The editor: the resources' clone base of the kind under the 3D layer, a placed object cloned from it.
  std::vector<std::uint32_t> editor;
  {
    auto resource = std::make_unique<HoleEditResource>();
    ASSERT_TRUE(resource->Load(&env.CameraNode()));
    EditCourseSet set;
    HoleEditObject record = EditCourseSet::NewObjectRecord(kKind, 0);
    record.m_vPos = kAt;
    record.m_vRot = Vector4{0, kYaw, 0, 1};
    ASSERT_NE(set.AddObject(resource->GetObjectModel(kKind), kKind, &record), nullptr);
    editor = Picture("editor");
    set.ClearObjects();
  }
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();

  // The round: the course loader's tree of the same model, with the round's light set 4 and fog 0, between
  // the round's two alpha-test nodes.
  std::vector<std::uint32_t> round;
  {
    ASSERT_TRUE(env.OpenPack("play_obj.lza"));
    CPackDir* pack = g_FileDevice.m_pCurPack;
    g_FileDevice.m_pCurPack = nullptr;
    const std::string name = HoleEditResource::GetObjectName(kKind);
    const std::string path = "he/object/" + name + "/" + name + ".gom";
    CCourseObjectNode obstacle;
    obstacle.Set(path.c_str(), "", 200 + kKind);
    HepObject object;
    object.m_nResId = static_cast<std::uint16_t>(200 + kKind);
    object.m_vPos = kAt;
    object.m_vRot = Vector4{0, kYaw, 0, 1};
    object.m_vScale = Vector4{1, 1, 1, 1};
    CourseTreeSetup setup;
    setup.objects = pack;
    setup.archivePerObstacle = false;
    setup.parent = &env.CameraNode();
    setup.light = view->LightSet(4);
    setup.fog = view->Fog(0);
    CAlphaTestNode alpha[2];
    for (int i = 0; i < 2; ++i) {
      alpha[i].Set(1, 5, 80, 3);
      alpha[i].SetPriority(i == 0 ? 161 : 159);
      env.CameraNode().AddChild(&alpha[i]);
    }
    CLinkList trees;
    CCourseModelHolder* tree = CourseTrees_MakeTree(setup, &obstacle, &object, trees);
    ASSERT_NE(tree, nullptr);
    CCourseObject::SetMatrix(tree);
    round = Picture("round");
    tree->m_Model.DetachClones();
    trees.DeleteAll();
    obstacle.m_pModel->Detach();
    for (CAlphaTestNode& node : alpha) node.Detach();
    env.ClosePack();
  }
  EXPECT_TRUE(env.Errors().empty()) << env.Errors().front();

  // The tree stands out of the grey and the pond, in colours of its own: lit and fogged.
  const auto tree = [](std::uint32_t p) {
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r > g + 20 && r > b;
  };
  int treePixels = 0, differ = 0;
  for (std::size_t i = 0; i < round.size(); ++i) {
    treePixels += tree(round[i]);
    differ += editor[i] != round[i];
  }
  EXPECT_GT(treePixels, 1000);
  EXPECT_EQ(differ, 0) << "pixels that differ between the editor's tree and the round's";
}

TEST_F(ObjectDraw, TreesTakeTheTreesLightSetAndMarkerKindsTheSunsAndTheMarkersProgram) {
  auto resource = std::make_unique<HoleEditResource>();
  ASSERT_TRUE(resource->Load(&env.CameraNode()));
  for (int kind = 0; kind < HoleEditResource::GetObjectKindCount(); ++kind) {
    const bool marker = kind >= 23;
    for (CModelNode* model :
         {resource->GetObjectModel(kind), static_cast<CModelNode*>(resource->GetPreviewModel(kind))}) {
      EXPECT_EQ(model->m_pAttachA, view->LightSet(marker ? 2 : 4)) << kind;
      EXPECT_EQ(model->m_pAttachB, view->Fog(0)) << kind;
      if (marker) EXPECT_EQ(model->m_Model.GetMicro(), 13) << kind;
    }
  }
}

}  // namespace
