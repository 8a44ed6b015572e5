// The model object at run time: the fixed order of its plugs per process code, attached objects,
// loading into a caller's buffer, camera queries, node boxes and scaled bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Addr32.h"
#include "GuardedLowImage.h"
#include "Lib/File/FileDevice.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiGPlugRegistry.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/PlugObj.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/HiP/HiPlugTim2.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Texture/Tim2.h"
#include "Lib/Utillty/HiError.h"
#include "PacketTestEnv.h"
#include "ScratchFolder.h"
#include "HiErrorLog.h"
#include "fixtures/CameraData.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Tim2File.h"

namespace {

// The plug kinds of the order test: entry name, kind id of the block, and whether the engine's own
// plug-in runs behind the recorder (the others only record and keep a blank work record).
struct KindRow {
  const char* entry;
  std::uint8_t kind;
  bool real;
};
const KindRow kKinds[] = {
    {"Micro", HIG_KIND_MICRO, true},      {"Tim2", HIG_KIND_TIM2, true},
    {"Shape", HIG_KIND_SHAPE, true},      {"Hrchy", HIG_KIND_HRCHY, true},
    {"Anime", HIG_KIND_ANIME, true},      {"Skin", HIG_KIND_SKIN, false},
    {"Camera", HIG_KIND_CAMERA, false},   {"Morph", HIG_KIND_MORPH, false},
    {"UvAnime", HIG_KIND_UVANIME, false}, {"ShowAnime", HIG_KIND_SHOWANIME, false},
};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

std::vector<std::pair<std::string, int>>& Calls() {
  static std::vector<std::pair<std::string, int>> calls;
  return calls;
}
HiGPlugFunc g_real[kKindCount];
void* g_blank;

template <int K>
int Record(HiGPlugBlock* plug, int code) {
  Calls().emplace_back(kKinds[K].entry, code);
  if (g_real[K]) return g_real[K](plug, code);
  if (code == HIG_PROCESS_INIT) plug->work = addr32::ToAddr(g_blank);
  if (code == HIG_PROCESS_END) plug->work = 0;
  return HIG_OK;
}
template <int... K>
std::vector<HiGPlugTableEntry> RecorderTable(std::integer_sequence<int, K...>) {
  return {HiGPlugTableEntry{HiGTypeWord0(kKinds[K].kind), HiGTypeWord1(1), &Record<K>}...};
}

// An attached object: its slot 1 records.
class Attached : public CPlugObj {
 public:
  void Render() override { Calls().emplace_back("attached", 2); }
};

class PlugObjRun : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    ASSERT_EQ(Vu1PacketBufInit(65536, 8192, 65536, 1), 0);
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    HiShape_ResetForTest();
    HiP_RegisterPlugins();
    Calls().clear();
  }
  void TearDown() override {
    for (CPlugObj* o : objects_) delete o;
    objects_.clear();
    images_.clear();
    HiP_RegisterPlugins();
    HiPlugCache_ClearAll();
    PacketTestEnv::TearDown();
  }
  std::uint8_t* Image(const fixtures::Bytes& bytes) {
    images_.push_back(std::make_unique<GuardedLowImage>(bytes));
    return images_.back()->data();
  }
  CPlugObj* Make() {
    objects_.push_back(GAME_NEW CPlugObj);
    return objects_.back();
  }
  CPlugObj* AttachModel(const fixtures::Bytes& bytes) {
    CPlugObj* obj = Make();
    obj->Attach(Image(bytes), "model", false, 1, static_cast<std::uint32_t>(bytes.size()));
    return obj;
  }
  static fixtures::ShapeDesc Square(const std::string& name, float half) {
    fixtures::ShapeDesc s;
    s.name = name;
    s.geometries = {{"",
                     {fixtures::ShapeGroupDesc{
                         4, 4, {-half, -half, 0, half, -half, 0, -half, half, 0, half, half, 0}, {}}}}};
    return s;
  }
  static int Logged(const std::string& part) { return HiErrorLog::Count(part); }

  HiErrorLog log_;  // the error channel's texts while the test runs
  std::vector<CPlugObj*> objects_;
  std::vector<std::unique_ptr<GuardedLowImage>> images_;
};

TEST_F(PlugObjRun, PlugsRunInTheFixedKindOrderOfEachStep) {
  // Every kind in one model: the landed plug-ins on real data, the others as named blocks.
  fixtures::AnimeTrackDesc still{"track_a", "shape_a", 4, {0, 4}, {{2, 0x200, {0, 0, 0, 0, 0, 0}}}};
  auto model = fixtures::MakeAnimatedShapeModel({Square("shape_a", 1)}, {}, {still});
  for (int k = 5; k < kKindCount; ++k)
    model.model.image.AddEntry(kKinds[k].entry, model.model.image.AddPlug(kKinds[k].kind));
  std::vector<HiGPlugTableEntry> table = RecorderTable(std::make_integer_sequence<int, kKindCount>{});
  for (int k = 0; k < kKindCount; ++k) {
    g_real[k] = nullptr;
    if (!kKinds[k].real) continue;
    // The real plug-in's operations stay, so the model sets up as with the registered rows.
    for (int r = 0; r < HiGRegisteredPlugCount(); ++r) {
      const HiGPlugTableEntry& row = HiGRegisteredPlugs()[r];
      if (HiGTypeMatch(row.word0, row.word1, table[k].word0, table[k].word1)) {
        g_real[k] = row.func;
        table[k].ops = row.ops;
      }
    }
    ASSERT_NE(g_real[k], nullptr) << kKinds[k].entry;
  }
  g_blank = HiMemAlloc(512, __FILE__, __LINE__);
  std::memset(g_blank, 0, 512);
  HiGSetPlugTable(table.data(), kKindCount);

  CPlugObj* obj = AttachModel(model.model.image.Build());
  auto* attached = GAME_NEW Attached;
  obj->AddDummyIK(attached);
  auto order = [](int code) {
    std::vector<std::string> out;
    for (const auto& [name, c] : Calls())
      if (c == code) out.push_back(name);
    return out;
  };
  const std::vector<std::string> setup = {"Micro", "Tim2",   "Shape", "Hrchy",   "Anime",
                                          "Skin",  "Camera", "Morph", "UvAnime", "ShowAnime"};
  EXPECT_EQ(order(HIG_PROCESS_INIT), setup);
  EXPECT_EQ(obj->GetFailedPlugCount(), 0);

  Calls().clear();
  obj->Process(HIG_PROCESS_PRE_CALC);
  obj->Process(HIG_PROCESS_POST_CALC);
  const std::vector<std::string> frame2 = {"Micro",     "Tim2",  "Shape",    "Anime", "Morph", "UvAnime",
                                           "ShowAnime", "Hrchy", "attached", "Skin",  "Camera"};
  std::vector<std::string> frame3 = frame2;
  frame3.erase(frame3.begin() + 8);  // attached objects run with the first code only
  EXPECT_EQ(order(HIG_PROCESS_PRE_CALC), frame2);
  EXPECT_EQ(order(HIG_PROCESS_POST_CALC), frame3);

  Calls().clear();
  obj->UpdateMotion();
  const std::vector<std::pair<std::string, int>> motion = {{"Anime", 2}, {"Hrchy", 2}, {"Camera", 2},
                                                           {"Anime", 3}, {"Hrchy", 3}, {"Camera", 3}};
  EXPECT_EQ(Calls(), motion);

  Calls().clear();
  obj->ClearAttached();
  obj->Process(HIG_PROCESS_PRE_CALC);
  EXPECT_EQ(order(HIG_PROCESS_PRE_CALC).size(), frame2.size() - 1);

  Calls().clear();
  obj->Release();
  EXPECT_EQ(order(HIG_PROCESS_END).size(), setup.size());
  HiMemFree(g_blank);
  delete attached;
}

// Loading into a caller's buffer: a file that fits is copied and set up from there, a larger one
// is refused with the buffer untouched, a missing one reads nothing.
TEST_F(PlugObjRun, LoadIntoUsesTheCallersBufferWhenTheFileFits) {
  support::ScratchFolder dir;
  dir.EnterAsWorkingFolder();
  g_FileDevice.SetDefaultFlags(16);
  g_FileDevice.m_bHostMode = 1;
  g_FileDevice.Reset();
  const fixtures::Bytes bytes = fixtures::MakeEditorShapeModel({Square("shape_a", 1)}).image.Build();
  fixtures::WriteBytes(dir / "m.gom", bytes);
  const auto size = static_cast<std::uint32_t>(bytes.size());
  struct Case {
    const char* path;
    std::uint32_t capacity;
    std::uint32_t result;
    bool loaded;
    const char* message;
  } cases[] = {{"m.gom", size + 64, size, true, nullptr},
               {"m.gom", size - 16, size, false, "格納メモリサイズが足りません m.gom"},
               {"none.gom", size, 0, false, "ファイル読み込み失敗 none.gom"}};
  for (const Case& c : cases) {
    HiErrorLog::Lines().clear();
    auto* buffer = static_cast<std::uint8_t*>(HiMemAlloc(size + 64, __FILE__, __LINE__));
    std::memset(buffer, 0x5A, size + 64);
    CPlugObj* obj = Make();
    EXPECT_EQ(obj->LoadInto(c.path, buffer, c.capacity, "m", 3), c.result) << c.path << c.capacity;
    EXPECT_EQ(obj->GetShapeCount(), c.loaded ? 1 : 0) << c.path << c.capacity;
    if (c.loaded) {
      const auto plug = reinterpret_cast<std::uintptr_t>(obj->GetFirstShapePlug());
      EXPECT_GT(plug, reinterpret_cast<std::uintptr_t>(buffer));
      EXPECT_LT(plug, reinterpret_cast<std::uintptr_t>(buffer + size));
    }
    if (!c.loaded) EXPECT_EQ(buffer[0], 0x5A);
    if (c.message) EXPECT_EQ(Logged(c.message), 1) << c.message;
    obj->Release();
    HiGForgetData(buffer);
    HiMemFree(buffer);
  }
}

TEST_F(PlugObjRun, CameraQueriesAnswerFromTheFirstCameraPlugOrNothing) {
  CPlugObj* none = AttachModel(fixtures::MakeEditorShapeModel({Square("shape_a", 1)}).image.Build());
  Matrix4 m;
  Vector4 v;
  float p[4];
  EXPECT_EQ(none->GetCameraPlug(), nullptr);
  EXPECT_FALSE(none->GetCameraMatrix(&m));
  EXPECT_FALSE(none->GetCameraVector(&v));
  EXPECT_FALSE(none->GetCameraParams(&p[0], &p[1], &p[2], &p[3]));
  EXPECT_EQ(none->GetCameraIndex("cam_a"), -1);
  EXPECT_EQ(none->GetCameraCount(), 0);
  EXPECT_EQ(none->GetCameraMaxFrameAll(), 0u);

  fixtures::CameraDesc a{"cam_a", 7, {1, 2, 3, 4}, {0, 0, 0, 1}, {0, 0, 10, 1}};
  fixtures::CameraDesc b{"cam_b", 9, {5, 6, 7, 8}, {3, 0, 0, 1}, {10, 0, 0, 1}};
  b.tracks = {{2, 0x200, {0, 12}, {{3, 0, 0, 0}, {3, 0, 0, 0}}}};
  CPlugObj* obj = AttachModel(fixtures::MakeCameraModel(fixtures::CameraDataPayload({a, b})).image.Build());
  ASSERT_NE(obj->GetCameraPlug(), nullptr);
  EXPECT_EQ(obj->GetCameraCount(), 2);
  EXPECT_EQ(obj->GetCameraIndex("cam_b"), 9);
  EXPECT_EQ(obj->GetCameraIndex("cam_c"), -1);
  EXPECT_EQ(obj->GetCameraMaxFrame(), 0u);  // the current camera, the first, has no tracks
  EXPECT_EQ(obj->GetCameraMaxFrameAll(), 12u);
  obj->UpdateMotion();
  ASSERT_TRUE(obj->GetCameraParams(&p[0], &p[1], &p[2], &p[3]));
  EXPECT_EQ(p[0], 1.0f);
  EXPECT_EQ(p[3], 4.0f);
  EXPECT_TRUE(obj->GetCameraMatrix(&m));
  EXPECT_TRUE(obj->GetCameraVector(&v));
}

// A node's world box by its name or a part of it; the scaled bounds of the records' boxes.
TEST_F(PlugObjRun, NodeBoxesAndScaledBounds) {
  auto model = fixtures::MakeEditorShapeModel({Square("shape_left", 1), Square("shape_right", 1)});
  fixtures::Bytes bytes = model.image.Build();
  CPlugObj* obj = AttachModel(bytes);
  // The nodes' boxes as a tool would have written them: left (-4..-2), right (2..6) on x.
  const float boxes[2][8] = {{-4, -1, -1, 1, -2, 1, 1, 1}, {2, -1, -1, 1, 6, 3, 1, 1}};
  const char* names[2] = {"shape_left", "shape_right"};
  for (int i = 0; i < 2; ++i) {
    HiPHrchyNode* node = obj->FindHrchyNode(names[i]);
    ASSERT_NE(node, nullptr);
    std::memcpy(addr32::FromAddr(node->box), boxes[i], sizeof boxes[i]);
    std::memcpy(addr32::FromAddr(node->worldBox), boxes[i], sizeof boxes[i]);
  }
  Vector4 box[2];
  ASSERT_TRUE(obj->GetHrchyNodeBox(box, "shape_right", true));
  EXPECT_EQ(box[0].x, 2.0f);
  EXPECT_EQ(box[1].y, 3.0f);
  EXPECT_FALSE(obj->GetHrchyNodeBox(box, "right", true));
  ASSERT_TRUE(obj->GetHrchyNodeBox(box, "left", false));
  EXPECT_EQ(box[0].x, -4.0f);
  EXPECT_FALSE(obj->GetHrchyNodeBox(box, "middle", false));

  // The union is x -4..6, centre 1: scaled by 2 about it, -9..11; y -1..3 kept at scale 1.
  obj->GetWorldMatrix().m[3][0] = 100.0f;  // left out of the bounds
  obj->GetScaledBounds(Vector4{2.0f, 1.0f, 0.5f, 1.0f});
  const Vector4* b = obj->GetBounds();
  EXPECT_FLOAT_EQ(b[0].x, -9.0f);
  EXPECT_FLOAT_EQ(b[1].x, 11.0f);
  EXPECT_FLOAT_EQ(b[0].y, -1.0f);
  EXPECT_FLOAT_EQ(b[1].y, 3.0f);
  EXPECT_FLOAT_EQ(b[0].z, -0.5f);
  EXPECT_FLOAT_EQ(b[1].z, 0.5f);
  EXPECT_EQ(obj->GetWorldMatrix().m[3][0], 100.0f);
}

// Plugs that no plug-in of the registry answers: the model loads without them, told once each.
TEST_F(PlugObjRun, KindsWithoutAPlugInLoadWithoutThemAndAreToldOnce) {
  auto model = fixtures::MakeEditorShapeModel({Square("shape_a", 1)});
  // Variants of known kinds that no plug-in of this build answers.
  model.image.AddEntry("Skin", model.image.AddPlug(HIG_KIND_SKIN, 7));
  model.image.AddEntry("Morph", model.image.AddPlug(HIG_KIND_MORPH, 7));
  CPlugObj* obj = AttachModel(model.image.Build());
  EXPECT_EQ(obj->GetShapeCount(), 1);
  EXPECT_TRUE(obj->IsEnabled());
  EXPECT_EQ(Logged("no plug-in for \"Skin\""), 1);
  EXPECT_EQ(Logged("no plug-in for \"Morph\""), 1);
  const std::size_t told = HiErrorLog::Lines().size();
  obj->Render();
  obj->Render();
  EXPECT_EQ(HiErrorLog::Lines().size(), told);
}

// A texture file loaded by name before the model is the one the model's texture entry gets.
TEST_F(PlugObjRun, ATextureLoadedBeforeTheModelWinsOverItsFile) {
  support::ScratchFolder dir;
  dir.EnterAsWorkingFolder();
  g_FileDevice.SetDefaultFlags(16);
  g_FileDevice.m_bHostMode = 1;
  g_FileDevice.Reset();
  fixtures::WriteBytes(dir / "textures/ball.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)));
  fixtures::WriteBytes(dir / "ball.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(4, 4)));
  CPlugObj* obj = Make();
  ASSERT_TRUE(obj->LoadTexture("textures/ball.tm2"));
  const fixtures::Bytes bytes =
      fixtures::MakeEditorShapeModel({Square("shape_a", 1)}, {"ball.tm2"}).image.Build();
  obj->Attach(Image(bytes), "model", false, 1, static_cast<std::uint32_t>(bytes.size()));
  void* image = obj->GetTexture(0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Tim2GetPictureHeader(image, 0)->imageWidth, 8);  // the loaded one, not the 4-wide file
  EXPECT_FALSE(obj->LoadTexture("textures/none.tm2"));
  EXPECT_EQ(Logged("テクスチャ読み込み失敗 textures/none.tm2"), 1);
}

}  // namespace

namespace {

// After a model with texture-matrix animation, the next model resets the texture matrix to the
// identity; the packet references that matrix by its 32-bit address, which must exist.
TEST_F(PlugObjRun, TheTextureMatrixResetAfterAnAnimatedModelHasAConsoleAddress) {
  CPlugObj* animated = AttachModel(fixtures::MakeEditorShapeModel({Square("shape_a", 1)}).image.Build());
  CPlugObj* plain = AttachModel(fixtures::MakeEditorShapeModel({Square("shape_b", 1)}).image.Build());
  animated->SetTexMatrixAnime(1);
  plain->SetTexMatrixAnime(0);
  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 2; ++frame) {
    animated->Render();
    plain->Render();
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("does not fit"), std::string::npos) << err;
}

}  // namespace
