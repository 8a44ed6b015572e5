/*
 * Writes small untextured models into a scratch folder, loads them through model nodes and checks
 * what the load leaves: the node's priority, the shapes in the model object and the error log. The
 * fixture prepares the packet buffer, plug cache, plug-ins and file device first. The nodes go
 * into nodes_, which owns them until teardown.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "Lib/File/FileDevice.h"
#include "Lib/File/LoadFile.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/ModelNode.h"
#include "HiErrorLog.h"
#include "PacketTestEnv.h"
#include "ScratchFolder.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/ShapeData.h"

namespace {

// Model nodes over whole models in the hole editor's layout.
class ModelNodeModel : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    ASSERT_EQ(Vu1PacketBufInit(65536, 8192, 65536, 1), 0);
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    HiShape_ResetForTest();
    HiP_RegisterPlugins();
    // WriteModel hands back a bare name, which later loads resolve against the working folder, so
    // the scratch folder has to be entered before them.
    dir_.EnterAsWorkingFolder();
    g_FileDevice.SetDefaultFlags(16);
    g_FileDevice.m_bHostMode = 1;
    g_FileDevice.Reset();
  }
  void TearDown() override {
    // Nodes go first, while the plug cache and the packet environment they were loaded with still
    // exist; left to the member's destructor they would outlive both.
    nodes_.clear();
    HiPlugCache_ClearAll();
    PacketTestEnv::TearDown();
  }
  // Shape i is one triangle named shape_i with priority shapePriorities[i], so {40, 20, 30} gives
  // shape_1 the priority 20.
  std::string WriteModel(const std::vector<std::uint8_t>& shapePriorities) {
    std::vector<fixtures::ShapeDesc> shapes;
    for (std::size_t i = 0; i < shapePriorities.size(); ++i) {
      fixtures::ShapeDesc s;
      s.name = "shape_" + std::to_string(i);
      s.geometries = {{"", {fixtures::ShapeGroupDesc{4, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}}}}};
      s.priority = shapePriorities[i];
      shapes.push_back(s);
    }
    const std::string name = "model" + std::to_string(models_++) + ".gom";
    fixtures::WriteBytes(dir_ / name, fixtures::MakeEditorShapeModel(shapes).image.Build());
    return name;
  }
  // A negative priorityBefore leaves the node at its default; other values are set before the
  // load, which decides whether to adopt a shape's. The returned pointer is borrowed from nodes_,
  // and stays valid when the vector grows because only the owners move.
  CModelNode* Load(std::int32_t priorityBefore, const std::vector<std::uint8_t>& shapePriorities) {
    const std::string name = WriteModel(shapePriorities);
    nodes_.emplace_back(GAME_NEW CModelNode);
    CModelNode* node = nodes_.back().get();
    if (priorityBefore >= 0) node->SetPriority(priorityBefore);
    EXPECT_TRUE(node->LoadByName(name.c_str()));
    return node;
  }
  support::ScratchFolder dir_;
  std::vector<std::unique_ptr<CModelNode>> nodes_;
  int models_ = 0;
};

// The kept values lie on both sides of the shapes' own, 5 below 20 and 200 above 40, so neither a
// minimum nor a maximum of the two could pass.
TEST_F(ModelNodeModel, ANodeAtTheDefaultPriorityTakesTheSmallestShapePriority) {
  CModelNode* adopted = Load(-1, {40, 20, 30});
  EXPECT_EQ(adopted->m_Model.GetFailedPlugCount(), 0);
  EXPECT_EQ(adopted->GetPriority(), 20);
  CModelNode* kept = Load(5, {40, 20, 30});
  EXPECT_EQ(kept->GetPriority(), 5);
  CModelNode* keptHigh = Load(200, {40});
  EXPECT_EQ(keptHigh->GetPriority(), 200);
}

// A model handed over in memory with its size loads as from its file; one handed over without it is
// refused with one line, before anything in it is read or marked.
TEST_F(ModelNodeModel, AModelHandedOverInMemoryLoadsWithItsSizeOnly) {
  const std::string path = WriteModel({40, 20});
  const auto size = static_cast<std::uint32_t>(std::filesystem::file_size(path));
  void* image = LoadFile(path.c_str());
  ASSERT_NE(image, nullptr);
  nodes_.emplace_back(GAME_NEW CModelNode);
  CModelNode* node = nodes_.back().get();
  node->LoadFromPack(image, 1, size);
  EXPECT_EQ(node->m_Model.GetFailedPlugCount(), 0);
  EXPECT_EQ(node->GetPriority(), 20);

  HiErrorLog log;
  void* unsized = LoadFile(path.c_str());
  ASSERT_NE(unsized, nullptr);
  // Copied before the call, so the memcmp at the end covers each byte of the image.
  const std::vector<std::uint8_t> before(static_cast<std::uint8_t*>(unsized),
                                         static_cast<std::uint8_t*>(unsized) + size);
  nodes_.emplace_back(GAME_NEW CModelNode);
  CModelNode* refused = nodes_.back().get();
  refused->LoadFromPack(unsized, 1, 0);
  EXPECT_EQ(log.Count("HiG : model image without its size refused"), 1);
  EXPECT_EQ(log.Size(), 1u);
  EXPECT_EQ(refused->m_Model.GetKindList(PLUG_SHAPE), nullptr);
  EXPECT_EQ(std::memcmp(unsized, before.data(), size), 0) << "nothing parsed or marked";
}

// The node passes the bare name on; the model adds the "shape_" prefix once.
TEST_F(ModelNodeModel, FindShapeSwitchesTheShapeOfThatName) {
  CModelNode* node = Load(-1, {40, 20, 30});
  PlugObjEntry* entry = node->m_Model.GetKindList(PLUG_SHAPE);
  ASSERT_NE(entry, nullptr);
  HiGPlugBlock* plug = static_cast<HiGPlugBlock*>(entry->data);
  ASSERT_EQ(HiShape_GetShapeCount(plug), 3);
  // The second argument is the visibility, the inverse of hidden: false sets hidden to 1 on
  // shape_1 alone.
  node->FindShape("1", false);
  EXPECT_EQ(HiShape_GetShape(plug, 0)->hidden, 0);
  EXPECT_EQ(HiShape_GetShape(plug, 1)->hidden, 1);
  EXPECT_EQ(HiShape_GetShape(plug, 2)->hidden, 0);
  node->FindShape("1", true);
  EXPECT_EQ(HiShape_GetShape(plug, 1)->hidden, 0);
  node->FindShape("shape_2", false);  // a prefixed name is not doubled into a match
  EXPECT_EQ(HiShape_GetShape(plug, 2)->hidden, 0);
}

}  // namespace
