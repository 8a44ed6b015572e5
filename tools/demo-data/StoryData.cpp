// The story's data set: episode 22 with its stage, window pack, font and animation archive.
#include "DataSets.h"
#include "fixtures/StoryFiles.h"

namespace demo {

void AddStory(DemoFolder& folder) {
  fixtures::PackDirBuilder& archive = folder.Archive("DIMG0/SCENARIO");
  for (auto& [path, bytes] : fixtures::StoryDemoFiles()) archive.File(path, std::move(bytes));
}

}  // namespace demo
