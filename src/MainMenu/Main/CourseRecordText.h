#pragma once
// The lines the course records screen prints for one course record or the total: eleven on the
// right frame, eight score-class lines on the left, in the save block's shot and putt units.
#include "Game/GameData/SaveData.h"

struct CourseRecordLines {
  static constexpr int kRight = 11, kLeft = 8, kWidth = 32;
  char right[kRight][kWidth];
  char left[kLeft][kWidth];
};

// shotUnit 0 yards, 1 metres; puttUnit 1 metres, 2 feet (the option bytes as stored).
void CourseRecord_FormatLines(const CourseRecord& record, int shotUnit, int puttUnit, CourseRecordLines* out);
// The total over the records that hold rounds: sums, the lowest best score, the largest distances,
// the average score weighted by rounds and the putts per hole weighted by holes.
CourseRecord CourseRecord_BuildTotal(const CourseRecord* records, int count);
