// The course records screen.
#include "MainMenu/Main/CourseRecord.h"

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

// The int parameters need the casts because braces refuse a narrowing conversion from a value not
// known to be constant here. The fields without a parameter get the same values in every row of
// this table.
constexpr MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, float in) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          in,
          0,
          10,
          0,
          {255, 255, 255, 255}};
}
// Tabs are 32 wide and start 35 apart, so tab 3 lies at x 135. The step has to equal kTabPitch, by
// which PlaceItems moves the bar from tab to tab.
constexpr MenuLayoutEntry Tab(int k) {
  return Row(k == 0 ? "02_004_parts_a02" : "same", 30 + 35 * k, 74, 32, 30, 1.5f, 0);
}
// Offset by 8 and 6 from its tab, which centres the 16 by 18 label in the 32 by 30 tab.
constexpr MenuLayoutEntry TabLabel(int k) {
  return Row(k == 0 ? "00_076_font" : "same", 38 + 35 * k, 80, 16, 18, 2.0f, 0);
}
// All the names share one place, so PlaceItems must show no more than one of them at a time.
constexpr MenuLayoutEntry Name(const char* name) { return Row(name, 250, 76, 256, 28, 2.0f, 0); }

// Indices into CourseRecordLayout. Inserting or moving a row there means changing these, the plain
// 28 in SlideStart and the list of hidden rows in the constructor.
constexpr int kTabFirst = 2, kLabelFirst = 11, kNameFirst = 18, kTotalName = 25, kLetterT = 26, kBar = 29,
              kFont = 30;
constexpr float kTabPitch = 35.0f;

// Row 28, the right panel, comes in from the right and the other sliding rows from the left. Draw
// repeats 330 and -300 for the text, so a change here must be made there too or the numbers drift
// off their panels.
float SlideStart(int i) {
  if (i == 0) return -262.0f;
  if (i == 28) return 330.0f;
  if (i == kBar || i == kFont) return 0.0f;
  return -300.0f;
}

const CColor kShadow(0, 0, 0, 153), kDimmed(218, 218, 218, 76), kInk(38, 38, 38, 255);

// Null until the game state exists; ShownRecord and ShownLines then fall back to an empty record
// and default units.
CSaveData* Save() { return g_pGameState ? &g_pGameState->m_SaveData : nullptr; }

}  // namespace

const MenuLayoutEntry CourseRecordLayout[CCourseRecord::kRows] = {
    Row("03_046_courserecords", 24, 36, 256, 32, 3.0f, 0),
    Row("03_047_coursewaku", 24, 70, 300, 40, 1.0f, 0),
    Tab(0),
    Tab(1),
    Tab(2),
    Tab(3),
    Tab(4),
    Tab(5),
    Tab(6),
    Tab(7),
    Row("02_005_parts_b01", 24, 106, 592, 8, 1.0f, 0),
    TabLabel(0),
    TabLabel(1),
    TabLabel(2),
    TabLabel(3),
    TabLabel(4),
    TabLabel(5),
    TabLabel(6),
    Name("03_026_parts_b01"),
    Name("03_027_parts_b02"),
    Name("03_028_parts_b03"),
    Name("03_029_parts_b04"),
    Name("03_030_parts_b05"),
    Name("03_031_parts_b06"),
    Name("03_032_parts_b07"),
    Name("03_049_parts_b13"),
    Row("03_048_t", 38, 80, 16, 18, 2.0f, 0),
    Row("03_050_recowaku_a", 24, 120, 232, 264, 1.0f, 0),
    Row("03_051_recowaku_b", 264, 120, 360, 280, 1.0f, 0),
    Row("02_002_kasan", 28, 68, 53, 48, 3.5f, 0),
    Row("Record_Font", 0, 0, 256, 32, 0.1f, 0),
};

// Has to hold the characters CourseRecord_FormatLines writes, including '@', '[', '_' and 's',
// which stand for pictures in the font. '@' and '+' start at the same spot, but '+' takes only the
// upper 13 of the 18 rows. The count 20 is repeated in the header and in the constructor.
const MenuGlyph CourseRecordGlyphs[20] = {
    {'0', 0, 0, 14, 18},   {'1', 14, 0, 14, 18},  {'2', 28, 0, 14, 18},  {'3', 42, 0, 14, 18},
    {'4', 56, 0, 14, 18},  {'5', 70, 0, 14, 18},  {'6', 84, 0, 14, 18},  {'7', 98, 0, 14, 18},
    {'8', 112, 0, 14, 18}, {'9', 126, 0, 14, 18}, {'@', 140, 0, 14, 18}, {'+', 140, 0, 14, 13},
    {'-', 154, 0, 14, 18}, {'.', 167, 0, 14, 18}, {'y', 179, 0, 16, 18}, {'m', 192, 0, 16, 18},
    {'f', 208, 0, 16, 18}, {'_', 224, 0, 16, 18}, {'[', 239, 0, 16, 18}, {'s', 0, 20, 16, 4},
};

CCourseRecord::CCourseRecord() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, CourseRecordLayout, "CCourseRecord", 0, kRows);
  m_aSprite[kBar].SetDrawMode(10, 0);
  // Hides tabs 4 to 7 and labels 4 to 6, leaving four of each, and the two rows that only lend
  // their texture: the T and the font.
  for (int i : {6, 7, 8, 9, 15, 16, 17, kLetterT, kFont}) m_aSprite[i].SetVisible(0);
  // Tab 3 lends the picture of the letter T.
  if (m_aSprite[kLetterT].GetTexture())
    m_aSprite[kLabelFirst + 3].SetTexture(m_aSprite[kLetterT].GetTexture());
  // Labels 0 to 2 cut their letter out of a shared strip in steps of 16, starting at the second
  // cell: label 2 reads from x 48.
  for (int k = 0; k < 3; ++k) {
    if (!m_aSprite[kLabelFirst + k].GetTexture()) continue;
    const float offset[2] = {16.0f * (k + 1), 0.0f}, size[2] = {16.0f, 18.0f};
    m_aSprite[kLabelFirst + k].SetTexRect(offset, size);
  }
  m_Glyphs.Init(m_aSprite[kFont].GetTexture(), CourseRecordGlyphs, 20, 2.5f);
}

// Sprites and glyphs are detached before their textures are released. The label that borrowed the
// T has no entry of its own for it in m_apTexture, so the loan adds no extra release.
CCourseRecord::~CCourseRecord() {
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

// ReadPads and Move play their sounds through this virtual method, so a derived class can replace
// the output.
void CCourseRecord::Sound(int bank, int id) { PlaySe(bank, id); }

// Returns a copy. The total is added up anew on each call, so it follows changes in the save data,
// and a cursor outside the courses reads course 0.
CourseRecord CCourseRecord::ShownRecord() const {
  CSaveData* save = Save();
  if (!save) return CourseRecord{};
  if (m_nCurrent == kTotal) return CourseRecord_BuildTotal(save->m_aRecord, 7);
  return save->m_aRecord[m_nCurrent >= 0 && m_nCurrent < 7 ? m_nCurrent : 0];
}

CourseRecordLines CCourseRecord::ShownLines() const {
  CourseRecordLines lines{};
  const CSaveData* save = Save();
  // Without save data shots are shown in yards (0) and putts in metres (1).
  const int shot = save ? save->m_Options.m_ucShotUnit : 0;
  const int putt = save ? save->m_Options.m_ucPuttUnit : 1;
  CourseRecord_FormatLines(ShownRecord(), shot, putt, &lines);
  return lines;
}

void CCourseRecord::Open() {
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->m_nEquipCursorRow = -1;
    st->SetSlide(10, 0, 10, 0);
    static const std::int32_t kGuide[5] = {6, 4, 38, 3, 13};
    st->SetRow(kGuide, 5);
  }
  // The total counts as open whatever the courses say, which gives the cursor a place to stand and
  // lets the search in Move succeed.
  for (int c = 0; c < 7; ++c) m_abOpen[c] = CSaveData::IsCourseOpen(c) ? 1 : 0;
  m_abOpen[kTotal] = 1;
  m_nCurrent = static_cast<std::int16_t>(MasterData::GetAvailableCourse(0));
  // The range test must come first, since the course number is used as an index into m_abOpen.
  if (m_nCurrent < 0 || m_nCurrent > kTotal || !m_abOpen[m_nCurrent]) m_nCurrent = kTotal;
  m_nPrevious = -1;
  m_nResult = 0;
  m_BarPulse.Reset();
  m_Highlight.Start(kShadow, m_aColor[5]);
  m_bLeaveSetUp = false;
  Attach();
}

void CCourseRecord::StartStep() {
  if (m_nFrame == 0) Open();
  // Ten steps of the colour fade, on frames 20 to 29 of the opening.
  if (m_nFrame >= 20 && m_nFrame < 30) m_Highlight.Step();
  if (m_nFrame == 30 && g_pMenuGuideState) g_pMenuGuideState->m_bRefresh = 1;
  if (MenuGuide_StepFrame(m_nFrame, 30)) {
    m_nPhase = 1;
    m_nFrame = 0;
    AppLog("course records: ready\n");
  }
}

// Steps to the next open entry, wrapping round the seven courses and the total. With only courses
// 0 and 2 open, moving right from 0 skips 1 and stops at 2. Eight tries are enough to come back to
// the start, which happens when nothing else is open.
void CCourseRecord::Move(int direction) {
  int c = m_nCurrent;
  for (int n = 0; n < 8; ++n) {
    // Adding 8 keeps the left step from going negative: from 0 it gives 7, the total.
    c = (c + direction + 8) % 8;
    if (m_abOpen[c]) break;
  }
  m_nPrevious = m_nCurrent;
  m_nCurrent = static_cast<std::int16_t>(c);
  m_BarPulse.Reset();
  Sound(1, 0);
}

// The first active pad with a handled button decides the frame, and cancel is tested before the
// other buttons. m_nResult must match the menu started, because Draw waits for the one NextMenu
// derives from it.
void CCourseRecord::ReadPads() {
  for (int c = 0; c < 8; ++c) {
    if (!MenuPad_IsActive(c)) continue;
    if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      m_nResult = -1;
      StartMenu(MENU_TOP);
      m_nPhase = 2;
      Sound(1, 8);
      return;
    }
    if (PadRepeat(c, 10, 1, kFirstDelay, kRepeatDelay) || PadRepeat(c, 12, 1, kFirstDelay, kRepeatDelay)) {
      m_nResult = 0;
      StartMenu(25);
      m_nPhase = 2;
      Sound(1, 3);
      return;
    }
    if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay)) {
      Move(-1);
      return;
    }
    if (PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay)) {
      Move(+1);
      return;
    }
  }
}

void CCourseRecord::MainStep() {
  ReadPads();
  PadRepeatTick(0);
  ++m_nFrame;
  // Comes after the frame count has gone up, so the reset to 0 in StartLeaving stands and the
  // closing slide begins at its first frame.
  if (m_nPhase == 2) StartLeaving();
}

void CCourseRecord::StartLeaving() {
  // A second run would set the frame back to 0 and begin the closing again.
  if (m_bLeaveSetUp) return;
  m_bLeaveSetUp = true;
  m_BarPulse.BeginFade(10);
  m_nFrame = 0;
  MenuGuide_BeginLeave(30);
}

// Once m_bEnd is set, Draw stops drawing and hands over to the next menu.
void CCourseRecord::EndStep() {
  if (MenuGuide_StepFrame(m_nFrame, MenuLayoutCloseFrames(CourseRecordLayout, kRows))) m_bEnd = 1;
}

void CCourseRecord::PlaceItems() {
  const bool leaving = m_nPhase >= 2;
  for (int i = 0; i < kRows; ++i) {
    const MenuLayoutEntry& e = CourseRecordLayout[i];
    // In phase 1 m_nFrame keeps counting for as long as the player stays, so it can't drive a
    // slide and the offset is fixed at 0.
    float dx = m_nPhase == 1 ? 0.0f : MenuLayoutSlide(e, SlideStart(i), m_nFrame, leaving);
    float x = e.x + dx;
    if (i == kBar) {
      const int tab = m_nCurrent == kTotal ? 3 : MasterData::GetCourseSlot(m_nCurrent);
      // Two to the left of the tab's own x: slot 2 gives 98 and the total, on tab 3, gives 133.
      // Slots outside the four tabs put the bar on tab 0.
      x = 28.0f + kTabPitch * (tab >= 0 && tab < 4 ? tab : 0);
    }
    m_aSprite[i].SetPos(x, e.y);
  }
  // The chosen tab in the highlight colour, the others in shadow.
  const int chosenTab = m_nCurrent == kTotal ? 3 : MasterData::GetCourseSlot(m_nCurrent);
  for (int k = 0; k < 4; ++k) m_aSprite[kTabFirst + k].SetColor(k == chosenTab ? m_Highlight.value : kShadow);
  // Tab labels: dimmed for courses not open.
  for (int c = 0; c < 7; ++c) {
    const int tab = MasterData::GetCourseSlot(c);
    // Only the first three labels belong to courses; the fourth, the T, keeps its colour.
    if (tab >= 0 && tab < 3)
      m_aSprite[kLabelFirst + tab].SetColor(m_abOpen[c] ? CColor(255, 255, 255, 255) : kDimmed);
  }
  for (int n = 0; n < 7; ++n) m_aSprite[kNameFirst + n].SetVisible(n == m_nCurrent && m_abOpen[n]);
  m_aSprite[kTotalName].SetVisible(m_nCurrent == kTotal);
  // Leaving, the bar fades from where it stood.
  if (m_nPhase == 2)
    m_BarPulse.StepFade();
  else
    m_BarPulse.Step(4.15f, 166.0f);
  // The pulse already runs while the screen opens, but the bar stays invisible until phase 1.
  m_aSprite[kBar].SetAlpha8(static_cast<std::uint8_t>(m_nPhase >= 1 ? m_BarPulse.value : 0.0f));
}

// Has two stages: until m_bEnd it places and prints the screen, afterwards it detaches the items
// and, on each call, checks whether the next menu is ready. MenuCurrentId changes only then.
void CCourseRecord::Draw() {
  if (!m_bEnd) {
    if (!m_bAttached) return;
    PlaceItems();
    const CourseRecordLines lines = ShownLines();
    const bool leaving = m_nPhase >= 2;
    const float dxRight = m_nPhase == 1 ? 0.0f : MenuSlideOffset(330.0f, m_nFrame, 0.0f, 10.0f, leaving);
    const float dxLeft = m_nPhase == 1 ? 0.0f : MenuSlideOffset(-300.0f, m_nFrame, 0.0f, 10.0f, leaving);
    m_Glyphs.Begin();
    // Lines are 23 apart on both sides, so the last right line lies at 130 + 230 = 360 and the
    // last left one at 198 + 161 = 359.
    for (int i = 0; i < CourseRecordLines::kRight; ++i)
      m_Glyphs.Print(lines.right[i], 616.0f + dxRight, 130.0f + 23.0f * i, kGlyphRight, kInk);
    for (int i = 0; i < CourseRecordLines::kLeft; ++i)
      m_Glyphs.Print(lines.left[i], 232.0f + dxLeft, 198.0f + 23.0f * i, kGlyphRight, kInk);
    m_Glyphs.End();
    return;
  }
  DetachAll();
  if (!IsMenuReady(NextMenu())) return;
  MenuCurrentId = NextMenu();
  if (NextMenu() == MENU_TOP && g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 1;
}

void CCourseRecord::Attach() {
  // If attaching fails the flag stays false and Draw shows nothing.
  if (MenuAttach(m_aSprite, m_Glyphs)) m_bAttached = true;
}

// Does not look at m_bAttached and may run several times, from Draw while it waits and again from
// the destructor.
void CCourseRecord::DetachAll() {
  MenuDetach(m_aSprite, m_Glyphs);
  m_bAttached = false;
}
