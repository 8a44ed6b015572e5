// Models loaded, reloaded and released again and again on the software device: the GS memory their
// textures took is given back in every texture upload mode, and a model read into a caller's
// buffer where another one lay before is set up from its own bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/PlugObj.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/ModelNode.h"
#include "ModelDrawEnv.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Tim2File.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

fixtures::Bytes Plain(std::uint32_t texel) {
  fixtures::Tim2Picture p = fixtures::Tim2Direct32(8, 8);
  fixtures::Bytes texels(4 * 8 * 8);
  for (int i = 0; i < 64; ++i) std::memcpy(&texels[4 * i], &texel, 4);
  p.data = {texels};
  return fixtures::Tim2File(p);
}

// A textured square of side 20 about the origin; the texture name picks its colour.
fixtures::Bytes Square(const std::string& texture) {
  fixtures::ShapeDesc s;
  s.name = "shape_square";
  s.flags = 0;  // unlit: vertex colours and texels
  fixtures::ShapeGroupDesc strip;
  strip.prim = 0x14;  // textured triangle strip
  strip.count = 4;
  strip.positions = {-10, -10, 0, 10, -10, 0, -10, 10, 0, 10, 10, 0};
  strip.st = {0, 0, 1, 0, 0, 1, 1, 1};
  s.geometries = {{texture, {strip}}};
  return fixtures::MakeEditorShapeModel({s}, {texture}).image.Build();
}

// A model object whose texture upload mode a test may set to any of the three values.
class UploadModeModel : public CPlugObj {
 public:
  void SetUploadMode(std::uint32_t mode) { m_Tim2Args.mode = mode; }
};

using Blocks = std::vector<std::tuple<std::uint32_t, std::uint32_t, std::int32_t>>;
Blocks Snapshot(const GsMemBlock* head) {
  Blocks out;
  for (const GsMemBlock* b = head; b; b = b->next) out.emplace_back(b->address, b->size, b->kind);
  return out;
}

class ModelReload : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    env.WriteFile("red.tm2", Plain(0x800000FFu));
    env.WriteFile("blu.tm2", Plain(0x80FF0000u));
    env.WriteFile("red.gom", Square("red.tm2"));
    env.WriteFile("blu.gom", Square("blu.tm2"));
  }
  int Count(std::uint32_t rgb) {
    env.Clear(0);
    env.DrawFrame();
    float x, y;
    int n = 0;
    env.Centroid(rgb, 0x30, &x, &y, &n);
    return n;
  }

  support::ModelDrawEnv env;
};

TEST_F(ModelReload, GsMemoryEndsWhereItBeganInEveryTextureMode) {
  for (std::uint32_t mode : {0u, 1u, 2u}) {
    SCOPED_TRACE(mode);
    const Blocks freeBefore = Snapshot(g_GsMemoryMgr.FreeListHead());
    const Blocks usedBefore = Snapshot(g_GsMemoryMgr.UsedListHead());
    for (int i = 0; i < 1000; ++i) {
      // In the game heap, as every model object: the plug-ins reach its records by 32-bit address.
      auto* model = GAME_NEW UploadModeModel;
      model->SetUploadMode(mode);
      ASSERT_TRUE(model->Load("red.gom", nullptr, 0)) << i;
      if (i == 0 && mode == 0)
        EXPECT_NE(Snapshot(g_GsMemoryMgr.UsedListHead()), usedBefore) << "a block is held";
      model->Release();
      delete model;
    }
    EXPECT_EQ(Snapshot(g_GsMemoryMgr.UsedListHead()), usedBefore);
    EXPECT_EQ(Snapshot(g_GsMemoryMgr.FreeListHead()), freeBefore);
  }
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
}

// Two models of one size read in turn into one buffer by two nodes, the first released (not
// freed) before the second: the second is its own model, drawn in its own colour.
TEST_F(ModelReload, AModelReadIntoABufferAnotherLayInIsSetUpFromItsOwnBytes) {
  const std::uint32_t capacity = static_cast<std::uint32_t>(Square("red.tm2").size());
  ASSERT_EQ(capacity, Square("blu.tm2").size());
  auto* buffer = static_cast<std::uint8_t*>(HiMemAlloc(capacity, __FILE__, __LINE__));
  ASSERT_NE(buffer, nullptr);
  auto* red = env.Adopt(GAME_NEW CModelNode);
  EXPECT_EQ(red->LoadIntoBuffer("red.gom", buffer, capacity, "m", 0), capacity);
  EXPECT_GT(Count(kRed), 300);
  env.RemoveModel(red);

  auto* blue = env.Adopt(GAME_NEW CModelNode);
  EXPECT_EQ(blue->LoadIntoBuffer("blu.gom", buffer, capacity, "m", 0), capacity);
  EXPECT_GT(Count(kBlue), 300);
  EXPECT_EQ(Count(kRed), 0);
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;

  // A buffer too small is left alone, with the message; a missing file reads nothing.
  env.ClearErrors();
  EXPECT_EQ(blue->LoadIntoBuffer("red.gom", buffer, capacity - 16, "m", 0), capacity);
  EXPECT_EQ(Count(kRed), 0);
  ASSERT_EQ(env.Errors().size(), 1u);
  EXPECT_NE(env.Errors()[0].find("格納メモリサイズが足りません"), std::string::npos);
  EXPECT_EQ(blue->LoadIntoBuffer("none.gom", buffer, capacity, "m", 0), 0u);
  env.RemoveModel(blue);
  HiMemFree(buffer);
}

// Reloads from a file and from memory set the model up again; its drawing is the model's.
TEST_F(ModelReload, ReloadsFromFileAndMemoryDrawTheModel) {
  auto* node = env.Adopt(GAME_NEW CModelNode);
  ASSERT_TRUE(node->ReloadFromFile("red.gom", "core", 0));
  EXPECT_GT(Count(kRed), 300);
  node->Unload();  // also out of the scene
  EXPECT_EQ(Count(kRed), 0);
  env.CameraNode().AddChild(node);
  const fixtures::Bytes file = Square("blu.tm2");
  auto* image =
      static_cast<std::uint8_t*>(HiMemAlloc(static_cast<std::uint32_t>(file.size()), __FILE__, __LINE__));
  ASSERT_NE(image, nullptr);
  std::memcpy(image, file.data(), file.size());
  node->ReloadFromMemory(image, "core", 1, 1,
                         static_cast<std::uint32_t>(file.size()));  // the node frees it with the model
  EXPECT_GT(Count(kBlue), 300);
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  env.RemoveModel(node);
}

// Parts read under names while part names are on: dropping one takes that part alone out, though
// every part shares the same entry id; with names off nothing is found to drop.
TEST_F(ModelReload, ADroppedPartLeavesTheOthers) {
  HiG_SetPartNames(true);
  auto* node = env.Adopt(GAME_NEW CModelNode);
  ASSERT_TRUE(node->ReloadFromFile("red.gom", "core", 1));
  ASSERT_TRUE(node->ReloadFromFile("blu.gom", "head", 0));
  node->DropPart("head");
  EXPECT_GT(Count(kRed), 300);
  EXPECT_EQ(Count(kBlue), 0);
  node->DropPart("core");
  EXPECT_EQ(Count(kRed), 0);
  HiG_SetPartNames(false);
  ASSERT_TRUE(node->ReloadFromFile("blu.gom", "head", 0));
  node->DropPart("head");
  EXPECT_GT(Count(kBlue), 300);
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  env.RemoveModel(node);
}

// Texture values set anew show after ReloadTextures: the model's picture takes the new image.
TEST_F(ModelReload, TextureValuesSetAnewShowAfterReloadingTextures) {
  auto* node = env.Adopt(GAME_NEW CModelNode);
  ASSERT_TRUE(node->LoadByName("red.gom"));
  ASSERT_EQ(node->GetTextureCount(), 1);
  EXPECT_STREQ(node->GetTextureEntry(0), "red.tm2");
  EXPECT_GT(Count(kRed), 300);
  const fixtures::Bytes blue = Plain(0x80FF0000u);
  auto* image =
      static_cast<std::uint8_t*>(HiMemAlloc(static_cast<std::uint32_t>(blue.size()), __FILE__, __LINE__));
  ASSERT_NE(image, nullptr);
  std::memcpy(image, blue.data(), blue.size());
  void* old = node->GetTextureValue(0);
  node->SetTextureValue(0, image);
  node->ReloadTextures();
  EXPECT_GT(Count(kBlue), 300);
  EXPECT_EQ(Count(kRed), 0);
  // The model frees the image it holds; the one it read first is the test's to free now.
  HiMemFree(old);
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  env.RemoveModel(node);
}

}  // namespace
