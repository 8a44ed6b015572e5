#pragma once
// The real program's golfer editor played by keys: the list's rows stepped one at a time and the save
// dialog's answer turned to save, each seen in the log.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "KeyedRound.h"

namespace keyed_round {

// Light ink of the editor list's texts (the labels in 230, the values in 217, their anti-aliased
// strokes a pixel or two wide) in the 2D box [x0, x1) x [y0, y1): the pixels well lighter than the
// box's ground, the list's blue or, for a golfer only looked at, its grey (160).
inline int TextInk(const Image& image, int x0, int y0, int x1, int y1) {
  std::map<std::uint32_t, int> seen;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ++seen[image.At(x, kTop + y) & 0xFFFFFF];
  const std::uint32_t ground = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                               })->first;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = image.At(x, kTop + y);
      n += R(p) > R(ground) + 25 && G(p) > G(ground) + 25 && B(p) > B(ground) + 25;
    }
  return n;
}

class GolferEditorKeys : public KeyedRound {
 protected:
  // Presses the key one step at a time, each taken when a new line with the prefix shows, until the
  // last such line names the target (start before any); a press a slow frame took twice is counted
  // from the log, so the key goes on round to the target. False after 40 presses.
  bool StepTo(const char* key, const std::string& prefix, int start, int target) {
    const std::size_t mark = Log().size();
    int at = start;
    for (int presses = 0; presses < 40; ++presses) {
      const std::string last = LastLine(Log(), prefix, mark);
      if (!last.empty()) at = std::atoi(last.c_str() + prefix.size());
      if (at == target) return true;
      const std::size_t before = Log().size();
      Press(window_, key, 120);
      WaitUntil([&] { return Logged(prefix, before); }, 6000);
    }
    return false;
  }
  // The editor's list from row `from` to row `to` by the key.
  bool ToRow(const char* key, int from, int to) { return StepTo(key, "golfer editor: row ", from, to); }
  // Left in the save dialog until its last answer reads save: a press a loaded machine took late,
  // after it was pressed again, turns the answer on past it.
  bool ChooseSave(std::size_t dialog) {
    return PressUntil(window_, "Left", [&] {
      return LastLine(Log(), "golfer editor: dialog choice ", dialog) == "golfer editor: dialog choice 0";
    });
  }
  // Cross opens the save dialog, its answer turned to save, confirm leaves the editor for the
  // memory-card screen (seen from the log's offset `from`). The caller checks HasFatalFailure().
  void SaveThroughDialog(std::size_t from) {
    ASSERT_TRUE(PressUntil(window_, "m", [&] { return Logged("golfer editor: save dialog\n", from); }))
        << Log();
    ASSERT_TRUE(ChooseSave(Log().rfind("golfer editor: save dialog\n"))) << Log();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] {
      return Logged("golfer editor: leaving (mode 4)\n", from);
    })) << Log();
  }
};

}  // namespace keyed_round
