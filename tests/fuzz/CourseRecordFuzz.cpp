// Fuzz target: the course records screen's text over a system save block. The input is the block
// (cut or padded to its size); a block the card load would refuse is left, as the load leaves it.
// Every course's record and the total are put into lines in each shot and putt unit.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Game/GameData/SaveData.h"
#include "MainMenu/Main/CourseRecordText.h"
#include "MemoryCardEx/SaveBlockCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto save = std::make_unique<CSaveData>();
  std::memcpy(static_cast<void*>(save.get()), data, std::min<std::size_t>(size, SAVE_DATA_SIZE));
  if (!IsSaveBlockInRange(*save)) return 0;
  const CourseRecord total = CourseRecord_BuildTotal(save->m_aRecord, 7);
  CourseRecordLines lines;
  for (int unit = 0; unit < 4; ++unit) {
    for (const CourseRecord& r : save->m_aRecord) CourseRecord_FormatLines(r, unit / 2, 1 + unit % 2, &lines);
    CourseRecord_FormatLines(total, unit / 2, 1 + unit % 2, &lines);
  }
  return 0;
}
