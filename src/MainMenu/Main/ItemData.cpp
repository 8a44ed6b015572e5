// The item data viewer.
#include "MainMenu/Main/ItemData.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PlaySe.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/Other/MenuAttach.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/Other/MenuSlide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// The rows, cells and picture are placed from these origins by both the layout table and the
// per-frame placement, so a panel and the things moved over it keep their alignment when an origin
// changes. The panel sizes and the picture's clip range are written out separately and have to be
// adjusted along with them.
constexpr float kRowX = 24.0f, kRowY = 64.0f, kRowPitch = 28.0f;
constexpr float kCellX = 24.0f, kCellY = 190.0f;
constexpr float kPictureX = 245.0f, kPictureY = 67.0f;
const CColor kCellColour(255, 255, 255, 153), kGold(217, 178, 62, 255), kInk(38, 38, 38, 255);

// Indexed by m_nCurrent: the three item categories in order, then the row that goes back. The row
// labels in the layout follow the same order.
const char* const kRowTexts[4] = {
    "取得したクラブのデータを見る事が出来ます。\n",
    "取得したボールのデータを見る事が出来ます。\n",
    "取得したアクセサリーのデータを見る事が出来ます。\n",
    "メインメニューに戻ります。\n",
};

// Builds one layout entry from plain ints, narrowing place and size to 16 bits. The colour
// defaults to opaque white, so callers spell it out just where they tint or fade a sprite.
MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, std::uint8_t r = 255,
                    std::uint8_t g = 255, std::uint8_t b = 255, std::uint8_t a = 255) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          0,
          10,
          10,
          0,
          {r, g, b, a}};
}

// Cells run left to right, then down. The pitch of 50 by 43 leaves a two-unit gap around a 48 by
// 41 cell: a cell in column 2 of row 1 lands at x 24 + 100 = 124, y 190 + 43 = 233.
void CellPlace(int cell, float* x, float* y) {
  *x = kCellX + static_cast<float>(cell % kItemDataColumns) * 50.0f;
  *y = kCellY + static_cast<float>(cell / kItemDataColumns) * 43.0f;
}

// Gives how far beside its place a sprite starts when the screen comes in. The entries from the
// description box up to the category cursor come from the right, the ones before it from the left.
// The cursors do not slide, since they are placed from the current row or cell. The range tests
// depend on the order of the sprite indices.
float SlideStart(int i) {
  if (i == CItemData::kCategoryCursor || i == CItemData::kCellCursor) return 0.0f;
  if (i >= CItemData::kDescBox && i < CItemData::kCategoryCursor) return 400.0f;
  return -400.0f;
}

}  // namespace

// The digits stand in one row of the font texture, 16 units apart, so digit 7 starts at x 112. The
// count passed to m_Glyphs.Init in the constructor has to match this table.
const MenuGlyph ItemDataGlyphs[10] = {
    {'0', 0, 0, 16, 18},   {'1', 16, 0, 16, 18},  {'2', 32, 0, 16, 18}, {'3', 48, 0, 16, 18},
    {'4', 64, 0, 16, 18},  {'5', 80, 0, 16, 18},  {'6', 96, 0, 16, 18}, {'7', 112, 0, 16, 18},
    {'8', 128, 0, 16, 18}, {'9', 144, 0, 16, 18},
};

// Built on the first call and kept, so the returned pointer stays valid and callers may hold it or
// index it freely. Position in the list is the sprite's identity: the order of the push_back calls
// must match the sprite indices in CItemData such as kCellBack, kCover and kSegment, and a row
// added or moved here needs the same change there.
const MenuLayoutEntry* ItemDataLayout() {
  static const std::vector<MenuLayoutEntry> rows = [] {
    std::vector<MenuLayoutEntry> r;
    r.push_back(Row("03_000_itemdata", 14, 18, 256, 32, 3.0f));
    // A panel frame: its top edge, its left edge and its backdrop.
    const auto frame = [&r](int x, int y, int w, int h) {
      r.push_back(Row("01_012_parts_f01", x, y, w, 4, 1.0f));
      r.push_back(Row("01_013_parts_f02", x, y, 4, h, 1.0f));
      r.push_back(Row("01_014_parts_f03", x, y, w, h, 0.5f, 255, 255, 255, 160));
    };
    // The frame stands six units outside the rows. It spans y 58 to 180, while the fourth row
    // starts at 64 + 84 = 148 and ends at 174.
    frame(int(kRowX) - 6, int(kRowY) - 6, 212, int(kRowPitch) * 4 + 10);
    for (int k = 0; k < 4; ++k)
      r.push_back(
          Row("01_015_parts_f04", int(kRowX), int(kRowY + kRowPitch * k), 200, 26, 1.0f, 255, 255, 255, 153));
    static const char* const labels[4] = {"03_055_parts_d02", "03_056_parts_d03", "03_057_parts_d04",
                                          "03_058_parts_d05"};
    for (int k = 0; k < 4; ++k)
      r.push_back(Row(labels[k], int(kRowX) + 8, int(kRowY + kRowPitch * k), 128, 26, 2.0f));
    frame(int(kCellX) - 4, int(kCellY) - 4, 356, 137);
    for (int c = 0; c < kItemDataCells; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      // The backings come in, and turn with the page, in a sweep from the top left corner.
      MenuLayoutEntry e = Row("same", int(x), int(y), 48, 41, 1.0f, 255, 255, 255, 153);
      // The start delay is column plus row, so cells on the same diagonal move together: cell 0
      // starts at 0, and the cell in column 2 of row 1 starts at 3. The page turn is started from
      // these same entries.
      e.inStart = static_cast<float>(c % kItemDataColumns + c / kItemDataColumns);
      e.frames = 6.0f;
      r.push_back(e);
    }
    // Covers, then marks, repeat the cell order of the backings. The three runs must stay adjacent
    // and equally long, because PlaceItems recovers the cell from the sprite index with a modulo.
    for (int c = 0; c < kItemDataCells; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      r.push_back(Row(nullptr, int(x), int(y), 48, 41, 1.2f, 32, 32, 32, 255));
    }
    for (int c = 0; c < kItemDataCells; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      r.push_back(Row(c == 0 ? "01_018_parts_f07" : "same", int(x), int(y), 48, 41, 1.5f));
    }
    // The two page tabs are listed at 0, 0 because PlaceItems puts them on their cells each time
    // it runs.
    r.push_back(Row("03_061_parts_d06", 0, 0, 48, 41, 1.5f));
    r.push_back(Row("03_062_parts_d07", 0, 0, 48, 41, 1.5f));
    r.push_back(Row("03_063_parts_d08", 388, 186, 240, 140, 1.0f));
    r.push_back(Row(nullptr, 240, 62, 90, 90, 0.8f, 38, 38, 38, 220));
    r.push_back(Row(nullptr, 340, 62, 280, 26, 0.8f, 38, 38, 38, 220));
    r.push_back(Row("01_049_parts_i01", 340, 96, 176, 26, 1.0f));
    for (int k = 0; k < 10; ++k) r.push_back(Row("01_050_parts_i02", 348 + 16 * k, 102, 14, 14, 1.2f));
    // The two cursors start with alpha 0; PlaceItems sets their place and brightness from the
    // current state.
    r.push_back(Row("02_010_parts_c05", int(kRowX) - 3, int(kRowY) - 2, 206, 30, 2.5f, 255, 255, 255, 0));
    r.push_back(Row("01_055_kasan", int(kCellX) - 3, int(kCellY) - 4, 53, 48, 2.5f, 255, 255, 255, 0));
    return r;
  }();
  return rows.data();
}

// Builds the sprites from the layout table, then loads the icons and one picture per category.
// Icons and pictures share m_apTexture with the layout's own textures, each category having its
// own starting slots given by firstIcon and firstPicture.
CItemData::CItemData() {
  const MenuLayoutEntry* layout = ItemDataLayout();
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, layout, "CItemData", 0, kLayout);
  MenuLayout_ColourSprites(m_aSprite, layout, 0, kLayout);
  m_aSprite[kCategoryCursor].SetDrawMode(10, 0);
  m_aSprite[kCellCursor].SetDrawMode(10, 0);
  char name[40];
  for (int category = 0; category < kItemDataCategories; ++category) {
    const ItemDataCategory& k = *ItemData_Category(category);
    // lastIndex is the last valid index, not a count, hence the inclusive comparison.
    for (int i = 0; i <= k.lastIndex; ++i) {
      ItemData_IconName(k.firstId + i, name, sizeof name);
      char path[64];
      std::snprintf(path, sizeof path, "data/%s.tm2", name);
      m_apTexture[k.firstIcon + i] = Texture_Load(path, name);
    }
    // Each category's first picture comes with the screen; the others load later.
    ItemData_PictureName(k.firstId, name, sizeof name);
    char path[64];
    std::snprintf(path, sizeof path, "data/%s.tm2", name);
    m_apTexture[k.firstPicture] = Texture_Load(path, name);
  }
  // Icons start without a texture; ShowGrid gives one to each icon it shows. Their depth of 2.0
  // lies between the marks at 1.5 and the cell cursor at 2.5.
  for (CMenuSprite& icon : m_aIcon) {
    icon.Setup(nullptr, 48, 41, 65535);
    MenuItem_SetDepth(&icon, 2.0f);
  }
  for (CMenuSprite& picture : m_aPicture) {
    picture.Setup(nullptr, 80, 80, 65535);
    MenuItem_SetDepth(&picture, 1.5f);
    // The horizontal limits are those of the 90-unit picture frame, which starts at x 240. An
    // 80-unit picture displaced by 100 therefore lies wholly outside, at 345 on the right or
    // ending at 225 on the left, and appears gradually as it slides.
    picture.SetClipRect(240.0f, 330.0f, 0.0f, 448.0f);
  }
  for (CMenuTextEx& t : m_aText) {
    t.Load("menu/font/", "SelectFont", false);
    t.SetDepth(3.0f);
  }
  m_pGlyphTexture = Texture_Load("data/00_076_font.tm2", "00_076_font");
  m_Glyphs.Init(m_pGlyphTexture, ItemDataGlyphs, 10, 2.5f);
}

// The sprites and glyphs refer to these textures, so they are detached before the textures are
// released.
CItemData::~CItemData() {
  DetachAll();
  ReleaseTextures(m_apTexture, kTextures);
  ReleaseTextures(&m_pGlyphTexture, 1);
}

void CItemData::Sound(int bank, int id) { PlaySe(bank, id); }

// Takes an index within the category and turns it into the item id the save data uses. A null
// category, an index out of range or an absent game state counts as not owned, which lets callers
// ask about the "back" row or a cell without an item.
bool CItemData::Owned(int category, int index) const {
  const ItemDataCategory* k = ItemData_Category(category);
  if (!k || index < 0 || index > k->lastIndex || !g_pGameState) return false;
  return CSaveData::IsItemOwned(k->firstId + index) != 0;
}

bool CItemData::ItemShown() const { return m_nMode == 1 && Owned(m_nCurrent, Index()); }

// Returns 0 unless an owned item is selected in the grid. That test also covers the category
// lookup below, since Owned has already rejected a null category.
int CItemData::LitSegments() const {
  if (!ItemShown()) return 0;
  return ItemData_GaugeSegments(MasterData::GetItemGrade(ItemData_Category(m_nCurrent)->firstId + Index()));
}

void CItemData::Open() {
  m_nCurrent = 0;
  m_nPrevious = 0;
  m_nMode = m_nPreviousMode = 0;
  m_nPage = m_nPreviousPage = 0;
  m_nCell = m_nPreviousCell = 0;
  m_bTurning = 0;
  m_bLeaveRequested = 0;
  m_bPicturePending = 0;
  // No row has this value, so the first Refresh sees a change and rebuilds the grid even though
  // the current and previous fields were just made equal.
  m_nShownCategory = -2;
  SetGuide();
  ShowGrid();
}

void CItemData::SetGuide() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  static const std::int32_t kVariants[3][4] = {{3, 13, 0, 12}, {6, 34, 3, 13}, {4, 33, 3, 13}};
  // The category list uses the first guide row. In the grid, page 0 uses the third and page 1 the
  // second, so the guide has to be set again after a page turn as well as after a mode change.
  const int variant = m_nMode != 1 ? 0 : (m_nPage == 0 ? 2 : 1);
  st->SetRow(kVariants[variant], 4);
  st->m_bRefresh = 1;
}

void CItemData::LogReady() { AppLog("item data: ready\n"); }

// Loads the remaining pictures in the background, one archive per category. A step does nothing
// while the loader is busy. Once it is idle, the requested archive is unpacked into textures,
// counted, and the next one is requested: finishing request 0 sets the count to 1 and asks for
// archive 1, and finishing request 2 sets it to 3, which ends the work.
void CItemData::LoadArchives() {
  CMenuCoreThread* loader = MenuLoader;
  if (m_nArchivesLoaded >= 3 || !loader || loader->Mode() != MENU_LOAD_IDLE) return;
  if (m_nArchiveRequested >= 0) {
    // The archive just read: the rest of its category's pictures come from it.
    const ItemDataCategory& k = *ItemData_Category(m_nArchiveRequested);
    if (loader->m_Pack.IsValid()) {
      // The pack is current just for these loads. It is cleared again before the loader is given
      // its next request, so later file reads do not go through it.
      g_FileDevice.m_pCurPack = &loader->m_Pack;
      char name[40], path[64];
      // Index 0 is skipped because the constructor loaded that picture, and the test for a filled
      // slot keeps a texture from being loaded over an existing one.
      for (int i = 1; i <= k.lastIndex; ++i) {
        ItemData_PictureName(k.firstId + i, name, sizeof name);
        std::snprintf(path, sizeof path, "data/%s.tm2", name);
        if (!m_apTexture[k.firstPicture + i]) m_apTexture[k.firstPicture + i] = Texture_Load(path, name);
      }
      g_FileDevice.m_pCurPack = nullptr;
    }
    // The count advances even when the pack was not valid, so a failed read does not stop the
    // remaining categories. That category's other pictures then stay null.
    m_nArchivesLoaded = static_cast<std::int16_t>(m_nArchiveRequested + 1);
  }
  if (m_nArchivesLoaded < 0) m_nArchivesLoaded = 0;
  if (m_nArchivesLoaded >= 3) {
    m_nArchiveRequested = -1;
    AppLog("item data: pictures loaded\n");
    return;
  }
  m_nArchiveRequested = m_nArchivesLoaded;
  char archive[64];
  std::snprintf(archive, sizeof archive, "Menu/%s.lza", ItemData_Category(m_nArchiveRequested)->archive);
  loader->Request(MENU_LOAD_SCREEN, archive, -1);
}

// Handles the category list for eight pads. Confirm or cancel returns at once, so pads later in
// the order are not read in a step that changes the mode.
void CItemData::ReadCategoryPads() {
  for (int c = 0; c < 8; ++c) {
    if (!MenuPad_IsActive(c)) continue;
    const bool confirm = PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay);
    if (confirm && m_nCurrent < 3) {
      m_nMode = 1;
      m_nPage = 0;
      m_nCell = 0;
      Sound(1, 1);
      return;
    }
    // Confirm on "back" leaves as cancel does.
    if (confirm || PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      // Mode -1 is neither the list nor the grid, so MainStep reads no more input for this screen
      // while the leave request waits for the loader.
      m_nMode = -1;
      m_bLeaveRequested = 1;
      Sound(1, 8);
      return;
    }
    if (PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay)) {
      // The four rows wrap: up from 0 goes to 3, and down from 3 goes to 0.
      m_nCurrent = static_cast<std::int16_t>(m_nCurrent == 0 ? 3 : m_nCurrent - 1);
      Sound(1, 0);
    } else if (PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay)) {
      m_nCurrent = static_cast<std::int16_t>(m_nCurrent == 3 ? 0 : m_nCurrent + 1);
      Sound(1, 0);
    }
  }
}

// Moves the cell cursor and starts the picture slide. When ItemData_Move returns the same cell,
// there is no sound and no slide.
void CItemData::MoveCell(int direction) {
  const int before = m_nCell;
  // Asked before the cell changes, so it describes the picture being left.
  const bool shown = PictureShown();
  m_nCell = static_cast<std::int16_t>(ItemData_Move(m_nCurrent, m_nPage, m_nCell, direction));
  if (m_nCell == before) return;
  Sound(1, 0);
  const bool forward = direction == kItemDataRight || direction == kItemDataDown;
  // The sign holds the side the new picture comes from and the size holds the steps left; MainStep
  // counts it towards zero.
  m_nPictureSlide = static_cast<std::int16_t>(forward ? 6 : -6);
  // The picture shown so far becomes the one sliding out.
  m_nPictureFront ^= 1;
  m_bPictureBackShown = shown ? 1 : 0;
}

void CItemData::ReadGridPads() {
  // Input waits until the turn ends, so neither the cell nor the mode can be changed by a pad
  // while the cells are moving.
  if (m_bTurning) return;
  for (int c = 0; c < 8; ++c) {
    if (!MenuPad_IsActive(c)) continue;
    if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      m_nMode = 0;
      Sound(1, 2);
      return;
    }
    const bool r1 = PadRepeat(c, 12, 1, kFirstDelay, kRepeatDelay);
    const bool l1 = !r1 && PadRepeat(c, 10, 1, kFirstDelay, kRepeatDelay);
    if ((r1 && m_nPage == 0) || (l1 && m_nPage == 1)) {
      m_bTurning = 1;
      m_nTurnFrame = 0;
      // m_nPage changes partway through the turn, so the starting page is kept separately for
      // StepTurn and PlaceCellsTurning.
      m_nPageBeforeTurn = m_nPage;
      m_Turn.Start(ItemDataLayout() + kCellBack);
      Sound(1, 3);
      return;
    }
    // A page button with no page on that side still uses up this pad's step, so its directions are
    // not read.
    if (r1 || l1) continue;
    // The direction values serve both as pad button numbers and as the argument of MoveCell. At
    // most one direction counts per pad in a step, with up tried first.
    for (int direction : {kItemDataUp, kItemDataDown, kItemDataLeft, kItemDataRight}) {
      if (PadRepeat(c, direction, 0, kFirstDelay, kRepeatDelay)) {
        MoveCell(direction);
        break;
      }
    }
  }
}

// Advances the page turn by one step and ends it when m_Turn reports no more movement. It runs
// before Refresh in MainStep, so a page change rebuilds the grid in the same step.
void CItemData::StepTurn() {
  if (!m_bTurning) return;
  const bool moved = m_Turn.Step();
  ++m_nTurnFrame;
  // The page changes as the first cell stands edge-on; the cells behind it follow in their sweep.
  if (m_Turn.PageChangeDue()) {
    m_nCell = 0;
    // Computed from the page before the turn rather than by flipping m_nPage, so the result is the
    // same however often the change is reported.
    m_nPage = static_cast<std::uint8_t>(1 - m_nPageBeforeTurn);
    AppLog("item data: page %d\n", m_nPage);
  }
  if (!moved) m_bTurning = 0;
}

// Rebuilds which covers, marks, icons and tabs are visible for the current category and page. It
// sets state on a change; PlaceItems and PlaceCellsTurning then move the sprites.
void CItemData::ShowGrid() {
  const int category = m_nCurrent;
  // In the category list the grid previews the first page of the highlighted category.
  const int page = m_nMode == 1 ? m_nPage : 0;
  for (int i = 0; i < kIcons; ++i) {
    m_aIcon[i].SetVisible(0);
    m_abIconShown[i] = false;
  }
  for (int c = 0; c < kItemDataCells; ++c) {
    const int index = ItemData_CellIndex(page, c);
    // The category test comes first, so the "back" row never reaches the item table. With that row
    // selected no cell has an item, and the cells with a valid index get a cover.
    const bool exists = category < 3 && !ItemData_CellEmpty(category, page, c);
    const bool owned = exists && Owned(category, index);
    // A cell with an index but no item gets a cover, an item not yet owned gets a mark, and an
    // owned item gets its icon. A negative index gets none of them.
    m_aSprite[kCover + c].SetVisible(!exists && index >= 0);
    m_aSprite[kMark + c].SetVisible(exists && !owned);
    if (!owned) continue;
    // Icons belong to item indices, not to cells, so the two pages use different icon sprites.
    // PlaceCellsTurning maps the index back to a cell.
    CMenuSprite& icon = m_aIcon[index];
    TexRecord* texture = m_apTexture[ItemData_Category(category)->firstIcon + index];
    icon.SetTexture(texture);
    icon.SetSize(48, 41);
    if (texture) {
      const float offset[2] = {0.5f, 0.5f}, size[2] = {48.0f, 41.0f};
      icon.SetTexRect(offset, size);
    }
    float x = 0, y = 0;
    CellPlace(c, &x, &y);
    icon.SetPos(x, y);
    icon.SetVisible(1);
    // Kept apart from the sprite's visibility, because PlaceCellsTurning hides and shows the icon
    // again during a turn and needs to know which icons belong to the page.
    m_abIconShown[index] = true;
  }
  m_aSprite[kTabNext].SetVisible(m_nMode == 1 && m_nPage == 0);
  m_aSprite[kTabBack].SetVisible(m_nMode == 1 && m_nPage == 1);
}

// Compares the selection with that of the last step and rebuilds what depends on it. The previous
// values are stored at the end, after every comparison has used them.
void CItemData::Refresh() {
  const bool changed = m_nCurrent != m_nPrevious || m_nMode != m_nPreviousMode ||
                       m_nPage != m_nPreviousPage || m_nCell != m_nPreviousCell ||
                       m_nShownCategory != m_nCurrent;
  if (m_nCurrent != m_nPrevious) {
    m_fGlow = 0.0f;
    m_bGlowFalling = 0;
    if (m_nMode == 0) m_nCell = 0;
  }
  // A slide begun on the old page or in the old mode is dropped, so its outgoing picture does not
  // linger.
  if (m_nMode != m_nPreviousMode || m_nPage != m_nPreviousPage) {
    SetGuide();
    m_nPictureSlide = 0;
    m_bPictureBackShown = 0;
  }
  if (changed) {
    ShowGrid();
    const int index = Index();
    // The item is selected but its picture's archive has not been read yet. MainStep clears the
    // flag once all three archives are counted.
    m_bPicturePending = ItemShown() && !ItemData_PictureReady(index, m_nArchivesLoaded);
    if (ItemShown())
      AppLog("item data: category %d, page %d, cell %d, item %d\n", m_nCurrent, m_nPage, m_nCell,
             ItemData_Category(m_nCurrent)->firstId + index);
  }
  m_nPrevious = m_nCurrent;
  m_nPreviousMode = m_nMode;
  m_nPreviousPage = m_nPage;
  m_nPreviousCell = m_nCell;
  m_nShownCategory = m_nCurrent;
}

// One step of the screen: loading, input, the page turn, then Refresh, which must come after the
// others to see their changes in the same step.
void CItemData::MainStep() {
  LoadArchives();
  if (m_nMode == 0)
    ReadCategoryPads();
  else if (m_nMode == 1)
    ReadGridPads();
  PadRepeatTick(0);
  StepTurn();
  Refresh();
  // The cursor glow pulses, still while a page turns.
  if (m_bTurning) {
    m_fGlow = 0.0f;
  } else {
    // The glow rises and falls between 0 and 166, taking about 40 steps each way at 4.15 a step.
    // The peak stays below 255, so it fits the 8-bit alpha it is later cast to.
    m_fGlow += m_bGlowFalling ? -4.15f : 4.15f;
    if (m_fGlow >= 166.0f) m_fGlow = 166.0f, m_bGlowFalling = 1;
    if (m_fGlow <= 0.0f) m_fGlow = 0.0f, m_bGlowFalling = 0;
  }
  if (m_bPicturePending && m_nArchivesLoaded >= 3) m_bPicturePending = 0;
  // The grade gauge: the first segments in gold up to the item's grade.
  const int lit = LitSegments();
  // With three segments lit, k 0 to 2 are shown and the rest hidden. Without an owned item
  // selected, lit is 0 and the gauge is empty.
  for (int k = 0; k < 10; ++k) {
    m_aSprite[kSegment + k].SetVisible(k < lit);
    m_aSprite[kSegment + k].SetColor(kGold);
  }
  if (m_nPictureSlide > 0) --m_nPictureSlide;
  if (m_nPictureSlide < 0) ++m_nPictureSlide;
  // Leaving waits until the loader is idle, or goes ahead at once if there is none. Moving to
  // phase 2 keeps the top menu from being started a second time.
  if (m_bLeaveRequested && (!MenuLoader || MenuLoader->Mode() == MENU_LOAD_IDLE) && m_nPhase < 2) {
    m_bLeaveRequested = 0;
    StartMenu(MENU_TOP);
    m_nPhase = 2;
  }
  CountFrame();
}

// Works out each position afresh from the layout, the slide and the current state, so offsets do
// not build up from one call to the next.
void CItemData::PlaceItems() {
  const MenuLayoutEntry* layout = ItemDataLayout();
  const auto slide = [this](int i) { return SlideOffset(i); };
  for (int i = 0; i < kLayout; ++i) {
    const MenuLayoutEntry& e = layout[i];
    float x = e.x + slide(i), y = e.y;
    // CellPlace overwrites x, so the slide has to be added again after it.
    if (i == kTabNext || i == kTabBack) CellPlace(i == kTabNext ? 20 : 14, &x, &y), x += slide(i);
    // A cell's backing, cover, mark and tab turn with the cell about its upright axis.
    if (i >= kCellBack && i <= kTabBack) {
      const int cell = i >= kTabNext ? (i == kTabNext ? 20 : 14) : (i - kCellBack) % kItemDataCells;
      const float facing = m_bTurning ? ItemDataTurn::Facing(m_Turn.CellAngle(cell)) : 1.0f;
      // Narrowing a sprite about its centre needs half the lost width added to x. At a facing of
      // 0.5, a 48-unit cell becomes 24 wide and moves 12 to the right.
      x += e.width * (1.0f - facing) * 0.5f;
      m_aSprite[i].SetSize(e.width * facing, e.height);
    }
    // For row 2 this gives 64 + 56 - 2 = 118, two units above the row.
    if (i == kCategoryCursor) y = kRowY + kRowPitch * m_nCurrent - 2.0f;
    if (i == kCellCursor) CellPlace(m_nCell, &x, &y), x -= 3.0f, y -= 4.0f;
    m_aSprite[i].SetPos(x, y);
  }
  for (int k = 0; k < 4; ++k) m_aSprite[kRowBack + k].SetColor(k == m_nCurrent ? m_aColor[5] : kCellColour);
  // The test is for "not the grid" rather than mode 0, so that the highlight can still fade while
  // leaving in mode -1.
  m_aSprite[kCategoryCursor].SetAlpha8(static_cast<std::uint8_t>(m_nMode != 1 ? CursorHighlight() : 0.0f));
  const float glow = m_nPhase == 1 ? m_fGlow : 0.0f;
  m_aSprite[kCellCursor].SetAlpha8(static_cast<std::uint8_t>(m_nMode == 1 ? glow : 0.0f));
  PlaceCellsTurning();
  // The new picture slides in from 100 units beside its place while the old one slides out the
  // other way.
  CMenuSprite& front = m_aPicture[m_nPictureFront];
  CMenuSprite& back = m_aPicture[m_nPictureFront ^ 1];
  // Runs from 1 at the start of a slide to 0 at rest. With 3 steps left going forward, the new
  // picture is at 245 + 50 = 295 and the old one at 245 - 50 = 195.
  const float t = static_cast<float>(m_nPictureSlide < 0 ? -m_nPictureSlide : m_nPictureSlide) / 6.0f;
  const float side = m_nPictureSlide < 0 ? -100.0f : 100.0f;
  const bool picture = PictureShown();
  front.SetVisible(picture);
  if (picture) {
    const ItemDataCategory& k = *ItemData_Category(m_nCurrent);
    TexRecord* texture = m_apTexture[k.firstPicture + Index()];
    // The texture is set just when it differs, which also picks up a picture whose archive arrives
    // while its item is selected.
    if (texture != front.GetTexture()) {
      front.SetTexture(texture);
      front.SetSize(80, 80);
      if (texture) {
        const float offset[2] = {0.5f, 0.5f}, size[2] = {80.0f, 80.0f};
        front.SetTexRect(offset, size);
      }
    }
    front.SetPos(kPictureX + side * t + slide(kPictureFrame), kPictureY);
  }
  // The back sprite still has the texture it was given as the front one, so it needs no new one
  // here.
  back.SetVisible(m_nPictureSlide != 0 && m_bPictureBackShown && m_nMode == 1);
  back.SetPos(kPictureX - side * (1.0f - t) + slide(kPictureFrame), kPictureY);
}

// Settled sprites have no offset. When leaving, the start delay is dropped, so the cells go
// together instead of in the diagonal sweep they came in with.
float CItemData::SlideOffset(int i) const {
  if (m_nPhase == 1) return 0.0f;
  const MenuLayoutEntry& e = ItemDataLayout()[i];
  const bool leaving = m_nPhase >= 2;
  return MenuSlideOffset(SlideStart(i), m_nFrame, leaving ? 0.0f : e.inStart, e.frames, leaving);
}

float CItemData::CursorHighlight() const {
  if (m_nPhase == 0) return 0.0f;
  if (m_nPhase == 1) return m_fGlow;
  // Leaving, the category cursor's highlight fades out over ten frames.
  const float left = 1.0f - static_cast<float>(m_nFrame) / 10.0f;
  // At frame 4 the highlight is at 0.6 of the glow; from frame 10 on it is held at 0 rather than
  // going negative, which matters for the cast to an unsigned alpha.
  return left > 0.0f ? m_fGlow * left : 0.0f;
}

// Places the icons ShowGrid marked as shown, following the turn of their cells.
void CItemData::PlaceCellsTurning() {
  const bool pageChanged = m_nPage != m_nPageBeforeTurn;
  for (int i = 0; i < kIcons; ++i) {
    CMenuSprite& icon = m_aIcon[i];
    if (!m_abIconShown[i]) continue;
    // Icons 0-19 sit on page 0, 20-33 on page 1's cells 0-13 and 34-39 past its tab.
    const int cell = i < 20 ? i : (i < 34 ? i - 20 : i - 19);
    float facing = 1.0f;
    if (m_bTurning) {
      // The page left folds away with its cells; the new page's icons come round after them.
      const float angle = pageChanged ? m_Turn.IconAngle(cell) : m_Turn.CellAngle(cell);
      // An old icon past edge-on gets no width, so it does not come back into view on the far side
      // of its cell.
      facing = pageChanged || angle < 90.0f ? ItemDataTurn::Facing(angle) : 0.0f;
    }
    float x = 0, y = 0;
    CellPlace(cell, &x, &y);
    icon.SetSize(48.0f * facing, 41.0f);
    // The icons come and go with their cells' backings.
    icon.SetPos(x + 48.0f * (1.0f - facing) * 0.5f + SlideOffset(kCellBack + cell), y);
    icon.SetVisible(facing > 0.01f);
  }
}

// Places the sprites, then prints the texts. Text and points wait for phase 1, so they do not
// appear while the panels slide in or out.
void CItemData::DrawShown() {
  PlaceItems();
  m_Glyphs.Begin();
  if (m_nPhase == 1) {
    m_aText[0].SetColor(kInk);
    if (m_nMode == 0 && m_nCurrent >= 0 && m_nCurrent < 4)
      m_aText[0].PrintShadowEx(m_aColor[4], 396.0f, 194.0f, 224.0f, 128.0f, 0, "%s", kRowTexts[m_nCurrent]);
    if (ItemShown()) {
      const int index = Index();
      // The text, name and points lookups take the index within the category, unlike the grade and
      // ownership lookups, which take the item id.
      const char* text = m_nCurrent == 0   ? MenuItemText_Club(index)
                         : m_nCurrent == 1 ? MenuItemText_Ball(index)
                                           : MenuItemText_Accessory(index);
      const char* name = m_nCurrent == 0   ? MasterData::GetClubSetName(index)
                         : m_nCurrent == 1 ? MasterData::GetBallName(index)
                                           : MasterData::GetAccessoryName(index);
      const int points = m_nCurrent == 0   ? MenuItemPoints_Club(index)
                         : m_nCurrent == 1 ? MenuItemPoints_Ball(index)
                                           : MenuItemPoints_Accessory(index);
      // The text area starts eight units inside the description box at 388, 186. The string is
      // passed as an argument and not as the format, so a percent sign in it is printed as it
      // stands.
      if (text) m_aText[0].PrintShadowEx(m_aColor[4], 396.0f, 194.0f, 224.0f, 128.0f, 0, "%s\n", text);
      m_aText[1].SetColor(CColor(217, 217, 217, 255));
      if (name) m_aText[1].PrintShadow(m_aColor[4], 346.0f, 66.0f, "%s", name);
      char digits[16];
      std::snprintf(digits, sizeof digits, "%d", points);
      // A value of 10-19 sits two units further left.
      m_Glyphs.Print(digits, points >= 10 && points <= 19 ? 566.0f : 568.0f, 100.0f, kGlyphLeft,
                     CColor(255, 255, 255, 255));
    }
  }
  m_Glyphs.End();
}

// Reports failure without attaching when there is no menu layer. DetachItems passes the same
// groups, so a group added to one must be added to the other.
bool CItemData::AttachItems() {
  CSceneNode* layer = MenuItemLayer();
  if (!layer) return false;
  // The grid's sprites and icons clip to the screen; the picture keeps its own clip.
  for (CMenuSprite& s : m_aSprite) s.SetClipRect(0.0f, 640.0f, 0.0f, 448.0f);
  for (CMenuSprite& s : m_aIcon) s.SetClipRect(0.0f, 640.0f, 0.0f, 448.0f);
  return MenuAttach(m_aSprite, m_aIcon, m_aPicture, m_aText, m_Glyphs);
}

void CItemData::DetachItems() { MenuDetach(m_aSprite, m_aIcon, m_aPicture, m_aText, m_Glyphs); }
