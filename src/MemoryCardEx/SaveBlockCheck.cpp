// Range checks of a loaded save block.
#include "MemoryCardEx/SaveBlockCheck.h"

#include "Game/GameData/MasterRecords.h"
#include "Game/GameData/SaveData.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Stock courses and the edit course.
constexpr int kCourses = MASTER_STOCK_COURSES + 1;
// Valid golfer ids run from 0 to one below this sum of stock golfers and custom slots.
constexpr int kGolferIds = MASTER_STOCK_GOLFERS + SAVE_CUSTOM_SLOTS;
constexpr int kPlayers = 4;

// Returns false so that a check can log the offending value and fail in one statement.
bool Bad(const char* what, int index, int value) {
  DebugPrintf("save data refused: %s[%d] = %d out of range\n", what, index, value);
  return false;
}

// The byte fields need just an upper limit, while the club and weather are tested for negative
// values too. Indexes must stay below their limit, but counts may equal it: a hole count of
// MASTER_HOLES passes, a hole number of MASTER_HOLES does not.
bool HeaderInRange(const StoredRoundHeader& h, int index) {
  if (h.m_ucCourse >= kCourses) return Bad("suspended course", index, h.m_ucCourse);
  if (h.m_ucHole >= MASTER_HOLES) return Bad("suspended hole", index, h.m_ucHole);
  if (h.m_ucHoleCount > MASTER_HOLES) return Bad("suspended hole count", index, h.m_ucHoleCount);
  if (h.m_ucFirstHole >= MASTER_HOLES) return Bad("suspended first hole", index, h.m_ucFirstHole);
  if (h.m_ucTournament >= MASTER_TOURNAMENTS) return Bad("suspended tournament", index, h.m_ucTournament);
  if (h.m_ucPlayerCount > kPlayers) return Bad("suspended player count", index, h.m_ucPlayerCount);
  // 255 is the stored -1 of "no current player".
  if (h.m_ucCurPlayer >= kPlayers && h.m_ucCurPlayer != 255)
    return Bad("suspended current player", index, h.m_ucCurPlayer);
  if (h.m_ucTurnPos >= kPlayers) return Bad("suspended turn position", index, h.m_ucTurnPos);
  // The player count was limited to 4 above, which bounds this walk through the turn order.
  for (int i = 0; i < h.m_ucPlayerCount; ++i)
    if (h.m_aucTurnOrder[i] >= kPlayers) return Bad("suspended turn order", index, h.m_aucTurnOrder[i]);
  if (h.m_nClub < 0 || h.m_nClub >= MASTER_CLUBS) return Bad("suspended club", index, h.m_nClub);
  // The stored holes are checked whatever the hole count says, so leftovers beyond the round must
  // be in range as well.
  for (const StoredHole& hole : h.m_aHole) {
    if (hole.m_nWeather < 0 || hole.m_nWeather > 3) return Bad("suspended weather", index, hole.m_nWeather);
    if (hole.m_ucPin > 2) return Bad("suspended pin", index, hole.m_ucPin);
  }
  return true;
}

// The stored golfers of a slot in use: the resume screen names face files and item names by them.
bool PlayersInRange(const StoredPlayer* players, int room, int count, int index) {
  // An id of 0 means no item; otherwise it must lie in the block of n ids from first. For balls,
  // 40 passes and 39 is refused.
  const auto item = [](int id, int first, int n) { return id == 0 || (id >= first && id < first + n); };
  // The header's count may exceed what the slot stores. With a count of 4 and room for 1, as in
  // the single stroke slot, just the first player is read.
  for (int p = 0; p < count && p < room; ++p) {
    const StoredPlayer& pl = players[p];
    if (pl.m_sCharaId < 0 || pl.m_sCharaId >= kGolferIds)
      return Bad("suspended golfer", index, pl.m_sCharaId);
    if (pl.m_sVariant < 0 || pl.m_sVariant > 3) return Bad("suspended face", index, pl.m_sVariant);
    if (!item(pl.m_asItem[0], 1, MASTER_CLUB_SETS)) return Bad("suspended club set", index, pl.m_asItem[0]);
    if (!item(pl.m_asItem[1], 40, MASTER_BALLS)) return Bad("suspended ball", index, pl.m_asItem[1]);
    for (int a = 2; a < 4; ++a)
      if (!item(pl.m_asItem[a], 71, MASTER_ACCESSORIES))
        return Bad("suspended accessory", index, pl.m_asItem[a]);
  }
  return true;
}

}  // namespace

// Accepts the block only if its replays, suspended round headers and stored golfers pass, stopping
// at the first value out of range. Nothing in the block is changed. Headers are checked even for
// slots not in use, golfers only for slots in use.
bool IsSaveBlockInRange(const CSaveData& save) {
  for (int i = 0; i < SAVE_REPLAYS; ++i) {
    const ReplayRecord& r = save.m_aReplay[i];
    // Bit 0 marks a replay as present; without it the record's other fields are not looked at.
    if (!(r.m_ucFlags & 1)) continue;
    if (r.m_ucCourse >= kCourses) return Bad("replay course", i, r.m_ucCourse);
    if (r.m_ucHole >= MASTER_HOLES) return Bad("replay hole", i, r.m_ucHole);
    if (r.m_ucCharacter >= kGolferIds) return Bad("replay golfer", i, r.m_ucCharacter);
  }
  const SuspendArea& s = save.m_Suspend;
  // The order here must match the slots table below, because one index picks both a slot's golfers
  // and the header holding their count. A new mode needs an entry at the same position in each.
  const StoredRoundHeader* headers[] = {
      &s.m_Tournament.m_Header,      &s.m_Stroke.m_Header,          &s.m_Survival.m_Header,
      &s.m_MultiStroke.m_Header,     &s.m_MultiMatch.m_Header,      &s.m_MultiSkins.m_Header,
      &s.m_BestBall.m_Base.m_Header, &s.m_Foursome.m_Base.m_Header, &s.m_SuddenDeath.m_Base.m_Header,
  };
  // This loop has to finish before the golfers are checked, since they rely on player counts
  // already known to be at most 4.
  for (int i = 0; i < static_cast<int>(sizeof headers / sizeof headers[0]); ++i)
    if (!HeaderInRange(*headers[i], i)) return false;
  // room is the number of golfers a slot stores, and it must follow the size of that slot's player
  // storage, as PlayersInRange reads up to that many.
  const struct {
    const SuspendSlotHead& head;
    const StoredPlayer* players;
    int room;
  } slots[] = {
      {s.m_Tournament.m_Head, s.m_Tournament.m_aPlayer, 2},
      {s.m_Stroke.m_Head, &s.m_Stroke.m_Player, 1},
      {s.m_Survival.m_Head, s.m_Survival.m_aPlayer, 2},
      {s.m_MultiStroke.m_Head, s.m_MultiStroke.m_aPlayer, 4},
      {s.m_MultiMatch.m_Head, s.m_MultiMatch.m_aPlayer, 4},
      {s.m_MultiSkins.m_Head, s.m_MultiSkins.m_aPlayer, 4},
      {s.m_BestBall.m_Base.m_Head, s.m_BestBall.m_Base.m_aPlayer, 4},
      {s.m_Foursome.m_Base.m_Head, s.m_Foursome.m_Base.m_aPlayer, 4},
      {s.m_SuddenDeath.m_Base.m_Head, s.m_SuddenDeath.m_Base.m_aPlayer, 4},
  };
  for (int i = 0; i < static_cast<int>(sizeof slots / sizeof slots[0]); ++i)
    if (slots[i].head.m_ucInUse &&
        !PlayersInRange(slots[i].players, slots[i].room, headers[i]->m_ucPlayerCount, i))
      return false;
  return true;
}
