// The hole editor's archives: page pictures and chips, object models, skies, the two default
// courses and the page font.
#include <string>
#include <vector>

#include "DataSets.h"
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "fixtures/EditCourse.h"
#include "fixtures/FontFile.h"
#include "fixtures/HoleEditPacks.h"

namespace demo {

namespace {

std::string CourseName(const fixtures::EditCourseImage& course) {
  const auto& bytes = course.Bytes();
  std::string name;
  for (std::size_t i = 0; i < 64 && bytes[i]; ++i) name.push_back(static_cast<char>(bytes[i]));
  return name;
}

}  // namespace

void AddHoleEdit(DemoFolder& folder) {
  std::vector<std::string> pictures, materials, kinds;
  for (int i = 0; i < HoleEditResource::kMenuTextures; ++i)
    pictures.emplace_back(HoleEditResource::GetMenuTextureName(i));
  for (int m = 0; m < HoleEditResource::GetMaterialCount(); ++m)
    materials.emplace_back(HoleEditResource::GetMaterialName(m));
  for (int k = 0; k < HoleEditResource::GetObjectKindCount(); ++k)
    kinds.emplace_back(HoleEditResource::GetObjectName(k));
  // Course A opens with the laid-out hole on its first three holes; course B on its first.
  const fixtures::EditHole varied = fixtures::EditHole::Varied();
  fixtures::EditCourseImage a(0), b(1);
  a.Hole(0, varied).Hole(1, varied).Hole(2, varied);
  b.Sky(1).Hole(0, varied);
  std::vector<std::string> texts = {CourseName(a), CourseName(b)};
  for (int q = 0; q < 5; ++q) texts.emplace_back(HoleEditMenuHoleSelect::QuestionText(q));
  folder.Archive("DIMG0/HE")
      .File("he/menu.lza", fixtures::HoleEditMenuLza(pictures, materials))
      .File("he/object.lza", fixtures::HoleEditObjectLza(kinds))
      .File("he/sky.lza", fixtures::HoleEditSkyLza())
      .File("he/course.lza", fixtures::HoleEditCourseLza(a.Bytes(), b.Bytes()))
      .File("he/SelectFont.lza", fixtures::TextFontPack("SelectFont", fixtures::JisCodeSet(texts)));
}

}  // namespace demo
