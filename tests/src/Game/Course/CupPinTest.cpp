// Pins of the cup variants from the course model's "hrchy_cupcap%02d" nodes (either spelling,
// found by a part of the name): box centre in x and z, top in y.
#include <gtest/gtest.h>

#include <memory>

#include "CourseEdit/hep/hep.h"
#include "Game/Course/CourseData.h"
#include "Lib/File/FileDevice.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiP/HiPHrchyWork.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/ModelNode.h"
#include "ScratchFolder.h"
#include "fixtures/AnimeData.h"
#include "fixtures/DiskArchive.h"

namespace {

// Sets the world box of the node named `name`.
void SetWorldBox(CModelNode& model, const char* name, const Vector4& lo, const Vector4& hi) {
  HiPHrchyNode* node = HiPlugHrchy_FindNode(model.m_Model.GetFirstHrchyPlug(), name);
  ASSERT_NE(node, nullptr) << name;
  auto* box = static_cast<Vector4*>(addr32::FromAddr(node->worldBox));
  box[0] = lo;
  box[1] = hi;
}

Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

}  // namespace

TEST(CourseDataPins, CupCapNodesGiveThePins) {
  if (!GetMainHeap()) InitMemory();
  HiPlugCache_ClearAll();
  HiPlugCache_Select(0);
  HiP_RegisterPlugins();
  support::ScratchFolder dir;
  dir.EnterAsWorkingFolder();
  g_FileDevice.SetDefaultFlags(16);
  g_FileDevice.m_bHostMode = 1;
  g_FileDevice.Reset();
  const fixtures::HrchyModel image = fixtures::MakeHrchyModel({{"hrchy_ground", ""},
                                                               {"hrchy_cupcap00_top", "hrchy_ground"},
                                                               {"hrchy_CupCap01", "hrchy_ground"},
                                                               {"hrchy_cupcap01", "hrchy_ground"},
                                                               {"hrchy_green", "hrchy_ground"}});
  fixtures::WriteBytes(dir / "course.gom", image.image.Build());
  std::unique_ptr<CModelNode> model(GAME_NEW CModelNode);
  ASSERT_TRUE(model->LoadByName("course.gom"));
  SetWorldBox(*model, "hrchy_cupcap00_top", V(10, 1, 20), V(12, 3, 26));
  SetWorldBox(*model, "hrchy_CupCap01", V(-4, 0, -4), V(-2, 0.5f, -2));
  SetWorldBox(*model, "hrchy_cupcap01", V(40, 5, 40), V(42, 6, 42));

  CHep hep;
  CCourseData data;
  data.Build(&hep, model.get(), false);
  EXPECT_FLOAT_EQ(data.GetPin(0).x, 11.0f);
  EXPECT_FLOAT_EQ(data.GetPin(0).y, 3.0f);
  EXPECT_FLOAT_EQ(data.GetPin(0).z, 23.0f);
  EXPECT_FLOAT_EQ(data.GetPin(0).w, 1.0f);
  // The lower-case name is looked for first.
  EXPECT_FLOAT_EQ(data.GetPin(1).x, 41.0f);
  EXPECT_FLOAT_EQ(data.GetPin(1).y, 6.0f);
  // Missing variants stay at zero.
  for (int i : {2, 3}) {
    EXPECT_FLOAT_EQ(data.GetPin(i).x, 0.0f);
    EXPECT_FLOAT_EQ(data.GetPin(i).w, 0.0f);
  }
  model->Unload();
  HiPlugCache_ClearAll();
}
