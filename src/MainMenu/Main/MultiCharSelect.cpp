// The golfer selection for several players.
#include "MainMenu/Main/MultiCharSelect.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PlaySe.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Lets up to four players pick golfer, colour and equipment one after another. The shared state's
// current player says whose turn it is, and Mode() whether the grid or the equipment slots take
// input. m_nCurrent is a grid cell in the first stage and a slot in the second, where m_nCursor3
// holds the cell. HandleGolferPad and HandleItemPad poll the controllers, the two Read methods act
// on a press and return a sound id, and BeginTurn switches players. When a mode leads off the
// screen, Finish picks the next menu from it.
constexpr int kGlow = 68, kStrength = 74, kBadges = 76;

CGameState* State() { return g_pGameState; }
MenuSharedState* Shared() { return g_pMenuSharedState; }
CMenuGuideState* Guide() { return g_pMenuGuideState; }

// Falls back to player 0 without shared state or with a number outside 0 to 3, so the result can
// index the four-player arrays.
int Current() {
  const int p = Shared() ? Shared()->m_nCurrentPlayer : 0;
  return p >= 0 && p < 4 ? p : 0;
}
CPlayerState* Player(int p) { return State() ? &State()->m_aPlayer[p] : nullptr; }

bool IsCustomInUse(int chara) { return State() && State()->m_SaveData.IsCustomIdUsed(chara); }

int Gender(int chara) {
  if (chara >= 13 && chara <= 16) {
    const std::uint8_t* look = State() ? State()->m_SaveData.GetCustomLook(chara) : nullptr;
    // A custom golfer's gender is the first two bytes of its look, low byte first; without a look
    // it counts as 0.
    return look ? look[0] | look[1] << 8 : 0;
  }
  return MasterData::GetCharacterGender(chara);
}

bool IsWomensClub(int item) { return item == 34 || item == 38 || item == 39; }

// The grid cell of a golfer: custom ids 13-16 the first four cells, stock golfers by display order.
int CellOf(int chara) {
  if (chara >= 13 && chara <= 16) return chara - 13;
  for (int p = 4; p < 17; ++p)
    if (CharSelect_OrderToChara(p) == chara) return p;
  // An id found nowhere lands on cell 0, which is also the cell of custom golfer 13.
  return 0;
}

// The grid rows are the one-player screen's; the info panel has a computer player's back and frame,
// and the strength labels sit beside the player number.
std::vector<MenuLayoutEntry> BuildLayout() {
  std::vector<MenuLayoutEntry> rows(CharSelectLayout, CharSelectLayout + CCharSelect::kPanel);
  auto add = [&rows](const char* name, int x, int y, int w, int h, float depth, std::uint8_t alpha) {
    rows.push_back({name,
                    static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y),
                    static_cast<std::int16_t>(w),
                    static_cast<std::int16_t>(h),
                    depth,
                    0,
                    0,
                    0,
                    0,
                    {255, 255, 255, alpha}});
  };
  add("01_060_waku", 220, 116, 180, 26, 2.1f, 255);
  add("01_006_parts_d01", 220, 116, 180, 26, 2.1f, 255);
  add("01_062_sitaji", 222, 118, 176, 22, 2.0f, 153);
  add("01_007_parts_d02", 222, 118, 176, 22, 2.0f, 153);
  add("01_061_back", 222, 118, 176, 22, 2.0f, 153);
  add("01_061_wakuA", 220, 116, 180, 26, 2.1f, 255);
  // These six rows start at kGlow (68), the two strength labels follow at kStrength (74) and the
  // badges at kBadges (76). Adding or removing a row above means changing those constants too.
  rows.insert(rows.end(), CharSelectLayout + 67, CharSelectLayout + 73);  // highlight and name plate
  add("01_064_normal", 302, 66, 64, 20, 2.5f, 255);
  add("01_063_hard", 302, 66, 64, 20, 2.5f, 255);
  rows.insert(rows.end(), CharSelectLayout + 73, CharSelectLayout + 77);  // colour badges
  for (std::size_t i = 0; i < rows.size(); ++i) {
    MenuLayoutEntry& e = rows[i];
    if (i == kGlow) continue;  // the highlight fades by itself
    // Row 0 comes in first and goes out last: it starts at 10 and 20, the other rows at 20 and 10.
    e.inStart = i == 0 ? 10.0f : 20.0f;
    e.outStart = i == 0 ? 20.0f : 10.0f;
    e.frames = 10.0f;
  }
  return rows;
}

}  // namespace

const CharSelectShape& MultiCharSelectShape() {
  // The shape keeps a bare pointer into this vector, so the vector has to be static as well and
  // must not change once built.
  static const std::vector<MenuLayoutEntry> rows = BuildLayout();
  static const CharSelectShape shape = {rows.data(),
                                        "CMultiCharSelect",
                                        static_cast<int>(rows.size()),
                                        6,
                                        kGlow,
                                        kStrength,
                                        kBadges,
                                        {{390, 74}, {315, 74}, {346, 74}},
                                        -224.0f};
  return shape;
}

// Only players before p block a colour, so an earlier player keeps theirs and a later one gives
// way. If start is taken the search goes up to 3 without wrapping, then down from start: with 2
// and 3 taken, start 2 gives 1. For p up to 3 at most three colours are taken, so one is always
// free.
int MultiCharSelect_FreeColour(int chara, int p, int start, const std::int16_t charas[4],
                               const std::int16_t colours[4]) {
  bool taken[4] = {};
  for (int q = 0; q < p && q < 4; ++q)
    if (charas[q] == chara && colours[q] >= 0 && colours[q] < 4) taken[colours[q]] = true;
  // Brings any start into 0 to 3, negative ones too: 4 becomes 0 and -1 becomes 3.
  start = ((start % 4) + 4) % 4;
  if (!taken[start]) return start;
  for (int c = start + 1; c < 4; ++c)
    if (!taken[c]) return c;
  for (int c = start - 1; c >= 0; --c)
    if (!taken[c]) return c;
  return start;
}

void CMultiCharSelect::Sound(int bank, int id) { PlaySe(bank, id); }

bool CMultiCharSelect::MayOperate(int c) const {
  if (!MenuPad_IsActive(c)) return false;
  const CPlayerState* player = Player(Current());
  const bool several = State() && State()->m_Round.m_nPlayStyle == 1;
  // A person's turn answers only that person's controller.
  if (several && player && player->m_sMinusOne == -1) return c == player->m_sPad;
  return true;
}

void CMultiCharSelect::CheckColour(int start) {
  MenuSharedState* shared = Shared();
  const int p = Current();
  if (!shared || !State() || m_nCurrent < 4 || !IsUnlocked(m_nCurrent)) return;
  std::int16_t charas[4];
  for (int q = 0; q < 4; ++q) charas[q] = State()->m_aPlayer[q].m_sCharaId;
  // The player's golfer comes from the grid cell, because m_sCharaId is not written until the
  // choice is confirmed.
  const int chara = CharSelect_OrderToChara(m_nCurrent);
  shared->m_anColorVariant[p] = static_cast<std::int16_t>(
      MultiCharSelect_FreeColour(chara, p, start, charas, shared->m_anColorVariant));
  PlaceColourMarker();
}

// Callers that want the colour checked call CheckColour afterwards, since it works on the current
// player set here.
void CMultiCharSelect::BeginTurn(int p) {
  if (MenuSharedState* shared = Shared()) shared->m_nCurrentPlayer = p;
  const CPlayerState* player = Player(p);
  const int cell = player ? CellOf(player->m_sCharaId) : 0;
  // The cells the last player stood on get their plain tint back before the cursors move;
  // afterwards their numbers are lost.
  SetCellColour(m_nCurrent, CColor(255, 255, 255, 153));
  SetCellColour(m_nCursor3, CColor(255, 255, 255, 153));
  // The equipment stage hands back to the golfer grid on the saved cell.
  m_nCursor3 = static_cast<std::int16_t>(cell);
  if (Mode() == kGolfer) m_nCurrent = static_cast<std::int16_t>(cell);
  m_Highlight = m_aColor[5 + p];
  ColourPanel(m_Highlight);
  if (player)
    for (int s = 0; s < 4; ++s) {
      const int id = player->m_asItem[s];
      // Position 0 means an empty slot and items count from 1: if a slot's range begins at id 10,
      // item 12 is position 3.
      m_anEquipPos[s] = static_cast<std::uint16_t>(id == 0 ? 0 : id - CharSelect_GetItemRange(s, false) + 1);
    }
  char number[4];
  std::snprintf(number, sizeof number, "%d", p + 1);
  m_aString[1].SetString(number);
  if (CMenuGuideState* guide = Guide()) {
    guide->m_nShownPlayer = static_cast<std::int16_t>(p);
    guide->m_bRefresh = 1;
  }
  m_nPrevious = -1;
  ShowNamePlate();
  AppLog("multi golfer select: player %d's turn\n", p + 1);
}

// Returns the sound to play, -1 when nothing was pressed, or -2 when a press was used up silently.
// Anything but -1 ends the caller's polling for the frame.
int CMultiCharSelect::ReadGolferPad(int c) {
  const int p = Current();
  if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
    if (m_nCurrent < 4) {
      if (State()) {
        State()->m_Round.m_cCurPlayer = static_cast<std::int8_t>(p);
        State()->m_aPlayer[p].m_sCharaId = static_cast<std::int16_t>(m_nCurrent + 13);
        State()->m_aPlayer[p].m_sVariant = 0;
      }
      // A custom golfer not yet in use goes to the editor instead of the equipment stage; its id
      // is already stored in the player record by then.
      if (!IsCustomInUse(m_nCurrent + 13)) {
        Mode() = kEditor;
        m_bLeave = 1;
        return 3;
      }
      Mode() = kEquipment;
      AppLog("multi golfer select: player %d chose golfer %d\n", p + 1, m_nCurrent + 13);
      return 1;
    }
    if (!IsUnlocked(m_nCurrent)) return -2;  // a locked golfer: taken, but nothing happens
    if (State()) {
      State()->m_Round.m_cCurPlayer = static_cast<std::int8_t>(p);
      State()->m_aPlayer[p].m_sCharaId = static_cast<std::int16_t>(CharSelect_OrderToChara(m_nCurrent));
      State()->m_aPlayer[p].m_sVariant = Shared() ? Shared()->m_anColorVariant[p] : 0;
    }
    Mode() = kEquipment;
    AppLog("multi golfer select: player %d chose golfer %d\n", p + 1, CharSelect_OrderToChara(m_nCurrent));
    return 1;
  }
  if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
    // Going back from the first player leaves the screen; from a later one it reopens the turn of
    // the player before.
    if (p - 1 < 0) {
      if (Shared()) Shared()->m_nCurrentPlayer = 0;
      Mode() = kLeaving;
      m_bLeave = 1;
      for (int i = kBadges; i < kMaxSprites; ++i) m_aSprite[i].SetVisible(0);
      return 8;
    }
    BeginTurn(p - 1);
    CheckColour(Shared() ? Shared()->m_anColorVariant[p - 1] : 0);
    return 2;
  }
  if (PadRepeat(c, 6, 1, kFirstDelay, kRepeatDelay)) {
    if (m_nCurrent < 4 || !IsUnlocked(m_nCurrent)) return -2;
    CheckColour((Shared() ? Shared()->m_anColorVariant[p] : 0) + 1);
    return 4;
  }
  if (PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay) || PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay)) {
    // The upper row is cells 0 to 8 and the lower 9 to 16, so 1 pairs with 9 and 8 with 16. Cell 0
    // has no partner; adding 8 would land it in its own row.
    if (m_nCurrent == 0) return -2;
    m_nCurrent = static_cast<std::int16_t>(m_nCurrent <= 8 ? m_nCurrent + 8 : m_nCurrent - 8);
    return 0;
  }
  if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay)) {
    int n = m_nCurrent - 1;
    // Wraps within the row: 9 goes to 16 and 0 to 8. This test must come before the -1 test, or 0
    // would become 8 and then 16.
    if (n == 8) n = 16;
    if (n == -1) n = 8;
    m_nCurrent = static_cast<std::int16_t>(n);
    return 0;
  }
  if (PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay)) {
    int n = m_nCurrent + 1;
    // The order matters here too: 16 goes to 17 and then 9, which a later test for 9 would turn
    // into 0.
    if (n == 9) n = 0;
    if (n == 17) n = 9;
    m_nCurrent = static_cast<std::int16_t>(n);
    return 0;
  }
  return -1;
}

void CMultiCharSelect::HandleGolferPad() {
  CMenuGuideState* guide = Guide();
  if ((guide && guide->m_bWarningRequest) || Mode() == kLeaving || m_nPhase >= 2) return;
  const std::int16_t before = m_nCurrent;
  int se = -1;
  for (int c = 0; c < 8 && se == -1; ++c)
    if (MayOperate(c)) se = ReadGolferPad(c);
  PadRepeatTick(0);
  // Another golfer may have its current colour taken by an earlier player, so each move on the
  // grid looks for a free one again.
  if (Mode() == kGolfer && m_nCurrent != before)
    CheckColour(Shared() ? Shared()->m_anColorVariant[Current()] : 0);
  if (se >= 0) Sound(1, se);
}

int CMultiCharSelect::ReadItemPad(int c) {
  CMenuGuideState* guide = Guide();
  const int p = Current();
  CPlayerState* player = Player(p);
  if (PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay)) {
    m_nCurrent = static_cast<std::int16_t>(m_nCurrent - 1 < 0 ? 3 : m_nCurrent - 1);
    return 0;
  }
  if (PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay)) {
    m_nCurrent = static_cast<std::int16_t>(m_nCurrent + 1 > 3 ? 0 : m_nCurrent + 1);
    return 0;
  }
  for (int button : {2, 3}) {
    if (!PadRepeat(c, button, 0, kFirstDelay, kRepeatDelay)) continue;
    // An accessory slot sounds only when it was or becomes non-empty.
    const int slot = m_nCurrent;
    // Read before CycleItem changes the slot, so that emptying an accessory slot still sounds.
    const bool wasSet = player && player->m_asItem[slot] != 0;
    if (!CycleItem(slot, button == 3)) return -2;
    return slot < 2 || wasSet || (player && player->m_asItem[slot] != 0) ? 4 : -2;
  }
  if (PadRepeat(c, 4, 1, kFirstDelay, kRepeatDelay)) {
    // The mode stays kEquipment, which sends GetNextMenu to 17 and makes Finish store the slot
    // under the cursor.
    m_bLeave = 1;
    return 3;
  }
  if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
    Mode() = kGolfer;
    return 2;
  }
  if (!PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) return -1;
  if (!IsSelectable()) {
    if (guide) {
      guide->m_bWarningRequest = 1;
      guide->m_nWarningKind = 0;
    }
    return 2;
  }
  // Clubs 34, 38 and 39 are refused for a golfer of gender 0: warning kind 2 is raised and the
  // stage stays as it is.
  if (player && IsWomensClub(player->m_asItem[0]) && Gender(GetSelectedChara()) == 0) {
    if (guide) {
      guide->m_bWarningRequest = 1;
      guide->m_nWarningKind = 2;
    }
    return 2;
  }
  if (player) {
    // The golfer is taken from m_nCursor3, as m_nCurrent is an equipment slot at this point.
    player->m_sCharaId = static_cast<std::int16_t>(CharSelect_OrderToChara(m_nCursor3));
    if (m_nCursor3 < 4) {
      player->m_sVariant = 0;
    } else {
      player->m_sVariant = Shared() ? Shared()->m_anColorVariant[p] : 0;
      // Kept as the round's set-up has it: a stock golfer's confirm hands the turn back to player 0.
      if (State()) State()->m_Round.m_cCurPlayer = 0;
    }
  }
  const int count = Shared() ? Shared()->m_nPlayerCount : 1;
  // With three players, p = 2 is the last and ends the selection; without shared state the count
  // is 1.
  if (p + 1 >= count) {
    Mode() = kDecided;
    m_bLeave = 1;
    return 3;
  }
  // Set before BeginTurn, which moves m_nCurrent from the slot to the next player's cell only in
  // this mode.
  Mode() = kGolfer;
  BeginTurn(p + 1);
  return 1;
}

void CMultiCharSelect::HandleItemPad() {
  CMenuGuideState* guide = Guide();
  if ((guide && guide->m_bWarningRequest) || Mode() == kLeaving || m_nPhase >= 2) return;
  const int p = Current();
  int se = -1;
  // Stopping at the first press keeps another controller from acting in the same frame after a
  // confirm has passed the turn on.
  for (int c = 0; c < 8 && se == -1; ++c)
    if (MayOperate(c)) se = ReadItemPad(c);
  PadRepeatTick(0);
  // A new turn checks the next player's colour on the golfer it stands on.
  if (Current() != p && Mode() == kGolfer) {
    m_nCurrent = m_nCursor3;
    CheckColour(Shared() ? Shared()->m_anColorVariant[Current()] : 0);
  }
  if (se >= 0) Sound(1, se);
}

// The grid stage has no next menu and gives -1.
int CMultiCharSelect::GetNextMenu(int mode) const {
  const int game = State() ? State()->m_Round.m_nGameMode : 0;
  switch (mode) {
    case kLeaving:
      return game == 2 || game == 3 ? 36 : 35;
    case kEquipment:
      return 17;
    case kDecided:
      return 21;
    case kEditor:
      return 5;
    default:
      return -1;
  }
}

void CMultiCharSelect::Finish() {
  const int mode = Mode();
  const int next = GetNextMenu(mode);
  // Nothing is handed over until the next menu is ready, so this can be called again while
  // waiting.
  if (!IsMenuReady(next)) return;
  MenuSharedState* shared = Shared();
  const int game = State() ? State()->m_Round.m_nGameMode : 0;
  if (mode == kEquipment && shared) {
    shared->m_nItemSelectSlot = m_nCurrent;
    shared->m_nItemSelectReturn = 14;
  }
  // Menu 35 gets variant 1 for game mode 1, and menu 36 gets it for game mode 3; other modes get
  // 0.
  if (mode == kLeaving && shared) {
    if (next == 35)
      shared->m_nPlayerSelectVariant = game == 1 ? 1 : 0;
    else
      shared->m_nTeamSelectVariant = static_cast<std::uint8_t>(game == 3 ? 1 : 0);
  }
  MenuCurrentId = next;
  if (!m_bFinished)
    AppLog("multi golfer select: player %d, mode %d, next menu id %d\n", Current() + 1, mode, next);
  m_bFinished = true;
}
