// The hole settings' drawing: the page's rows with their bars, labels and values, the pulsing cursor,
// the wind label and the wind arrow of the option page.
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/Sub/InpaneHoleSetting.h"
#include "Game/Inpane/Sub/InpaneHoleSettingLayout.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Rebuilds the whole page on each Refresh: positions come first, then everything is hidden, and
// DrawPage turns on what the current page uses. DrawPage formats four values and passes them to
// DrawRows, which lays out six rows, four with a value and two plain actions. The bars' slide
// offset also moves the labels and values, so text and bars travel together. The arrow and the
// wind label belong to the option page only and follow the state's offset instead.
constexpr std::uint32_t kRowOn = 0xC2111480u, kRowOff = 0x00000080u;
constexpr float kRowH = 28.0f, kValueW = 170.0f, kActionW = 256.0f, kActionTop = 283.0f;

const char* const kOptionLabels[CInpaneHoleSetting::kRows] = {"風向き",     "風力",         "天候",
                                                              "カップ位置", "ホール選択へ", "終了"};
const char* const kSelectLabels[CInpaneHoleSetting::kRows] = {
    "コース", "ホール", "シチュエーション", "ティー位置", "オプション設定へ", "終了"};
const char* const kWeather[4] = {"晴天", "くもり", "小雨", "雨"};
const char* const kCup[3] = {"Ａ", "Ｂ", "Ｃ"};
const char* const kTee[2] = {"レギュラー", "バック"};

// The bar and highlight pictures show their 170 x 28 upper left part.
void TexCorner(const TexRecord* tex, float* u0, float* v0, float* u1, float* v1) {
  // The range starts half a texel in, at the centre of the first texel. For a 256 x 32 texture u
  // runs from 0.002 to 170 / 256 = 0.664 and v from 0.016 to 28 / 32 = 0.875.
  const float w = TexRecord_GetTexWidth(tex, kValueW);
  const float h = TexRecord_GetTexHeight(tex, kRowH);
  *u0 = 0.5f / w;
  *v0 = 0.5f / h;
  *u1 = kValueW / w;
  *v1 = kRowH / h;
}

}  // namespace

void CInpaneHoleSetting::Refresh() {
  // The state's position is already centred on the screen, while the poly positions below stay
  // corner-based; DrawRows subtracts 320 and 224 itself, and doing it here too would shift the
  // bars twice.
  m_pStatePos[0] = {kHoleSettingGroupX + m_pStateOfs[0].x - 320.0f,
                    kHoleSettingGroupY + m_pStateOfs[0].y - 224.0f};
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetPos(kHoleSettingSprites[i].x + m_pSpriteOfs[i].x,
                        kHoleSettingSprites[i].y + m_pSpriteOfs[i].y);
  m_pTextPos[0] = m_pTextOfs[0];
  for (int i = 0; i < kPolys; ++i)
    m_pPolyPos[i] = {kHoleSettingPolys[i].x + m_pPolyOfs[i].x, kHoleSettingPolys[i].y + m_pPolyOfs[i].y};
  // The wind label: the current hole's strength, always in metres.
  if (g_pGameState) {
    char text[16];
    std::snprintf(text, sizeof text, "%dm",
                  static_cast<int>(g_pGameState->GetCurrentHoleInfo()->m_ucWindSpeed));
    // The label is written on both pages but seen only on the option page, where DrawPage makes
    // its poly visible.
    PutDigitText(&m_pPoly[POLY_WIND], m_pStatePos[0].x, m_pStatePos[0].y, text, 0, 2, 1.2f, 0,
                 static_cast<unsigned>(kInpaneDepth));
  }
  // Hiding everything first keeps items of the other page from staying on after a switch, and
  // leaves the pane blank while m_nMessage is -1.
  for (int i = 0; i < kSprites; ++i) m_pSprite[i].SetVisible(0);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(0);
  m_WindModel.SetShown(0);
  if (m_nMessage != -1) DrawPage();
}

void CInpaneHoleSetting::DrawPage() {
  const bool option = m_nPage == PAGE_OPTION;
  // Sprite 0 belongs to the option page and sprite 1 to the selection page; 2 and 3 are shared.
  for (int i : {option ? 0 : 1, 2, 3}) m_pSprite[i].SetVisible(1);
  m_pPoly[POLY_BARS].CMenuItemState::SetVisible(1);
  m_pPoly[POLY_HIGHLIGHT].CMenuItemState::SetVisible(1);
  char values[4][24];
  if (option) {
    m_pPoly[POLY_WIND].CMenuItemState::SetVisible(1);
    std::snprintf(values[0], sizeof values[0], "%3.1f°", static_cast<double>(ShownDirection(m_fWindDir)));
    std::snprintf(values[1], sizeof values[1], "%2dm", m_nWindSpeed);
    // The mask keeps the index within the four words, so 5 would read entry 1. The cup position
    // next to it falls back to the first letter when out of range.
    std::snprintf(values[2], sizeof values[2], "%s", kWeather[m_nWeather & 3]);
    std::snprintf(values[3], sizeof values[3], "%s", kCup[m_nCupPos >= 0 && m_nCupPos < 3 ? m_nCupPos : 0]);
  } else {
    // A course outside the range is shown as course 0; the member itself is not changed.
    const int course = m_nCourse >= 0 && m_nCourse < kHoleSettingCourses ? m_nCourse : 0;
    // Slot and hole count from 0 inside and from 1 on the screen, so hole 0 is printed as "1".
    std::snprintf(values[0], sizeof values[0], "%d", MasterData::GetCourseSlot(course) + 1);
    std::snprintf(values[1], sizeof values[1], "%d", m_nHole + 1);
    std::snprintf(values[2], sizeof values[2], "%s", m_nSituation ? "Ｂ" : "Ａ");
    std::snprintf(values[3], sizeof values[3], "%s", kTee[m_nTee ? 1 : 0]);
  }
  const char* const shown[4] = {values[0], values[1], values[2], values[3]};
  DrawRows(option ? kOptionLabels : kSelectLabels, shown);
  if (option) UpdateArrow();
}

void CInpaneHoleSetting::DrawRows(const char* const labels[kRows], const char* const values[4]) {
  const bool option = m_nPage == PAGE_OPTION;
  const int cursor = option ? m_nOptionCursor : m_nSelectCursor;
  // Text coordinates are written out as resting places, so only the slide is added to them, not
  // the bars' position.
  const float offset = m_pPolyOfs[POLY_BARS].x;
  const InpaneVec2 at = m_pPolyPos[POLY_BARS];
  float u0, v0, u1, v1;
  TexCorner(m_pPolyTex[POLY_BARS], &u0, &v0, &u1, &v1);
  CMenuPoly& bars = m_pPoly[POLY_BARS];
  // The row number is also the quad's index in the one bar poly, so each row keeps its own quad.
  for (int k = 0; k < kRows; ++k) {
    const std::uint32_t colour = k == cursor ? kRowOn : kRowOff;
    const float x = at.x - 320.0f;
    if (k < 4) {
      const float y = at.y + kRowH * static_cast<float>(k) - 224.0f;
      Board_Quad(bars, k, x, y, x + kValueW, y + kRowH, u0, v0, u1, v1, colour);
    } else {
      // The action rows have a fixed top and ignore the bars' y: rows 4 and 5 start at 283 and
      // 311, or 59 and 87 from the middle. They are 256 wide but use the same texture part as the
      // 170 wide rows, which stretches it.
      const float y = kActionTop + kRowH * static_cast<float>(k - 4) - 224.0f;
      Board_Quad(bars, k, x, y, x + kActionW, y + kRowH, u0, v0, u1, v1, colour);
    }
  }
  TexCorner(m_pPolyTex[POLY_HIGHLIGHT], &u0, &v0, &u1, &v1);
  CMenuPoly& highlight = m_pPoly[POLY_HIGHLIGHT];
  highlight.SetDrawMode(10, 128);
  // The fader supplies the cursor's pulsing colour; Open and Close both restart it.
  const std::uint32_t pulse = m_Fader.GetColor().ToPacked();
  const float hx = m_pPolyPos[POLY_HIGHLIGHT].x - 320.0f;
  if (cursor < 4) {
    const float y = m_pPolyPos[POLY_HIGHLIGHT].y + kRowH * static_cast<float>(cursor) - 224.0f;
    Board_Quad(highlight, 0, hx, y, hx + kValueW, y + kRowH, u0, v0, u1, v1, pulse);
  } else {
    // On the action rows the highlight lies one pixel above the bar, at 282 for row 4.
    const float y = kActionTop - 1.0f + kRowH * static_cast<float>(cursor - 4) - 224.0f;
    Board_Quad(highlight, 0, hx, y, hx + kActionW, y + kRowH, u0, v0, u1, v1, pulse);
  }
  CMenuText& text = m_pText[0];
  const std::uint32_t dark = m_Color[0].ToPacked(), light = m_Color[2].ToPacked();
  for (int k = 0; k < kRows; ++k) {
    const bool action = k >= 4;
    const float x = action ? offset + 150.0f : offset + 40.0f;
    const float y =
        action ? 286.0f + kRowH * static_cast<float>(k - 4) : 144.0f + kRowH * static_cast<float>(k);
    const int align = action ? 1 : 0;
    // The dark copy goes first, two pixels right and down, so that the light one printed after it
    // leaves it as a shadow.
    Board_Print(text, x + 2.0f, y + 2.0f, align, dark, "%s", labels[k]);
    Board_Print(text, x, y, align, light, "%s", labels[k]);
  }
  for (int k = 0; k < 4; ++k) {
    // The weather and the tee words are set smaller.
    const bool small = (option && k == 2) || (!option && k == 3);
    // SetScale hands back the scale it replaces, which is restored after printing so the following
    // rows keep the normal size. The 0.0f is never applied.
    const float previous = small ? text.SetScale(16.0f) : 0.0f;
    Board_Print(text, offset + 228.0f, 146.0f + kRowH * static_cast<float>(k), 1, dark, "%s", values[k]);
    if (small) text.SetScale(previous);
  }
}

// The offset runs against the slide, so it is -256 at rest. Strength and direction are read from
// the current hole and not from the pane's copies, so the arrow shows what the hole really holds.
// Without a game state only the node is moved.
void CInpaneHoleSetting::UpdateArrow() {
  m_ArrowBase.SetPos(static_cast<int>(-256.0f - m_pStateOfs[0].x), 85);
  if (!g_pGameState) return;
  const CRoundState& round = g_pGameState->m_Round;
  const HoleInfo& hole = *g_pGameState->GetCurrentHoleInfo();
  float heading = 0.0f, tilt = 0.0f;
  WindArrow_CurrentView(round.m_Shot.m_fAimAngle, &heading, &tilt);
  WindArrow_Pose(m_WindModel, m_ArrowAnim, hole.m_ucWindSpeed, hole.m_fWindDir, heading, tilt);
}
