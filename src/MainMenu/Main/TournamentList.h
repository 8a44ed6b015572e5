#pragma once
// The list of the tournament selection screen: the 35 entrable tournaments (slots) in seven pages,
// one page per class; which are open, what a row shows of its result and what entering writes into
// the round record.
#include <cstdint>

class CSaveData;
struct CRoundState;

constexpr int kTournamentSlots = 35;
constexpr int kTournamentPages = 7;

// The tournament of a slot (a two-round tournament's second round has no slot); -1 outside 0-34.
int Tournament_SlotToId(int slot);
// The tournament whose reward, best place, target and course a slot shows: the second round for
// the first round of a two-round tournament, else the slot's own.
int Tournament_ResultId(int slot);
int Tournament_PageFirstSlot(int page);  // page 7 gives the end, 35
int Tournament_PageOfSlot(int slot);
bool Tournament_IsSlotOpen(const CSaveData& save, int slot);
int Tournament_OpenCount(const CSaveData& save, int page);
// The open slot shown on row r of a page (rows list the open slots in order); -1 when none.
int Tournament_RowSlot(const CSaveData& save, int page, int row);
// The number of pages 1-6 with an open slot (page 0 always counts as the first).
int Tournament_LastPage(const CSaveData& save);
// Guide mode by page position: 0 first of several, 1 middle, 2 last, 3 the only page.
int Tournament_GuideMode(int page, int lastPage);
// The guide entries of a mode; returns their count.
int Tournament_GuideEntries(int mode, std::int32_t* out);

enum TournamentMark : std::int32_t { kMarkNone = 0, kMarkNew = 1, kMarkWin = 2, kMarkTarget = 3 };
// The mark of a stored result r for a result tournament: -1 new, 1 win, 2 up to the target place
// the target mark; the square is light only for a win or a target place.
TournamentMark Tournament_Mark(int result, int targetPlace);
bool Tournament_LightSquare(int result, int targetPlace);

// Entering a slot: tournament id, course, hole and first hole, holes to play, course variant, tee set.
void Tournament_Commit(CRoundState* round, int slot);
// A stock golfer may not enter the final tournament (41).
bool Tournament_IsRefused(int slot, int golferId);

// The description of a slot (lines ending in "\n").
const char* Tournament_Description(int slot);
