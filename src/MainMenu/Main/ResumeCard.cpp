// The resume screen's score card: kinds, windows, texts, faces and big letters.
#include "MainMenu/Main/ResumeCard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/SaveData.h"

namespace {

// Turns a suspended round in the save block into what the resume screen's card shows.
// ResumeCard_Kind maps play style and mode to a kind number, and the other functions branch on
// that number: ResumeCard_Read picks the matching slot, the window functions pick places and
// slides, and ResumeCard_Textures lists the pictures to load. The functions keep no state. A
// ResumeRound holds pointers into the save block rather than copies, so it is valid only while
// that block stays in place.
constexpr int kStyleSingle = 0;

// Window slots of the small windows by the number of golfers.
constexpr int kSmallSlot[4][4] = {{0}, {0, 2}, {0, 1, 2}, {0, 1, 2, 3}};

bool SmallWindows(int kind) { return kind == 4 || kind == 5 || kind == 9; }
// Both team modes get one window per team instead of one per golfer.
bool TeamWindows(int kind) { return kind == 2 || kind == 3; }

}  // namespace

int ResumeCard_Kind(int style, int mode) {
  // Single play has cards for three modes; the final tournament shares the tournament's card, and
  // other modes give -1.
  if (style == kStyleSingle) {
    if (mode == GAMEMODE_FINAL_TOURNAMENT) return GAMEMODE_TOURNAMENT;
    return mode == GAMEMODE_STROKE || mode == GAMEMODE_TOURNAMENT || mode == GAMEMODE_SURVIVAL ? mode : -1;
  }
  // Single stroke play already uses its own mode number as kind, so the multi-player form needs a
  // separate one to reach its own slot.
  if (mode == GAMEMODE_STROKE) return 9;
  return mode >= 1 && mode <= 5 ? mode : -1;
}

// On a kind without a slot this returns false and leaves *out untouched, so callers must test the
// result before using the round.
bool ResumeCard_Read(const CSaveData& save, int kind, ResumeRound* out) {
  const SuspendArea& a = save.m_Suspend;
  ResumeRound r;
  // Fills the fields common to the multi-player slots. The count of 4 is the slot's room, cut down
  // to the stored number of golfers further below.
  const auto multi = [&r](const SuspendMulti& m) {
    r.header = &m.m_Header;
    r.players = m.m_aPlayer;
    r.count = 4;
    r.customs = m.m_aCustom;
    r.customCount = 4;
  };
  switch (kind) {
    case 0:
      r = {&a.m_Stroke.m_Header, &a.m_Stroke.m_Player, 1, &a.m_Stroke.m_Custom, 1};
      break;
    case 6:
      // Two golfers but one custom copy: for golfer 1 ResumeCard_Name has to look up the live
      // record.
      r = {&a.m_Tournament.m_Header, a.m_Tournament.m_aPlayer, 2, &a.m_Tournament.m_Custom, 1};
      break;
    case 8:
      r = {&a.m_Survival.m_Header, a.m_Survival.m_aPlayer, 2, &a.m_Survival.m_Custom, 1};
      break;
    case 9:
      multi(a.m_MultiStroke);
      break;
    case 1:
      multi(a.m_MultiMatch);
      break;
    case 5:
      multi(a.m_MultiSkins);
      break;
    case 4:
      multi(a.m_SuddenDeath.m_Base);
      break;
    case 2:
      multi(a.m_BestBall.m_Base);
      r.teams = true;
      // Kept as signed values because ResumeCard_ScoreText tells over from under par by the sign.
      for (int t = 0; t < 2; ++t) r.teamTotal[t] = static_cast<std::int32_t>(a.m_BestBall.m_adwTeamScore[t]);
      break;
    case 3:
      multi(a.m_Foursome.m_Base);
      r.teams = true;
      for (int t = 0; t < 2; ++t) r.teamTotal[t] = static_cast<std::int32_t>(a.m_Foursome.m_adwTeamScore[t]);
      break;
    default:
      return false;
  }
  // The header may name fewer golfers than the slot has room for: room 4 with a stored count of 3
  // gives 3.
  r.count = std::min<int>(r.count, r.header->m_ucPlayerCount);
  *out = r;
  return true;
}

// Places 0-1 are large, 2-5 small and 6-7 team windows. With two golfers in kind 5, golfer 1 takes
// kSmallSlot[1][1] = 2, so place 4, the first one in the right column.
int ResumeCard_WindowPlace(int kind, int golfer, int count, int team) {
  if (TeamWindows(kind)) return 6 + (team & 1);
  if (SmallWindows(kind)) return 2 + kSmallSlot[std::clamp(count, 1, 4) - 1][golfer & 3];
  return golfer & 1;
}

// Follows the same choice as ResumeCard_WindowPlace without the base offsets; team 1 gives item 2,
// so that it slides with the right-hand items.
int ResumeCard_WindowItem(int kind, int golfer, int count, int team) {
  if (TeamWindows(kind)) return 2 * (team & 1);
  if (SmallWindows(kind)) return kSmallSlot[std::clamp(count, 1, 4) - 1][golfer & 3];
  return golfer & 1;
}

void ResumeCard_ScoreText(int total, char* out, int size) {
  if (total > 0)
    std::snprintf(out, size, "+%d", total);
  else if (total == 0)
    std::snprintf(out, size, "±%d", 0);
  else
    std::snprintf(out, size, "-%d", -total);
}

void ResumeCard_MatchText(int total, char* out, int size) {
  if (total > 0)
    std::snprintf(out, size, "%dUP", total);
  else if (total == 0)
    std::snprintf(out, size, "EVEN");
  else
    std::snprintf(out, size, "%dDOWN", -total);
}

void ResumeCard_SkinsText(int points, char* out, int size) { std::snprintf(out, size, "%dPts", points); }

// Each range is turned into an index from zero: item 42 is ball 2. An id outside the three ranges
// gets the text for none.
const char* ResumeCard_ItemName(int item) {
  if (item >= 1 && item < 1 + MASTER_CLUB_SETS) return MasterData::GetClubSetName(item - 1);
  if (item >= 40 && item < 40 + MASTER_BALLS) return MasterData::GetBallName(item - 40);
  if (item >= 71 && item < 71 + MASTER_ACCESSORIES) return MasterData::GetAccessoryName(item - 71);
  return "なし";
}

void ResumeCard_Name(const CSaveData& save, const ResumeRound& round, int golfer, char* out, int size) {
  out[0] = 0;
  if (golfer < 0 || golfer >= round.count || size <= 0) return;
  const int id = round.players[golfer].m_sCharaId;
  if (id < SAVE_CUSTOM_FIRST_ID) {
    std::snprintf(out, size, "%s", MasterData::GetCharacterShortName(id));
    return;
  }
  // The slot's copy wins over the live record, so the card shows the name as it was when stored.
  // Without either record the text stays empty.
  const CustomCharacter* c = golfer < round.customCount ? &round.customs[golfer] : save.GetCustomSlotOfId(id);
  if (!c) return;
  // Bounded by both the buffer and the stored field, since the field cannot be read as a
  // terminated string.
  const int n = std::min<int>(size - 1, static_cast<int>(sizeof c->m_szName));
  std::memcpy(out, c->m_szName, static_cast<std::size_t>(n));
  out[n] = 0;  // a stored name filling its field has no terminator
}

int ResumeCard_GolferNumber(const CSaveData& save, int charaId) {
  if (charaId < SAVE_CUSTOM_FIRST_ID) return charaId + 1;
  const CustomCharacter* c = save.GetCustomSlotOfId(charaId);
  // The two look bytes form a word, low byte first: bytes 3 and 0 give 3, so number 20. A missing
  // record counts as word 0 and gives 14.
  const int word = c ? (c->m_aucLook[0] | c->m_aucLook[1] << 8) : 0;
  return 2 * word + 14;
}

void ResumeCard_FaceName(int golferNumber, int face, char* file, int fileSize, char* key, int keySize) {
  std::snprintf(file, fileSize, "%sface_%02d_%02d.tm2", "inpane/face/tm2/", golferNumber, face + 1);
  std::snprintf(key, keySize, "%s:%02d_%02d", "CResumeSelect", golferNumber, face + 1);
}

int ResumeCard_Textures(const CSaveData& save, int kind, ResumeCardTexture (&out)[kResumeCardTexturesMax]) {
  // Title picture by kind. Kind 7 has no card, and kind 9 shares the title of kind 0.
  static constexpr int kTitleNumber[kResumeCardKinds] = {0, 1, 2, 3, 4, 5, 6, -1, 8, 0};
  if (kind < 0 || kind >= kResumeCardKinds || kTitleNumber[kind] < 0) return 0;
  ResumeRound round;
  if (!ResumeCard_Read(save, kind, &round)) return 0;
  int n = 0;
  ResumeCardTexture& title = out[n++];
  title = {0, {}, {}, false};
  std::snprintf(title.file, sizeof title.file, "data/07_sub_%02d.tm2", kTitleNumber[kind]);
  std::snprintf(title.key, sizeof title.key, "CResumeSelect:07_sub_%02d", kTitleNumber[kind]);
  // Keeps the list within its room: one title, up to four faces and up to four windows make nine.
  const int golfers = std::clamp(round.count, 0, 4);
  for (int g = 0; g < golfers; ++g) {
    const StoredPlayer& p = round.players[g];
    ResumeCardTexture& face = out[n++];
    face = {8 + g, {}, {}, true};
    ResumeCard_FaceName(ResumeCard_GolferNumber(save, p.m_sCharaId), p.m_sVariant, face.file,
                        sizeof face.file, face.key, sizeof face.key);
  }
  // A lone golfer's window always; one per golfer in the other modes, two for the teams.
  const bool large = kind == 0 || kind == 1 || kind == 6 || kind == 8;
  const char* name = large ? "07_windowL" : TeamWindows(kind) ? "07_windowT" : "07_window";
  const int windows = kind == 0 ? 1 : TeamWindows(kind) ? 2 : golfers;
  for (int w = 0; w < windows; ++w) {
    ResumeCardTexture& window = out[n++];
    window = {4 + w, {}, {}, false};
    std::snprintf(window.file, sizeof window.file, "data/%s.tm2", name);
    // All windows of a card use the same key, yet each gets an entry of its own because each fills
    // its own item.
    std::snprintf(window.key, sizeof window.key, "CResumeSelect:%s", name);
  }
  return n;
}

int ResumeCard_PutGlyphText(GlyphQuad* quads, int room, float x, float y, const char* text, int first,
                            int alignment, float scale, float texWidth, float texHeight, int* used) {
  // The inner max keeps the clamp's bounds in order when room is negative.
  first = std::clamp(first, 0, std::max(room, 0));
  // The result is capped at the quads left: with room 6, first 4 and three glyphs, 2 count as laid
  // and 6 is returned.
  const int laid = std::min(LayGlyphs(kBigLettersFullWidth, x, y, text, alignment, scale, texWidth, texHeight,
                                      quads + first, room - first),
                            room - first);
  if (used) *used = first + laid;
  return first + laid;
}
