#pragma once
// The development mission editor's rules over one mission record: which value line takes the key
// repeat, one step of a line on the pad (wrapping, held within bounds or raised), the line's text,
// and the writer of its text file into the per-user folder.
#include <cstddef>

struct MissionRecord;

// The value lines, in the order the cursor walks them.
enum MissionEditLine {
  MEDIT_HOLE,
  MEDIT_TRY_MAX,
  MEDIT_TRY_NUM,
  MEDIT_CUP_POS,
  MEDIT_TIME,
  MEDIT_POWER,
  MEDIT_NEARPIN,
  MEDIT_WEATHER,
  MEDIT_WINDPOW,
  MEDIT_WINDDIR,
  MEDIT_INPUT,
  MEDIT_TEE_POS,
  MEDIT_MISSION,
  MEDIT_LINES
};

// A value one step (delta +1 or -1) on within lo..hi, coming round at either end.
int MissionEdit_Wrap(int value, int delta, int lo, int hi);
// True for the lines that follow the key repeat; the others change only on a press.
bool MissionEdit_Repeats(int line);
// One step of lines 0-10 on the record (delta +1 or -1; the input line toggles either way). The tee
// and mission lines move more than the record and are the round's own.
void MissionEdit_Step(MissionRecord& m, int line, int delta);
// The tee line's cursor after one step from the record's tee position: tee + 1, wrapping within 0-2.
int MissionEdit_TeeCursor(int tee, int delta);
// The text of a value line; `editMission` is the mission the jump line offers (0-based).
int MissionEdit_FormatLine(char* out, std::size_t size, const MissionRecord& m, int line, int editMission);

// The file name the editor saves under, in the per-user folder (the data folder is read only).
constexpr char kMissionTextFile[] = "mission.txt";
// Writes `size` bytes as the named file of the per-user folder; false after one log line when it can
// not be opened.
bool MissionEdit_WriteUserFile(const char* name, const void* data, std::size_t size);
