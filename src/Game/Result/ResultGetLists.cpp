// The acquisition lists and the rules for the screen that follows the announcements.
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Result/ResultGet.h"

// -1 marks an empty slot because 0 is a usable id.
std::int32_t g_ResultGetItems[kResultGetItemSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
std::int32_t g_ResultGetChars[kResultGetCharSlots] = {-1, -1, -1, -1};
std::int32_t g_ResultGetCourses[kResultGetCourseSlots] = {-1, -1, -1, -1};
std::int32_t g_ResultGetItemPos = -1;
std::int32_t g_ResultGetCharPos = -1;
std::int32_t g_ResultGetCoursePos = -1;

namespace {

constexpr int kFirstCustom = 13;
constexpr int kLastCustom = 16;
constexpr int kEditCourse = 7;

void Clear(std::int32_t* list, int slots, std::int32_t& pos) {
  for (int i = 0; i < slots; ++i) list[i] = -1;
  pos = -1;
}

// Relies on a list filled from the front without gaps, since the search for a duplicate stops at
// the first -1. Adding 9 to 5, 9, -1 changes nothing; adding 7 fills slot 2.
void Add(std::int32_t* list, int slots, std::int32_t& pos, int id) {
  int i = 0;
  for (; i < slots && list[i] != -1; ++i)
    if (list[i] == id) return;
  if (i < slots) list[i] = id;
  pos = 0;
}

}  // namespace

void ResultGet_ClearItems() { Clear(g_ResultGetItems, kResultGetItemSlots, g_ResultGetItemPos); }
void ResultGet_ClearChars() { Clear(g_ResultGetChars, kResultGetCharSlots, g_ResultGetCharPos); }
void ResultGet_ClearCourses() { Clear(g_ResultGetCourses, kResultGetCourseSlots, g_ResultGetCoursePos); }
void ResultGet_AddItem(int id) { Add(g_ResultGetItems, kResultGetItemSlots, g_ResultGetItemPos, id); }
void ResultGet_AddChar(int id) { Add(g_ResultGetChars, kResultGetCharSlots, g_ResultGetCharPos, id); }
void ResultGet_AddCourse(int id) { Add(g_ResultGetCourses, kResultGetCourseSlots, g_ResultGetCoursePos, id); }

int ResultGet_NextScreen(bool nothingShown) {
  const CRoundState& round = g_pGameState->m_Round;
  // ResultMgr_ScreensForMode adds RESULT_CHARSETUP just for play style 0, so other styles must not
  // ask for it.
  if (round.m_nPlayStyle != 0) return RESULT_FINISHED;
  const int chara = round.GetCurrentPlayer().m_sCharaId;
  const bool custom = chara >= kFirstCustom && chara <= kLastCustom;
  // With nothing to announce a custom golfer grows only after a stock course.
  const bool grows = custom && (!nothingShown || round.m_ucCourse != kEditCourse);
  if (round.m_nGameMode == GAMEMODE_STROKE) return grows ? RESULT_CHARSETUP : RESULT_FINISHED;
  if (round.m_nGameMode == GAMEMODE_TOURNAMENT) {
    // Growth comes before the winner screen; ResultMgr_AfterGrowth makes the winner test for this
    // path.
    if (grows) return RESULT_CHARSETUP;
    if (round.GetPlayerPlace() == 1 && MasterData::IsRegularTournament(round.m_ucTournament))
      return RESULT_WINNER;
  }
  return RESULT_FINISHED;
}

ResultGetLetter ResultGet_Letter(int state, int i, int p) {
  switch (state) {
    case CResultCore::STATE_OPENING:
    case CResultCore::STATE_OPEN:
      if (p <= 4 * i) return {0.0f, 0};
      // Letter i starts at 4i and takes 20 counts. For i = 2, p = 8 is hidden, p = 9 gives scale
      // 2.9 and alpha 12, p = 27 gives 1.1 and 228, and p = 28 is final.
      if (p < 4 * i + 20)
        return {static_cast<float>(4 * i + 20 - p) * 0.1f + 1.0f, static_cast<std::uint8_t>(12 * p - 48 * i)};
      return {1.0f, 255};
    case CResultCore::STATE_CLOSING:
      // 4.25 is 255 / 60, so p must not exceed 60, the value CResultGet::Close sets, or the result
      // leaves the byte.
      return {1.0f, static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(p) * 4.25f))};
    default:
      return {0.0f, 0};
  }
}
