#pragma once
// The real program's golfer editor played by keys: the list's rows stepped one at a time and the save
// dialog's answer turned to save, each seen in the log.
#include <cstdlib>
#include <string>

#include "KeyedRound.h"

namespace keyed_round {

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
};

}  // namespace keyed_round
