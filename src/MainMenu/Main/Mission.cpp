// The mission selection screen.
#include "MainMenu/Main/Mission.h"

#include <cstdio>
#include <iterator>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/MissionText.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Memory/MainHeap.h"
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

// Lets the player pick a mission from a board of levels, five to a page with ten cells each, then
// starts the round or goes back to golfer select. m_Board holds cursor, page and progress;
// UpdateInput changes it, and ColourCells, PlaceSprites and DrawInfo work out colours, places and
// texts from it. m_nPhase leads from StartStep through MainStep to EndStep, and m_nFrame restarts
// at each change because the slides count from it. Positions and slide times come from static
// layout tables, and SlideStart and RowOf rely on the order of the sprite indices.
constexpr int kRowPitch = 64, kCellPitch = 39;

MenuLayoutEntry Entry(const char* name, int x, int y, int w, int h, float depth, float in, std::uint8_t r,
                      std::uint8_t g, std::uint8_t b, std::uint8_t a) {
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
          {r, g, b, a}};
}

// Static because the layout table, also static, is given pointers to these names; a local buffer
// would be gone after the first call of Layout.
char g_aszBanner[7][24];

const MenuLayoutEntry* Layout() {
  static MenuLayoutEntry t[CMission::kSprites];
  static bool built = false;
  if (built) return t;
  built = true;
  t[CMission::kHeading] = Entry("09_000_missions", 14, 18, 136, 24, 5, 10, 218, 218, 218, 255);
  t[CMission::kHeading].outStart = 20;
  for (int r = 0; r < kMissionRows; ++r) {
    // Rows come in two frames apart, from frame 20 for the top one to 28 for the bottom one.
    const float in = 20.0f + 2 * r;
    const int y = kRowPitch * r;
    t[CMission::kRowFrame + r] = Entry("09_006_waku", 10, 69 + y, 400, 56, 3, in, 255, 255, 255, 255);
    t[CMission::kLevelLabel + r] = Entry("09_200_level", 18, 77 + y, 55, 11, 1, in, 38, 38, 38, 255);
    for (int c = 0; c < 10; ++c) {
      // The 10 is 29 wide instead of 18. At x 368 its middle is 382.5, about where a narrow number
      // at 22 + 39 * 9 = 373 would have it (382).
      t[CMission::kNumber + 10 * r + c] = Entry("09_201_Num", c == 9 ? 368 : 22 + kCellPitch * c, 98 + y,
                                                c == 9 ? 29 : 18, 24, 1, in, 38, 38, 38, 255);
      t[CMission::kCellBase + 10 * r + c] =
          Entry("09_010_sitaji", 13 + kCellPitch * c, 96 + y, 40, 32, 0, in, 255, 255, 255, 153);
    }
    t[CMission::kLabelBase + r] = Entry("09_008_sitaji", 13, 72 + y, 72, 24, 0, in, 255, 255, 255, 153);
    t[CMission::kTab + r] = Entry("09_009_sitaji", 81, 72 + y, 40, 24, 0, in, 255, 255, 255, 153);
    // Two sets of flags lie on the same places, the first for the levels of page 0 and the second
    // for page 1; ColourCells shows at most one of each pair.
    t[CMission::kFlag + r] = Entry("09_012_flag", 377, 65 + y, 32, 32, 1, in, 255, 255, 255, 255);
    t[CMission::kFlag + 5 + r] = Entry("09_013_flag", 377, 65 + y, 32, 32, 1, in, 255, 255, 255, 255);
  }
  t[CMission::kPanel] = Entry("09_014_waku", 423, 69, 208, 256, 0, 20, 255, 255, 255, 255);
  t[CMission::kCoursePanel] = Entry("09_015_waku", 423, 329, 192, 56, 0, 20, 255, 255, 255, 255);
  for (int k = 0; k < 7; ++k) {
    std::snprintf(g_aszBanner[k], sizeof g_aszBanner[k], "03_%03d_parts_b%02d", 26 + k, k + 1);
    t[CMission::kBanner + k] = Entry(g_aszBanner[k], 433, 358, 204, 19, 1, 20, 38, 38, 38, 255);
  }
  t[CMission::kLevelCursor] = Entry("05_079_kasan", 7, 66, 76, 34, 0, 20, 255, 255, 255, 0);
  t[CMission::kCellCursor] = Entry("04_014_kasan", 13, 96, 40, 25, 0, 20, 255, 255, 255, 0);
  return t;
}

// The glyph strings, two glyphs each: time limit and tries on the panel, the rows' level numbers.
const MenuLayoutEntry* GlyphLayout() {
  static MenuLayoutEntry t[CMission::kGlyphStrings];
  static bool built = false;
  if (built) return t;
  built = true;
  t[CMission::kTimeGlyphs] = Entry("00_076_font", 560, 248, 16, 24, 3, 20, 217, 217, 217, 255);
  t[CMission::kTriesGlyphs] = Entry("same", 560, 271, 16, 24, 3, 20, 217, 217, 217, 255);
  for (int r = 0; r < kMissionRows; ++r)
    t[CMission::kLevelGlyphs + r] = Entry(r == 0 ? "05_038_font" : "same", 100, 76 + kRowPitch * r, 18, 16, 3,
                                          20.0f + 2 * r, 217, 217, 217, 255);
  return t;
}

// The distances put the sprites just outside the picture: the heading ends at 14 + 136 - 150 = 0,
// the row frames at 10 + 400 - 410 = 0, and the panels begin at 423 + 217 = 640. The cursors do
// not slide. The comparisons need the order row sprites, panels and banners, cursors.
float SlideStart(int sprite) {
  if (sprite == CMission::kHeading) return -150.0f;
  if (sprite < CMission::kPanel) return -410.0f;
  return sprite < CMission::kLevelCursor ? 217.0f : 0.0f;
}

// Gives the row, counted from 0, of a sprite that moves with a row on a page switch, and -1 for
// the others. Blocks with one sprite per row go by the remainder, blocks of ten by the quotient:
// kNumber + 23 is row 2.
int RowOf(int sprite) {
  if (sprite >= CMission::kRowFrame && sprite < CMission::kNumber) return (sprite - 1) % kMissionRows;
  if (sprite >= CMission::kNumber && sprite < CMission::kLabelBase) return (sprite - CMission::kNumber) / 10;
  if (sprite >= CMission::kLabelBase && sprite < CMission::kCellBase)
    return (sprite - CMission::kLabelBase) % 5;
  if (sprite >= CMission::kCellBase && sprite < CMission::kFlag) return (sprite - CMission::kCellBase) / 10;
  if (sprite >= CMission::kFlag && sprite < CMission::kPanel) return (sprite - CMission::kFlag) % 5;
  return -1;
}

const CColor kDark(38, 38, 38, 255), kLight(217, 217, 217, 255), kCompleteBase(217, 217, 217, 178),
    kCompleteNumber(0, 0, 0, 178), kBlackBase(0, 0, 0, 178), kClosedNumber(64, 64, 64, 178),
    kLabelGrey(229, 229, 229, 178), kPlayerColour(194, 17, 20, 217);

CGameState* State() { return g_pGameState; }

}  // namespace

CMission::CMission() {
  const MenuLayoutEntry* t = Layout();
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, t, "CMission", 0, kSprites);
  for (int k = 0; k < 7; ++k) {
    // The layout table holds whole numbers, so the size with fractions is set here.
    m_aSprite[kBanner + k].SetSize(204.8f, 19.2f);
    m_aSprite[kBanner + k].SetVisible(0);
  }
  m_aSprite[kLevelCursor].SetDrawMode(10, 0);
  m_aSprite[kCellCursor].SetDrawMode(10, 0);
  // The numbers 1-9 side by side, then 10.
  for (int r = 0; r < kMissionRows; ++r)
    for (int c = 0; c < 10; ++c) {
      // Cuts each number out of the shared strip: the 3 (c = 2) starts at 36.5 and is 18 wide, the
      // 10 starts at 163 and is 29 wide.
      const float off[2] = {c == 9 ? 163.0f : 18.0f * c + 0.5f, 0.5f};
      const float size[2] = {c == 9 ? 29.0f : 18.0f, 24.0f};
      m_aSprite[kNumber + 10 * r + c].SetTexRect(off, size);
    }
  m_Text.Load("menu/font/", "MissionFont", false);
  m_Text.SetDepth(3.0f);
  // One entry for each glyph string: time, tries and five level numbers. If kGlyphStrings grows,
  // an entry missing here is 0.
  static constexpr std::uint32_t kTwo[kGlyphStrings] = {2, 2, 2, 2, 2, 2, 2};
  MenuLayout_BuildFontOuts(m_aGlyphs, m_apGlyphTexture, kTwo, GlyphLayout(), m_apGlyphData, 0, kGlyphStrings);
}

CMission::~CMission() {
  // The sprites come off the scene before their textures are released.
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  MenuLayout_ReleaseFontOuts(m_apGlyphTexture, m_apGlyphData, static_cast<int>(std::size(m_apGlyphTexture)));
}

void CMission::Sound(int bank, int id) { PlaySe(bank, id); }

void CMission::Open() {
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->SetSlide(10, 0, 10, 0);
    st->m_nEquipCursorRow = -1;
  }
  m_Board = MissionBoard();
  if (State()) m_Board.Count(State()->m_SaveData);
  m_nShownCursor = m_nShownCell = 0;
  m_Pulse.Reset();
  // From a pale white towards the first player's colour, whose alpha it does not quite reach.
  m_Highlight.Start(CColor(255, 255, 255, 153), kPlayerColour.r - 1.0f, kPlayerColour.g - 1.0f,
                    kPlayerColour.b - 1.0f, kPlayerColour.a - 0.65f);
  const MenuLayoutEntry* t = Layout();
  // Puts the table's colours back, the cursors' alpha of 0 among them. ColourCells has to follow,
  // since it overrides part of them and needs the highlight started above.
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = t[i];
    m_aSprite[i].SetColor(CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), int(e.color[3])));
  }
  ColourCells();
  SetGuideEntries();
  Attach();
}

void CMission::SetGuideEntries() {
  static const std::int32_t kFirst[6] = {0, 14, 3, 13, 4, 33}, kSecond[6] = {0, 14, 3, 13, 6, 34};
  if (CMenuGuideState* st = g_pMenuGuideState) st->SetRow(m_Board.page == 0 ? kFirst : kSecond, 6);
}

// Sets cells, labels and flags anew from the board, so a cursor that has moved leaves no highlight
// behind. The cursor's own colours come last because they replace what the state gave.
void CMission::ColourCells() {
  const MissionBoard& b = m_Board;
  for (int r = 0; r < kMissionRows; ++r) {
    // Levels count from 0 over both pages: row 2 of page 1 is level 7.
    const int level = kMissionRows * b.page + r;
    for (int c = 0; c < 10; ++c) {
      CMenuSprite& base = m_aSprite[kCellBase + 10 * r + c];
      CMenuSprite& number = m_aSprite[kNumber + 10 * r + c];
      switch (b.State(level, c)) {
        case MissionBoard::kComplete:
          base.SetColor(kCompleteBase);
          number.SetColor(kCompleteNumber);
          break;
        case MissionBoard::kEarlier:
          base.SetColor(kCompleteBase);
          number.SetColor(kDark);
          break;
        case MissionBoard::kNewest:
          base.SetColor(kBlackBase);
          number.SetColor(kLight);
          break;
        case MissionBoard::kClosed:
          base.SetColor(kBlackBase);
          number.SetColor(kClosedNumber);
          break;
      }
    }
    m_aSprite[kLabelBase + r].SetColor(kLabelGrey);
    m_aSprite[kLevelLabel + r].SetColor(kDark);
    m_aSprite[kTab + r].SetColor(b.page == 0 ? CColor(237, 72, 34, 217) : CColor(235, 31, 140, 217));
  }
  // A flag needs all ten missions of its level done and the level's page shown: with progress[7]
  // at 10 it is seen on page 1 only.
  for (int k = 0; k < kMissionLevels; ++k)
    m_aSprite[kFlag + k].SetVisible(m_Board.progress[k] == 10 && (k < 5) == (b.page == 0));
  // The highlight of the cursor.
  const int r = b.Row();
  if (b.OnCells()) {
    m_aSprite[kCellBase + 10 * r + b.cell[r]].SetColor(m_Highlight.value);
    m_aSprite[kNumber + 10 * r + b.cell[r]].SetColor(kLight);
  } else {
    m_aSprite[kLabelBase + r].SetColor(m_Highlight.value);
    m_aSprite[kLevelLabel + r].SetColor(kLight);
  }
}

void CMission::StartStep() {
  if (m_nFrame == 0) Open();
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  if (m_nFrame >= 20 && m_nFrame < 30) {
    m_Highlight.Step();
    ColourCells();
  }
  if (m_nFrame == 30 && st) st->m_bRefresh = 1;
  ++m_nFrame;
  // The last row starts at frame 28 and slides for 10, so by frame 40 the rows are in place;
  // slower bars hold the screen back longer.
  if (m_nFrame >= 40 && MenuGuide_BarsSettled()) {
    m_nPhase = 1;
    m_nFrame = 0;
    AppLog("mission select: ready\n");
  }
}

// A controller acts at most once a frame: a move goes on to the next controller, while a decision,
// back or page button ends the scan. During a page switch and once the screen is leaving input is
// ignored; PadRepeatTick is then skipped too, so the repeat delay stands still.
void CMission::UpdateInput() {
  if (m_nSwitch || m_nAnswer == -1 || m_nPhase == 2) return;
  const bool single = g_pMenuSharedState && g_pMenuSharedState->m_nSinglePlay != 0;
  const int own = State() ? State()->m_aPlayer[0].m_sPad : 0;
  for (int c = 0; c < 8; ++c) {
    if (single && c != own) continue;
    if (!MenuPad_IsActive(c)) continue;
    if (PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay)) {
      m_Board.Up();
      Sound(1, 0);
      continue;
    }
    if (PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay)) {
      m_Board.Down();
      Sound(1, 0);
      continue;
    }
    // OnCells is tested first because PadRepeat arms the delay shared by the keys; on a level
    // label left and right must not use it up.
    if (m_Board.OnCells() && PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay)) {
      m_Board.Left();
      Sound(1, 4);
      continue;
    }
    if (m_Board.OnCells() && PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay)) {
      m_Board.Right();
      Sound(1, 4);
      continue;
    }
    if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
      // Just kChosen stores the mission and leaves the screen; another result apart from kNothing
      // only makes the sound.
      const MissionBoard::Decision d = m_Board.Decide();
      if (d == MissionBoard::kChosen) {
        if (State()) State()->m_Round.SetMission(m_Board.Mission());
        m_nAnswer = 0;
        m_nPhase = 2;
      }
      if (d != MissionBoard::kNothing) Sound(1, 1);
      break;
    }
    if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      m_nAnswer = -1;
      // Requested now so that golfer select can load while this screen closes.
      StartMenu(13);
      m_nPhase = 2;
      Sound(1, 2);
      break;
    }
    if (PadRepeat(c, 12, 1, kFirstDelay, kRepeatDelay)) {
      if (m_Board.page == 0) {
        m_nSwitch = 1;
        m_nSwitchDirection = 1;
        m_nSwitchFrame = 0;
        Sound(1, 3);
      }
      break;
    }
    if (PadRepeat(c, 10, 1, kFirstDelay, kRepeatDelay)) {
      if (m_Board.page == 1) {
        m_nSwitch = 1;
        m_nSwitchDirection = -1;
        m_nSwitchFrame = 0;
        Sound(1, 3);
      }
      break;
    }
  }
  PadRepeatTick(0);
}

// A switch has two halves: with m_nSwitch at 1 the rows slide out, with 2 they slide back. The
// page turns in between, while the rows are out of sight. Each half takes 2 * 5 + 8 = 18 frames;
// the last row starts at 8 and ends at 16.
void CMission::UpdateSwitch() {
  if (!m_nSwitch) return;
  // Rows move two frames apart over eight frames each.
  if (++m_nSwitchFrame < 2 * kMissionRows + 8) return;
  m_nSwitchFrame = 0;
  if (m_nSwitch == 1) {
    m_Board.TurnPage(m_Board.page + m_nSwitchDirection);
    SetGuideEntries();
    m_nSwitch = 2;
    return;
  }
  m_nSwitch = 0;
}

void CMission::MainStep() {
  UpdateInput();
  UpdateSwitch();
  ColourCells();
  const std::int16_t cell = m_Board.cell[m_Board.Row()];
  if (m_Board.cursor != m_nShownCursor || cell != m_nShownCell) {
    m_nShownCursor = m_Board.cursor;
    m_nShownCell = cell;
    m_Pulse.Reset();
  } else {
    m_Pulse.Step(4.15f, 166.0f);
  }
  ++m_nFrame;
  // Comes after the count, because it sets m_nFrame to 0 and EndStep has to begin there on the
  // next frame.
  BeginClose();
}

void CMission::BeginClose() {
  if (m_nPhase != 2 || m_bClosing) return;
  m_bClosing = true;
  m_nFrame = 0;
  m_Pulse.BeginFade(10);
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 1);
    st->SetTiming(0, 30, 10);
    st->SetSlide(10, 0, 10, 1);
  }
}

void CMission::EndStep() {
  m_Pulse.StepFade();
  if (MenuGuide_StepFrame(m_nFrame, MenuLayoutCloseFrames(Layout(), kSprites))) m_bEnd = 1;
}

// The horizontal distance of a sprite from its place in the layout. Entering and leaving follow
// the table's times; on a page switch just the row sprites move.
float CMission::SlideOffset(int sprite) const {
  const MenuLayoutEntry& e = Layout()[sprite];
  if (m_nPhase == 0) return MenuSlideOffset(SlideStart(sprite), m_nFrame, e.inStart, 10.0f, false);
  if (m_nPhase == 2) return MenuLayoutSlide(e, SlideStart(sprite), m_nFrame, true);
  const int row = RowOf(sprite);
  if (m_nSwitch && row >= 0)
    return MenuSlideOffset(-410.0f, m_nSwitchFrame, 2.0f * row, 8.0f, m_nSwitch == 1);
  return 0.0f;
}

void CMission::PlaceSprites() {
  const MenuLayoutEntry* t = Layout();
  for (int i = 0; i < kSprites; ++i) m_aSprite[i].SetPos(float(t[i].x) + SlideOffset(i), float(t[i].y));
  const int r = m_Board.Row();
  const bool cells = m_Board.OnCells();
  // A page switch hides the cursor; closing, it fades from where the pulse stood.
  const float alpha = (m_nPhase == 1 && !m_nSwitch) || m_nPhase == 2 ? m_Pulse.value : 0.0f;
  m_aSprite[kLevelCursor].SetVisible(!cells);
  m_aSprite[kCellCursor].SetVisible(cells);
  m_aSprite[kLevelCursor].SetPos(float(t[kLevelCursor].x), float(t[kLevelCursor].y + kRowPitch * r));
  // Row 2, cell 3 puts the cell cursor at x 13 + 39 * 3 = 130 and y 96 + 64 * 2 = 224.
  m_aSprite[kCellCursor].SetPos(float(t[kCellCursor].x + kCellPitch * m_Board.cell[r]),
                                float(t[kCellCursor].y + kRowPitch * r));
  // The pulse has to stay within 0-255, as a float outside that range has no defined result when
  // cast to a byte.
  m_aSprite[kLevelCursor].SetAlpha8(static_cast<std::uint8_t>(alpha));
  m_aSprite[kCellCursor].SetAlpha8(static_cast<std::uint8_t>(alpha));
}

// The level numbers are set before the early return since they show wherever the cursor is;
// mission text, time, tries and weather belong to a cell and are left out while the cursor is on a
// level label.
void CMission::DrawInfo() {
  const int mission = m_Board.Mission();
  const int course = MasterData::GetMissionCourse(mission);
  for (int k = 0; k < 7; ++k) m_aSprite[kBanner + k].SetVisible(k == course);
  const float dx = SlideOffset(kPanel);
  m_Text.SetColor(kLight);
  m_Text.SetScale(16.0f);
  m_Text.SetAlignH(1);
  // The level numbers move with their row frames (10 two pixels further left).
  const MenuLayoutEntry* glyphs = GlyphLayout();
  for (int r = 0; r < kMissionRows; ++r) {
    const int level = r + 1 + kMissionRows * m_Board.page;
    std::snprintf(m_aszLevel[r], sizeof m_aszLevel[r], "%d", level);
    CMenuFontOut& number = m_aGlyphs[kLevelGlyphs + r];
    number.SetString(m_aszLevel[r]);
    number.SetPos(
        float(glyphs[kLevelGlyphs + r].x) + SlideOffset(kRowFrame + r) - (level == 10 ? 2.0f : 0.0f),
        float(glyphs[kLevelGlyphs + r].y), 1);
    number.SetVisible(1);
  }
  m_szTime[0] = m_szTries[0] = 0;
  m_pWeather = "";
  if (!m_Board.OnCells()) {
    m_aGlyphs[kTimeGlyphs].SetVisible(0);
    m_aGlyphs[kTriesGlyphs].SetVisible(0);
    return;
  }
  m_Text.SetAlignH(0);
  m_Text.PrintBox(430.0f + dx, 102.0f, 192.0f, 208.0f, 0.0f, 5.0f, "%s", Mission_BuildText(mission));
  m_Text.SetAlignH(1);
  const int limit = MasterData::GetMissionTimeLimit(mission);
  Mission_TimeText(limit, m_szTime, sizeof m_szTime);
  std::snprintf(m_szTries, sizeof m_szTries, "%d", MasterData::GetMissionTryMax(mission));
  // Seconds and tries in the panel's digits; without a limit the dashes in the text font.
  CMenuFontOut& time = m_aGlyphs[kTimeGlyphs];
  time.SetVisible(limit > 0 ? 1 : 0);
  if (limit > 0) {
    time.SetString(m_szTime);
    time.SetPos(float(glyphs[kTimeGlyphs].x) + dx, float(glyphs[kTimeGlyphs].y), 1);
  } else {
    m_Text.Print(560.0f + dx, 248.0f, 0.0f, "%s", m_szTime);
  }
  CMenuFontOut& tries = m_aGlyphs[kTriesGlyphs];
  tries.SetString(m_szTries);
  tries.SetPos(float(glyphs[kTriesGlyphs].x) + dx, float(glyphs[kTriesGlyphs].y), 1);
  tries.SetVisible(1);
  m_pWeather = Mission_WeatherName(MasterData::GetMissionWeather(mission));
  m_Text.Print(561.0f + dx, 294.0f, 0.0f, "%s", m_pWeather);
}

void CMission::Draw() {
  if (!m_bEnd) {
    if (!m_bAttached) return;
    PlaceSprites();
    DrawInfo();
    return;
  }
  DetachAll();
  if (!IsMenuReady(NextMenu())) return;
  // Back set m_nAnswer to -1, which gives 13; a chosen mission set it to 0, which gives 27.
  MenuCurrentId = m_nAnswer == -1 ? 13 : MENU_ROUND;
  AppLog("mission select: mission %d -> menu id %d\n", State() ? State()->m_Round.GetMissionId() : -1,
         MenuCurrentId);
}

void CMission::Attach() {
  m_bAttached = true;
  MenuAttach(m_aSprite, m_Text, m_aGlyphs);
}

void CMission::DetachAll() {
  MenuDetach(m_aSprite, m_Text, m_aGlyphs);
  m_bAttached = false;
}
