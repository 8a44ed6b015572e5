// The first hole's data set: the generated hole of course 7 (description, packs, collision, tree
// animations) in the main game archive.
#include "DataSets.h"
#include "fixtures/CourseHole.h"

namespace demo {

void AddCourseHole(DemoFolder& folder) {
  fixtures::PackDirBuilder& archive = folder.Archive("DIMG0/MAINGAME0");
  for (auto& [path, bytes] : fixtures::CourseHoleFiles()) archive.File(path, std::move(bytes));
}

}  // namespace demo
