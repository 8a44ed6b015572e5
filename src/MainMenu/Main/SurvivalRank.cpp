// The survival ranking screen.
#include "MainMenu/Main/SurvivalRank.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "Game/GameData/GameState.h"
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

// Shows five stored survival results as rows of score and name, with a pulsing bar on the chosen
// one. Open copies the results out of the save, and everything after works from that copy. The
// steps move through entry, browsing and leaving by m_nPhase and m_nFrame, while Draw places the
// items and also advances the bar's pulse. Cancel or confirm starts the next menu, and Draw
// switches to it once this screen has ended and that menu is ready.
constexpr MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, float in,
                              std::uint8_t r = 255, std::uint8_t g = 255, std::uint8_t b = 255,
                              std::uint8_t a = 255) {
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
          {r, g, b, a}};
}
// Rows lie 23 units apart and each starts its entry 2 frames after the one above: row 3 sits at y
// = 174 with start 6.
constexpr MenuLayoutEntry Sitaji(int row) {
  return Row(row == 0 ? "03_083_sitaji" : "same", 180, 105 + 23 * row, 272, 21, 1.5f, float(2 * row), 0, 0, 0,
             153);
}
constexpr MenuLayoutEntry Score(int row) {
  return Row(row == 0 ? "03_025_font" : "same", 432, 108 + 23 * row, 60, 16, 2.5f, float(2 * row), 38, 38, 38,
             255);
}

// Indices into SurvivalRankLayout: the five backings take 2-6 and the bar follows at 7. They must
// change with the order there.
constexpr int kSitaji = 2, kBar = 7;
constexpr std::uint32_t kScoreGlyphs[CSurvivalRank::kEntries] = {3, 3, 3, 3, 3};

float SlideStart(int i) { return i == 0 ? -294.0f : 520.0f; }

const CColor kShadow(0, 0, 0, 153), kWhite(255, 255, 255, 255), kName(217, 217, 217, 255);

CSaveData* Save() { return g_pGameState ? &g_pGameState->m_SaveData : nullptr; }

}  // namespace

const MenuLayoutEntry SurvivalRankLayout[CSurvivalRank::kRows] = {
    Row("03_081_sranking", 24, 36, 256, 32, 3.0f, 0),
    Row("03_082_waku", 170, 96, 300, 128, 1.0f, 0),
    Sitaji(0),
    Sitaji(1),
    Sitaji(2),
    Sitaji(3),
    Sitaji(4),
    Row("14_089_kasan", 180, 103, 198, 25, 3.5f, 0),
};

const MenuLayoutEntry SurvivalRankScoreLayout[CSurvivalRank::kEntries] = {Score(0), Score(1), Score(2),
                                                                          Score(3), Score(4)};

CSurvivalRank::CSurvivalRank() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, SurvivalRankLayout, "CSurvivalRank", 0, kRows);
  MenuLayout_ColourSprites(m_aSprite, SurvivalRankLayout, 0, kRows);
  m_aSprite[kBar].SetDrawMode(10, 0);
  MenuLayout_BuildFontOuts(m_aScore, m_apScoreTexture, kScoreGlyphs, SurvivalRankScoreLayout, m_apScoreData,
                           0, kEntries);
  m_Names.Load("menu/font/", "CharFont", false);
  m_Names.SetDepth(2.5f);
}

CSurvivalRank::~CSurvivalRank() {
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  MenuLayout_ReleaseFontOuts(m_apScoreTexture, m_apScoreData, static_cast<int>(std::size(m_apScoreTexture)));
}

void CSurvivalRank::Sound(int bank, int id) { PlaySe(bank, id); }

// A score of -1 marks an empty row and gives an empty text, by which PlaceItems hides it. The
// longest 16-bit value, "-32768", takes 7 bytes with its end, so the 8 bytes PlaceItems passes are
// enough.
void CSurvivalRank::ScoreText(int row, char* out, int size) const {
  const std::int16_t score = m_asScore[row];
  if (score == -1)
    out[0] = 0;
  else if (score == 0)
    std::snprintf(out, size, "--");
  else
    std::snprintf(out, size, "%d", score);
}

void CSurvivalRank::Open() {
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->SetSlide(10, 0, 10, 0);
    static const std::int32_t kGuide[5] = {6, 4, 37, 3, 13};
    st->SetRow(kGuide, 5);
  }
  const CSaveData* save = Save();
  // Without a save every row becomes -1. Each name is cleared first, so a repeated opening shows
  // none from before; the end mark goes to index 32, behind the 32 copied bytes.
  for (int r = 0; r < kEntries; ++r) {
    m_asScore[r] = save ? save->m_aSurvival[r].m_sResult : -1;
    m_aszName[r][0] = 0;
    if (save && m_asScore[r] != -1) {
      // A name fills its whole field; one without an end stops there.
      std::memcpy(m_aszName[r], save->m_aSurvival[r].m_szName, 32);
      m_aszName[r][32] = 0;
    }
  }
  m_nCurrent = 0;
  m_nPrevious = -1;
  m_nResult = 1;
  m_BarPulse.Reset();
  // The alpha steps toward the player colour's from 0.65, not from where it starts.
  const CColor white(255, 255, 255, 153), &player = m_aColor[5];
  m_Highlight.Start(white, player.r - 1.0f, player.g - 1.0f, player.b - 1.0f, player.a - 0.65f);
  m_bLeaveSetUp = false;
  // Kept so that MainStep can put it back when the cursor comes from an empty row, where it writes
  // -1.
  m_nSavedSelected = g_pMenuGuideState ? g_pMenuGuideState->m_nEquipCursorRow : 0;
  Attach();
}

void CSurvivalRank::StartStep() {
  if (m_nFrame == 0) Open();
  // The highlight is stepped only in this span and keeps its colour through the later phases.
  if (m_nFrame >= 20 && m_nFrame < 30) m_Highlight.Step();
  if (m_nFrame == 30 && g_pMenuGuideState) g_pMenuGuideState->m_bRefresh = 1;
  if (MenuGuide_StepFrame(m_nFrame, 30)) {
    m_nPhase = 1;
    m_nFrame = 0;
    AppLog("survival ranking: ready\n");
  }
}

// The first press found ends the scan, so at most one action happens per frame across all pads.
void CSurvivalRank::ReadPads() {
  for (int c = 0; c < 8; ++c) {
    if (!MenuPad_IsActive(c)) continue;
    if (PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay)) {
      m_nPrevious = m_nCurrent;
      // Adding kEntries first keeps the remainder from going negative: row 0 gives 4 % 5 = 4, the
      // last row.
      m_nCurrent = static_cast<std::int16_t>((m_nCurrent + kEntries - 1) % kEntries);
      Sound(1, 0);
      return;
    }
    if (PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay)) {
      m_nPrevious = m_nCurrent;
      m_nCurrent = static_cast<std::int16_t>((m_nCurrent + 1) % kEntries);
      Sound(1, 0);
      return;
    }
    if (PadRepeat(c, 5, 0, kFirstDelay, kRepeatDelay)) {
      m_nResult = -1;
      StartMenu(MENU_TOP);
      m_nPhase = 2;
      Sound(1, 8);
      return;
    }
    if (PadRepeat(c, 12, 0, kFirstDelay, kRepeatDelay) || PadRepeat(c, 10, 0, kFirstDelay, kRepeatDelay)) {
      m_nResult = 1;
      StartMenu(22);
      m_nPhase = 2;
      Sound(1, 3);
      return;
    }
  }
}

void CSurvivalRank::MainStep() {
  // m_nPrevious would not do for this test: it keeps the row before the last move, so it would
  // differ on later frames too and reset the pulse each time.
  const std::int16_t before = m_nCurrent;
  ReadPads();
  PadRepeatTick(0);
  if (m_nCurrent != before) {
    m_BarPulse.Reset();
  }
  // No entry to point at on an empty row.
  if (CMenuGuideState* st = g_pMenuGuideState)
    st->m_nEquipCursorRow = static_cast<std::int16_t>(m_asScore[m_nCurrent] == -1 ? -1 : m_nSavedSelected);
  // Comes before StartLeaving, which sets the frame to 0, so that leaving is counted from 0.
  ++m_nFrame;
  if (m_nPhase == 2) StartLeaving();
}

void CSurvivalRank::StartLeaving() {
  // A second call must not restart the fade or the frame count; Open clears the flag.
  if (m_bLeaveSetUp) return;
  m_bLeaveSetUp = true;
  m_BarPulse.BeginFade(10);
  m_nFrame = 0;
  MenuGuide_BeginLeave(40);
}

void CSurvivalRank::EndStep() {
  if (MenuGuide_StepFrame(m_nFrame, 20)) m_bEnd = 1;
}

void CSurvivalRank::PlaceItems() {
  const bool leaving = m_nPhase >= 2;
  // The staggered start applies to the entry only; on leaving, all rows move together.
  auto slide = [&](int i, float inStart) {
    return m_nPhase == 1 ? 0.0f
                         : MenuSlideOffset(SlideStart(i), m_nFrame, leaving ? 0.0f : inStart, 10.0f, leaving);
  };
  for (int i = 0; i < kRows; ++i) {
    const MenuLayoutEntry& e = SurvivalRankLayout[i];
    // The bar follows the cursor without a glide: row 2 puts it at 103 + 46 = 149.
    const float y = i == kBar ? 103.0f + 23.0f * m_nCurrent : e.y;
    m_aSprite[i].SetPos(e.x + slide(i, e.inStart), y);
  }
  for (int r = 0; r < kEntries; ++r)
    m_aSprite[kSitaji + r].SetColor(r == m_nCurrent ? m_Highlight.value : kShadow);
  // Leaving, the bar fades from where it stood.
  if (m_nPhase == 2)
    m_BarPulse.StepFade();
  else
    m_BarPulse.Step(4.15f, 166.0f);
  // The pulse is already stepping during the entry, but the bar stays at alpha 0 until phase 1.
  m_aSprite[kBar].SetAlpha8(static_cast<std::uint8_t>(m_nPhase >= 1 ? m_BarPulse.value : 0.0f));
  for (int r = 0; r < kEntries; ++r) {
    char text[8];
    ScoreText(r, text, sizeof text);
    CMenuFontOut& score = m_aScore[r];
    score.SetVisible(text[0] ? 1 : 0);
    // An empty row skips its name as well as its score.
    if (!text[0]) continue;
    score.SetString(text);
    score.SetRGBA(38, 38, 38, 255);
    // Score and name take sprite 1's slide with the start 2 * r that the row's backing has, so the
    // three travel as one.
    score.SetPos(432.0f + slide(1, 2.0f * r), 108.0f + 23.0f * r, 0);
    if (m_aszName[r][0]) {
      m_Names.SetColor(kName);
      m_Names.PrintShadow(m_aColor[4], 190.0f + slide(1, 2.0f * r), 106.0f + 23.0f * r, "%s", m_aszName[r]);
    }
  }
}

// After the end this may run several times while the next menu gets ready; the items are already
// detached, and MenuCurrentId changes only when it is.
void CSurvivalRank::Draw() {
  if (!m_bEnd) {
    if (m_bAttached) PlaceItems();
    return;
  }
  DetachAll();
  if (!IsMenuReady(NextMenu())) return;
  MenuCurrentId = NextMenu();
  if (NextMenu() == MENU_TOP && g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 1;
}

// m_bAttached is set only on success, and Draw places nothing without it.
void CSurvivalRank::Attach() {
  if (MenuAttach(m_aSprite, m_aScore, m_Names)) m_bAttached = true;
}

void CSurvivalRank::DetachAll() {
  MenuDetach(m_aSprite, m_aScore, m_Names);
  m_bAttached = false;
}
