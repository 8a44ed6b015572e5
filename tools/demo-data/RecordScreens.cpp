// The options, course records and survival ranking screens' packs in the menu archive.
#include "DataSets.h"
#include "fixtures/RecordPacks.h"

namespace demo {

void AddRecordScreens(DemoFolder& folder) {
  folder.Archive("DIMG0/MENU0")
      .File("menu/Option.lza", fixtures::OptionPackLza())
      .File("menu/CourseRecord.lza", fixtures::CourseRecordPackLza())
      .File("menu/SurvivalRank.lza", fixtures::SurvivalRankPackLza());
}

}  // namespace demo
