// The tournament selection screen.
#include "MainMenu/Main/Tournament.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PlaySe.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/ItemDataGrid.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/Other/MenuFacing.h"
#include "MainMenu/Other/MenuSlide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/Other/MenuAttach.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Row r starts at y = 110 + 35 * r, so row 2 lies at 180. Layout() and PlaceItems() both rely on
// this formula, and the rows, names, page label and cursor bar stay aligned only while they share
// it.
constexpr int kRowPitch = 35, kRowTop = 110, kRowX = 30, kRowWidth = 235;
constexpr int kFinalWarning = 3;
// The cup names' shadows lie 2 pixels lower right of the names.
constexpr int kShadowOffset = 2;

// Both tables are indexed by m_nPage. A colours a whole row back and B then replaces vertices 2
// and 3, which gives each row its gradient.
const CColor kPageA[kTournamentPages] = {{43, 89, 92, 217},  {150, 63, 98, 217},   {29, 90, 37, 217},
                                         {140, 60, 15, 217}, {149, 117, 114, 217}, {135, 108, 24, 217},
                                         {129, 43, 36, 217}};
const CColor kPageB[kTournamentPages] = {{120, 204, 224, 217}, {242, 105, 163, 217}, {77, 175, 75, 217},
                                         {249, 107, 25, 217},  {249, 200, 194, 217}, {234, 187, 36, 217},
                                         {238, 79, 67, 217}};
const CColor kShadow(0, 0, 0, 153), kCursorRow(194, 17, 20, 217), kGrey(217, 217, 217, 255),
    kDimLetter(217, 217, 217, 128), kLightSquare(214, 214, 214, 153), kBlueSquare(29, 125, 180, 217);
constexpr std::uint8_t kCupShadowColour[4] = {38, 38, 38, 255};

// The fields are filled by position, so the order here must follow MenuLayoutEntry's declaration.
// All entries start opaque white; Layout() changes single fields afterwards where an item differs.
MenuLayoutEntry Entry(const char* name, int x, int y, int w, int h, float depth, float in) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          in,
          10,
          10,
          0,
          {255, 255, 255, 255}};
}

// The texture names that are numbered, kept for the layout's lifetime.
char g_aszNames[CTournament::kSprites][24];

// The returned pointer refers to the sprite's own 24-byte buffer and is stored in the layout, so
// the buffer must outlive the table. Calling again for the same sprite overwrites its name; longer
// names are cut off.
const char* Named(int sprite, const char* format, int n) {
  std::snprintf(g_aszNames[sprite], sizeof g_aszNames[sprite], format, n);
  return g_aszNames[sprite];
}

// The layout of the screen, built once.
const MenuLayoutEntry* Layout() {
  // Filled on the first call and returned unchanged after that, which lets the per-frame code ask
  // for it freely.
  static MenuLayoutEntry table[CTournament::kSprites];
  static bool built = false;
  if (built) return table;
  built = true;
  table[CTournament::kTitle] = Entry("14_000_tournament", 14, 18, 256, 32, 5, 10);
  // The title leaves last, as it came first.
  table[CTournament::kTitle].outStart = 20;
  // All the headings share one position, and RefreshPage() shows only the current page's. Page
  // index 0 gives "14_001_parts_a01".
  for (int p = 0; p < kTournamentPages; ++p) {
    std::snprintf(g_aszNames[CTournament::kHeading + p], 24, "14_%03d_parts_a%02d", p + 1, p + 1);
    table[CTournament::kHeading + p] =
        Entry(g_aszNames[CTournament::kHeading + p], kRowX, 72, 235, 32, 3, 20);
  }
  for (int r = 0; r < CTournament::kRows; ++r) {
    // Each row also arrives two frames after the one above it: row 3 has y = 215 and starts at
    // frame 26.
    const int y = kRowTop + kRowPitch * r;
    table[CTournament::kFrame + r] = Entry("14_008_waku", kRowX, y, kRowWidth, kRowPitch, 2, 20.0f + 2 * r);
    table[CTournament::kBack + r] = Entry("14_009_sitaji", kRowX, y, kRowWidth, kRowPitch, 1, 20.0f + 2 * r);
    table[CTournament::kSquare + r] = Entry("14_010_sitaji", kRowX + 4, y + 4, 27, 27, 2, 20.0f + 2 * r);
    table[CTournament::kWinMark + r] = Entry("14_061_mark", kRowX + 4, y + 4, 27, 27, 3, 20.0f + 2 * r);
    table[CTournament::kTargetMark + r] = Entry("14_062_mark", kRowX + 4, y + 4, 27, 27, 3, 20.0f + 2 * r);
    table[CTournament::kNewMark + r] = Entry("13_004_parts_a04", kRowX + 4, y + 4, 27, 27, 3, 20.0f + 2 * r);
  }
  for (int s = 0; s < kTournamentSlots; ++s) {
    const char* name = Named(CTournament::kCupName + s, "14_%03d_cupname", 11 + s);
    // The y of 0 is a placeholder, because the row a cup stands on depends on the page and is
    // worked out in PlaceItems().
    table[CTournament::kCupName + s] = Entry(name, kRowX + 40, 0, 192, 24, 3, 20);
    MenuLayoutEntry& shadow = table[CTournament::kCupShadow + s];
    // The shadow shares the name's texture string; depth 2.5 puts it between the row frame (2) and
    // the name (3).
    shadow = Entry(name, kRowX + 40 + kShadowOffset, 0, 192, 24, 2.5f, 20);
    std::copy(std::begin(kCupShadowColour), std::end(kCupShadowColour), shadow.color);
  }
  table[CTournament::kPanel + 0] = Entry("14_051_waku", 331, 75, 312, 164, 1, 20);
  table[CTournament::kPanel + 1] = Entry("14_052_waku", 326, 260, 312, 80, 1, 20);
  table[CTournament::kPanel + 2] = Entry("14_053_sitaji", 326, 260, 312, 80, 0.5f, 20);
  table[CTournament::kPanel + 3] = Entry("14_054_hukusho", 330, 264, 64, 20, 2, 20);
  table[CTournament::kPanel + 4] = Entry("14_055_waku", 326, 344, 312, 40, 1, 20);
  table[CTournament::kTeeSquare + 0] = Entry("14_056_sitaji", 580, 350, 24, 24, 2, 20);
  table[CTournament::kTeeSquare + 1] = Entry("same", 608, 350, 24, 24, 2, 20);
  table[CTournament::kTeeLetter + 0] = Entry("14_057_r", 584, 354, 16, 16, 3, 20);
  table[CTournament::kTeeLetter + 1] = Entry("14_058_b", 612, 354, 16, 16, 3, 20);
  table[CTournament::kPageLabel] = Entry("13_006_parts_a06", 100, 114, 128, 24, 3, 20);
  table[CTournament::kPageBack] = Entry("13_007_parts_a07", 70, 114, 24, 24, 3, 20);
  table[CTournament::kPageForward] = Entry("13_008_parts_a08", 234, 114, 24, 24, 3, 20);
  table[CTournament::kCursorBar] = Entry("14_089_kasan", kRowX, kRowTop, kRowWidth, kRowPitch, 4, 0);
  // The reward pictures stand at the right end of the reward frame, named by their item's code.
  for (int item = 1; item <= kTournamentRewards; ++item) {
    // Item codes count from 1 and the sprites from 0, so item 1 uses kReward + 0. PlaceReward()
    // applies the same shift.
    const int sprite = CTournament::kReward + item - 1;
    ItemData_IconName(item, g_aszNames[sprite], sizeof g_aszNames[sprite], kItemRewardSet);
    table[sprite] = Entry(g_aszNames[sprite], 566, 268, 64, 64, 2, 20);
  }
  for (int s = 0; s < kTournamentSlots; ++s) {
    // Slots 0 to 33 take the numbers 7 to 40 in sequence; a slot from 34 on takes 51.
    const int number = s < 34 ? 7 + s : 51;
    table[CTournament::kBadge + s] =
        Entry(Named(CTournament::kBadge + s, "29_%03d_bmark", number), 192, 96, 256, 256, 0.5f, 20);
  }
  return table;
}

// The glyph items of the page number and the number of pages, beside the page label's slash.
const MenuLayoutEntry kPageNumberLayout[2] = {Entry("13_009_parts_a09", 137, 119, 12, 16, 3.5f, 20),
                                              Entry("same", 172, 119, 12, 16, 3.5f, 20)};

// Gives the horizontal distance from rest at which an item's slide begins, negative for the left
// side. The tests rely on the order of the sprite indices, and the reward range must be tested
// before the kCursorBar one. Row items get -288: a row's right edge at 30 + 235 = 265 then lies at
// -23, off the screen.
float SlideStart(int sprite) {
  if (sprite == CTournament::kTitle) return -214.0f;
  if (sprite < CTournament::kFrame) return -241.0f;
  if (sprite >= CTournament::kPanel && sprite < CTournament::kWinMark) return 312.0f;
  if (sprite >= CTournament::kReward && sprite < CTournament::kBadge) return 312.0f;
  if (sprite >= CTournament::kCursorBar) return 0.0f;
  return -288.0f;
}

CGameState* State() { return g_pGameState; }

}  // namespace

// Only sprites below kBadge are built here. Badge sprites stay without a texture until LoadPage()
// builds those of the page in view.
CTournament::CTournament() {
  const MenuLayoutEntry* table = Layout();
  // The badges come with their page's pack; the rest from the screen's archive.
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, table, "CTournament", 0, kBadge);
  m_aSprite[kCursorBar].SetDrawMode(10, 0);
  for (int s = 0; s < kTournamentSlots; ++s) m_aSprite[kBadge + s].SetVisible(0);
  // Rewards stay hidden until PlaceReward() picks the one to show.
  for (int r = 0; r < kTournamentRewards; ++r) m_aSprite[kReward + r].SetVisible(0);
  m_Caption.Load("menu/font/", "Caption", false);
  m_Caption.SetDepth(3.0f);
  m_ItemText.Load("menu/font/", "ItemCourseFont", false);
  m_ItemText.SetDepth(3.0f);
  static constexpr std::uint32_t kOne[2] = {1, 1};
  MenuLayout_BuildFontOuts(m_aPageNumber, m_apPageTexture, kOne, kPageNumberLayout, m_apPageData, 0, 2);
}

// Everything is detached before the textures go, so that no attached sprite outlives its texture.
// The loop covers the badges too, and null entries are those that were never built.
CTournament::~CTournament() {
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  MenuLayout_ReleaseFontOuts(m_apPageTexture, m_apPageData, static_cast<int>(std::size(m_apPageTexture)));
}

void CTournament::Sound(int bank, int id) { PlaySe(bank, id); }

// Returns -1 when there is no game state. Callers treat any negative slot as no tournament under
// the cursor.
int CTournament::CursorSlot() const {
  return State() ? Tournament_RowSlot(State()->m_SaveData, m_nPage, m_nRow) : -1;
}

// Runs on the first frame of StartStep(). The page, row and last page must be set before
// RewardOf(), RefreshPage() and SetBadgeFade(), which all read them. Attaching comes last, since
// Draw() places items only once m_bAttached is set.
void CTournament::Open() {
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->SetSlide(10, 0, 10, 0);
    st->m_nEquipCursorRow = -1;
  }
  m_nPage = m_nPrevPage = 0;
  m_nRow = m_nPrevRow = 0;
  // Load states are 0 for not requested, 1 for requested and 2 for finished. Resetting them makes
  // LoadPage() ask for the packs again, while badges that already have a texture are kept.
  for (std::int32_t& s : m_anPageLoad) s = 0;
  m_nLastPage = static_cast<std::int16_t>(State() ? Tournament_LastPage(State()->m_SaveData) : 0);
  const MenuLayoutEntry* table = Layout();
  // Restores the layout's colours and timing. RefreshPage() must come later, because it puts the
  // row and square colours on top of these.
  for (int i = 0; i < kBadge; ++i) {
    const MenuLayoutEntry& e = table[i];
    m_aSprite[i].SetColor(CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), int(e.color[3])));
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
  }
  m_aSprite[kCursorBar].SetAlpha8(0);
  for (TournamentBadgeFade& f : m_aBadgeFade) f = TournamentBadgeFade();
  m_Sway = TournamentBadgeSway();
  m_Flip = TournamentPanelFlip();
  m_RewardFlip = TournamentRewardFlip();
  m_nReward = RewardOf(CursorSlot());
  RefreshPage();
  SetBadgeFade(-1, CursorSlot(), 15, 20);
  Attach();
}

// Fades one badge out and another in; -1 on either side means none. A slot whose badge has no
// texture is skipped, and LoadPage() starts the missed fade for the cursor's badge once it is
// built.
void CTournament::SetBadgeFade(int from, int to, int duration, int start) {
  auto loaded = [this](int slot) {
    return slot >= 0 && slot < kTournamentSlots && m_apTexture[kBadge + slot];
  };
  if (loaded(from)) m_aBadgeFade[from].Start(false, duration, start);
  if (loaded(to)) m_aBadgeFade[to].Start(true, duration, start);
}

// Returns 0 for no picture, which also covers an item code above kTournamentRewards. PlaceItems()
// asks the save data itself for the reward's name, so such an item can still be named.
int CTournament::RewardOf(int slot) const {
  if (slot < 0 || !State()) return 0;
  const int item = State()->m_SaveData.FindNewReward(Tournament_ResultId(slot));
  return item >= 1 && item <= kTournamentRewards ? item : 0;
}

// While the picture turns over, the flip decides which side is seen; otherwise it is the cursor
// row's reward.
int CTournament::ShownReward() const { return m_RewardFlip.Running() ? m_RewardFlip.Shown() : m_nReward; }

float CTournament::ShownRewardAngle() const { return m_RewardFlip.Running() ? m_RewardFlip.Angle() : 0.0f; }

// Called once per frame from the start, main and end steps alike, so a fade begun in one phase
// carries on in the next.
void CTournament::StepBadges() {
  for (TournamentBadgeFade& f : m_aBadgeFade) f.Step();
}

// Brings all page-dependent visibility, colours, marks and guide entries in line with m_nPage.
// Without a game state the open count is 0 and every row is hidden.
void CTournament::RefreshPage() {
  const CSaveData* save = State() ? &State()->m_SaveData : nullptr;
  const int open = save ? Tournament_OpenCount(*save, m_nPage) : 0;
  for (int p = 0; p < kTournamentPages; ++p) m_aSprite[kHeading + p].SetVisible(p == m_nPage);
  for (int r = 0; r < kRows; ++r) {
    const bool shown = r < open;
    for (int run : {kFrame, kBack, kSquare}) m_aSprite[run + r].SetVisible(shown);
  }
  // Names belong to slots rather than rows, so all are hidden first and then only those on this
  // page's open rows are shown.
  for (int s = 0; s < kTournamentSlots; ++s) {
    m_aSprite[kCupName + s].SetVisible(0);
    m_aSprite[kCupShadow + s].SetVisible(0);
  }
  for (int r = 0; r < open && save; ++r) {
    const int slot = Tournament_RowSlot(*save, m_nPage, r);
    if (slot < 0) continue;
    m_aSprite[kCupName + slot].SetVisible(1);
    m_aSprite[kCupShadow + slot].SetVisible(1);
  }
  m_aSprite[kPageBack].SetVisible(m_nPage != 0);
  m_aSprite[kPageForward].SetVisible(m_nPage < m_nLastPage);
  SetRowColors();
  SetResultMarks();
  SetGuideEntries();
}

// Repaints every row, so the row the cursor has left gets its page colours back. The cursor row is
// painted last to replace them.
void CTournament::SetRowColors() {
  const CSaveData* save = State() ? &State()->m_SaveData : nullptr;
  const int open = save ? Tournament_OpenCount(*save, m_nPage) : 0;
  for (int r = 0; r < kRows; ++r) {
    CMenuSprite& back = m_aSprite[kBack + r];
    if (r >= open) {
      back.SetColor(m_nPage == 0 ? CColor(0, 0, 0, 0) : kShadow);
      continue;
    }
    back.SetColor(kPageA[m_nPage]);
    back.SetVertexColor(2, kPageB[m_nPage]);
    back.SetVertexColor(3, kPageB[m_nPage]);
  }
  if (m_nRow < open) m_aSprite[kBack + m_nRow].SetColor(kCursorRow);
}

void CTournament::SetResultMarks() {
  const CSaveData* save = State() ? &State()->m_SaveData : nullptr;
  const int open = save ? Tournament_OpenCount(*save, m_nPage) : 0;
  for (int r = 0; r < kRows; ++r) {
    m_aeMark[r] = kMarkNone;
    // The open count is 0 without save data, so save is never null inside this branch.
    if (r < open) {
      const int result = Tournament_ResultId(Tournament_RowSlot(*save, m_nPage, r));
      const int stored = save->GetBestPlace(result);
      const int target = MasterData::GetTournamentByte(result)->m_ucQualifyPlace;
      m_aeMark[r] = Tournament_Mark(stored, target);
      m_aSprite[kSquare + r].SetColor(Tournament_LightSquare(stored, target) ? kLightSquare : kShadow);
    }
    // A row has a single mark value, so at most one of its three mark sprites is visible.
    m_aSprite[kWinMark + r].SetVisible(m_aeMark[r] == kMarkWin);
    m_aSprite[kTargetMark + r].SetVisible(m_aeMark[r] == kMarkTarget);
    m_aSprite[kNewMark + r].SetVisible(m_aeMark[r] == kMarkNew);
  }
}

// The guide row depends on where the page lies between the first and the last, so it is rebuilt
// whenever the page changes.
void CTournament::SetGuideEntries() {
  m_nGuideMode = Tournament_GuideMode(m_nPage, m_nLastPage);
  std::int32_t ids[8];
  const int n = Tournament_GuideEntries(m_nGuideMode, ids);
  if (CMenuGuideState* st = g_pMenuGuideState) st->SetRow(ids, n);
}

// Called every main frame and driven by the page's load state: the first pass requests the pack,
// and a later pass, once the loader is idle, builds the badges from it. Returning while the loader
// is busy keeps m_Pack from being read in the middle of a load.
void CTournament::LoadPage() {
  CMenuCoreThread* loader = MenuLoader;
  if (!loader || !loader->IsDone()) return;
  std::int32_t& state = m_anPageLoad[m_nPage];
  if (state == 0) {
    char name[64];
    // File numbers count from 1, so page index 0 loads TournamentPart1.lza.
    std::snprintf(name, sizeof name, "%sTournamentPart%d.lza", MenuGetDataPath(), m_nPage + 1);
    loader->Request(MENU_LOAD_SCREEN, name, -1);
    state = 1;
    // The loader has one pack, which the new request takes over. Another page still in state 1
    // goes back to 0, otherwise returning to it would build its badges from the wrong pack.
    for (int p = 0; p < kTournamentPages; ++p)
      if (p != m_nPage && m_anPageLoad[p] == 1) {
        m_anPageLoad[p] = 0;
        DebugPrintf("ChangePageReload キャンセル %d\n", p);
      }
    return;
  }
  if (state != 1) return;
  // Built from the page's pack; a missing pack leaves the rows without badges.
  CPackDir* previous = g_FileDevice.m_pCurPack;
  // The sprite builder reads from the current pack, so it is switched for the loop and put back
  // afterwards. A return added in between would leave the device pointing at the loader's pack.
  g_FileDevice.m_pCurPack = &loader->m_Pack;
  const MenuLayoutEntry* table = Layout();
  const int first = Tournament_PageFirstSlot(m_nPage), end = Tournament_PageFirstSlot(m_nPage + 1);
  int built = 0;
  for (int s = first; s < end; ++s) {
    // Closed tournaments get no badge, and a badge that already has its texture is not built
    // twice.
    if (!Tournament_IsSlotOpen(State()->m_SaveData, s) || m_apTexture[kBadge + s]) continue;
    MenuLayout_BuildSprites(m_aSprite, m_apTexture, table, "CTournament", kBadge + s, kBadge + s + 1);
    built += m_apTexture[kBadge + s] ? 1 : 0;
    m_aSprite[kBadge + s].SetVisible(0);
  }
  g_FileDevice.m_pCurPack = previous;
  if (built == 0 && first < end) AppLog("tournament: badges of page %d not loaded\n", m_nPage + 1);
  // Set even when nothing could be built, so a missing pack is not requested again on every frame.
  state = 2;
  // The cursor row's badge arrived after its fade was asked for: it fades in now.
  const int cursor = CursorSlot();
  // Alpha 0 with no frames left means that no fade is running or done, so one already under way is
  // not restarted.
  if (!m_bLeaving && cursor >= 0 && m_aBadgeFade[cursor].alpha == 0.0f && m_aBadgeFade[cursor].left == 0)
    SetBadgeFade(-1, cursor, 6, 0);
}

// The arrival lasts at least 40 frames and goes on until the guide's bars have settled. Only then
// does phase 1 begin, with the frame counter back at 0.
void CTournament::StartStep() {
  if (m_nFrame == 0) Open();
  StepBadges();
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  if (m_nFrame == 30 && st) st->m_bRefresh = 1;
  ++m_nFrame;
  if (m_nFrame >= 40 && MenuGuide_BarsSettled()) {
    m_nPhase = 1;
    m_nFrame = 0;
    AppLog("tournament select: ready (%d page(s))\n", m_nLastPage + 1);
  }
}

// Input is ignored while a warning is up or once the player has chosen to leave. At most one
// confirm, back or page press is handled per frame, as each ends the loop over the pads.
void CTournament::HandleInput() {
  CMenuGuideState* st = g_pMenuGuideState;
  if ((st && st->m_bWarningRequest) || m_nResult == -1 || m_bLeavePending) return;
  const CSaveData& save = State()->m_SaveData;
  const int open = Tournament_OpenCount(save, m_nPage);
  // In single play only the first player's pad counts; otherwise any active one of the eight may
  // steer.
  const bool single = g_pMenuSharedState && g_pMenuSharedState->m_nSinglePlay != 0;
  const int own = State()->m_aPlayer[0].m_sPad;
  for (int c = 0; c < 8; ++c) {
    if (single && c != own) continue;
    if (!MenuPad_IsActive(c)) continue;
    // Rows change only while no page slide runs. The cursor wraps: with 5 open rows, up from row 0
    // goes to 4 and down from 4 goes to 0. With none open it stays at 0.
    if (m_nSlide == 0 && PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay)) {
      m_nRow = static_cast<std::int16_t>(m_nRow > 0 ? m_nRow - 1 : (open > 0 ? open - 1 : 0));
      Sound(1, 0);
      continue;
    }
    if (m_nSlide == 0 && PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay)) {
      m_nRow = static_cast<std::int16_t>(m_nRow + 1 < open ? m_nRow + 1 : 0);
      Sound(1, 0);
      continue;
    }
    if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
      const int slot = CursorSlot();
      if (slot < 0) break;
      // The round record keeps the choice even when it is refused.
      Tournament_Commit(&State()->m_Round, slot);
      if (Tournament_IsRefused(slot, State()->m_aPlayer[0].m_sCharaId)) {
        // The screen stays open after a refusal, and input is held off for as long as the request
        // flag is set.
        if (st) {
          st->m_nWarningKind = kFinalWarning;
          st->m_bWarningRequest = 1;
        }
        Sound(1, 2);
      } else {
        // Leaving is only noted here; MainStep() begins it once the loader is idle.
        m_bLeavePending = true;
        Sound(1, 3);
      }
      break;
    }
    if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      m_nResult = -1;
      m_bLeavePending = true;
      Sound(1, 8);
      break;
    }
    if (PadRepeat(c, 10, 1, kFirstDelay, kRepeatDelay)) {
      // A turn is refused while the rows slide out, but may start again while the new page's rows
      // are still sliding in.
      if (m_nPage != 0 && m_nSlide != 1) {
        StartPageSlide(-1);
        Sound(1, 3);
      }
      break;
    }
    if (PadRepeat(c, 12, 1, kFirstDelay, kRepeatDelay)) {
      if (m_nPage < m_nLastPage && m_nSlide != 1) {
        StartPageSlide(1);
        Sound(1, 3);
      }
      break;
    }
  }
  PadRepeatTick(0);
}

// Starts the outward half of a page turn. m_nPage keeps its value until UpdatePageSlide() has
// moved the rows out, and the caller must already have checked that the target page exists.
void CTournament::StartPageSlide(int direction) {
  m_nSlide = 1;
  m_nSlideDirection = direction;
  m_nSlideFrame = 0;
  // The reward panel turns, and the reward picture turns over to the next page's first row's.
  m_Flip.Start();
  // Row 0 is used because the cursor goes to the first row when the page changes.
  const int next = State() ? Tournament_RowSlot(State()->m_SaveData, m_nPage + direction, 0) : -1;
  m_RewardFlip.Start(m_nReward, RewardOf(next));
  m_nReward = m_RewardFlip.incoming;
  AppLog("tournament select: page turn to page %d, reward %d for %d\n", m_nPage + direction + 1,
         m_RewardFlip.incoming, m_RewardFlip.outgoing);
}

// A turn has two equal halves: state 1 moves the old rows out, state 2 brings the new ones in. Row
// r starts at frame 2 * r and needs 6 frames, so the limit lets the last row finish.
void CTournament::UpdatePageSlide() {
  if (m_nSlide == 0) return;
  ++m_nSlideFrame;
  // Rows move two frames apart over six frames each.
  if (m_nSlideFrame < 2 * kRows + 6) return;
  if (m_nSlide == 1) {
    // The old slot must be read before the page and row change, or the fade would start from the
    // new badge.
    const int oldSlot = CursorSlot();
    m_nPage = static_cast<std::int16_t>(m_nPage + m_nSlideDirection);
    m_nPrevRow = m_nRow;
    m_nRow = 0;
    SetBadgeFade(oldSlot, CursorSlot(), 6, 0);
    m_nSlide = 2;
    m_nSlideFrame = 0;
    return;
  }
  m_nSlide = 0;
}

// The row, page and slot are noted before input so that the changes made this frame can be told
// apart below. Leaving is tested last, after the frame's input and slide are done.
void CTournament::MainStep() {
  LoadPage();
  const std::int16_t row = m_nRow, page = m_nPage;
  const int slotBefore = CursorSlot();
  HandleInput();
  UpdatePageSlide();
  m_Flip.Step();
  m_RewardFlip.Step();
  const int slot = CursorSlot();
  m_Sway.Step(slot >= 0 && State() && Tournament_IsSlotOpen(State()->m_SaveData, slot));
  if (m_nRow != row || m_nPage != page) {
    m_BarPulse.Reset();
    m_nReward = RewardOf(slot);
    AppLog("tournament select: cursor on page %d, row %d (tournament %d)\n", m_nPage + 1, m_nRow,
           Tournament_SlotToId(slot));
  }
  // RefreshPage() already recolours the rows, and UpdatePageSlide() has started the badge fade, so
  // a page change needs neither again. A plain row move needs both.
  if (m_nPage != m_nPrevPage) {
    m_nPrevPage = m_nPage;
    RefreshPage();
  } else if (m_nRow != row) {
    SetRowColors();
    SetBadgeFade(slotBefore, slot, 6, 0);
  }
  // Changes by 0.01 per frame and turns round after 41 frames, a swing of 0.41. PlaceItems()
  // multiplies it by 27, so the new mark's size varies by about 11 pixels.
  m_fNewPulse += (m_nPulseDirection ? -0.4f : 0.4f) / 40.0f;
  if (++m_nPulseFrame > 40) {
    m_nPulseFrame = 0;
    m_nPulseDirection ^= 1;
  }
  StepBadges();
  ++m_nFrame;
  // A running page load is left to finish before the leaving starts.
  if (m_bLeavePending && (!MenuLoader || MenuLoader->IsDone())) BeginLeave();
}

// The guard keeps the closing timings and the menu start from running twice. Only backing out
// starts menu 13 here; a chosen tournament goes on through Draw().
void CTournament::BeginLeave() {
  if (m_bLeaving) return;
  m_bLeaving = true;
  if (m_nResult == -1) StartMenu(13);
  m_nPhase = 2;
  m_nFrame = 0;
  SetBadgeFade(CursorSlot(), -1, 15, 20);
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 1);
    st->SetTiming(0, 30, 10);
    st->SetSlide(10, 0, 10, 1);
  }
}

// The closing time is taken from the layout without the badges, which fade instead of sliding.
// Setting m_bEnd makes Draw() stop placing items and change the menu.
void CTournament::EndStep() {
  StepBadges();
  if (MenuGuide_StepFrame(m_nFrame, MenuLayoutCloseFrames(Layout(), kBadge))) m_bEnd = 1;
}

// Phase 0 slides the item in from SlideStart(), phase 2 slides it back out, and in between the
// offset is 0.
float CTournament::SlideOffset(int sprite) const {
  const MenuLayoutEntry& e = Layout()[sprite];
  if (m_nPhase == 0) return MenuSlideOffset(SlideStart(sprite), m_nFrame, e.inStart, 10.0f, false);
  if (m_nPhase == 2) return MenuLayoutSlide(e, SlideStart(sprite), m_nFrame, true);
  return 0.0f;
}

// Runs from Draw(), which has checked that the game state exists. A general pass places everything
// below kBadge; the cursor bar, reward background and reward picture are then placed again by
// their own rules, so those steps must stay after the loop.
void CTournament::PlaceItems() {
  const MenuLayoutEntry* table = Layout();
  const CSaveData& save = State()->m_SaveData;
  const int open = Tournament_OpenCount(save, m_nPage);
  for (int i = 0; i < kBadge; ++i) {
    const MenuLayoutEntry& e = table[i];
    float x = float(e.x) + SlideOffset(i), y = float(e.y);
    int row = -1;
    // Row sprites lie in consecutive runs of kRows, so the remainder gives the row whichever run
    // it is. Adding a run of another length between these bounds would break this.
    if (i >= kFrame && i < kCupName) row = (i - kFrame) % kRows;
    if (i >= kWinMark && i < kPageLabel) row = (i - kWinMark) % kRows;
    if (i >= kCupName && i < kPanel) {
      const bool shadow = i >= kCupShadow;
      const int slot = i - (shadow ? kCupShadow : kCupName);
      // Looks for the open row holding this cup. A cup of another page finds none and falls back
      // to the top row's height, which does no harm as it is hidden. On row 1 the name lies at y =
      // 110 + 35 + 6 = 151 and its shadow at 153.
      for (int r = 0; r < open; ++r)
        if (Tournament_RowSlot(save, m_nPage, r) == slot) row = r;
      y = float(kRowTop + kRowPitch * (row < 0 ? 0 : row) + 6 + (shadow ? kShadowOffset : 0));
    }
    // Keeps the page label and arrows just below the last open row: with 5 open rows they move
    // from y = 114 to 289.
    if (i >= kPageLabel && i <= kPageForward) y += float(open * kRowPitch);
    // A page slide moves the rows out and in one after the other.
    if (m_nSlide && row >= 0) {
      const bool out = m_nSlide == 1;
      // Row 3, for example, starts moving at slide frame 6 and is done at frame 12.
      x += MenuSlideOffset(-288.0f, m_nSlideFrame, 2.0f * row, 6.0f, out);
    }
    m_aSprite[i].SetPos(x, y);
  }
  m_aSprite[kCursorBar].SetPos(float(kRowX), float(kRowTop + kRowPitch * m_nRow));
  m_BarPulse.Step(4.15f, 166.0f);
  // The bar shows only in the main phase with no page slide, when the cursor row is at rest.
  m_aSprite[kCursorBar].SetAlpha8(
      static_cast<std::uint8_t>(m_nPhase == 1 && !m_nSlide ? m_BarPulse.value : 0.0f));
  for (int r = 0; r < kRows; ++r) m_aSprite[kNewMark + r].SetSize(27.0f * m_fNewPulse, 27.0f * m_fNewPulse);
  // Hidden anew each frame, so that a badge of the previous page does not linger; PlaceBadges()
  // shows the ones needed.
  for (int s = 0; s < kTournamentSlots; ++s) m_aSprite[kBadge + s].SetVisible(0);

  // The page numbers move with the page label.
  std::snprintf(m_aszPageNumber[0], sizeof m_aszPageNumber[0], "%d", m_nPage + 1);
  std::snprintf(m_aszPageNumber[1], sizeof m_aszPageNumber[1], "%d", m_nLastPage + 1);
  const float labelDx = SlideOffset(kPageLabel);
  for (int k = 0; k < 2; ++k) {
    m_aPageNumber[k].SetString(m_aszPageNumber[k]);
    m_aPageNumber[k].SetPos(float(kPageNumberLayout[k].x) + labelDx,
                            float(kPageNumberLayout[k].y + open * kRowPitch), 1);
    m_aPageNumber[k].SetRGBA(217, 217, 217, 255);
  }
  PlaceBadges();
  // The reward background turns with the page.
  const MenuLayoutEntry& back = table[kPanel + 2];
  // Narrowed about its middle: at a scale of 0.5 the width is 156 and the left edge moves 78
  // pixels right.
  const float width = float(back.width) * m_Flip.WidthScale();
  m_aSprite[kPanel + 2].SetSize(width, float(back.height));
  m_aSprite[kPanel + 2].SetPos(float(back.x) + SlideOffset(kPanel + 2) + (float(back.width) - width) / 2.0f,
                               float(back.y));

  PlaceReward(SlideOffset(kReward));

  const int slot = CursorSlot();
  // The texts and tee colours below all describe a tournament, so they are left out when the
  // cursor has none.
  if (slot < 0) return;
  const int result = Tournament_ResultId(slot);
  const TournamentRecord* rec = MasterData::GetTournamentByte(slot >= 0 ? Tournament_SlotToId(slot) : 0);
  // The texts take the panel's offset so that they slide together with their frames.
  const float dx = SlideOffset(kPanel);
  m_Caption.SetColor(kGrey);
  m_Caption.SetScale(16.0f);
  m_Caption.PrintShadowEx(m_aColor[0], 341.0f + dx, 85.0f, 312.0f, 144.0f, 0, "%s",
                          Tournament_Description(slot));
  const int reward = save.FindNewReward(result);
  m_ItemText.SetColor(kGrey);
  m_ItemText.SetScale(16.0f);
  m_ItemText.PrintShadow(m_aColor[0], 336.0f + dx, 296.0f, "%s",
                         reward > 0 ? MasterData::GetItemName(reward) : "なし\n");
  m_ItemText.PrintShadow(m_aColor[0], 336.0f + dx, 352.0f, "%s",
                         MasterData::GetCourseName(MasterData::GetTournamentByte(result)->m_ucCourse));
  // Choice 0 lights the first square and letter, 1 the second; any other value leaves both dim.
  const int tee = rec->m_ucTeeChoice;
  m_aSprite[kTeeSquare + 0].SetColor(tee == 0 ? kCursorRow : kShadow);
  m_aSprite[kTeeSquare + 1].SetColor(tee == 1 ? kBlueSquare : kShadow);
  m_aSprite[kTeeLetter + 0].SetColor(tee == 0 ? kGrey : kDimLetter);
  m_aSprite[kTeeLetter + 1].SetColor(tee == 1 ? kGrey : kDimLetter);
}

// Shows at most one picture, and none if there is no reward or its texture is missing. At a facing
// of 0.25 the width is 16 and x becomes 566 + 24 = 590. Under half a pixel it is hidden as
// edge-on.
void CTournament::PlaceReward(float dx) {
  for (int r = 0; r < kTournamentRewards; ++r) m_aSprite[kReward + r].SetVisible(0);
  const int item = ShownReward();
  if (item <= 0 || !m_apTexture[kReward + item - 1]) return;
  // Turned about its upright axis: narrowed about its middle.
  const MenuLayoutEntry& e = Layout()[kReward + item - 1];
  CMenuSprite& picture = m_aSprite[kReward + item - 1];
  const float width = float(e.width) * MenuFacing(ShownRewardAngle());
  picture.SetSize(width, float(e.height));
  picture.SetPos(float(e.x) + dx + (float(e.width) - width) / 2.0f, float(e.y));
  picture.SetVisible(width > 0.5f);
}

void CTournament::PlaceBadges() {
  // The badges of the page stand in the screen's middle, 200 x 200, turned by the sway and shown by
  // their fade; only the cursor row's has come in fully.
  const int first = Tournament_PageFirstSlot(m_nPage), end = Tournament_PageFirstSlot(m_nPage + 1);
  const float width = 200.0f * MenuFacing(m_Sway.angle);
  // Two badges of the page can show at once while one fades out and the other in.
  for (int s = first; s < end && s < kTournamentSlots; ++s) {
    CMenuSprite& badge = m_aSprite[kBadge + s];
    const float alpha = m_aBadgeFade[s].alpha;
    if (!m_apTexture[kBadge + s] || alpha <= 0.0f) continue;
    badge.SetSize(width, 200.0f);
    // Centred on (320, 224): at full width the badge covers x 220 to 420 and y 124 to 324.
    badge.SetPos(320.0f - width / 2.0f, 224.0f - 100.0f);
    badge.SetAlpha8(static_cast<std::uint8_t>(alpha));
    badge.SetVisible(1);
  }
}

// Places the items until m_bEnd is set. After that it detaches them and waits, frame by frame,
// until the next menu is ready before changing MenuCurrentId. Backing out leads to menu 13, a
// chosen tournament to MENU_ROUND.
void CTournament::Draw() {
  if (!m_bEnd) {
    if (m_bAttached && State()) PlaceItems();
    return;
  }
  DetachAll();
  if (!IsMenuReady(NextMenu())) return;
  MenuCurrentId = m_nResult == -1 ? 13 : MENU_ROUND;
  AppLog("tournament select: tournament %d -> menu id %d\n", State() ? State()->m_Round.m_ucTournament : -1,
         MenuCurrentId);
}

// The list of attached items must match the one in DetachAll(), or something would stay attached
// after the screen closes.
void CTournament::Attach() {
  m_bAttached = true;
  MenuAttach(m_aSprite, m_Caption, m_ItemText, m_aPageNumber);
}

void CTournament::DetachAll() {
  MenuDetach(m_aSprite, m_Caption, m_ItemText, m_aPageNumber);
  m_bAttached = false;
}
