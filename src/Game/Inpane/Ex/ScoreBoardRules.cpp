// The score boards' rules.
#include "Game/Inpane/Ex/ScoreBoardRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Full-width digits "０" ... "９" of code page 932.
const char* const kWideDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

// A size of zero or less leaves out untouched and never reaches the cast, where a negative size
// would become a huge one. Longer text is cut to size - 1 bytes, and the terminating zero is
// always written.
void Put(char* out, int size, const char* text) {
  if (size <= 0) return;
  std::snprintf(out, static_cast<std::size_t>(size), "%s", text);
}

}  // namespace

int ScoreCard_SymbolDiff(int strokes, int par) { return std::clamp(strokes - par, -2, 2); }

std::uint32_t ScoreCard_SymbolColor(int diff) {
  if (diff <= -1) return 0xA00000FFu;
  if (diff == 0) return 0x262626FFu;
  return 0x0000A0FFu;
}

// With currentHole 11 unfinished, done is 11: block 0 ends at min(11, 9) = 9 and block 1 at
// min(11, 18) = 11. With currentHole 4, block 1 gets 4, which is below its first hole 9, so a loop
// from 9 runs zero times.
int ScoreCard_ShownEnd(int block, int currentHole, bool finished) {
  const int done = currentHole + (finished ? 1 : 0);
  return std::min(done, 9 * block + 9);
}

// A width of 95 gives 5 and one of 120 is held at 8; exactly 90 gives 0.
int ScoreCard_NameShift(int width) { return width >= 90 ? std::min(width - 90, 8) : 0; }

void ScoreCard_MatchText(char* out, int size, int status) {
  if (size <= 0) return;
  if (status > 0)
    std::snprintf(out, static_cast<std::size_t>(size), "%dUP", status);
  else if (status == 0)
    Put(out, size, "EVEN");
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%dDOWN", -status);
}

void ScoreCard_HandicapText(char* out, int size, int handicap) {
  if (size <= 0) return;
  if (handicap <= 0)
    Put(out, size, "--");
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%d", handicap);
}

void ScoreCard_TotalText(char* out, int size, int total) {
  if (size <= 0) return;
  // Zero needs its own branch, since "%+d" would print it as "+0".
  if (total == 0)
    Put(out, size, "±0");
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%+d", total);
}

void PlayerList_SignedText(char* out, int size, int score) {
  if (size <= 0) return;
  // The clamp also keeps a / 10 below 10, so both lookups in kWideDigits stay inside the table.
  const int s = std::clamp(score, -99, 99);
  const int a = std::abs(s);
  const char* sign = s < 0 ? "－" : s == 0 ? "±" : "＋";
  if (a <= 9)
    std::snprintf(out, static_cast<std::size_t>(size), "%s%s", sign, kWideDigits[a]);
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%s%s%s", sign, kWideDigits[a / 10],
                  kWideDigits[a % 10]);
}

// Negative values count as 0. When the value has more digits than `most`, the leading ones are
// dropped: 12345 with most 3 stops at three digits, starts at power 100 and gives the digits 3, 4,
// 5.
void PlayerList_Digits(char* out, int size, int value, int most) {
  if (size <= 0) return;
  out[0] = '\0';
  const int v = std::max(value, 0);
  int digits = 1;
  for (int p = 10; digits < most && v >= p; p *= 10) ++digits;
  int power = 1;
  for (int k = 1; k < digits; ++k) power *= 10;
  std::size_t used = 0;
  for (; power > 0; power /= 10) {
    const char* d = kWideDigits[v / power % 10];
    // A digit takes two bytes and one more is kept for the terminating zero. A size of 5 therefore
    // holds two digits, and a digit that does not fit whole is left out instead of being split.
    if (used + 2 >= static_cast<std::size_t>(size)) break;
    std::memcpy(out + used, d, 2);
    used += 2;
  }
  out[used] = '\0';
}

void PlayerList_PointsText(char* out, int size, int points) {
  if (size <= 0) return;
  char digits[16];
  // Five digits of two bytes and the zero take 11 of the 16 bytes. Points above 99999 would show
  // their last five digits.
  PlayerList_Digits(digits, sizeof digits, points, 5);
  std::snprintf(out, static_cast<std::size_t>(size), "%sＰｔｓ", digits);
}

// Each player moves the top row up by 20: two start at 184, four at 144. One player stays at 224,
// not 204.
int PlayerList_FirstRow(int players) { return players >= 2 ? 224 - 20 * players : 224; }

// Slot 0 lies 40 above the first row. For four players slots 0, 1 and 2 are at 104, 144 and 184.
int PlayerList_TeamSlot(int players, int slot) { return PlayerList_FirstRow(players) - 40 + 40 * slot; }

const char* PlayerList_Title(int gameMode) {
  static const char* const kTitles[13] = {
      "STROKE",      "MATCH PLAY", "BEST BALL MATCH", "2BALL FOURSOME", "SUDDEN DEATH",
      "SKINS MATCH", "TOURNAMENT", "MISSION",         "SURVIVAL",       "TRAINING",
      "VTR PLAY",    "TOURNAMENT", "TEST PLAY",
  };
  return gameMode >= 0 && gameMode < 13 ? kTitles[gameMode] : nullptr;
}

// In a field of 30, position 20 starts at row 16, while position 28 would start at 24 and is held
// at 20, the last start that fills ten rows.
int Ranking_StartScroll(int position, int entrants) {
  const int start = position < 0 ? 0 : std::max(position - 4, 0);
  // A field of fewer than ten rows does not scroll.
  return std::clamp(start, 0, std::max(entrants - 10, 0));
}

const char* Ranking_Suffix(int place) {
  // The teens are tested before the last digit, on the last two digits: 11 and 111 get "th", while
  // 21 and 121 get "st".
  if (place % 100 >= 11 && place % 100 <= 13) return "th";
  switch (place % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

// A smaller place is the better one, so going from 5 to 3 gives d = 2 and column 0.
int Ranking_ArrowColumn(int previousPlace, int place) {
  const int d = previousPlace - place;
  return d > 0 ? 0 : d == 0 ? 1 : 2;
}

void Ranking_ScoreText(char* out, int size, int score) { ScoreCard_TotalText(out, size, score); }

void Ranking_HolesText(char* out, int size, int holes) {
  if (size <= 0) return;
  if (holes == 18)
    Put(out, size, "F");
  else
    std::snprintf(out, static_cast<std::size_t>(size), "%dh", holes);
}

bool Ranking_ShowsConditions(int tournament) {
  for (int t : {3, 9, 15, 21, 29, 37, 39})
    if (t == tournament) return true;
  return false;
}

int Skins_HoleCount(int holes) { return holes == 3 || holes == 6 || holes == 9 || holes == 18 ? holes : 18; }

// Two players take windows 0 and 2 and leave window 1 unused; with other counts the player's
// number is the window.
int Skins_Window(int player, int players) {
  if (players == 2) return player == 0 ? 0 : 2;
  return player;
}
