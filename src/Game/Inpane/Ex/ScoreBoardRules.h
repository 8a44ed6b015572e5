#pragma once
// The rules the score boards draw by, apart from their items: result symbols, the holes a card row
// shows, name shifts and status texts of the score card; the player list's full-width standings and
// row places; the ranking's start row, place suffix and arrows; the skins board's hole count and
// windows.
#include <cstdint>

// Score card.
// The stroke difference a result symbol stands for: strokes - par held within -2..2.
int ScoreCard_SymbolDiff(int strokes, int par);
// 0xRRGGBBAA of a symbol: red under par, dark grey at par, blue over.
std::uint32_t ScoreCard_SymbolColor(int diff);
// The end (not included) of the holes a block shows: the first hole of the block is 9 x block; done is
// the current hole, one more once the hole is finished or the row's player holed out.
int ScoreCard_ShownEnd(int block, int currentHole, bool finished);
// How far a custom golfer's name starts left of the name column: its width beyond 90, at most 8.
int ScoreCard_NameShift(int width);
// "%dUP", "EVEN" or "%dDOWN" of a match status.
void ScoreCard_MatchText(char* out, int size, int status);
// A hole handicap, "--" for none.
void ScoreCard_HandicapText(char* out, int size, int handicap);
// "%+d", or "±%d" with 0 (Shift-JIS).
void ScoreCard_TotalText(char* out, int size, int total);

// Player list (Shift-JIS full-width characters).
// The signed standing held within -99..99: "－", "±" or "＋" then one or two digits.
void PlayerList_SignedText(char* out, int size, int score);
// The digits of a value with as many digits as it has (at most `most`).
void PlayerList_Digits(char* out, int size, int value, int most);
// Skins points: one to five digits, then "Ｐｔｓ".
void PlayerList_PointsText(char* out, int size, int points);
// The top row of n players in stroke play, sudden death and skins.
int PlayerList_FirstRow(int players);
// The y of the team layout's slot k (0 the team A badge) for n players in all.
int PlayerList_TeamSlot(int players, int slot);
// The game mode's title, null for none.
const char* PlayerList_Title(int gameMode);

// Tournament ranking.
// The first shown row of a field of n entrants whose player's entrant stands at order position
// `position` (-1 not found): four rows above it where it can, never past the last full page.
int Ranking_StartScroll(int position, int entrants);
// The suffix of a place: "st", "nd", "rd" or "th".
const char* Ranking_Suffix(int place);
// The arrow's texture column by the change of place: 0 up, 1 level, 2 down.
int Ranking_ArrowColumn(int previousPlace, int place);
// "%+d", or "±%d" with 0.
void Ranking_ScoreText(char* out, int size, int score);
// "F" when 18 holes are played, else "%dh".
void Ranking_HolesText(char* out, int size, int holes);
// The info picture's kind: true for the tournaments that show the entry conditions.
bool Ranking_ShowsConditions(int tournament);

// Skins board.
// A round's number of holes other than 3, 6, 9 or 18 becomes 18.
int Skins_HoleCount(int holes);
// The window (0-3) player p uses among n players.
int Skins_Window(int player, int players);
