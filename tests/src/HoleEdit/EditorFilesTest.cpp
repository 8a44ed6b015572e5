// The editor's files refused when missing or damaged: the start ends, and the default courses are
// taken only as two whole course images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FileDeviceScope.h"
#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/ModelNode.h"
#include "fixtures/CourseHole.h"
#include "fixtures/EditCourse.h"
#include "fixtures/HoleEditPacks.h"
#include "fixtures/Slz.h"

namespace {

void Write(const std::filesystem::path& path, const fixtures::Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(EditorFiles, AMissingOrDamagedMenuArchiveEndsTheStart) {
  if (!GetMainHeap()) InitMemory();
  support::FileDeviceScope files;
  HoleEditResource missing;
  EXPECT_FALSE(missing.Load(nullptr));
  Write(files.Folder().Path() / "he/menu.lza", fixtures::SlzChain({fixtures::Bytes(64, 7)}, 0));
  HoleEditResource damaged;
  EXPECT_FALSE(damaged.Load(nullptr));
}

TEST(EditorFiles, DefaultCoursesAreTakenOnlyAsTwoWholeCourseImages) {
  if (!GetMainHeap()) InitMemory();
  support::FileDeviceScope files;
  auto state = std::make_unique<CGameState>();
  g_pGameState = state.get();
  auto* set = new EditCourseSet;
  state->m_pEditCourseSet = set;
  set->CreateCourses();
  const fixtures::EditCourseImage a = fixtures::EditCourseImage(0).Hole(0, fixtures::EditHole::Varied());
  const fixtures::EditCourseImage b(1);
  fixtures::Bytes shortB = b.Bytes();
  shortB.pop_back();
  Write(files.Folder().Path() / "he/course.lza", fixtures::HoleEditCourseLza(a.Bytes(), shortB));
  EXPECT_FALSE(HoleEditMenuHoleSelect::LoadDefaultCourses(*set));
  EXPECT_EQ(set->GetHole(0, 0)->m_bCreated, 0) << "a short second block leaves both courses";
  Write(files.Folder().Path() / "he/course.lza", fixtures::HoleEditCourseLza(a.Bytes(), b.Bytes()));
  EXPECT_TRUE(HoleEditMenuHoleSelect::LoadDefaultCourses(*set));
  EXPECT_EQ(set->GetHole(0, 0)->m_bCreated, 1);
  delete set;
  g_pGameState = nullptr;
}

// Every object kind and its preview are loaded from the object archive as the demo folder holds it,
// each with the bounds of its own model, whichever folder of the archive the load before left current;
// a listed tree gets its sway animation.
TEST(EditorFiles, EveryObjectKindAndItsPreviewHaveTheirModelsBounds) {
  if (!GetMainHeap()) InitMemory();
  HiP_RegisterPlugins();
  HiPlugCache_ClearAll();
  support::FileDeviceScope files;
  std::vector<std::string> pictures, materials, kinds;
  for (int i = 0; i < HoleEditResource::kMenuTextures; ++i)
    pictures.emplace_back(HoleEditResource::GetMenuTextureName(i));
  for (int m = 0; m < HoleEditResource::GetMaterialCount(); ++m)
    materials.emplace_back(HoleEditResource::GetMaterialName(m));
  for (int k = 0; k < HoleEditResource::GetObjectKindCount(); ++k)
    kinds.emplace_back(HoleEditResource::GetObjectName(k));
  Write(files.Folder().Path() / "he/menu.lza", fixtures::HoleEditMenuLza(pictures, materials));
  Write(files.Folder().Path() / "he/object.lza", fixtures::HoleEditObjectLza(kinds));
  Write(files.Folder().Path() / "he/sky.lza", fixtures::HoleEditSkyLza());
  HoleEditResource resource;
  ASSERT_TRUE(resource.Load(nullptr));
  using L = fixtures::CourseHoleLayout;
  for (int kind = 0; kind < HoleEditResource::GetObjectKindCount(); ++kind) {
    // The trees' crossed panels, or the marker model of the kind's name.
    float half = L::kTreeHalfWidth, height = L::kTreeHeight;
    for (const fixtures::HoleEditMarkerModel& marker : fixtures::kHoleEditMarkers)
      if (kinds[kind] == marker.name) half = marker.halfWidth, height = marker.height;
    for (const CModelNode* model :
         {resource.GetObjectModel(kind), static_cast<CModelNode*>(resource.GetPreviewModel(kind))}) {
      ASSERT_NE(model, nullptr);
      EXPECT_FLOAT_EQ(model->m_vBounds[0].x, -half) << "kind " << kind;
      EXPECT_FLOAT_EQ(model->m_vBounds[1].x, half) << "kind " << kind;
      EXPECT_FLOAT_EQ(model->m_vBounds[0].y, 0.0f) << "kind " << kind;
      EXPECT_FLOAT_EQ(model->m_vBounds[1].y, height) << "kind " << kind;
    }
    // The kind the animation list names carries its sway; the others none.
    EXPECT_EQ(resource.GetObjectModel(kind)->GetAnimLength(), kind == 0 ? 60u : 0u) << "kind " << kind;
  }
  HiPlugCache_ClearAll();
}

}  // namespace
