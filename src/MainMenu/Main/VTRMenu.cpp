// The replay menu.
#include "MainMenu/Main/VTRMenu.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/MenuSlide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/Other/MenuAttach.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Shows the stored replays as pages of cells, with the details of the one under the cursor, and
// lets the player start, lock or leave them. MainStep reads the pads, advances the page flip and
// calls ShowSlots when cursor or page has changed; DrawShown then places the sprites and prints
// the texts. ShowSlots copies the page's records into m_aRecord, which placing and printing read,
// so it has to run after a change of page or cursor. The sprite index constants depend on the row
// order in VTRMenuLayout.
constexpr float kCellX = 30.0f, kCellY = 66.0f, kCellW = 92.0f, kCellH = 82.0f;
// Offsets inside a cell's run of 13 sprites: backings 0-7 (7 for an empty slot), score icons 8-11
// and the lock at 12. They follow the order in which VTRMenuLayout adds them.
constexpr int kEmptyBacking = 7, kScoreIcon = 8, kLock = 12;
// The distance row: the number ends before its label, whose picture leaves room at its start for the
// unit mark.
constexpr int kDistanceLabelX = 444, kDistanceRight = kDistanceLabelX - 4;
const CColor kInk(38, 38, 38, 255), kWhite(255, 255, 255, 255);

const MenuGlyph kGlyphs[11] = {
    {'0', 0, 0, 14, 18},   {'1', 14, 0, 14, 18},  {'2', 28, 0, 14, 18},  {'3', 42, 0, 14, 18},
    {'4', 56, 0, 14, 18},  {'5', 70, 0, 14, 18},  {'6', 84, 0, 14, 18},  {'7', 98, 0, 14, 18},
    {'8', 112, 0, 14, 18}, {'9', 126, 0, 14, 18}, {'/', 140, 0, 14, 18},
};

MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth) {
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
          {255, 255, 255, 255}};
}

// Cells run left to right, three to a row, with a gap of 6: cell 4 is column 1, row 1, at x 30 +
// 98 = 128 and y 66 + 88 = 154.
void CellPlace(int cell, float* x, float* y) {
  *x = kCellX + static_cast<float>(cell % 3) * (kCellW + 6.0f);
  *y = kCellY + static_cast<float>(cell / 3) * (kCellH + 6.0f);
}

// The page flip moves the grid panel and its cells (118 sprites).
bool SlotSprite(int i) { return i >= CVTRMenu::kGrid && i < CVTRMenu::kDetail; }

// The title and grid come in from the left, the detail panel and what follows it from the right.
float SlideStart(int i) {
  if (i < CVTRMenu::kDetail) return -400.0f;
  return 400.0f;
}

// Null before the game state exists, so callers test it.
CSaveData* Save() { return g_pGameState ? &g_pGameState->m_SaveData : nullptr; }

}  // namespace

// Only stores the text and its place; Queue does the drawing. Text longer than kTextMax bytes is
// cut.
void CVTRText::Print(float x, float y, const char* format, ...) {
  char text[kTextMax + 1];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  m_Text = text;
  m_fX = x;
  m_fY = y;
}

// The stored text goes through "%s", so a percent sign in a name is not read as a format.
void CVTRText::Queue(float dx) {
  if (!m_Text.empty()) CFont::Print(m_fX + dx, m_fY, 0.0f, "%s", m_Text.c_str());
}

// The table is built on the first call and not changed afterwards, so the returned pointer stays
// valid. A row's position is its sprite's index: inserting or moving one shifts the sprites behind
// it away from their constants.
const MenuLayoutEntry* VTRMenuLayout() {
  static const std::vector<MenuLayoutEntry> rows = [] {
    std::vector<MenuLayoutEntry> r;
    r.push_back(Row("03_003_replaydata", 14, 18, 256, 32, 3.0f));
    r.push_back(Row("03_004_parts_a01", 24, 60, 300, 270, 0.5f));
    static const char* const backings[8] = {"03_005_parts_a02", "03_006_parts_a03", "03_007_parts_a04",
                                            "03_008_parts_a05", "03_009_parts_a06", "03_010_parts_a07",
                                            "03_011_parts_a08", "03_012_parts_a09"};
    static const char* const icons[5] = {"03_045_parts_a21", "03_014_parts_a11", "03_015_parts_a12",
                                         "03_016_parts_a13", "03_017_parts_a14"};
    // Each cell adds its 13 rows in one block, which is why a cell's sprites start at kCells +
    // cell * kPerCell.
    for (int c = 0; c < kVtrCells; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      for (const char* b : backings) r.push_back(Row(b, int(x), int(y), int(kCellW), int(kCellH), 1.0f));
      for (int k = 0; k < 4; ++k) r.push_back(Row(icons[k], int(x) + 6, int(y) + 6, 24, 24, 2.0f));
      r.push_back(Row(icons[4], int(x) + int(kCellW) - 30, int(y) + 6, 24, 24, 2.0f));
    }
    r.push_back(Row("03_018_parts_a15", 336, 60, 288, 270, 0.5f));
    r.push_back(Row("03_019_parts_a16", 344, 94, 188, 22, 1.0f));   // golfer
    r.push_back(Row("03_020_parts_a17", 344, 126, 272, 26, 1.0f));  // date
    r.push_back(Row("03_021_parts_a18", 540, 90, 64, 16, 2.0f));
    r.push_back(Row("03_022_parts_a19", 344, 188, 272, 30, 1.0f));  // hole and score
    r.push_back(Row("03_023_parts_a20", 344, 230, 272, 26, 1.0f));  // distance
    static const char* const courses[7] = {"03_026_parts_b01", "03_027_parts_b02", "03_028_parts_b03",
                                           "03_029_parts_b04", "03_030_parts_b05", "03_031_parts_b06",
                                           "03_032_parts_b07"};
    for (const char* name : courses) r.push_back(Row(name, 344, 64, 256, 28, 2.0f));
    // The third and fourth digits are out of order on purpose: b10 comes before b09 so that the
    // row index follows the label number 0, 1, 2, with the short-distance label last.
    for (const char* label : {"03_033_parts_b08", "03_035_parts_b10", "03_034_parts_b09", "03_044_parts_b12"})
      r.push_back(Row(label, kDistanceLabelX, 236, 128, 16, 2.0f));
    r.push_back(Row("03_036_parts_b11", kDistanceLabelX, 236, 24, 16, 2.5f));
    static const char* const results[6] = {"03_038_parts_c02", "03_039_parts_c03", "03_040_parts_c04",
                                           "03_041_parts_c05", "03_042_parts_c06", "03_043_parts_c07"};
    for (const char* name : results) r.push_back(Row(name, 440, 192, 128, 24, 2.0f));
    r.push_back(Row("13_006_parts_a06", 470, 22, 16, 24, 2.0f));
    r.push_back(Row("13_007_parts_a07", 604, 22, 16, 24, 2.0f));
    r.push_back(Row("13_008_parts_a08", 528, 22, 24, 24, 2.0f));
    // The glyph set's picture: a row of the table, not a sprite.
    r.push_back(Row("03_024_font", 0, 0, 256, 32, 0.1f));
    return r;
  }();
  return rows.data();
}

// Sprites are built for the first kLayout rows only. The glyph picture has no sprite, so its
// texture is loaded by hand into the extra entry at kLayout, which the glyph set then uses.
CVTRMenu::CVTRMenu() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, VTRMenuLayout(), "CVTRMenu", 0, kLayout);
  m_apTexture[kLayout] = Texture_Load("data/03_024_font.tm2", "03_024_font");
  for (CVTRText& t : m_aText) {
    t.Load("menu/font/", "VtrCharFont", false);
    t.SetDepth(3.0f);
  }
  m_Glyphs.Init(m_apTexture[kLayout], kGlyphs, 11, 2.5f);
}

// Sprites are detached before the textures they draw with are released. The count is kLayout + 1
// to include the glyph picture.
CVTRMenu::~CVTRMenu() {
  DetachAll();
  ReleaseTextures(m_apTexture, kLayout + 1);
}

void CVTRMenu::Sound(int bank, int id) { PlaySe(bank, id); }

// Asks the save data rather than the copied records, so the answer follows the current page at
// once. Without save data a slot counts as empty.
bool CVTRMenu::Used(int cell) const {
  const CSaveData* save = Save();
  return save && save->IsReplayUsed(m_nPage * kVtrCells + cell);
}

bool CVTRMenu::Locked(int cell) const {
  const CSaveData* save = Save();
  return save && save->IsReplayLocked(m_nPage * kVtrCells + cell);
}

// The entries depend on the page and on whether the slot is used and locked, so this has to be
// called after a change to any of them.
void CVTRMenu::SetGuide() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  std::int32_t ids[10];
  const int n = VTRMenu_GuideEntries(m_nPage, Used(m_nCurrent), Locked(m_nCurrent), ids);
  st->SetRow(ids, n);
  st->m_bRefresh = 1;
}

// Resets the screen's state, then picks page and cell, and only then fills the cells and guide,
// which both read them.
void CVTRMenu::Open() {
  m_bFlip = m_bFlipSecondHalf = m_bFlipForward = 0;
  m_nFlipFrame = 0;
  m_nPage = 0;
  m_nCurrent = 0;
  // Back from a replay: the page and cell it was started from, once.
  if (MenuReturnPoint.m_bReplayPending) {
    m_nPage = static_cast<std::int16_t>(MenuReturnPoint.m_nReplayPage);
    m_nCurrent = static_cast<std::int16_t>(MenuReturnPoint.m_nReplayCursor);
    // A stored place outside the grid falls back to the first page or cell, since both are used as
    // indices below.
    if (m_nPage < 0 || m_nPage >= kVtrPages) m_nPage = 0;
    if (m_nCurrent < 0 || m_nCurrent >= kVtrCells) m_nCurrent = 0;
    // Cleared once used, so the next ordinary opening starts at page 0, cell 0.
    MenuReturnPoint.m_bReplayPending = 0;
  }
  // Equal old and new values keep the first MainStep from taking the opening as a cursor move.
  m_nPrevious = m_nCurrent;
  m_nPreviousPage = m_nPage;
  m_fIconScale = 1.0f;
  m_bIconShrinking = 0;
  m_nIconFrame = 0;
  m_nMode = 0;
  m_nOpenFrame = 0;
  for (VtrLockWobble& w : m_aWobble) w = VtrLockWobble{};
  ShowSlots();
  SetGuide();
}

void CVTRMenu::LogReady() { AppLog("replay menu: ready, page %d, cell %d\n", m_nPage, m_nCurrent); }

// Rebuilds the visible sprites from nothing for the current page and cursor. The cells come first;
// the detail sprites follow only if the cursor's slot is used.
void CVTRMenu::ShowSlots() {
  CSaveData* save = Save();
  for (int c = 0; c < kVtrCells; ++c) {
    const int slot = m_nPage * kVtrCells + c;
    if (save && slot < SAVE_REPLAYS)
      m_aRecord[c] = save->m_aReplay[slot];
    else
      m_aRecord[c] = ReplayRecord{};
  }
  // Hiding everything from the cells on clears the previous slot's icons and labels. The club
  // row's picture stays hidden until a used slot sets its strip.
  for (int i = kCells; i < kLayout; ++i) m_aSprite[i].SetVisible(0);
  for (int i = kDetail; i < kDetail + kDetailParts; ++i) m_aSprite[i].SetVisible(i != kRowPicture);
  m_aSprite[kPageMark].SetVisible(m_nPage > 0);
  m_aSprite[kPageMark + 1].SetVisible(m_nPage < kVtrPages - 1);
  m_aSprite[kPageMark + 2].SetVisible(1);
  // -1 means no distance label, and PlaceItems then leaves the unit mark at its table place.
  m_nLabel = -1;
  for (int c = 0; c < kVtrCells; ++c) {
    const ReplayRecord& r = m_aRecord[c];
    const int base = kCells + c * kPerCell;
    const bool used = Used(c);
    const int course = r.m_ucCourse;
    // The course number serves as the backing's index, 0-6; an empty slot or a course past 6 takes
    // the empty backing.
    const int backing = used && course < 7 ? course : kEmptyBacking;
    m_aSprite[base + backing].SetVisible(1);
    m_aSprite[base + backing].SetAlpha8(c == m_nCurrent ? 255 : 128);
    if (!used) continue;
    const int icon = VTRMenu_ScoreIcon(r.m_ucScoreClass);
    if (icon >= 0) m_aSprite[base + kScoreIcon + icon].SetVisible(1);
    if (Locked(c)) m_aSprite[base + kLock].SetVisible(1);
  }
  // On an empty slot the panel stays without details, and the round record keeps its earlier
  // replay slot.
  if (!Used(m_nCurrent)) return;
  const ReplayRecord& r = m_aRecord[m_nCurrent];
  // Course or hole numbers out of range are replaced by 0, so the par lookup gets a valid pair.
  const int par =
      MasterData::GetHolePar(r.m_ucCourse < 7 ? r.m_ucCourse : 0, r.m_ucHole < 18 ? r.m_ucHole : 0);
  const int strokes = save ? save->GetReplayStrokes(Slot(), par) : 0;
  if (g_pGameState) g_pGameState->m_Round.m_nReplaySlot = Slot();
  m_nLabel = static_cast<std::int16_t>(VTRMenu_LastShotLabel(r, strokes));
  if (r.m_ucCourse < 7) m_aSprite[kCourseName + r.m_ucCourse].SetVisible(1);
  // The picture of the club row: a 64 x 16 strip of its texture.
  if (TexRecord* texture = m_aSprite[kRowPicture].GetTexture()) {
    // Strips are stacked 16 high: a value of 2 starts at 0.5 + 32 = 32.5.
    const float offset[2] = {0.5f, 0.5f + 16.0f * r.m_ucByte927}, size[2] = {64.0f, 16.0f};
    m_aSprite[kRowPicture].SetTexRect(offset, size);
    m_aSprite[kRowPicture].SetSize(64.0f, 16.0f);
    (void)texture;
  }
  m_aSprite[kRowPicture].SetVisible(1);
  const int result = VTRMenu_ResultLabel(r.m_ucScoreClass);
  if (result >= 0) m_aSprite[kResult + result].SetVisible(1);
  // The labels of L 0, 1 and 2 ("b08", "b10", "b09") and, for a shot ending within 2 metres, "b12".
  if (m_nLabel >= 0 && m_nLabel <= 2) {
    // Label 2 at 1.5 switches to the fourth label and drops the unit mark; at exactly 2.0 it keeps
    // both.
    const bool near = m_nLabel == 2 && r.m_fRank < 2.0f;
    m_aSprite[kDistanceLabel + (near ? 3 : m_nLabel)].SetVisible(1);
    m_aSprite[kUnitMark].SetVisible(!near);
  }
}

// Takes input from each active controller in turn. A direction moves the cursor and skips that
// controller's buttons for this frame; a button that acts ends the reading, so two controllers
// can't both decide. During a flip or while leaving, nothing is read.
void CVTRMenu::ReadPads() {
  if (m_bFlip || m_nMode == -1 || m_nPhase == 2) return;
  for (int c = 0; c < 8; ++c) {
    if (!MenuPad_IsActive(c)) continue;
    bool moved = false;
    for (int direction : {kVtrUp, kVtrDown, kVtrLeft, kVtrRight}) {
      if (!PadRepeat(c, direction, 0, kFirstDelay, kRepeatDelay)) continue;
      m_nCurrent = static_cast<std::int16_t>(VTRMenu_Move(m_nCurrent, direction));
      Sound(1, 0);
      moved = true;
      break;
    }
    if (moved) continue;
    if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
      if (Used(m_nCurrent)) {
        // The place is stored before the menu changes, so that Open can bring the cursor back to
        // this replay.
        MenuReturnPoint.m_bReplayPending = 1;
        MenuReturnPoint.m_nReplayCursor = m_nCurrent;
        MenuReturnPoint.m_nReplayPage = m_nPage;
        if (g_pGameState) g_pGameState->m_Round.m_nReplaySlot = Slot();
        MenuCurrentId = MENU_ROUND;
        Sound(1, 1);
        AppLog("replay menu: replay slot %d -> round\n", Slot());
      }
      return;
    }
    if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      // Unlike starting a replay, cancelling sets phase 2, in which the items slide out and
      // further input is ignored.
      m_nMode = -1;
      StartMenu(MENU_TOP);
      m_nPhase = 2;
      Sound(1, 8);
      return;
    }
    if (PadRepeat(c, 4, 1, kFirstDelay, kRepeatDelay)) {
      if (Used(m_nCurrent) && Save()) {
        Save()->ToggleReplayLock(Slot());
        // Read again after the toggle: the new state chooses the sound and whether the lock
        // wobbles.
        const bool locked = Locked(m_nCurrent);
        if (locked) m_aWobble[m_nCurrent].Start(kWobbleFrames);
        Sound(1, locked ? 5 : 7);
        AppLog("replay menu: slot %d %s\n", Slot(), locked ? "locked" : "unlocked");
        ShowSlots();
      }
      SetGuide();
      return;
    }
    // The second button is asked only when the first gave nothing, so pressing both turns one page
    // back.
    const bool l1 = PadRepeat(c, 10, 1, kFirstDelay, kRepeatDelay);
    const bool r1 = !l1 && PadRepeat(c, 12, 1, kFirstDelay, kRepeatDelay);
    // Pages don't wrap round. Only the flip starts here; StepFlip changes the page number halfway
    // through.
    if ((l1 && m_nPage > 0) || (r1 && m_nPage < kVtrPages - 1)) {
      m_bFlip = 1;
      m_bFlipSecondHalf = 0;
      m_bFlipForward = r1 ? 1 : 0;
      m_nFlipFrame = 0;
      Sound(1, 3);
      return;
    }
  }
}

// A flip has two halves of kFlipFrames each. The page changes between them, when the old cells
// have slid away, and MainStep then sees the new number and refills the cells.
void CVTRMenu::StepFlip() {
  if (!m_bFlip) return;
  ++m_nFlipFrame;
  if (m_nFlipFrame < kFlipFrames) return;
  m_nFlipFrame = 0;
  if (m_bFlipSecondHalf) {
    m_bFlip = 0;
    m_bFlipSecondHalf = 0;
    return;
  }
  m_bFlipSecondHalf = 1;
  m_nPage = static_cast<std::int16_t>(m_nPage + (m_bFlipForward ? 1 : -1));
  AppLog("replay menu: page %d\n", m_nPage);
  // Needed here because MainStep renews the guide only for a cursor move, not for a page change.
  SetGuide();
}

// The opening counter runs here and in MainStep and stops at 40; HighlightAlpha reads it.
void CVTRMenu::StartStep() {
  CMenuViewScreen::StartStep();
  if (m_nOpenFrame < 40) ++m_nOpenFrame;
}

// Pads and flip come before the comparison, so a move or page change shows in the same frame. The
// repeat counters tick after the pads have been read.
void CVTRMenu::MainStep() {
  if (m_nOpenFrame < 40) ++m_nOpenFrame;
  ReadPads();
  PadRepeatTick(0);
  StepFlip();
  if (m_nCurrent != m_nPrevious || m_nPage != m_nPreviousPage) {
    ShowSlots();
    if (m_nCurrent != m_nPrevious) SetGuide();
    m_fIconScale = 1.0f;
    m_bIconShrinking = 0;
    m_nIconFrame = 0;
    // A locked replay wobbles its lock as the cursor comes onto it.
    if (Locked(m_nCurrent)) m_aWobble[m_nCurrent].Start(kWobbleFrames);
    // Without this the change would be seen again on every frame and the icon pulse would keep
    // restarting.
    m_nPrevious = m_nCurrent;
    m_nPreviousPage = m_nPage;
  }
  for (VtrLockWobble& w : m_aWobble) w.Step();
  // The score icon of the selected slot pulses, 30 frames growing and 30 shrinking.
  m_fIconScale += m_bIconShrinking ? -0.013333334f : 0.013333334f;
  // Thirty steps of 0.0133 take the scale from 1.0 to 1.4 and thirty more bring it back, so the 24
  // wide icon peaks at about 33.6.
  if (++m_nIconFrame >= 30) {
    m_nIconFrame = 0;
    m_bIconShrinking = m_bIconShrinking ? 0 : 1;
  }
  CountFrame();
}

// Works out each position from the table again, so offsets don't add up over frames. Phase 1 is
// the screen at rest with no offset, before it the items slide in, and from 2 on they slide out.
void CVTRMenu::PlaceItems() {
  const MenuLayoutEntry* layout = VTRMenuLayout();
  const bool leaving = m_nPhase >= 2;
  // A page flip slides the slots out over ten frames and the new page's back in.
  float flip = 0.0f;
  // The first half uses the leaving form of the slide and the second the arriving form, both on
  // the left side.
  if (m_bFlip) flip = MenuSlideOffset(-400.0f, m_nFlipFrame, 0.0f, kFlipFrames, !m_bFlipSecondHalf);
  for (int i = 0; i < kLayout; ++i) {
    const MenuLayoutEntry& e = layout[i];
    float dx = m_nPhase == 1
                   ? 0.0f
                   : MenuSlideOffset(SlideStart(i), m_nFrame, leaving ? 0.0f : e.inStart, e.frames, leaving);
    if (SlotSprite(i)) dx += flip;
    float x = e.x + dx;
    // The unit mark is moved to the start of the label in use. Those rows share one x, so the
    // shift comes down to VTRMenu_UnitMarkOffset.
    if (i == kUnitMark && m_nLabel >= 0 && m_nLabel <= 2)
      x += layout[kDistanceLabel + m_nLabel].x - e.x + VTRMenu_UnitMarkOffset(m_nLabel);
    m_aSprite[i].SetPos(x, e.y);
  }
  // Has to choose the same backing as ShowSlots, otherwise the alpha would go to a hidden sprite.
  m_aSprite[kCells + m_nCurrent * kPerCell +
            (Used(m_nCurrent) && m_aRecord[m_nCurrent].m_ucCourse < 7 ? m_aRecord[m_nCurrent].m_ucCourse
                                                                      : kEmptyBacking)]
      .SetAlpha8(static_cast<std::uint8_t>(HighlightAlpha()));
  // The lock icons turn in the screen's plane about their centres.
  for (int c = 0; c < kVtrCells; ++c) {
    // The angle is in degrees. Only the matrix's upper 2 x 2 part is written, and an angle of 0
    // puts back the upright icon.
    const float a = m_aWobble[c].angle * 3.14159265f / 180.0f;
    Matrix4& m = m_aSprite[kCells + c * kPerCell + kLock].m_Matrix;
    m.m[0][0] = std::cos(a), m.m[0][1] = std::sin(a);
    m.m[1][0] = -std::sin(a), m.m[1][1] = std::cos(a);
  }
  const int icon = Used(m_nCurrent) ? VTRMenu_ScoreIcon(m_aRecord[m_nCurrent].m_ucScoreClass) : -1;
  if (icon >= 0) {
    CMenuSprite& s = m_aSprite[kCells + m_nCurrent * kPerCell + kScoreIcon + icon];
    const float size = 24.0f * m_fIconScale;
    s.SetSize(size, size);
  }
}

// Stays at 128 up to frame 29, then rises by 12.7 a frame, 140.7 at frame 30 and 242.3 at 38, and
// holds 255 from 39.
float CVTRMenu::HighlightAlpha() const {
  if (m_nOpenFrame < 30) return 128.0f;
  if (m_nOpenFrame >= 39) return 255.0f;
  return 128.0f + 127.0f * static_cast<float>(m_nOpenFrame - 29) / 10.0f;
}

// Prints the page number and, for a used slot, its details. The glyph items are collected anew
// between Begin and End on each call, so skipping a Print is enough to remove a number.
void CVTRMenu::PrintDetails() {
  m_Glyphs.Begin();
  const bool leaving = m_nPhase >= 2;
  // The same 400 as in SlideStart, so the texts travel with the panel under them.
  const float dx = m_nPhase == 1 ? 0.0f : MenuSlideOffset(400.0f, m_nFrame, 0.0f, 10.0f, leaving);
  char text[32];
  std::snprintf(text, sizeof text, "%d", m_nPage + 1);
  m_Glyphs.Print(text, 510.0f + dx, 26.0f, kGlyphRight, kWhite);
  // The page total is fixed text, so it has to be changed together with kVtrPages.
  m_Glyphs.Print("6", 560.0f + dx, 26.0f, kGlyphLeft, kWhite);
  // The details stay away for the whole flip, while the cells are moving.
  if (Used(m_nCurrent) && !m_bFlip) {
    const ReplayRecord& r = m_aRecord[m_nCurrent];
    m_Glyphs.Print(VTRMenu_DateText(r).c_str(), 350.0f + dx, 130.0f, kGlyphLeft, kInk);
    std::snprintf(text, sizeof text, "%d", r.m_ucHole + 1);
    m_Glyphs.Print(text, 400.0f + dx, 194.0f, kGlyphRight, kInk);
    const CSaveData* save = Save();
    std::snprintf(text, sizeof text, "%d",
                  VTRMenu_Distance(r.m_fRank, save ? save->m_Options.m_ucShotUnit : 0));
    m_Glyphs.Print(text, kDistanceRight + dx, 234.0f, kGlyphRight, kInk);
    // The golfer: a stock golfer's short name, else the name kept in the record (up to its field's end).
    std::string name;
    if (r.m_ucCharacter <= 12) {
      if (const char* n = MasterData::GetCharacterShortName(r.m_ucCharacter)) name = n;
    } else {
      // A name may fill its field with no closing zero, so the scan stops at the field's size and
      // the length is passed on.
      const char* n = r.m_Custom.m_szName;
      std::size_t len = 0;
      while (len < sizeof r.m_Custom.m_szName && n[len]) ++len;
      name.assign(n, len);
    }
    FontBox box{};
    m_aText[0].MeasureString(name.c_str(), &box, false);
    // Centred on x 436: a name 100 wide starts at 386.
    m_aText[0].Print(436.0f - box.width * 0.5f, 99.0f, "%s", name.c_str());
    const int par =
        MasterData::GetHolePar(r.m_ucCourse < 7 ? r.m_ucCourse : 0, r.m_ucHole < 18 ? r.m_ucHole : 0);
    m_aText[1].Print(440.0f, 194.0f, "%s", VTRMenu_ScoreText(r.m_ucScoreClass, par).c_str());
  } else {
    // The texts keep their last content, so without clearing them the previous slot's golfer and
    // score would be queued again.
    m_aText[0].Clear();
    m_aText[1].Clear();
  }
  m_Glyphs.End();
  for (CVTRText& t : m_aText) {
    t.SetColor(kInk);
    t.Queue(dx);
  }
}

// Places and texts are worked out again on each draw, so the slides and pulses need only their
// counters stepped.
void CVTRMenu::DrawShown() {
  PlaceItems();
  PrintDetails();
}

bool CVTRMenu::AttachItems() { return MenuAttach(m_aSprite, m_aText, m_Glyphs); }

void CVTRMenu::DetachItems() { MenuDetach(m_aSprite, m_aText, m_Glyphs); }
