// Suspended rounds (one slot per play style and game mode in the save block) and replay records.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/MasterRecords.h"
#include "qmk/console/ConsoleClock.h"

namespace {

// The parts of one suspended-round slot.
struct SuspendSlot {
  // The pointers lead into the save block itself, so writing through them changes the save data.
  SuspendSlotHead* head = nullptr;
  StoredRoundHeader* header = nullptr;
  StoredPlayer* players = nullptr;
  // This is the number of player records the slot has room for, not the number of players in the
  // stored round.
  int playerCount = 0;
  CustomCharacter* customs = nullptr;
  // Can be smaller than playerCount: tournament and survival slots hold two players but one custom
  // character, so check an index against it before using customs.
  int customCount = 0;
};

// Maps play style and game mode to their slot. Both tournament modes share one slot. A pair
// without a slot returns false and leaves *slot unchanged, so callers must test the result.
bool FindSlot(SuspendArea& area, int style, int mode, SuspendSlot* slot) {
  const auto multi = [slot](SuspendMulti& m) {
    *slot = SuspendSlot{&m.m_Head, &m.m_Header, m.m_aPlayer, 4, m.m_aCustom, 4};
    return true;
  };
  if (style == 0) {
    switch (mode) {
      case GAMEMODE_TOURNAMENT:
      case GAMEMODE_FINAL_TOURNAMENT: {
        SuspendTournament& s = area.m_Tournament;
        *slot = SuspendSlot{&s.m_Head, &s.m_Header, s.m_aPlayer, 2, &s.m_Custom, 1};
        return true;
      }
      case GAMEMODE_STROKE: {
        SuspendStroke& s = area.m_Stroke;
        *slot = SuspendSlot{&s.m_Head, &s.m_Header, &s.m_Player, 1, &s.m_Custom, 1};
        return true;
      }
      case GAMEMODE_SURVIVAL: {
        SuspendSurvival& s = area.m_Survival;
        *slot = SuspendSlot{&s.m_Head, &s.m_Header, s.m_aPlayer, 2, &s.m_Custom, 1};
        return true;
      }
      default:
        return false;
    }
  }
  if (style == 1) {
    switch (mode) {
      case GAMEMODE_STROKE:
        return multi(area.m_MultiStroke);
      case GAMEMODE_MATCH:
        return multi(area.m_MultiMatch);
      case GAMEMODE_SKINS:
        return multi(area.m_MultiSkins);
      case GAMEMODE_BESTBALL:
        // Best ball, foursome and sudden death wrap the common four-player layout in m_Base. Their
        // extra fields are not reachable through SuspendSlot, so SuspendRound and
        // ResumeSuspendedRound copy them by mode.
        return multi(area.m_BestBall.m_Base);
      case GAMEMODE_FOURSOME:
        return multi(area.m_Foursome.m_Base);
      case GAMEMODE_SUDDENDEATH:
        return multi(area.m_SuddenDeath.m_Base);
      default:
        return false;
    }
  }
  return false;
}

bool IsCustomId(int id) {
  return id >= SAVE_CUSTOM_FIRST_ID && id < SAVE_CUSTOM_FIRST_ID + SAVE_CUSTOM_SLOTS;
}

void CopyValues(ReplayCustomValues* out, const CustomCharacter& c) {
  // Clearing the whole record first leaves no old bytes in parts the copies below do not fill.
  std::memset(out, 0, sizeof(*out));
  std::memcpy(out->m_ausBase, c.m_ausBase, sizeof(out->m_ausBase));
  out->m_cBase = c.m_cBase;
  std::memcpy(out->m_ausGrowth, c.m_ausGrowth, sizeof(out->m_ausGrowth));
  out->m_cGrowth = c.m_cGrowth;
}

// The reverse of CopyValues: only the base and growth values change, while the character's name
// and look stay.
void RestoreValues(CustomCharacter* c, const ReplayCustomValues& in) {
  std::memcpy(c->m_ausBase, in.m_ausBase, sizeof(in.m_ausBase));
  c->m_cBase = in.m_cBase;
  std::memcpy(c->m_ausGrowth, in.m_ausGrowth, sizeof(in.m_ausGrowth));
  c->m_cGrowth = in.m_cGrowth;
}

bool IsShot(int n) { return n >= 0 && n < REPLAY_SHOTS; }

bool IsReplaySlot(int slot) { return slot >= 0 && slot < SAVE_REPLAYS; }

// The stored round's numbers index the master tables, the hole records and the player records: a
// round whose numbers lie outside them is damaged and is never resumed.
bool StoredRoundFits(const SuspendSlot& slot) {
  // The fields are unsigned, so upper limits are enough. The hole count may equal MASTER_HOLES,
  // but the two hole indices must stay below it. The player count is held against this slot's own
  // room, so 3 players fit a multiplayer slot but not a tournament slot.
  const StoredRoundHeader& h = *slot.header;
  return h.m_ucCourse < 8 && h.m_ucHole < MASTER_HOLES && h.m_ucFirstHole < MASTER_HOLES &&
         h.m_ucHoleCount <= MASTER_HOLES && h.m_ucPlayerCount <= slot.playerCount && h.m_ucCurPlayer < 4 &&
         h.m_ucTurnPos < 4;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Round header

void CGameState::StoreRoundState(StoredRoundHeader* h) const {
  // Play style and game mode are not stored in the header; they are implied by the slot it belongs
  // to.
  const CRoundState& r = m_Round;
  h->m_ucCourse = r.m_ucCourse;
  h->m_ucHole = r.m_ucHole;
  h->m_ucHoleCount = r.m_ucHoleCount;
  h->m_ucFirstHole = r.m_ucFirstHole;
  h->m_ucCourseVariant = r.m_ucCourseVariant;
  h->m_ucTournament = r.m_ucTournament;
  h->m_ucReserved6 = 0;
  h->m_ucPlayerCount = r.m_ucPlayerCount;
  h->m_ucCurPlayer = static_cast<uint8_t>(r.m_cCurPlayer);
  h->m_ucTeeChoice = r.m_ucTeeChoice;
  std::memset(h->m_aucReserved10, 0, sizeof(h->m_aucReserved10));
  h->m_nClub = r.m_nClub;
  h->m_ucTurnPos = r.m_ucTurnPos;
  // Only the entries in use are copied, four at most. With two players the last two stored entries
  // keep their earlier contents.
  std::memcpy(h->m_aucTurnOrder, r.m_aucTurnOrder, std::min<size_t>(r.m_ucPlayerCount, 4));
  std::memset(h->m_aucReserved21, 0, sizeof(h->m_aucReserved21));
  for (int i = 0; i < 18; ++i) {
    StoredHole& s = h->m_aHole[i];
    // Weather, wind and pin belong to CGameState's own hole table, not to the round, and are
    // stored for all 18 holes whatever the round's length.
    s.m_nWeather = m_aHole[i].m_nWeather;
    s.m_fWindDir = m_aHole[i].m_fWindDir;
    s.m_ucPin = m_aHole[i].m_ucPin;
    s.m_ucWindSpeed = m_aHole[i].m_ucWindSpeed;
    std::memset(s.m_aucReserved, 0, sizeof(s.m_aucReserved));
  }
}

// The caller must have set the play style and game mode already, since the header carries neither.
// It should also have checked the header with StoredRoundFits, because the numbers are taken over
// unchecked apart from the turn order's length.
void CGameState::RestoreRoundState(const StoredRoundHeader* h) {
  CRoundState& r = m_Round;
  r.m_ucCourse = h->m_ucCourse;
  r.m_ucHole = h->m_ucHole;
  r.m_ucHoleCount = h->m_ucHoleCount;
  r.m_ucFirstHole = h->m_ucFirstHole;
  r.m_ucCourseVariant = h->m_ucCourseVariant;
  r.m_ucTournament = h->m_ucTournament;
  r.m_ucPlayerCount = h->m_ucPlayerCount;
  r.m_cCurPlayer = static_cast<int8_t>(h->m_ucCurPlayer);
  r.m_ucTeeChoice = h->m_ucTeeChoice;
  r.m_nClub = h->m_nClub;
  r.m_ucTurnPos = h->m_ucTurnPos;
  // The stored player count comes from the save file: the turn order holds at most four.
  std::memcpy(r.m_aucTurnOrder, h->m_aucTurnOrder, std::min<size_t>(h->m_ucPlayerCount, 4));
  for (int i = 0; i < 18; ++i) {
    const StoredHole& s = h->m_aHole[i];
    m_aHole[i].m_nWeather = s.m_nWeather;
    m_aHole[i].m_fWindDir = s.m_fWindDir;
    m_aHole[i].m_ucPin = s.m_ucPin;
    m_aHole[i].m_ucWindSpeed = s.m_ucWindSpeed;
  }
  // Both tournament modes share a slot that does not say which one was stored, so tournament
  // number 41 is what brings the final mode back.
  if (r.m_nPlayStyle == 0 && r.m_nGameMode == GAMEMODE_TOURNAMENT && r.m_ucTournament == 41)
    r.m_nGameMode = GAMEMODE_FINAL_TOURNAMENT;
}

// ---------------------------------------------------------------------------------------------
// Suspending and resuming

uint8_t CGameState::HasSuspendedRound(int style, int mode) const {
  SuspendSlot slot;
  // FindSlot hands out writable pointers and so needs the cast; this method only reads through
  // them.
  if (!FindSlot(const_cast<SuspendArea&>(m_SaveData.m_Suspend), style, mode, &slot)) return 0;
  return slot.head->m_ucInUse;
}

// Writes the common header and players through the slot, then adds the fields of the current mode
// from the matching suspend structure. ResumeSuspendedRound must mirror each field added here.
void CGameState::SuspendRound() {
  CRoundState& r = m_Round;
  SuspendArea& area = m_SaveData.m_Suspend;
  SuspendSlot slot;
  if (!FindSlot(area, r.m_nPlayStyle, r.m_nGameMode, &slot) || !StoredRoundFits(slot)) return;
  const bool multi = r.m_nPlayStyle == 1;
  const bool singleStroke = r.m_nPlayStyle == 0 && r.m_nGameMode == GAMEMODE_STROKE;
  // Clearing the flag also gives up a round suspended earlier in the same slot. Tournament and
  // survival rounds do not take this branch.
  if ((multi || singleStroke) && r.m_ucCourse == 7) {
    // An edit course is not kept with a suspended round.
    slot.head->m_ucInUse = 0;
    return;
  }
  slot.head->m_ucInUse = 1;
  StoreRoundState(slot.header);
  // Fills every player record of the slot, even when fewer players take part, so no record of an
  // earlier round remains.
  for (int p = 0; p < slot.playerCount; ++p) {
    m_aPlayer[p].StoreTo(&slot.players[p]);
    // The copy of the custom character lets IsSuspendedRoundValid notice later that the character
    // was changed or replaced. A player without a custom character leaves the slot's old copy in
    // place.
    const CustomCharacter* c = m_SaveData.GetCustomSlotOfId(m_aPlayer[p].m_sCharaId);
    if (c && p < slot.customCount) slot.customs[p] = *c;
  }

  // Modes without a case, such as match and skins, are covered by the header and player records
  // alone.
  switch (r.m_nGameMode) {
    case GAMEMODE_TOURNAMENT:
    case GAMEMODE_FINAL_TOURNAMENT: {
      SuspendTournament& s = area.m_Tournament;
      std::memcpy(s.m_aucStats, m_aPlayer[0].m_aucStats, sizeof(s.m_aucStats));
      std::memcpy(s.m_aField, r.m_aField, sizeof(s.m_aField));
      std::memcpy(s.m_aucEntrantFlag, r.m_aucEntrantFlag, sizeof(s.m_aucEntrantFlag));
      s.m_usTournamentValue = r.m_usTournamentValue;
      // The final shares this slot but does not store the replay scratch record, and resuming
      // makes the same distinction.
      if (r.m_nGameMode == GAMEMODE_TOURNAMENT) s.m_Replay = *ReplayRecord::GetScratch();
      break;
    }
    case GAMEMODE_STROKE:
      // Stroke play for several players has its own slot. Without this test it would overwrite the
      // statistics and replay of the suspended single-player round.
      if (!multi) {
        SuspendStroke& s = area.m_Stroke;
        std::memcpy(s.m_aucStats, m_aPlayer[0].m_aucStats, sizeof(s.m_aucStats));
        s.m_Replay = *ReplayRecord::GetScratch();
      }
      break;
    case GAMEMODE_SURVIVAL: {
      SuspendSurvival& s = area.m_Survival;
      s.m_nStrokeLogCount = r.m_nStrokeLogCount;
      std::memcpy(s.m_aucStrokeLog, r.m_aucStrokeLog, sizeof(s.m_aucStrokeLog));
      break;
    }
    case GAMEMODE_BESTBALL: {
      SuspendBestBall& s = area.m_BestBall;
      std::memcpy(s.m_aucTeamHoled, r.m_aucTeamHoled, sizeof(s.m_aucTeamHoled));
      std::memcpy(s.m_adwTeamScore, r.m_adwTeamScore, sizeof(s.m_adwTeamScore));
      std::memcpy(s.m_adwTeamHoleResult, r.m_adwTeamHoleResult, sizeof(s.m_adwTeamHoleResult));
      break;
    }
    case GAMEMODE_FOURSOME: {
      SuspendFoursome& s = area.m_Foursome;
      s.m_dwCurTeam = r.m_dwCurTeam;
      std::memcpy(s.m_adwCurMember, r.m_adwCurMember, sizeof(s.m_adwCurMember));
      std::memcpy(s.m_adwTeam, r.m_adwTeam, sizeof(s.m_adwTeam));
      // The vectors are copied as raw floats, with the stored array's size setting the length, so
      // both sides must keep the same layout.
      std::memcpy(s.m_afTeamBall, r.m_avTeamBall, sizeof(s.m_afTeamBall));
      std::memcpy(s.m_adwTeamValue, r.m_adwTeamValue, sizeof(s.m_adwTeamValue));
      std::memcpy(s.m_aucTeamHoled, r.m_aucTeamHoled, sizeof(s.m_aucTeamHoled));
      std::memcpy(s.m_adwTeamWord, r.m_adwTeamWord, sizeof(s.m_adwTeamWord));
      for (int t = 0; t < 2; ++t)
        std::memcpy(s.m_afTeamMatrix[t], r.m_amTeamBall[t].m, sizeof(s.m_afTeamMatrix[t]));
      std::memcpy(s.m_adwTeamScore, r.m_adwTeamScore, sizeof(s.m_adwTeamScore));
      std::memcpy(s.m_adwTeamHoleResult, r.m_adwTeamHoleResult, sizeof(s.m_adwTeamHoleResult));
      break;
    }
    case GAMEMODE_SUDDENDEATH:
      area.m_SuddenDeath.m_nSuddenDeathValue = r.m_nSuddenDeathValue;
      break;
    default:
      break;
  }
}

// Acts only when m_ucResume is set. It checks the stored numbers but not the in-use flag or the
// custom characters; those are tested by IsSuspendedRoundValid.
void CGameState::ResumeSuspendedRound() {
  CRoundState& r = m_Round;
  if (!r.m_ucResume) return;
  SuspendArea& area = m_SaveData.m_Suspend;
  SuspendSlot slot;
  if (!FindSlot(area, r.m_nPlayStyle, r.m_nGameMode, &slot) || !StoredRoundFits(slot)) return;
  const bool multi = r.m_nPlayStyle == 1;
  // The header comes first because it can switch the mode to the final tournament, and the switch
  // below must see the restored mode.
  RestoreRoundState(slot.header);
  for (int p = 0; p < slot.playerCount; ++p) m_aPlayer[p].LoadFrom(&slot.players[p]);

  switch (r.m_nGameMode) {
    case GAMEMODE_TOURNAMENT:
    case GAMEMODE_FINAL_TOURNAMENT: {
      const SuspendTournament& s = area.m_Tournament;
      std::memcpy(m_aPlayer[0].m_aucStats, s.m_aucStats, sizeof(s.m_aucStats));
      std::memcpy(r.m_aField, s.m_aField, sizeof(s.m_aField));
      std::memcpy(r.m_aucEntrantFlag, s.m_aucEntrantFlag, sizeof(s.m_aucEntrantFlag));
      r.m_usTournamentValue = s.m_usTournamentValue;
      // Tests the mode after the header was restored, so a resumed final leaves the scratch record
      // alone, just as it was not stored.
      if (r.m_nGameMode == GAMEMODE_TOURNAMENT) ReplayRecord::LoadToScratch(&s.m_Replay);
      break;
    }
    case GAMEMODE_STROKE:
      if (!multi) {
        const SuspendStroke& s = area.m_Stroke;
        std::memcpy(m_aPlayer[0].m_aucStats, s.m_aucStats, sizeof(s.m_aucStats));
        ReplayRecord::LoadToScratch(&s.m_Replay);
      }
      break;
    case GAMEMODE_SURVIVAL: {
      const SuspendSurvival& s = area.m_Survival;
      // The count comes from the save file: keep it within the log.
      r.m_nStrokeLogCount = std::clamp<int32_t>(s.m_nStrokeLogCount, 0, sizeof(r.m_aucStrokeLog));
      std::memcpy(r.m_aucStrokeLog, s.m_aucStrokeLog, sizeof(s.m_aucStrokeLog));
      break;
    }
    case GAMEMODE_BESTBALL: {
      const SuspendBestBall& s = area.m_BestBall;
      std::memcpy(r.m_aucTeamHoled, s.m_aucTeamHoled, sizeof(s.m_aucTeamHoled));
      std::memcpy(r.m_adwTeamScore, s.m_adwTeamScore, sizeof(s.m_adwTeamScore));
      std::memcpy(r.m_adwTeamHoleResult, s.m_adwTeamHoleResult, sizeof(s.m_adwTeamHoleResult));
      break;
    }
    case GAMEMODE_FOURSOME: {
      const SuspendFoursome& s = area.m_Foursome;
      r.m_dwCurTeam = s.m_dwCurTeam & 1u;  // indexes the two teams
      // Masking keeps damaged save values within the two members of a team.
      for (int t = 0; t < 2; ++t) r.m_adwCurMember[t] = s.m_adwCurMember[t] & 1u;
      for (int t = 0; t < 2; ++t)
        for (int m = 0; m < 2; ++m) r.m_adwTeam[t][m] = s.m_adwTeam[t][m] & 3u;  // player numbers 0-3
      std::memcpy(r.m_avTeamBall, s.m_afTeamBall, sizeof(s.m_afTeamBall));
      std::memcpy(r.m_adwTeamValue, s.m_adwTeamValue, sizeof(s.m_adwTeamValue));
      std::memcpy(r.m_aucTeamHoled, s.m_aucTeamHoled, sizeof(s.m_aucTeamHoled));
      std::memcpy(r.m_adwTeamWord, s.m_adwTeamWord, sizeof(s.m_adwTeamWord));
      for (int t = 0; t < 2; ++t)
        std::memcpy(r.m_amTeamBall[t].m, s.m_afTeamMatrix[t], sizeof(s.m_afTeamMatrix[t]));
      std::memcpy(r.m_adwTeamScore, s.m_adwTeamScore, sizeof(s.m_adwTeamScore));
      std::memcpy(r.m_adwTeamHoleResult, s.m_adwTeamHoleResult, sizeof(s.m_adwTeamHoleResult));
      break;
    }
    case GAMEMODE_SUDDENDEATH:
      r.m_nSuddenDeathValue = area.m_SuddenDeath.m_nSuddenDeathValue;
      break;
    case GAMEMODE_SKINS: {
      // Stored winnings are any values: summed wide, the pot kept within its type.
      int64_t won = 0;
      // The pot is not stored but rebuilt: 100 for each hole up to the current one, less what the
      // players have won. On hole index 3 with 250 won, it is 400 - 250 = 150.
      for (int p = 0; p < std::min<int>(r.m_ucPlayerCount, 4); ++p) won += m_aPlayer[p].m_nSkins;
      r.m_nSkinsPot =
          static_cast<int32_t>(std::clamp<int64_t>((r.m_ucHole + 1) * 100 - won, INT32_MIN, INT32_MAX));
      break;
    }
    default:
      break;
  }
}

// Returns 1 when the round can be resumed, 0 when there is none, it is damaged or a custom
// character no longer matches, and -1 when only the course data is absent. Since -1 also counts as
// true, callers must compare the value.
int32_t CGameState::IsSuspendedRoundValid() const {
  SuspendSlot slot;
  if (!FindSlot(const_cast<SuspendArea&>(m_SaveData.m_Suspend), m_Round.m_nPlayStyle, m_Round.m_nGameMode,
                &slot))
    return 0;
  if (!slot.head->m_ucInUse || !StoredRoundFits(slot)) return 0;
  const int stored = std::min<int>(slot.header->m_ucPlayerCount, slot.playerCount);
  // Only players of the stored round are checked; the slot's spare records may hold anyone.
  for (int p = 0; p < stored; ++p) {
    const int id = slot.players[p].m_sCharaId;
    // Ids below the first custom id need no comparison with the save block.
    if (id < SAVE_CUSTOM_FIRST_ID) continue;
    const CustomCharacter* live = m_SaveData.GetCustomSlotOfId(id);
    if (!live || !live->m_ucInUse) return 0;
    // An existing character is not enough: it must still match the copy taken at suspension.
    // Players beyond customCount have no copy and pass once the character is in use.
    if (p < slot.customCount && !CSaveData::IsSameCustom(live, &slot.customs[p])) return 0;
  }
  return MasterData::IsCourseDataPresent(slot.header->m_ucCourse) ? 1 : -1;
}

// ---------------------------------------------------------------------------------------------
// Replay recording into the scratch record

void ReplayRecord::LoadToScratch(const ReplayRecord* record) { *GetScratch() = *record; }

// Copies name, values and look. If the id has no custom character, the record keeps what it held
// before.
void ReplayRecord::CopyCustom(int id, ReplayCustomCopy* record) {
  const CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(id);
  if (!c) return;
  std::memcpy(record->m_szName, c->m_szName, sizeof(record->m_szName));
  CopyValues(&record->m_Values, *c);
  std::memcpy(record->m_aucLook, c->m_aucLook, sizeof(record->m_aucLook));
}

// Overwrites the name, values and look of the character in the save block, so a caller that wants
// the player's own version back must keep a copy first.
void ReplayRecord::RestoreCustom(int id, const ReplayCustomCopy* record) {
  CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(id);
  if (!c) return;
  std::memcpy(c->m_szName, record->m_szName, sizeof(c->m_szName));
  RestoreValues(c, record->m_Values);
  std::memcpy(c->m_aucLook, record->m_aucLook, sizeof(c->m_aucLook));
}

// Fills the header part of the scratch record and leaves its shots untouched. The items arrive as
// m_ausItems and are kept in m_ausWord940, the same pairing GetReplayHeader uses.
void ReplayRecord::SetHeader(const ReplayHeader& h) {
  ReplayRecord* r = GetScratch();
  r->m_dwHeader = h.m_dwHeader;
  r->m_ucCourse = h.m_ucCourse;
  r->m_ucHole = h.m_ucHole;
  r->m_ucCharacter = h.m_ucCharacter;
  std::memcpy(r->m_aucByte924, h.m_aucByte924, sizeof(r->m_aucByte924));
  r->m_ucByte927 = h.m_ucByte927;
  std::memcpy(r->m_aucByte930, h.m_aucByte930, sizeof(r->m_aucByte930));
  std::memcpy(r->m_aucByte934, h.m_aucByte934, sizeof(r->m_aucByte934));
  std::memcpy(r->m_ausWord940, h.m_ausItems, sizeof(r->m_ausWord940));
  // Without a custom character the block is zeroed, so one from an earlier recording is not saved
  // along with this replay.
  if (IsCustomId(h.m_ucCharacter))
    CopyCustom(h.m_ucCharacter, &r->m_Custom);
  else
    std::memset(&r->m_Custom, 0, sizeof(r->m_Custom));
}

void ReplayRecord::SetShot(int n, const uint16_t values16[4], const uint32_t values32[6], uint16_t a,
                           uint16_t b) {
  // A shot number beyond the record is dropped and the shots already recorded stay. The other shot
  // setters follow the same rule, each filling its own part of shot n.
  if (!IsShot(n)) return;
  ReplayRecord* r = GetScratch();
  std::memcpy(r->m_aShot[n].m_ausValue, values16, sizeof(r->m_aShot[n].m_ausValue));
  std::memcpy(r->m_aShot[n].m_adwValue, values32, sizeof(r->m_aShot[n].m_adwValue));
  r->m_ausShotA[n] = a;
  r->m_ausShotB[n] = b;
}

void ReplayRecord::SetShotSwing(int n, const uint32_t words[10]) {
  if (IsShot(n))
    std::memcpy(GetScratch()->m_aShot[n].m_adwSwing, words, sizeof(GetScratch()->m_aShot[n].m_adwSwing));
}

void ReplayRecord::SetShotItems(int n, const uint16_t items[4]) {
  if (IsShot(n)) std::memcpy(GetScratch()->m_ausShotWords[n], items, sizeof(GetScratch()->m_ausShotWords[n]));
}

void ReplayRecord::SetShotValues(int n, uint32_t a, float f, uint32_t b) {
  if (!IsShot(n)) return;
  ReplayRecord* r = GetScratch();
  r->m_adwShotC[n] = a;
  r->m_afShotD[n] = f;
  r->m_adwShotE[n] = b;
}

// Keeps the character's values for each shot separately, for RestoreReplayShotCustom to put back
// under the same n. An unknown id or shot number changes nothing.
void ReplayRecord::SetShotCustom(int n, int id) {
  const CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(id);
  if (IsShot(n) && c) CopyValues(&GetScratch()->m_aShotCustom[n], *c);
}

// The result points into the saved replay, not the scratch record, and is null for a bad slot or
// shot number. It does not tell whether the slot is in use.
const uint32_t* ReplayRecord::GetShotSwing(int slot, int n) {
  if (!IsReplaySlot(slot) || !IsShot(n)) return nullptr;
  return g_pGameState->m_SaveData.GetReplay(slot)->m_aShot[n].m_adwSwing;
}

// ---------------------------------------------------------------------------------------------
// Replay slots of the save block

void CSaveData::SaveReplay(int slot, float value, uint8_t scoreClass) {
  if (!IsReplaySlot(slot)) return;
  ReplayRecord& r = m_aReplay[slot];
  // The whole scratch record is copied first; the rank, class, flags and date must follow, or the
  // copy would overwrite them.
  r = *ReplayRecord::GetScratch();
  r.m_fRank = value;
  r.m_ucScoreClass = scoreClass;
  r.m_ucFlags = 1;
  ConsoleClockRead(r.m_aucDate);
}

// Turns the score class back into a stroke count for the given par. On a par 4, class 1 gives 1
// stroke, class 4 gives 3, class 6 gives 4 and class 8 gives 6. Class 0 is 1 stroke on any par,
// and 255 gives 0.
int CSaveData::GetReplayStrokes(int slot, int par) const {
  if (!IsReplaySlot(slot)) return 0;
  const int c = m_aReplay[slot].m_ucScoreClass;
  switch (c) {
    case 0:
      return 1;
    case 1:
      return par - 3;
    case 2:
    case 3:
      return par - 2;
    case 4:
    case 5:
      return par - 1;
    case 6:
      return par;
    case 7:
      return par + 1;
    case 8:
      return par + 2;
    case 9:
      return par + 3;
    case 255:
      return 0;
    default:
      return c + par - 7;
  }
}

// Takes the first free unlocked slot, otherwise the least valuable unlocked replay. Returns -1 if
// none qualifies, for instance when all are locked, so the result must be checked before use.
int CSaveData::ChooseReplaySlot() const {
  // A locked replay whose course data is missing reads as free, but the player protected it: it is
  // never taken for a new replay.
  for (int slot = 0; slot < SAVE_REPLAYS; ++slot) {
    if (!IsReplayUsed(slot) && !IsReplayLocked(slot)) return slot;
  }
  int best = -1;
  int bestClass = -1;
  float bestRank = 0.0f;
  for (int slot = 0; slot < SAVE_REPLAYS; ++slot) {
    if (IsReplayLocked(slot)) continue;
    // Read as signed, class 255 becomes -1 and sorts below the ordinary classes instead of above
    // them.
    const int c = static_cast<int8_t>(m_aReplay[slot].m_ucScoreClass);
    const float rank = m_aReplay[slot].m_fRank;
    // The highest class goes first, and among equals the lowest rank. Classes 6, 8 and 8 with
    // ranks 5, 9 and 4 give up the third slot.
    if (c > bestClass || (c == bestClass && rank < bestRank)) {
      best = slot;
      bestClass = c;
      bestRank = rank;
    }
  }
  return best;
}

ReplayCustomCopy* CSaveData::GetReplayCustom(int slot) {
  return IsReplaySlot(slot) ? &m_aReplay[slot].m_Custom : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Replay playback

namespace {

// Returns null when the round's replay slot is out of range. The playback readers below test for
// this and then give empty results.
const ReplayRecord* WatchedReplay(const CRoundState& round) {
  return IsReplaySlot(round.m_nReplaySlot) ? &g_pGameState->m_SaveData.m_aReplay[round.m_nReplaySlot]
                                           : nullptr;
}

}  // namespace

void CRoundState::GetReplayHeader(ReplayHeader* h, ReplayCustomCopy* custom) const {
  const ReplayRecord* r = WatchedReplay(*this);
  *h = ReplayHeader{};
  // The outputs are cleared before the replay is looked up, so the caller gets zeros, not old
  // data, when none is being watched. custom may be null.
  if (custom) std::memset(custom, 0, sizeof(*custom));
  if (!r) return;
  h->m_dwHeader = r->m_dwHeader;
  h->m_ucCourse = r->m_ucCourse;
  h->m_ucHole = r->m_ucHole;
  h->m_ucCharacter = r->m_ucCharacter;
  std::memcpy(h->m_aucByte924, r->m_aucByte924, sizeof(h->m_aucByte924));
  h->m_ucByte927 = r->m_ucByte927;
  std::memcpy(h->m_aucByte930, r->m_aucByte930, sizeof(h->m_aucByte930));
  std::memcpy(h->m_aucByte934, r->m_aucByte934, sizeof(h->m_aucByte934));
  std::memcpy(h->m_ausItems, r->m_ausWord940, sizeof(h->m_ausItems));
  if (custom) *custom = r->m_Custom;
}

const ReplayShot* CRoundState::GetReplayShot(int n) const {
  // The replay input asks by stroke count, which can pass the ten recorded shots.
  const ReplayRecord* r = WatchedReplay(*this);
  return (r && IsShot(n)) ? &r->m_aShot[n] : nullptr;
}

// The pointer leads to four item words inside the saved replay, or is null when there is no such
// shot.
const uint16_t* CRoundState::GetReplayShotItems(int n) const {
  const ReplayRecord* r = WatchedReplay(*this);
  return (r && IsShot(n)) ? r->m_ausShotWords[n] : nullptr;
}

void CRoundState::GetReplayShotValues(int n, uint32_t* a, float* f, uint32_t* b) const {
  const ReplayRecord* r = WatchedReplay(*this);
  // All three outputs are written either way, with zeros when the replay or shot does not exist,
  // so callers need not preset them.
  const bool ok = r && IsShot(n);
  *a = ok ? r->m_adwShotC[n] : 0;
  *f = ok ? r->m_afShotD[n] : 0.0f;
  *b = ok ? r->m_adwShotE[n] : 0;
}

// Although const for the round, this changes the character in the save block. Only its base and
// growth values are replaced, and nothing happens if the replay, shot or character is not found.
void CRoundState::RestoreReplayShotCustom(int n, int id) const {
  const ReplayRecord* r = WatchedReplay(*this);
  CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(id);
  if (r && c && IsShot(n)) RestoreValues(c, r->m_aShotCustom[n]);
}
