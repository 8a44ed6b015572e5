// The item selection screen.
#include "MainMenu/Main/ItemSelect.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/ItemDataGrid.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/ItemPageTurn.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/Other/MenuSlide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Lets a player choose the item for one of four slots from a grid of cells, equipping what the
// cursor reaches straight away. Open sets up the slot, grid and ownership; MainStep reads the
// controllers, advances a page turn and the gauge and begins the closing; Draw places the sprites
// and, once m_bEnd is set, hands over to the return menu. The sprite array, the layout rows and
// m_afTurn share one index, so these constants must match the order in which ItemSelectLayout adds
// its rows.
constexpr int kCellBack = 7, kDark = 17, kPatch = 27, kNameBand = 28, kGauge = 29, kSegments = 30,
              kCaption = 40, kNextMark = 41, kPrevMark = 42, kHighlight = 43, kLocked = 44;
constexpr float kCellX = 30.0f, kCellY = 104.0f, kCellW = 48.0f, kCellH = 41.0f;

MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, std::uint8_t r = 255,
                    std::uint8_t g = 255, std::uint8_t b = 255, std::uint8_t a = 255) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          20,
          10,
          10,
          0,
          {r, g, b, a}};
}

// The screen position of a cell: six in the top row, four under cells 1-4.
void CellPlace(int cell, float* x, float* y) {
  // The second row starts one column in, so cells from 6 on skip a place: cell 6 becomes 7, which
  // is column 1 of row 1, at x 80, y 147.
  const int c = cell > 5 ? cell + 1 : cell;
  *x = kCellX + static_cast<float>(c % 6) * 50.0f;
  *y = kCellY + static_cast<float>(c / 6) * 43.0f;
}

// An icon's texture name, as the item data viewer names it.
std::string IconName(int id) {
  char name[32];
  ItemData_IconName(id, name, sizeof name);
  return name;
}

// Offset from the resting x at which a sprite's slide starts; negative is to the left. The
// highlight gets 0 because PlaceItems puts it at the cursor cell in any case.
float SlideStart(int i) {
  if (i == 0) return -238.0f;
  if (i == kNameBand) return -312.0f;
  if (i == kGauge) return -219.0f;
  if (i == kCaption) return 300.0f;
  if (i == kHighlight) return 0.0f;
  return -383.0f;
}

CGameState* State() { return g_pGameState; }
MenuSharedState* Shared() { return g_pMenuSharedState; }

// Falls back to player 0 when there is no shared state or the number is outside 0-3, so the result
// can index m_aPlayer.
int Current() {
  const int p = Shared() ? Shared()->m_nCurrentPlayer : 0;
  return p >= 0 && p < 4 ? p : 0;
}

}  // namespace

const MenuLayoutEntry* ItemSelectLayout() {
  static const std::vector<MenuLayoutEntry> rows = [] {
    // The rows keep bare pointers into these strings, so the vector is static to outlive the
    // lambda, and the pointers are taken after the last name is added, since growth could move the
    // strings.
    static std::vector<std::string> names;
    std::vector<MenuLayoutEntry> r;
    r.push_back(Row("01_033_itemselect", 14, 18, 256, 32, 3.0f));
    r.push_back(Row("01_012_parts_f01", 24, 98, 310, 4, 1.0f));
    r.push_back(Row("01_013_parts_f02", 24, 98, 4, 96, 1.0f));
    r.push_back(Row("same", 330, 98, 4, 96, 1.0f));
    r.push_back(Row("same", 24, 190, 4, 4, 1.0f));
    r.push_back(Row("same", 330, 190, 4, 4, 1.0f));
    r.push_back(Row("01_014_parts_f03", 24, 98, 310, 96, 0.5f, 38, 38, 38, 160));
    for (int c = 0; c < 10; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      r.push_back(Row("01_015_parts_f04", int(x), int(y), 48, 41, 1.0f, 255, 255, 255, 153));
    }
    for (int c = 0; c < 10; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      r.push_back(Row(nullptr, int(x), int(y), 48, 41, 1.2f, 32, 32, 32, 255));
    }
    r.push_back(Row(nullptr, 304, 160, 24, 24, 1.2f, 32, 32, 32, 255));
    r.push_back(Row("01_048_parts_h01", 24, 236, 310, 24, 1.0f));
    r.push_back(Row("01_049_parts_i01", 44, 200, 176, 26, 1.0f));
    for (int k = 0; k < 10; ++k) r.push_back(Row("01_050_parts_i02", 52 + 16 * k, 206, 14, 14, 1.2f));
    r.push_back(Row("01_051_caption", 340, 71, 288, 200, 1.0f));
    r.push_back(Row("01_052_r1", 304, 160, 24, 24, 1.5f));
    r.push_back(Row("01_053_l1", 2, 160, 24, 24, 1.5f));
    r.push_back(Row("01_055_kasan", int(kCellX) - 3, int(kCellY) - 4, 53, 48, 2.5f, 255, 255, 255, 0));
    for (int c = 0; c < 10; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      r.push_back(Row("01_018_parts_f07", int(x), int(y), 48, 41, 1.5f));
    }
    names.reserve(CItemSelect::kIcons);
    for (int id = 1; id <= CItemSelect::kIcons; ++id) names.push_back(IconName(id));
    for (const std::string& n : names) r.push_back(Row(n.c_str(), 0, 0, 48, 41, 2.0f));
    // The title has its own slide timing; the other rows keep the values set in Row.
    r[0].inStart = 10;
    r[0].outStart = 20;
    return r;
  }();
  return rows.data();
}

CItemSelect::CItemSelect() {
  const MenuLayoutEntry* layout = ItemSelectLayout();
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, layout, "CItemSelect", 0, kSprites);
  MenuLayout_ColourSprites(m_aSprite, layout, 0, kSprites);
  m_aSprite[kHighlight].SetDrawMode(10, 0);
  MenuGlyph_LoadFont("00_076_font", &m_PointsFont);
  MenuGlyph_Setup(m_Points, m_PointsFont, 2);
  m_Points.SetRGBA(38, 38, 38, 255);
  MenuItem_SetDepth(&m_Points, 3.0f);
  m_Points.SetVisible(0);
  for (CMenuTextEx& t : m_aText) {
    t.Load("menu/font/", "SelectFont", false);
    t.SetDepth(3.0f);
  }
}

CItemSelect::~CItemSelect() {
  // The sprites leave the scene before the textures they were built with are released.
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  MenuGlyph_ReleaseFont(&m_PointsFont);
}

void CItemSelect::Sound(int bank, int id) { PlaySe(bank, id); }

// Returns a reference so that callers can both read and write the current player's slot. With no
// game state or a slot outside 0-3 it refers to a static dummy, so such a write does not reach a
// player's items.
std::int16_t& CItemSelect::SlotItem() {
  static std::int16_t none = 0;
  if (!State() || m_nSlot < 0 || m_nSlot > 3) return none;
  return State()->m_aPlayer[Current()].m_asItem[m_nSlot];
}

void CItemSelect::SetGuideList(int list) {
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  static const std::int32_t kLists[3][6] = {{2, 36, 3, 13, 0, 14}, {3, 13}, {3, 13, 0, 14}};
  // The lengths are stated because the shorter lists are padded with 0, which is also a real entry
  // in two of the lists, so the end can't be found from the values.
  static const int kSizes[3] = {6, 2, 4};
  st->SetRow(kLists[list], kSizes[list]);
  st->m_bRefresh = 1;
}

// Writes the item under the cursor into the player's slot, or 0 if it isn't owned. It runs on
// cursor moves and page changes as well as on confirming, so the slot changes before a decision is
// made, and cancelling depends on m_nOriginalItem.
void CItemSelect::Equip() {
  const int index = m_Grid.Index();
  if (Owned(index)) {
    if (CMenuGuideState* st = g_pMenuGuideState; st && State()) {
      // Copied before the slot is written below, so the preview holds the items as they were
      // before this change.
      for (int i = 0; i < 4; ++i) st->m_anPreviewItem[i] = State()->m_aPlayer[Current()].m_asItem[i];
      st->m_nPreviewChanged = 1;
    }
    SlotItem() = static_cast<std::int16_t>(m_Grid.Item());
    SetGuideList(m_nSlot < 2 ? 2 : 0);
  } else {
    SlotItem() = 0;
    SetGuideList(1);
  }
}

void CItemSelect::Open() {
  MenuSharedState* shared = Shared();
  m_nSlot = shared ? shared->m_nItemSelectSlot : 0;
  if (m_nSlot < 0 || m_nSlot > 3) m_nSlot = 0;
  // A return menu of 14 is kept; any other value, or no shared state, becomes 13.
  m_nReturnMenu = static_cast<std::int16_t>(shared && shared->m_nItemSelectReturn == 14 ? 14 : 13);
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->SetEnd(1, 2, 0);
    st->SetSlide(10, 0, 10, 0);
    st->m_nEquipCursorRow = static_cast<std::int16_t>(m_nSlot);
  }
  // Needs m_nSlot already in range, since SlotItem reads it, and must come before the ownership
  // loop, which runs over the grid's own id range.
  m_Grid = ItemGrid::ForSlot(m_nSlot, SlotItem());
  for (int i = 0; i < m_Grid.count; ++i) m_bOwned[i] = CSaveData::IsItemOwned(m_Grid.first + i) != 0;
  m_nShownPage = -1;
  m_nTurnFrame = -1;
  m_nDecision = 0;
  m_Pulse.Reset();
  for (float& a : m_afTurn) a = 0.0f;
  m_fGaugeShown = 0.0f;
  m_fGaugeLeft = kGaugeFrames;
  m_bLeaveSetUp = false;
  m_CursorColour = CColor(255, 255, 255, 153);
  // Saved before the Equip call below, which can overwrite the slot.
  m_nOriginalItem = SlotItem();
  for (CMenuSprite& s : m_aSprite) s.SetVisible(1);
  ShowPage(m_Grid.page);
  Equip();
  ShowGauge();
  Attach();
  StartMenu(m_nReturnMenu);
}

// Hides all the icons first, so a page change leaves none of the old page's behind. A cell past
// the list's end then shows the dark panel, an item not owned the locked one and an owned item its
// icon.
void CItemSelect::ShowPage(int page) {
  for (int i = kFirstIcon; i < kSprites; ++i) m_aSprite[i].SetVisible(0);
  for (int c = 0; c < ItemGrid::kCells; ++c) {
    const int index = page * ItemGrid::kCells + c;
    const bool inList = index < m_Grid.count;
    m_aSprite[kDark + c].SetVisible(!inList);
    m_aSprite[kLocked + c].SetVisible(inList && !Owned(index));
    // Icon sprites run by item id from 1, so in a list whose first id is 40, index 3 is id 43 and
    // sits 42 past kFirstIcon.
    if (inList && Owned(index)) m_aSprite[kFirstIcon + m_Grid.first - 1 + index].SetVisible(1);
  }
  m_aSprite[kNextMark].SetVisible(page < m_Grid.Pages() - 1);
  m_aSprite[kPatch].SetVisible(page < m_Grid.Pages() - 1);
  m_aSprite[kPrevMark].SetVisible(page > 0);
  m_nShownPage = static_cast<std::int16_t>(page);
}

void CItemSelect::StartStep() {
  if (m_nFrame == 0) Open();
  if (g_pMenuGuideState) g_pMenuGuideState->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  // The cursor cell takes on the selecting player's colour as the screen opens.
  if (m_nFrame >= 20 && m_nFrame < 30) {
    // Ten frames each add a tenth of the way from 1.0, so towards a red of 0.5 the colour falls by
    // 0.05 a frame and arrives on frame 29.
    const CColor& target = m_aColor[5 + Current()];
    m_CursorColour.r += (target.r - 1.0f) * 0.1f;
    m_CursorColour.g += (target.g - 1.0f) * 0.1f;
    m_CursorColour.b += (target.b - 1.0f) * 0.1f;
    m_CursorColour.a += (target.a - 0.65f) * 0.1f;
  }
  if (m_nFrame == 30 && g_pMenuGuideState) g_pMenuGuideState->m_bRefresh = 1;
  ++m_nFrame;
  // The opening lasts at least 30 frames, and longer until MenuGuide_BarsSettled agrees.
  if (m_nFrame >= 30 && MenuGuide_BarsSettled()) {
    m_nPhase = 1;
    m_nFrame = 0;
    AppLog("item select: ready, slot %d\n", m_nSlot);
  }
}

// Handles one controller for the frame. False means that a confirm, clear or cancel was acted on,
// or a confirm refused, and makes MainStep stop reading the remaining controllers.
bool CItemSelect::ReadPad(int c) {
  const int before = m_Grid.cursor;
  if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay) && m_Grid.Left()) Sound(1, 4);
  if (PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay) && m_Grid.Right()) Sound(1, 4);
  if (PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay)) {
    m_Grid.UpDown();
    Sound(1, 4);
  }
  if (PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay) && m_Grid.UpDown()) Sound(1, 4);
  for (int button : {12, 10}) {
    // A press while a turn is running is dropped, since a new target would change the incoming
    // icons in mid-turn.
    if (!PadRepeat(c, button, 0, kFirstDelay, kRepeatDelay) || m_nTurnFrame >= 0) continue;
    const int target = m_Grid.page + (button == 12 ? 1 : -1);
    if (target < 0 || target >= m_Grid.Pages()) continue;
    m_nTurnFrame = 0;
    m_nTurnDirection = static_cast<std::int8_t>(button == 12 ? 1 : -1);
    m_nTurnTarget = static_cast<std::int16_t>(target);
    Sound(1, 3);
  }
  // Compared once after all the directions, so several moves in one frame equip and restart the
  // gauge a single time.
  if (m_Grid.cursor != before) {
    m_Pulse.Reset();
    m_fGaugeShown = 0.0f;
    m_fGaugeLeft = kGaugeFrames;
    Equip();
  }
  if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
    // Writes the slot again so that it matches the cursor; an item not owned leaves it at 0 and
    // the screen stays open.
    Equip();
    if (!Owned(m_Grid.Index())) return false;
    // Slots 2 and 3 may not hold the same item: on a match the warning is requested, no decision
    // is made, and MainStep reads no input while the request stands.
    const int other = m_nSlot == 2 ? 3 : 2;
    if (m_nSlot >= 2 && State() && State()->m_aPlayer[Current()].m_asItem[other] == SlotItem()) {
      if (CMenuGuideState* st = g_pMenuGuideState) {
        st->m_bWarningRequest = 1;
        st->m_nWarningKind = 1;
      }
      Sound(1, 2);
      return false;
    }
    m_nDecision = -1;
    Sound(1, 1);
    return false;
  }
  // Clearing is limited to slots 2 and 3, so this button can't empty slot 0 or 1.
  if (PadRepeat(c, 4, 1, kFirstDelay, kRepeatDelay) && m_nSlot >= 2 && Owned(m_Grid.Index())) {
    SlotItem() = 0;
    m_nDecision = -1;
    Sound(1, 7);
    return false;
  }
  if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
    // Puts back the item saved by Open, because Equip has been writing the slot as the cursor
    // moved.
    SlotItem() = m_nOriginalItem;
    m_nDecision = -1;
    Sound(1, 2);
    return false;
  }
  return true;
}

void CItemSelect::MainStep() {
  const CMenuGuideState* st = g_pMenuGuideState;
  const bool only1 = Shared() && Shared()->m_nSinglePlay == 1;
  if (!(st && st->m_bWarningRequest) && m_nDecision != -1 && m_nPhase < 2) {
    for (int c = 0; c < 8; ++c) {
      if (!MenuPad_IsActive(c)) continue;
      // With the one-player flag only player 1's controller chooses.
      if (only1 && State() && c != State()->m_aPlayer[0].m_sPad) continue;
      if (!ReadPad(c)) break;
    }
  }
  PadRepeatTick(0);
  StepTurn();
  StepGauge();
  if (m_nDecision == -1 && m_nPhase < 2) {
    StartMenu(m_nReturnMenu);
    m_nPhase = 2;
  }
  // Must come before StartLeaving, which sets the counter to 0 so that the closing slide starts
  // from its first frame.
  ++m_nFrame;
  if (m_nPhase == 2) StartLeaving();
}

// One frame of a page turn: each cell turns over in its own six frames, its icon of the new page
// turning in from edge-on; the page changes on frame 10, the turn ends when the last cell is over.
void CItemSelect::StepTurn() {
  if (m_nTurnFrame < 0) return;
  const int f = m_nTurnFrame;
  // Taken before ShowPage replaces m_nShownPage, so on the page frame itself the old page is still
  // known.
  const int oldPage = m_nShownPage, newPage = m_nTurnTarget;
  if (f == kItemTurnPageFrame) {
    m_Grid.Turn(m_nTurnDirection);
    ShowPage(m_Grid.page);
    // The cursor now stands on another page's item, so the slot is written again and the gauge
    // starts over.
    Equip();
    m_fGaugeShown = 0.0f;
    m_fGaugeLeft = kGaugeFrames;
    AppLog("item select: page %d, cell %d\n", m_Grid.page, m_Grid.cursor);
  }
  auto icon = [this](int page, int c) {
    // Gives -1 where the page has no item in that cell, and the steps below then leave the icon
    // alone.
    const int index = page * ItemGrid::kCells + c;
    return index >= 0 && index < m_Grid.count ? kFirstIcon + m_Grid.first - 1 + index : -1;
  };
  for (int c = 0; c < ItemGrid::kCells; ++c) {
    if (!ItemTurn_Turning(c, m_nTurnDirection, f)) continue;
    const int from = icon(oldPage, c), to = icon(newPage, c);
    if (f == ItemTurn_CellStart(c, m_nTurnDirection)) {
      // From the page frame on, ShowPage has already hidden the old icons. On later frames oldPage
      // equals newPage, so without the frame test this would hide the icon that is turning in.
      if (from >= 0 && f < kItemTurnPageFrame) m_aSprite[from].SetVisible(0);
      if (to >= 0) {
        m_aSprite[to].SetVisible(Owned(to - kFirstIcon - m_Grid.first + 1) ? 1 : 0);
        m_afTurn[to] = -90.0f;
      }
    }
    // With six frames a cell, the panels gain 30 degrees a frame up to 180, and the new icon 15 a
    // frame from -90 to 0.
    for (int i : {kCellBack + c, kDark + c, kLocked + c}) m_afTurn[i] += 180.0f / kItemTurnCellFrames;
    if (to >= 0) m_afTurn[to] += 90.0f / kItemTurnCellFrames;
  }
  ++m_nTurnFrame;
  if (m_nTurnFrame >= ItemTurn_Length()) {
    m_nTurnFrame = -1;
    // The panels end at 180 degrees, where they are as wide as at 0, so the reset doesn't show and
    // the next turn starts from 0.
    for (float& a : m_afTurn) a = 0.0f;
  }
}

// The mastery gauge climbs in equal steps to the mastery of the equipped item (0 for one not owned).
void CItemSelect::StepGauge() {
  if (m_fGaugeLeft > 0.0f) {
    const int index = m_Grid.Index();
    // Read from the equipped slot, so it relies on Equip having written the item under the cursor.
    const float target =
        Owned(index) && State()
            ? static_cast<float>(State()->m_aPlayer[Current()].GetEquippedItemMastery(m_nSlot))
            : 0.0f;
    m_fGaugeShown += target / kGaugeFrames;
    m_fGaugeLeft -= 1.0f;
    // Repeated additions may end just below the target, and ShowGauge truncates, so 4.999 would
    // light four segments in place of five.
    if (m_fGaugeLeft <= 0.0f) m_fGaugeShown = target;
  }
  ShowGauge();
}

void CItemSelect::ShowGauge() {
  // The mastery gauge: gold below the shown mastery, pale below the item's grade, else hidden.
  const int index = m_Grid.Index();
  const bool owned = Owned(index);
  const int shown = static_cast<int>(m_fGaugeShown);
  const int grade = owned ? ItemData_GaugeSegments(MasterData::GetItemGrade(m_Grid.Item())) : 0;
  for (int k = 0; k < 10; ++k) {
    CMenuSprite& segment = m_aSprite[kSegments + k];
    // With 3 shown and a grade of 5, segments 0-2 are gold, 3-4 pale and 5-9 hidden.
    segment.SetVisible(k < shown || k < grade ? 1 : 0);
    segment.SetColor(k < shown ? CColor(217, 178, 62, 255) : CColor(255, 255, 255, 153));
  }
  DrawPoints(index);
}

void CItemSelect::StartLeaving() {
  // MainStep calls this on each frame of phase 2; without the guard the counter would keep going
  // back to 0 and the closing would not advance.
  if (m_bLeaveSetUp) return;
  m_bLeaveSetUp = true;
  m_nFrame = 0;
  m_Pulse.BeginFade(10);
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 1);
    st->SetEnd(1, 2, 1);
    st->SetTiming(0, 30, 10);
    st->SetSlide(10, 0, 10, 1);
  }
}

void CItemSelect::EndStep() {
  // Setting m_bEnd switches Draw from showing the screen to handing over.
  if (MenuGuide_StepFrame(m_nFrame, MenuLayoutCloseFrames(ItemSelectLayout(), kSprites))) m_bEnd = 1;
}

void CItemSelect::PlaceItems() {
  const MenuLayoutEntry* layout = ItemSelectLayout();
  const bool leaving = m_nPhase >= 2;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = layout[i];
    // In phase 1 the counter keeps running, but the sprites stay at their resting places.
    const float dx = m_nPhase == 1 ? 0.0f : MenuLayoutSlide(e, SlideStart(i), m_nFrame, leaving);
    float x = e.x + dx, y = e.y, w = e.width;
    if (i >= kFirstIcon) {
      const int index = i - kFirstIcon - (m_Grid.first - 1);
      // Icons of ids before this list give a negative index, and a C++ remainder keeps the sign.
      // Adding kCells turns -3 into 7 with ten cells, so CellPlace gets a cell on the grid.
      CellPlace(((index % ItemGrid::kCells) + ItemGrid::kCells) % ItemGrid::kCells, &x, &y);
      x += dx;
    }
    // A turn about the upright axis seen from the front: the picture narrows about its centre.
    const bool cell = (i >= kCellBack && i < kPatch) || (i >= kLocked);
    if (cell) {
      // At 60 degrees the fold is 0.5, so a cell 48 wide is drawn 24 wide and moved 12 to the
      // right, which keeps its centre in place.
      const float fold = std::fabs(std::cos(m_afTurn[i] * 3.14159265f / 180.0f));
      x += w * (1.0f - fold) * 0.5f;
      w *= fold;
      m_aSprite[i].SetSize(w, e.height);
    }
    // The highlight is 53 x 48 against a cell's 48 x 41, so it is moved back by 3 and 4 to
    // surround the cell.
    if (i == kHighlight) CellPlace(m_Grid.cursor, &x, &y), x -= 3.0f, y -= 4.0f;
    m_aSprite[i].SetPos(x, y);
  }
  for (int c = 0; c < ItemGrid::kCells; ++c)
    m_aSprite[kCellBack + c].SetColor(c == m_Grid.cursor ? m_CursorColour : CColor(255, 255, 255, 153));
  // Leaving, the highlight fades from where it stood over ten frames.
  if (m_nPhase >= 2)
    m_Pulse.StepFade();
  else
    m_Pulse.Step(4.15f, 166.0f);
  // Held at 0 through the opening, although the pulse is already stepping.
  m_aSprite[kHighlight].SetAlpha8(static_cast<std::uint8_t>(m_nPhase >= 1 ? m_Pulse.value : 0.0f));
  DrawPoints(m_Grid.Index());
}

// The item's points in the glyph string, two pixels further left for 10-19; hidden for an item not
// owned.
void CItemSelect::DrawPoints(int index) {
  if (!Owned(index)) {
    m_Points.SetVisible(0);
    return;
  }
  // These lookups take the index within the slot's own list, not the item id.
  const int points = m_nSlot == 0   ? MenuItemPoints_Club(index)
                     : m_nSlot == 1 ? MenuItemPoints_Ball(index)
                                    : MenuItemPoints_Accessory(index);
  char text[8];
  std::snprintf(text, sizeof text, "%d", points);
  m_Points.SetString(text);
  const float dx = TextSlide(-383.0f);
  m_Points.SetPos(288.0f + dx - (points >= 10 && points <= 19 ? 2.0f : 0.0f), 172.0f, 1);
  m_Points.SetVisible(1);
}

// The texts and the points slide with the screen: in from frame 20, out from frame 10 of the closing.
float CItemSelect::TextSlide(float start) const {
  const bool leaving = m_nPhase >= 2;
  return m_nPhase == 1 ? 0.0f : MenuSlideOffset(start, m_nFrame, leaving ? 10.0f : 20.0f, 10.0f, leaving);
}

// Shows the screen until m_bEnd is set; after that it takes the sprites off the layer and tries
// the hand-over on each call until the return menu is ready.
void CItemSelect::Draw() {
  if (!m_bEnd) {
    if (!m_bAttached) return;
    PlaceItems();
    const int index = m_Grid.Index();
    if (!Owned(index)) return;
    const char* text = m_nSlot == 0   ? MenuItemText_ClubBox(index)
                       : m_nSlot == 1 ? MenuItemText_BallBox(index)
                                      : MenuItemText_AccessoryBox(index);
    const char* name = m_nSlot == 0   ? MasterData::GetClubSetName(index)
                       : m_nSlot == 1 ? MasterData::GetBallName(index)
                                      : MasterData::GetAccessoryName(index);
    m_aText[0].SetColor(m_aColor[16]);
    // The text goes through %s so that a percent sign in it is not read as a format.
    if (text)
      m_aText[0].PrintShadowEx(m_aColor[4], 352.0f + TextSlide(300.0f), 66.0f, 300.0f, 160.0f, 0, "%s", text);
    m_aText[1].SetColor(CColor(217, 217, 217, 255));
    if (name) m_aText[1].PrintShadow(m_aColor[4], 34.0f + TextSlide(-383.0f), 238.0f, "%s", name);
    return;
  }
  DetachAll();
  if (!IsMenuReady(m_nReturnMenu)) return;
  if (MenuSharedState* shared = Shared()) {
    if (m_nReturnMenu == 14)
      shared->m_bMultiSelectFromItem = shared->m_bMultiSelectRestore = 1;
    else
      shared->m_bCharSelectFromItem = shared->m_bCharSelectRestore = 1;
  }
  AppLog("item select: slot %d holds item %d -> menu id %d\n", m_nSlot, SlotItem(), m_nReturnMenu);
  // Changed last, so the flags set above are already in place when the return menu becomes
  // current.
  MenuCurrentId = m_nReturnMenu;
}

void CItemSelect::Attach() {
  CMainMenu* menu = CMainMenu::GetInstance();
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  // Without a layer m_bAttached is not set here, and while it is false Draw returns before placing
  // anything.
  if (!layer) return;
  for (int i = 0; i < kSprites; ++i) {
    const bool icon = i >= kFirstIcon;
    const int id = i - kFirstIcon + 1;
    // Detached before the test below, so an icon from a list attached earlier drops off the layer
    // even if it doesn't join again.
    m_aSprite[i].Detach();
    // Only the slot's own icons join the screen.
    if (!icon || (id >= m_Grid.first && id < m_Grid.first + m_Grid.count)) m_aSprite[i].SetParent(layer);
  }
  for (CMenuTextEx& t : m_aText) {
    t.Detach();
    t.SetParent(layer);
  }
  m_Points.Detach();
  m_Points.SetParent(layer);
  m_bAttached = true;
}

void CItemSelect::DetachAll() {
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (CMenuTextEx& t : m_aText) t.Detach();
  m_Points.Detach();
  m_bAttached = false;
}
