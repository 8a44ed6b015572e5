#pragma once
// The replay menu's rules: the 3 x 3 cells of a page and their moves, and what the detail panel
// prints for a stored replay (date, distance, score text, the distance label of its last shot) and
// the guide bar's entries.
#include <cstdint>
#include <string>

struct ReplayRecord;

constexpr int kVtrCells = 9;
constexpr int kVtrPages = 6;

enum VtrMove { kVtrUp = 0, kVtrDown = 1, kVtrLeft = 2, kVtrRight = 3 };
// Moves wrap by rows (up, down) and columns (left, right).
int VTRMenu_Move(int cell, int direction);

// "20yy/mm/dd" from the record's date bytes, printed as two hex digits each (BCD reads as decimal).
std::string VTRMenu_DateText(const ReplayRecord& record);
// The distance shown: metres x 1.0936133 in yards (shot unit 0), else metres, cut to an integer.
int VTRMenu_Distance(float metres, int shotUnit);
// The score text of a kind at the hole's par ("" for kinds 0-5, which show icons, and for no score).
std::string VTRMenu_ScoreText(int kind, int par);
// The score icon of a kind 0-5 (0-3), -1 for the others.
int VTRMenu_ScoreIcon(int kind);
// The result label of a kind 0-5 (its index among the six labels), -1 for the others.
int VTRMenu_ResultLabel(int kind);
// The distance label value of the replay's last shot (strokes - 1); -1 (no label) when that shot lies
// outside the ten recorded ones.
int VTRMenu_LastShotLabel(const ReplayRecord& record, int strokes);
// The distance's unit mark stands at its label's x, 18 further for labels 1 and 2.
inline int VTRMenu_UnitMarkOffset(int label) { return label == 1 || label == 2 ? 18 : 0; }
// The guide bar's entry ids for a page and the slot under the cursor; returns the count.
int VTRMenu_GuideEntries(int page, bool used, bool locked, std::int32_t out[10]);
