#pragma once
// The cursor and cells of the mission selection: ten levels of ten missions, five levels a page on
// two pages. A level's progress counts its open missions from the first up to the first closed one;
// the cursor stands on a row's level label (even values) or on its mission cells (odd values).
#include <cstdint>

class CSaveData;

constexpr int kMissionLevels = 10;
constexpr int kMissionRows = 5;

struct MissionBoard {
  enum CellState : std::int32_t { kComplete, kEarlier, kNewest, kClosed };
  enum Decision : std::int32_t { kNothing, kEnteredRow, kChosen };

  std::int16_t progress[kMissionLevels] = {};
  std::uint8_t complete[kMissionLevels] = {};
  std::int16_t page = 0;
  std::int16_t cursor = 0;  // 2 x row, + 1 on the mission cells
  std::int16_t cell[kMissionRows] = {};

  void Count(const CSaveData& save);
  int Row() const { return cursor / 2; }
  bool OnCells() const { return (cursor & 1) != 0; }
  int Level() const { return kMissionRows * page + Row(); }
  int Mission() const { return 10 * Level() + cell[Row()]; }
  CellState State(int level, int c) const;
  // The flag of a level of the first page: all ten open.
  bool FlagShown(int level) const { return progress[level] == 10 && level < kMissionRows; }

  void Up();
  void Down();
  void Left();
  void Right();
  Decision Decide();
  // After a page switch: the first level label, every row's cell 0.
  void TurnPage(int newPage);
};

// The time limit as shown: whole seconds, or "－－－－" with no limit.
void Mission_TimeText(int milliseconds, char* out, int size);
// The weather name of a mission's weather value.
const char* Mission_WeatherName(int weather);
