/*
 * Implements the in-memory side of the system save block: defaults, unlock bits, item experience,
 * custom golfers, replay flags, tournament places, a counter and the survival ranking. The
 * instance methods change the fields of their own block directly, while the static flag wrappers
 * reach the block held by g_pGameState. Custom golfers are addressed by slot (0-3) or by character
 * id (13-16), and GetCustomSlotOfId turns the second into the first. Ids and unlock bit numbers
 * are range-checked here, but slots and other table indexes are used as given, so callers must
 * keep them within the arrays.
 */
#include "Game/GameData/SaveData.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"

namespace {

ReplayRecord s_scratchReplay;

// Writes a 16-bit value into a byte array; memcpy avoids any alignment or aliasing demand on the
// address.
void PutI16(uint8_t* at, int16_t value) { std::memcpy(at, &value, sizeof(value)); }

// Copies a text of at most size - 1 bytes (up to its terminator) and zero-pads the rest of the field.
void CopyName(char* dest, size_t size, const char* src, size_t srcLimit) {
  // One byte is held back for the terminator, and srcLimit stops the scan in a source that has
  // none: a full 32-byte name copied to a 32-byte field keeps 31 characters.
  const size_t n = std::min(strnlen(src, srcLimit), size - 1);
  std::memset(dest, 0, size);
  std::memcpy(dest, src, n);
}

}  // namespace

ReplayRecord* ReplayRecord::GetScratch() { return &s_scratchReplay; }

void ReplayRecord::ClearScratch() { std::memset(&s_scratchReplay, 0, sizeof(s_scratchReplay)); }

// The order matters: SetDefaults zeroes the whole block, custom slots included, so the slots can
// only get their starting values afterwards.
CSaveData::CSaveData() {
  SetDefaults();
  for (int slot = 0; slot < SAVE_CUSTOM_SLOTS; ++slot) ResetCustomSlot(slot);
}

void CSaveData::SetDefaults() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  // With the offsets used by the wrappers below, 30 and 34 open courses 0 and 4, and 171, 172, 210
  // and 211 give items 1, 2, 40 and 41.
  static const int kDefaultBits[] = {0, 7, 30, 34, 700, 171, 210, 172, 211, 450};
  for (int bit : kDefaultBits) SetBit(bit, 1);
  for (int bit = 451; bit <= 549; ++bit) SetBit(bit, 0);
  for (int bit = 440; bit <= 449; ++bit) SetBit(bit, 0);
  m_Options.m_ucShotUnit = 0;
  m_Options.m_ucPuttUnit = 1;
  m_Options.m_ucMusic = 1;
  m_Options.m_ucSoundEffects = 1;
  m_Options.m_cBrightness = 0;
  m_Options.m_ucDefaultOne = 1;
  m_Options.m_ucAutoSave = 1;
  m_dwSize = SAVE_DATA_SIZE;
}

// Leaves the slot free, as the memset also clears m_ucInUse, but with its base values already in
// place.
void CSaveData::ResetCustomSlot(int slot) {
  CustomCharacter& c = m_aCustom[slot];
  std::memset(&c, 0, sizeof(c));
  c.m_dwTwo = 2;
  static const uint16_t kBase[7] = {90, 90, 90, 80, 90, 80, 30};
  std::memcpy(c.m_ausBase, kBase, sizeof(kBase));
  // The first ten holes of the edit course count as achieved.
  for (int hole = 0; hole < 10; ++hole) c.m_aucAchieve[7][hole][0][0] = 1;
  // The look bytes hold 16-bit values at these offsets; the last one, at 58, fills the final two
  // bytes of the 60-byte array.
  PutI16(&c.m_aucLook[10], -1);
  PutI16(&c.m_aucLook[54], -1);
  PutI16(&c.m_aucLook[56], -1);
  PutI16(&c.m_aucLook[58], -1);
  PutI16(&c.m_aucLook[42], 1);
}

// ---------------------------------------------------------------------------------------------
// Unlock bits

int CSaveData::TestBit(int n) const {
  // A number outside 0-1023 reads as clear. Bit 171 is found in byte 21 (171 >> 3) at position 3
  // (171 & 7).
  if (n < 0 || n >= SAVE_UNLOCK_BITS) return 0;
  return (m_aucUnlock[n >> 3] >> (n & 7)) & 1;
}

void CSaveData::SetBit(int n, int on) {
  // Out-of-range numbers are ignored, which keeps the write inside the 128 unlock bytes.
  if (n < 0 || n >= SAVE_UNLOCK_BITS) return;
  const uint8_t mask = static_cast<uint8_t>(1u << (n & 7));
  if (on)
    m_aucUnlock[n >> 3] |= mask;
  else
    m_aucUnlock[n >> 3] &= static_cast<uint8_t>(~mask);
}

void CSaveData::SetAllUnlocks(int on) {
  // Both ends are inclusive: 30-36 are courses 0-6 and 170-281 are the 112 items. Tournament and
  // episode flags lie outside these ranges and keep their state.
  static const int kRanges[][2] = {{0, 12}, {30, 36}, {170, 281}, {450, 549}, {440, 449}};
  for (const auto& range : kRanges)
    for (int bit = range[0]; bit <= range[1]; ++bit) SetBit(bit, on);
}

int CSaveData::IsFlagSet(int n) { return g_pGameState->m_SaveData.TestBit(n); }
int CSaveData::IsItemOwned(int item) { return g_pGameState->m_SaveData.TestBit(170 + item); }

// The unlock bit alone is not enough; the master data must also report the course as present.
bool CSaveData::IsCourseOpen(int course) {
  return MasterData::IsCoursePresent(course) && g_pGameState->m_SaveData.TestBit(30 + course);
}

// One bit per tournament from 570 on; t has to stay below 50, because the episode flags begin at
// 620.
void CSaveData::SetTournamentFlag(int t, int on) { g_pGameState->m_SaveData.SetBit(570 + t, on); }
int CSaveData::GetTournamentFlag(int t) { return g_pGameState->m_SaveData.TestBit(570 + t); }
// Two bits per episode, so f is 0 or 1: episode 3, flag 1 is bit 627. From e = 34 on the pair
// would run into bit 689, which has its own accessors.
void CSaveData::SetEpisodeFlag(int e, int f, int on) { g_pGameState->m_SaveData.SetBit(620 + 2 * e + f, on); }
int CSaveData::GetEpisodeFlag(int e, int f) { return g_pGameState->m_SaveData.TestBit(620 + 2 * e + f); }
void CSaveData::SetFlag689(int on) { g_pGameState->m_SaveData.SetBit(689, on); }
int CSaveData::GetFlag689() { return g_pGameState->m_SaveData.TestBit(689); }
void CSaveData::SetFlag800(int on) { g_pGameState->m_SaveData.SetBit(800, on); }
int CSaveData::GetFlag800() { return g_pGameState->m_SaveData.TestBit(800); }

// ---------------------------------------------------------------------------------------------
// Item experience

int CSaveData::GetItemExpMax(int item) {
  // Items without a master record (100-111) have no levels: their maximum is 0.
  return MasterData::GetItemExpPerLevel(item) * MasterData::GetItemLevels(item);
}

// The table is flat with 112 items per golfer: golfer 2, item 5 is entry 229.
int CSaveData::GetExp(int golfer, int item) const { return m_aExp[golfer * SAVE_EXP_ITEMS + item].m_usExp; }

void CSaveData::SetExp(int golfer, int item, int value) {
  // An item whose maximum is 0 therefore stays at 0 whatever amount is added. AddExp gets the same
  // limit by going through here.
  const int max = GetItemExpMax(item);
  m_aExp[golfer * SAVE_EXP_ITEMS + item].m_usExp = static_cast<uint16_t>(value > max ? max : value);
}

void CSaveData::AddExp(int golfer, int item, int delta) {
  SetExp(golfer, item, GetExp(golfer, item) + delta);
}

// A free slot reads as 0 even if its table holds values, whereas the two setters below write to a
// slot whether or not it is in use, and without the item maximum.
int CSaveData::GetCustomExp(int id, int item) const {
  const CustomCharacter* c = GetCustomSlotOfId(id);
  return (c && c->m_ucInUse) ? c->m_aExp[item].m_usExp : 0;
}

void CSaveData::SetCustomExp(int id, int item, int value) {
  if (CustomCharacter* c = GetCustomSlotOfId(id)) c->m_aExp[item].m_usExp = static_cast<uint16_t>(value);
}

void CSaveData::AddCustomExp(int id, int item, int delta) {
  if (CustomCharacter* c = GetCustomSlotOfId(id))
    c->m_aExp[item].m_usExp = static_cast<uint16_t>(c->m_aExp[item].m_usExp + delta);
}

// ---------------------------------------------------------------------------------------------
// Custom slots

CustomCharacter* CSaveData::GetCustomCharacter(int slot) { return &m_aCustom[slot]; }
bool CSaveData::IsCustomSlotUsed(int slot) const { return m_aCustom[slot].m_ucInUse != 0; }

// Id 15 gives slot 2. Stock golfer ids yield null, and the id-based methods rely on that to answer
// with a default or do nothing.
CustomCharacter* CSaveData::GetCustomSlotOfId(int id) {
  return (id >= SAVE_CUSTOM_FIRST_ID && id < SAVE_CUSTOM_FIRST_ID + SAVE_CUSTOM_SLOTS)
             ? &m_aCustom[id - SAVE_CUSTOM_FIRST_ID]
             : nullptr;
}

const CustomCharacter* CSaveData::GetCustomSlotOfId(int id) const {
  // Shares the range check with the non-const overload, which only forms a pointer and modifies
  // nothing.
  return const_cast<CSaveData*>(this)->GetCustomSlotOfId(id);
}

bool CSaveData::IsCustomIdUsed(int id) const {
  const CustomCharacter* c = GetCustomSlotOfId(id);
  return c && c->m_ucInUse;
}

const char* CSaveData::GetCustomName(int slot) const { return m_aCustom[slot].m_szName; }

uint8_t* CSaveData::GetCustomLook(int id) {
  CustomCharacter* c = GetCustomSlotOfId(id);
  return c ? c->m_aucLook : nullptr;
}

int CSaveData::GetCustomStat(int id, int k) const {
  const CustomCharacter* c = GetCustomSlotOfId(id);
  // -1 marks an id that is no custom golfer, since 0 can be a real stored value.
  return c ? c->m_ausGrowth[k] : -1;
}

void CSaveData::SetCustomStat(int id, int k, int v) {
  if (CustomCharacter* c = GetCustomSlotOfId(id)) c->m_ausGrowth[k] = static_cast<uint16_t>(v);
}

int CSaveData::GetCustomPoints(int id) const {
  const CustomCharacter* c = GetCustomSlotOfId(id);
  return c ? c->m_usPoints : -1;
}

void CSaveData::SetCustomPoints(int id, int v) {
  if (CustomCharacter* c = GetCustomSlotOfId(id)) c->m_usPoints = static_cast<uint16_t>(v);
}

int CSaveData::CountCustomFlags(int id) const {
  const CustomCharacter* c = GetCustomSlotOfId(id);
  if (!c) return 0;
  int count = 0;
  // Stops before course index 7, whose first ten holes ResetCustomSlot marks in advance, so a
  // freshly reset slot counts 0. The highest possible count is 7 x 18 x 2 x 2 = 504.
  for (int course = 0; course < 7; ++course)
    for (const auto& hole : c->m_aucAchieve[course])
      for (const auto& variant : hole)
        for (uint8_t flag : variant) count += flag != 0;
  return count;
}

int CSaveData::GetCustomGrid(int id, int course, int hole, int variant, int k) const {
  const CustomCharacter* c = GetCustomSlotOfId(id);
  return c ? c->m_aucAchieve[course][hole][variant][k] : 0;
}

// Identity rests on the creation stamp alone, so a golfer still matches its copy after the name or
// stats have changed.
bool CSaveData::IsSameCustom(const CustomCharacter* a, const CustomCharacter* b) {
  // Byte 4 of the clock record is always zero and not compared.
  for (int i = 0; i < 8; ++i) {
    if (i != 4 && a->m_aucStamp[i] != b->m_aucStamp[i]) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Records, replays, places, counter, survival ranking

CourseRecord* CSaveData::GetRecord(int course) { return &m_aRecord[course]; }
ReplayRecord* CSaveData::GetReplay(int slot) { return &m_aReplay[slot]; }

bool CSaveData::IsReplayUsed(int slot) const {
  const ReplayRecord& r = m_aReplay[slot];
  // A recorded replay also counts as unused while the data of its course is absent.
  return (r.m_ucFlags & 1) && MasterData::IsCourseDataPresent(r.m_ucCourse);
}

bool CSaveData::IsReplayLocked(int slot) const { return (m_aReplay[slot].m_ucFlags & 2) != 0; }
// Flips bit 1 only, so the in-use bit survives: flags 1 become 3, then 1 again.
void CSaveData::ToggleReplayLock(int slot) { m_aReplay[slot].m_ucFlags ^= 2; }

int CSaveData::GetBestPlace(int t) const {
  // -1 stands for the tournament of the current round; SetBestPlace follows the same convention.
  if (t == -1) t = g_pGameState->m_Round.m_ucTournament;
  return m_asBestPlace[t];
}

void CSaveData::SetBestPlace(int t, int v) {
  if (t == -1) t = g_pGameState->m_Round.m_ucTournament;
  m_asBestPlace[t] = static_cast<int16_t>(v);
}

void CSaveData::SetCounter(int v) { m_usCounter = static_cast<uint16_t>(v); }
void CSaveData::AddCounter(int v) { m_usCounter = static_cast<uint16_t>(m_usCounter + v); }
int CSaveData::GetCounter() const { return m_usCounter; }

void CSaveData::AddSurvivalResult(int result) {
  // Empty entries hold 0, so accepting only results from 1 up lets a new result sort ahead of
  // them.
  if (result < 1) return;
  int at = 0;
  while (at < 5 && m_aSurvival[at].m_sResult > result) ++at;
  if (at == 5) return;
  // The list runs from highest to lowest, and a tie goes ahead of the older entry. At index 1,
  // three entries move down and the fifth drops out; at index 4 nothing moves. The ranges overlap,
  // hence memmove.
  std::memmove(&m_aSurvival[at + 1], &m_aSurvival[at], sizeof(SurvivalEntry) * (4 - at));
  SurvivalEntry& entry = m_aSurvival[at];
  entry.m_sResult = static_cast<int16_t>(result);
  // The survival round is played by player 0; a stock golfer's short name is shorter than the
  // 32-byte field, so only the text up to its terminator is copied.
  const int id = g_pGameState->m_aPlayer[0].m_sCharaId;
  if (const CustomCharacter* c = GetCustomSlotOfId(id))
    CopyName(entry.m_szName, sizeof(entry.m_szName), c->m_szName, sizeof(c->m_szName));
  else
    CopyName(entry.m_szName, sizeof(entry.m_szName), MasterData::GetCharacterShortName(id),
             sizeof(entry.m_szName));
}
