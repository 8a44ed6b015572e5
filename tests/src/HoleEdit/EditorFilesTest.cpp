// The editor's files refused when missing or damaged: the start ends, and the default courses are
// taken only as two whole course images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FileDeviceScope.h"
#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/Memory/MainHeap.h"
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

}  // namespace
