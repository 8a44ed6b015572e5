// The first hole's data set: the generated hole of course 7 (description, packs, collision with its
// fairway, rough, bunker and pond, tree animations) in the main game archive.
#include "DataSets.h"
#include "fixtures/CourseHole.h"

namespace demo {

void AddCourseHole(DemoFolder& folder) {
  fixtures::PackDirBuilder& archive = folder.Archive("DIMG0/MAINGAME0");
  fixtures::CourseHoleDesc desc;
  desc.lies = true;
  for (auto& [path, bytes] : fixtures::CourseHoleFiles(desc)) archive.File(path, std::move(bytes));
}

}  // namespace demo
