#pragma once
// What the tournament result screens decide from a place: the verdict banner, whether the jingle
// and the voice are due, the rows' tint, the place, score and progress texts and the prize's name.
#include <cstdint>

// The final tournaments of each class; every other id is a regular one here.
bool ResultTournament_IsFinal(int tournament);

enum ResultVerdict : std::int32_t {
  VERDICT_NONE = 0,    // a regular tournament missed: no banner
  VERDICT_PASSED = 1,  // "Ranking_0"
  VERDICT_WINNER = 2,  // "Ranking_1"
  VERDICT_CLEAR = 3,   // "Ranking_Clear"
  VERDICT_FAILED = 4,  // "Ranking_Failed"
};
// The banner of place p with qualifying place q.
ResultVerdict ResultTournament_Verdict(bool final, int p, int q);
// The texture of a verdict, null for none.
const char* ResultTournament_BannerName(ResultVerdict verdict);
// The jingle and the voice follow a good result.
bool ResultTournament_GoodResult(bool final, int p, int q);
// A row in the class colours rather than the shadow (the tint counts the qualifying place itself).
inline bool ResultTournament_RowTinted(int place, int q) { return place <= q; }

// "1st", "12th", "23rd": at least 8 bytes.
void ResultTournament_PlaceText(char* out, int size, int place);
// "+2", "-3", "±0".
void ResultTournament_ScoreText(char* out, int size, int score);
// "F" after 18 holes, else the hole under way ("1h" before the first).
void ResultTournament_ProgressText(char* out, int size, int holes);
// The name of a reward id: "なし" for 0, a club set, a ball or an accessory, "" from 100 on.
const char* ResultTournament_PrizeName(int id);
// The roll's next offset: 4.25 a frame, 8.5 while hurried, kept whole.
inline std::int32_t ResultTournament_RollStep(std::int32_t offset, bool hurried) {
  return static_cast<std::int32_t>(static_cast<float>(offset) + (hurried ? 8.5f : 4.25f));
}
