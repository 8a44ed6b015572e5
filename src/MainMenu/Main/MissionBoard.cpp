// The mission selection's cursor and cells.
#include "MainMenu/Main/MissionBoard.h"

#include <cstdio>

#include "Game/GameData/SaveData.h"

namespace {

// Moves the cursor of the mission selection over a page of five rows and tells how far each level
// is open. Count reads the save into progress and complete; State, the moves and Decide work from
// those arrays, so Count has to run first. Decide steps from a label onto its cells and reports a
// choice once the cursor is there.
constexpr int kMissionOpenBit = 450, kLevelCompleteBit = 440;

}  // namespace

void MissionBoard::Count(const CSaveData& save) {
  for (int l = 0; l < kMissionLevels; ++l) {
    progress[l] = 0;
    for (int m = 0; m < 10 && save.TestBit(kMissionOpenBit + 10 * l + m); ++m) ++progress[l];
    complete[l] = save.TestBit(kLevelCompleteBit + l) ? 1 : 0;
  }
}

// With progress 3, cells 0 and 1 are kEarlier, cell 2 is kNewest and the rest are kClosed.
MissionBoard::CellState MissionBoard::State(int level, int c) const {
  if (complete[level]) return kComplete;
  if (c + 1 < progress[level]) return kEarlier;
  return c + 1 == progress[level] ? kNewest : kClosed;
}

void MissionBoard::Up() {
  // Cells of a level with no open mission are stepped over: from 4 the cursor reaches 3 and, with
  // progress 0 there, goes on to label 2.
  const auto closedCells = [this] { return OnCells() && progress[Level()] == 0; };
  cursor = static_cast<std::int16_t>(cursor > 0 ? cursor - 1 : 9);
  if (closedCells()) cursor = static_cast<std::int16_t>(cursor > 0 ? cursor - 1 : 9);
}

void MissionBoard::Down() {
  const auto closedCells = [this] { return cursor < 10 && OnCells() && progress[Level()] == 0; };
  ++cursor;
  if (closedCells()) ++cursor;
  if (cursor >= 10) cursor = 0;
}

void MissionBoard::Left() {
  if (!OnCells()) return;
  // Progress 0 gives -1 here, so the wrap below falls back to cell 0.
  const int last = progress[Level()] > 10 ? 9 : progress[Level()] - 1;
  std::int16_t& c = cell[Row()];
  c = static_cast<std::int16_t>(c > 0 ? c - 1 : (last > 0 ? last : 0));
}

void MissionBoard::Right() {
  if (!OnCells()) return;
  const int last = progress[Level()] > 10 ? 9 : progress[Level()] - 1;
  std::int16_t& c = cell[Row()];
  c = static_cast<std::int16_t>(c < last ? c + 1 : 0);
}

MissionBoard::Decision MissionBoard::Decide() {
  if (OnCells()) return kChosen;
  const int p = progress[Level()];
  // The first level can always be entered.
  if (p == 0 && Level() != 0) return kNothing;
  ++cursor;
  // Entering a row lands on its newest open mission: progress 4 gives cell 3.
  cell[Row()] = static_cast<std::int16_t>(p > 0 ? p - 1 : 0);
  return kEnteredRow;
}

void MissionBoard::TurnPage(int newPage) {
  page = static_cast<std::int16_t>(newPage);
  cursor = 0;
  for (std::int16_t& c : cell) c = 0;
}

void Mission_TimeText(int milliseconds, char* out, int size) {
  if (milliseconds > 0)
    std::snprintf(out, size, "%d", milliseconds / 1000);
  else
    std::snprintf(out, size, "－－－－");
}

const char* Mission_WeatherName(int weather) {
  static const char* const kNames[4] = {"晴れ", "曇り", "小雨", "雨"};
  return weather >= 0 && weather < 4 ? kNames[weather] : "";
}
