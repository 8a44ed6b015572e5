// The rival data screen.
#include "MainMenu/Main/RivalData.h"

#include <vector>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/ItemTable.h"
#include "MainMenu/Other/MenuSlide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/Other/MenuAttach.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Runs the rival screen: the constructor builds the sprites, Open starts at cell 0 with the
// biography shown, and MainStep then handles input, glow and slide while DrawShown places and
// prints the result. MainStep reads the pads first, so a cursor move reaches the guide and the
// profile in the same frame. The cursor counts cells while profiles and save flags go by stock
// golfer; Golfer and Known translate between them. m_bSliding locks the input until both the panel
// and the guide have come to rest.
constexpr float kGridX = 272.0f, kGridY = 60.0f;
const CColor kCellColour(255, 255, 255, 153), kInk(38, 38, 38, 255), kNameColour(217, 217, 217, 255);

// The digits lie side by side, 14 wide and 18 high, so digit d starts at x = 14 * d: '7' at 98. No
// other character has an entry, which is why DrawShown prints an unknown age as text.
const MenuGlyph kAgeGlyphs[10] = {
    {'0', 0, 0, 14, 18},   {'1', 14, 0, 14, 18},  {'2', 28, 0, 14, 18}, {'3', 42, 0, 14, 18},
    {'4', 56, 0, 14, 18},  {'5', 70, 0, 14, 18},  {'6', 84, 0, 14, 18}, {'7', 98, 0, 14, 18},
    {'8', 112, 0, 14, 18}, {'9', 126, 0, 14, 18},
};

MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, std::uint8_t a = 255) {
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
          {255, 255, 255, a}};
}

// Cell 7 has column 1 and row 1, so it lands at 272 + 50 = 322 and 60 + 43 = 103, right under cell
// 1. Layout and cursor both use this, which keeps them aligned.
void CellPlace(int cell, float* x, float* y) {
  *x = kGridX + 50.0f * static_cast<float>(RivalData_Column(cell));
  *y = kGridY + 43.0f * static_cast<float>(RivalData_Row(cell));
}

// The cursor has no slide of its own. Sprites 1-42, the grid with its frame, come from the right;
// the title and the profile sprites come from the left.
float SlideStart(int i) {
  if (i == CRivalData::kCursor) return 0.0f;
  if (i >= CRivalData::kFrame && i < CRivalData::kProfileFrame) return 400.0f;
  return -400.0f;
}

}  // namespace

// Built on the first call and never changed after, so the returned pointer stays valid. The push
// order is the sprite numbering: title 0, frame 1-3, cell backs 4-16, marks 17-29, faces 30-42,
// then 43-46. A row added or moved here needs the class constants changed with it.
const MenuLayoutEntry* RivalDataLayout() {
  static const std::vector<MenuLayoutEntry> rows = [] {
    std::vector<MenuLayoutEntry> r;
    r.push_back(Row("03_076_rivaldata", 14, 18, 256, 32, 3.0f));
    r.push_back(Row("01_012_parts_f01", int(kGridX) - 4, int(kGridY) - 4, 356, 4, 1.0f));
    r.push_back(Row("01_013_parts_f02", int(kGridX) - 4, int(kGridY) - 4, 4, 92, 1.0f));
    r.push_back(Row("01_014_parts_f03", int(kGridX) - 4, int(kGridY) - 4, 356, 92, 0.5f, 160));
    for (int c = 0; c < kRivalCells; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      r.push_back(Row(c == 0 ? "01_015_parts_f04" : "same", int(x), int(y), 48, 41, 1.0f, 153));
    }
    // Back, mark and face of a cell lie on one another at depths 1.0, 1.5 and 2.0. Open then shows
    // either the mark or the face.
    for (int c = 0; c < kRivalCells; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      r.push_back(Row(c == 0 ? "01_018_parts_f07" : "same", int(x), int(y), 48, 41, 1.5f));
    }
    for (int c = 0; c < kRivalCells; ++c) {
      float x = 0, y = 0;
      CellPlace(c, &x, &y);
      // A face is drawn 8 units narrower than its cell.
      r.push_back(Row(RivalData_FaceName(c), int(x) + 4, int(y), 40, 41, 2.0f));
    }
    r.push_back(Row("03_074_waku", 14, 90, 250, 60, 1.0f));
    r.push_back(Row("03_075_waku", 20, 232, 544, 160, 1.0f));
    r.push_back(Row("age", 14, 122, 40, 20, 2.0f));
    // Starts with alpha 0. PlaceItems gives it a new place and alpha on each pass, so these values
    // hold only until the first draw.
    r.push_back(Row("01_055_kasan", int(kGridX) - 3, int(kGridY) - 4, 53, 48, 2.5f, 0));
    return r;
  }();
  return rows.data();
}

CRivalData::CRivalData() {
  const MenuLayoutEntry* layout = RivalDataLayout();
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, layout, "CRivalData", 0, kLayout);
  for (int i = 0; i < kLayout; ++i) m_aSprite[i].SetAlpha8(layout[i].color[3]);
  m_aSprite[kCursor].SetDrawMode(10, 0);
  // The glyph texture takes the extra slot after the layout's own, index 47, and the destructor's
  // count of kLayout + 1 covers it. It has to be loaded before m_Glyphs.Init uses it.
  m_apTexture[kLayout] = Texture_Load("data/03_052_font.tm2", "03_052_font");
  for (CMenuTextEx& t : m_aText) {
    t.Load("menu/font/", "SelectFont", false);
    t.SetDepth(3.0f);
  }
  m_Glyphs.Init(m_apTexture[kLayout], kAgeGlyphs, 10, 2.5f);
}

// Detaching comes first, so that no attached item is left with a released texture.
CRivalData::~CRivalData() {
  DetachAll();
  ReleaseTextures(m_apTexture, kLayout + 1);
}

void CRivalData::Sound(int bank, int id) { PlaySe(bank, id); }

int CRivalData::Golfer() const { return CharSelect_OrderToStockChara(m_nCurrent); }

// Without a game state every golfer counts as unknown, so the grid shows marks only.
bool CRivalData::Known(int cell) const {
  return g_pGameState && CSaveData::IsFlagSet(CharSelect_OrderToStockChara(cell)) != 0;
}

void CRivalData::SetGuide() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  // The two rows differ only in the last entry: 35 with the biography shown, 31 with it away.
  static const std::int32_t kVariants[2][4] = {{3, 13, 0, 35}, {3, 13, 0, 31}};
  st->SetRow(kVariants[m_bPanelShown ? 0 : 1], 4);
  st->m_bRefresh = 1;
}

void CRivalData::Open() {
  m_nCurrent = 0;
  m_nPrevious = -1;
  m_nMode = 0;
  m_bPanelShown = 1;
  m_bSliding = 0;
  m_fPanelOffset = 0.0f;
  m_bGolferHandedOver = 0;
  if (g_pMenuGuideState) g_pMenuGuideState->m_bShowAll = 1;
  SetGuide();
  // Faces and marks are settled once per opening, while the profile asks Known again each frame.
  for (int c = 0; c < kRivalCells; ++c) {
    const bool known = Known(c);
    m_aSprite[kFace + c].SetVisible(known);
    m_aSprite[kMark + c].SetVisible(!known);
  }
  CursorChanged();
}

void CRivalData::LogReady() {
  int known = 0;
  for (int c = 0; c < kRivalCells; ++c) known += Known(c);
  AppLog("rival data: ready, %d golfers met\n", known);
}

// MainStep calls this when the cursor differs from m_nPrevious; making the two equal at the end
// limits it to one run per change. For an unknown golfer ShowGolferFields puts kNoGolfer in place
// later in the same step, unless a slide is running.
void CRivalData::CursorChanged() {
  // The guide bar's golfer and picture follow the stock golfer of the cell under the cursor; the
  // status panel shows it at once when the biography is away.
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->m_nPreviousChara = st->m_nShownChara;
    st->m_nShownChara = static_cast<std::int16_t>(Golfer());
    st->m_nShownPlayer = static_cast<std::int16_t>(Golfer() + 4);
    if (!m_bSliding && !m_bPanelShown) st->m_bRefresh = 1;
  }
  m_fGlow = 0.0f;
  m_bGlowFalling = 0;
  m_nPrevious = m_nCurrent;
}

// Confirm (7) and cancel (5) end the whole scan. A direction ends only this controller's turn, so
// two pads can each move the cursor in one frame.
void CRivalData::ReadPads() {
  if (m_bSliding || m_nMode == -1 || m_nPhase == 2) return;
  for (int c = 0; c < 8; ++c) {
    if (!MenuPad_IsActive(c)) continue;
    if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
      m_bPanelShown = m_bPanelShown ? 0 : 1;
      m_bSliding = 1;
      m_nSlideFrame = 0;
      m_bGolferHandedOver = 0;
      // The golfer's status panel comes in as the biography leaves, and goes as it comes back.
      if (CMenuGuideState* st = g_pMenuGuideState) {
        st->SetEnd(1, 0, m_bPanelShown);
        st->m_nShownChara = kNoGolfer;
      }
      Sound(1, 3);
      AppLog("rival data: panel %s\n", m_bPanelShown ? "shown" : "hidden");
      return;
    }
    if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      m_nMode = -1;
      StartMenu(MENU_TOP);
      m_nPhase = 2;
      Sound(1, 8);
      return;
    }
    for (int direction : {kRivalUp, kRivalDown, kRivalLeft, kRivalRight}) {
      if (!PadRepeat(c, direction, 0, kFirstDelay, kRepeatDelay)) continue;
      const int to = RivalData_Move(m_nCurrent, direction);
      // A move that stays put, such as up from cell 0, makes no sound.
      if (to != m_nCurrent) {
        m_nCurrent = static_cast<std::int16_t>(to);
        Sound(1, direction <= kRivalDown ? 0 : 4);
      }
      break;
    }
  }
}

void CRivalData::StepSlide() {
  if (!m_bSliding) return;
  ++m_nSlideFrame;
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = m_nSlideFrame;
  // v falls from 9 at frame 1 to 0 at frame 10 and is held there if the guide takes longer. Its
  // square eases the motion: showing starts at -528 * 0.81 = -427.68 and slows into 0, while
  // hiding starts at -5.28, passes -132 at frame 5 and reaches -528 at frame 10.
  const float s = 10.0f - 10.0f * static_cast<float>(m_nSlideFrame) / kSlideFrames;
  const float v = s < 0.0f ? 0.0f : s;
  // Showing comes to rest at 0; hiding runs out to the panel's far place.
  m_fPanelOffset =
      m_bPanelShown ? kPanelAway * 0.01f * v * v : kPanelAway * 0.01f * (10.0f - v) * (10.0f - v);
  // Both the ten frames and the guide must be done, so m_nSlideFrame can run well past 10. A guide
  // settled by frame 10 gets the golfer then; one still moving at frame 30 gets the golfer at that
  // point, and the slide stays open until it settles. m_bGolferHandedOver prevents a second
  // handover.
  const bool boxDone = m_nSlideFrame >= kSlideFrames;
  const bool ready = !st || st->m_bSettled;
  // Hiding hands the golfer to the status panel at frame 30, or as the slide ends if that is sooner.
  if (!m_bPanelShown && !m_bGolferHandedOver && (m_nSlideFrame == kHandOverFrame || (boxDone && ready))) {
    m_bGolferHandedOver = 1;
    if (st) {
      st->m_nShownChara = static_cast<std::int16_t>(Golfer());
      st->m_bRefresh = 1;
    }
  }
  if (boxDone && ready) {
    m_bSliding = 0;
    m_fPanelOffset = m_bPanelShown ? 0.0f : kPanelAway;
    SetGuide();
  }
}

void CRivalData::MainStep() {
  ReadPads();
  PadRepeatTick(0);
  if (m_nCurrent != m_nPrevious) CursorChanged();
  // At 4.15 a frame the glow needs about 40 frames to climb to 166 and as many to fall. The clamp
  // at each end also turns the direction.
  m_fGlow += m_bGlowFalling ? -4.15f : 4.15f;
  if (m_fGlow >= 166.0f) m_fGlow = 166.0f, m_bGlowFalling = 1;
  if (m_fGlow <= 0.0f) m_fGlow = 0.0f, m_bGlowFalling = 0;
  // Runs before ShowGolferFields, which does nothing during a slide, so the fields are filled on
  // the very frame the slide ends.
  StepSlide();
  // The age sprite goes with an age printed as glyphs.
  const RivalProfile* profile = RivalData_Profile(Golfer());
  m_aSprite[kAge].SetVisible(Known(m_nCurrent) && profile && RivalData_AgeKnown(*profile));
  ShowGolferFields();
  CountFrame();
}

void CRivalData::EndStep() {
  // The biography stays where it is; with it away the status panel is asked to leave.
  if (m_nFrame == 0 && !m_bPanelShown && g_pMenuGuideState) g_pMenuGuideState->SetEnd(1, 0, 1);
  StepSlide();
  if (MenuGuide_StepFrame(m_nFrame, 20) && !m_bSliding) m_bEnd = 1;
}

void CRivalData::PlaceItems() {
  const MenuLayoutEntry* layout = RivalDataLayout();
  const bool leaving = m_nPhase >= 2;
  for (int i = 0; i < kLayout; ++i) {
    const MenuLayoutEntry& e = layout[i];
    // Leaving passes 0 as the start for each sprite, so all of them go together.
    const float dx = m_nPhase == 1 ? 0.0f
                                   : MenuSlideOffset(SlideStart(i), m_nFrame, leaving ? 0.0f : e.inStart,
                                                     e.frames, leaving);
    float x = e.x + dx, y = e.y;
    if (i == kPanel) x += m_fPanelOffset;
    // The cursor drops its layout place for that of the current cell, moved 3 left and 4 up so
    // that its 53 by 48 quad surrounds the 48 by 41 cell. Cell 8 gives 372 - 3 = 369 and 103 - 4 =
    // 99.
    if (i == kCursor) CellPlace(m_nCurrent, &x, &y), x -= 3.0f, y -= 4.0f;
    m_aSprite[i].SetPos(x, y);
  }
  for (int c = 0; c < kRivalCells; ++c)
    m_aSprite[kCellBack + c].SetColor(c == m_nCurrent ? m_aColor[5] : kCellColour);
  m_aSprite[kCursor].SetAlpha8(static_cast<std::uint8_t>(CursorHighlight()));
}

float CRivalData::CursorHighlight() const {
  if (m_nPhase == 0) return 0.0f;
  if (m_nPhase == 1) return m_fGlow;
  // Leaving, the cursor's glow fades out over ten frames.
  const float left = 1.0f - static_cast<float>(m_nFrame) / 10.0f;
  // A glow of 100 is down to 60 at frame 4. From frame 10 on the result is held at 0, since a
  // negative value would not fit the 8-bit alpha in PlaceItems.
  return left > 0.0f ? m_fGlow * left : 0.0f;
}

void CRivalData::Draw() {
  // Handing over to the top menu, the status panel forgets the golfer shown here.
  if (m_bEnd && IsMenuReady(MENU_TOP) && g_pMenuGuideState) g_pMenuGuideState->m_bShowAll = 0;
  CMenuViewScreen::Draw();
}

// Keeps out of a slide because ReadPads has set kNoGolfer and StepSlide decides when the golfer
// returns. For an unknown golfer m_nShownPlayer keeps its last value.
void CRivalData::ShowGolferFields() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st || m_bSliding) return;
  // A golfer met: shown with its picture; an unknown one: nothing to show.
  const bool known = Known(m_nCurrent);
  st->m_bShowAll = known ? 1 : 0;
  st->m_nShownChara = static_cast<std::int16_t>(known ? Golfer() : kNoGolfer);
  if (known) st->m_nShownPlayer = static_cast<std::int16_t>(Golfer() + 4);
}

float CRivalData::TextSlide(int item) const {
  // Name, birthplace, "unknown", biography, age glyphs.
  static const float kFrom[5] = {-400.0f, -400.0f, -400.0f, kPanelAway, -600.0f};
  // The range check also keeps the table from being read out of bounds.
  if (item < 0 || item > 4 || m_nPhase == 1) return 0.0f;
  return MenuSlideOffset(kFrom[item], m_nFrame, 0.0f, kSlideFrames, m_nPhase >= 2);
}

// Texts are passed through "%s", so a percent sign in one is not taken as a format. Begin and End
// run even when there is no profile to print.
void CRivalData::DrawShown() {
  PlaceItems();
  m_Glyphs.Begin();
  const RivalProfile* profile = RivalData_Profile(Golfer());
  if (profile && Known(m_nCurrent)) {
    // The texts come in and go out with the screen; the biography also rides on its panel.
    m_aText[3].SetColor(kInk);
    m_aText[3].PrintShadowEx(CColor(255, 255, 255, 0), 28.0f + m_fPanelOffset + TextSlide(3), 240.0f, 528.0f,
                             144.0f, 0, "%s", profile->biography);
    m_aText[0].SetColor(kNameColour);
    if (const char* name = MasterData::GetCharacterFullName(Golfer()))
      m_aText[0].PrintShadow(m_aColor[4], 20.0f + TextSlide(0), 97.0f, "%s", name);
    m_aText[1].SetColor(kInk);
    m_aText[1].PrintShadow(CColor(255, 255, 255, 0), 134.0f + TextSlide(1), 124.0f, "%s",
                           profile->birthplace);
    // The same test sets the age sprite's visibility in MainStep, so the sprite and the digits
    // appear together.
    if (RivalData_AgeKnown(*profile)) {
      m_Glyphs.Print(profile->age, 60.0f + TextSlide(4), 124.0f, kGlyphLeft, kInk);
    } else {
      m_aText[2].SetColor(kInk);
      m_aText[2].PrintShadow(CColor(255, 255, 255, 0), 32.0f + TextSlide(2), 124.0f, "%s", kRivalUnknown);
    }
  }
  m_Glyphs.End();
}

bool CRivalData::AttachItems() { return MenuAttach(m_aSprite, m_aText, m_Glyphs); }

void CRivalData::DetachItems() { MenuDetach(m_aSprite, m_aText, m_Glyphs); }
