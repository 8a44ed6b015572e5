// The growth screen after a round: what it draws each frame.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/GolferParam.h"
#include "Game/GameData/MasterData.h"
#include "Game/Result/ResultCharSetup.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kGlyphQuads = 32;

// One sprite primitive (two corner vertices) in screen pixels.
void SetRect(CMenuPoly& poly, int sprite, float x, float y, float w, float h) {
  const float a[3] = {x - 320.0f, y - 224.0f, kInpaneDepth};
  const float b[3] = {x + w - 320.0f, y + h - 224.0f, kInpaneDepth};
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

void SetUVs(CMenuPoly& poly, int sprite, float u0, float v0, float u1, float v1) {
  const float a[2] = {u0, v0}, b[2] = {u1, v1};
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

void SetColour(CMenuPoly& poly, int sprite, std::uint32_t rgba) {
  poly.SetColor32(static_cast<std::uint32_t>(2 * sprite), rgba);
  poly.SetColor32(static_cast<std::uint32_t>(2 * sprite + 1), rgba);
}

// An id outside its slot's range (a damaged record) reads as an empty slot.
const char* ItemName(int slot, int id) {
  if (slot == 0 && id >= 1 && id <= 39) return MasterData::GetClubSetName(id - 1);
  if (slot == 1 && id >= 40 && id <= 70) return MasterData::GetBallName(id - 40);
  if (slot >= 2 && id >= 71 && id <= 99) return MasterData::GetAccessoryName(id - 71);
  return "なし";
}

void Print(CMenuText& text, float x, float y, const CColor& colour, const char* line) {
  text.SetAlignH(0);
  text.SetColor(colour);
  text.DrawString(x, y, 0.0f, line, nullptr);
}

const MenuLayoutEntry& Entry(int i) { return ResultCharSetupSprites[i]; }

}  // namespace

int CResultCharSetup::PutGlyphs(int poly, const GrowthGlyphTable& table, float x, float y, const char* text,
                                int first, int alignment, std::uint32_t rgba) {
  CMenuPoly& p = m_pPoly[poly];
  const TexRecord* t = m_pPolyTex[poly];
  const float tw = TexRecord_GetTexWidth(t, 256.0f);
  const float th = TexRecord_GetTexHeight(t, 32.0f);
  GrowthQuad q[kGlyphQuads];
  // Glyphs stop at the primitive's own slots.
  const int cap = std::min<int>(kGlyphQuads, static_cast<int>(ResultCharSetupPolys[poly].count));
  const int n = Growth_PutGlyphString(table, q, cap, x, y, text, first, alignment, 1.0f, tw, th);
  for (int i = first; i < n; ++i) {
    SetRect(p, i, q[i].x0, q[i].y0, q[i].x1 - q[i].x0, q[i].y1 - q[i].y0);
    SetUVs(p, i, q[i].u0, q[i].v0, q[i].u1, q[i].v1);
    SetColour(p, i, rgba);
  }
  p.m_nDrawCount = n;
  return n;
}

void CResultCharSetup::PlaceItems() {
  for (int i = 0; i < kSpriteCount; ++i) {
    if (i >= kCaption && i < kCaption + kColumns) continue;
    PlaceSprite(i);
  }
}

void CResultCharSetup::DrawPrompt() {
  m_pSprite[kEndFrame].SetVisible(m_bPrompt);
  m_pPoly[kChoiceBar].SetVisible(m_bPrompt);
  if (!m_bPrompt) return;
  const float ax = SpriteX(kEndFrame) + m_pSpriteOfs[kEndFrame].x;
  const float ay = SpriteY(kEndFrame) + m_pSpriteOfs[kEndFrame].y;
  const char* const words[2] = {"はい", "いいえ"};
  for (int k = 0; k < 2; ++k)
    PrintText(this, &m_pText[0], &ResultCharSetupPrints[k], ax + ResultCharSetupPrints[k].x,
              ay + ResultCharSetupPrints[k].y, "%s", words[k]);
  // The chosen word again in black, blinking, over a white bar of the word's width.
  const ResultTextEntry& chosen = ResultCharSetupPrints[m_ucChoice == 1 ? 0 : 1];
  const float a = 1.0f - std::sin(kPi * float(m_nBlink) / 60.0f);
  ResultTextEntry black = chosen;
  black.color = static_cast<std::uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
  if (black.color == 0) black.color = 1;
  const float cx = ax + chosen.x, cy = ay + chosen.y;
  PrintText(this, &m_pText[0], &black, cx, cy, "%s", m_ucChoice == 1 ? "はい" : "いいえ");
  const float width = m_ucChoice == 1 ? 40.0f : 56.0f;
  SetRect(m_pPoly[kChoiceBar], 0, cx - width / 2.0f, cy, width, 20.0f);
  SetColour(m_pPoly[kChoiceBar], 0,
            0xFFFFFF00u | static_cast<std::uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  m_pPoly[kChoiceBar].m_nDrawCount = 1;
}

void CResultCharSetup::DrawColumns() {
  int bars = 0, numbers = 0;
  for (int c = 0; c < kColumns; ++c) {
    const float x = 14.0f + 88.0f * float(c) + m_aColumnOfs[c].x, y = 50.0f;
    const int shown = m_Growth.m_anShown[c], added = m_Growth.m_anAdded[c];
    char text[8];
    std::snprintf(text, sizeof text, "%d", m_Growth.m_anValue[c] + added);
    numbers = PutGlyphs(kNumbers, GrowthNumbers, x + 36.0f, y + 116.0f, text, numbers, 1, 0x262626FFu);
    SetRect(m_pPoly[kBacks], c, x, y, 72.0f, 132.0f);
    SetColour(m_pPoly[kBacks], c, c == m_nCursor ? 0xC2111480u : 0x00000066u);
    SetRect(m_pPoly[kPieces], 3 * c, x, y, 72.0f, 132.0f);
    SetRect(m_pPoly[kPieces], 3 * c + 1, x, y, 72.0f, 16.0f);
    SetRect(m_pPoly[kPieces], 3 * c + 2, x + 4.0f, y + 2.0f, 64.0f, 12.0f);
    if (shown <= 0 && added <= 0) continue;
    GrowthBar b[3];
    Growth_ColumnBars(m_Growth.m_anValue[c], shown, added, b);
    const float base = y + 110.0f;
    for (int t = 0; t < 3 && bars < 42; ++t) {
      const float bx = x + 6.0f + 23.0f * float(t);
      if (b[t].red) {
        SetRect(m_pPoly[kBars], bars, bx, base - 110.0f, 14.0f, 110.0f);
        SetColour(m_pPoly[kBars], bars++, 0xF64245D9u);
        continue;
      }
      if (b[t].blue > 0) {
        SetRect(m_pPoly[kBars], bars, bx, base - 11.0f * float(b[t].blue), 14.0f,
                11.0f * float(b[t].blue) - 1.0f);
        SetColour(m_pPoly[kBars], bars++, 0x31B0CDD9u);
      }
      if (b[t].orange > 0 && bars < 42) {
        const float top = base - 11.0f * float(b[t].blue + b[t].orange);
        SetRect(m_pPoly[kBars], bars, bx, top, 14.0f, 11.0f * float(b[t].orange) - 1.0f);
        SetColour(m_pPoly[kBars], bars++, 0xF37B33D9u);
      }
    }
  }
  m_pPoly[kBars].m_nDrawCount = bars;
}

void CResultCharSetup::DrawParams() {
  const float fx = SpriteX(kParamFrame) + m_pSpriteOfs[kParamFrame].x, fy = SpriteY(kParamFrame) + 8.0f;
  int ranks = 0;
  for (int r = 0; r < 6; ++r) {
    const float y = fy + 23.0f * float(r);
    const float plain = Growth_ParamBar(m_Plain.v[r]), with = Growth_ParamBar(m_WithItems.v[r]);
    SetRect(m_pPoly[kParamPlain], r, fx + 60.0f, y + 2.0f, plain, 8.0f);
    SetRect(m_pPoly[kParamPlainTip], r, fx + 60.0f + plain, y + 2.0f, 4.0f, 8.0f);
    SetRect(m_pPoly[kParamItems], r, fx + 60.0f, y + 10.0f, with, 8.0f);
    SetRect(m_pPoly[kParamItemsTip], r, fx + 60.0f + with, y + 10.0f, 4.0f, 8.0f);
    const char letter[2] = {Growth_GradeLetter(GetParamGrade(m_WithItems.v[r])), 0};
    ranks = PutGlyphs(kRanks, GrowthRanks, fx + 190.0f, y, letter, ranks, 0, 0xFFFFFFFFu);
  }
  // Points available and level: a black shadow, then white.
  char text[8];
  const float sx = SpriteX(kStarFrame) + m_pSpriteOfs[kStarFrame].x + 140.0f,
              sy = SpriteY(kStarFrame) + 20.0f;
  std::snprintf(text, sizeof text, "%d", m_Growth.m_nAvailable);
  ranks = PutGlyphs(kRanks, GrowthRanks, sx + 2.0f, sy + 2.0f, text, ranks, 2, 0x000000FFu);
  ranks = PutGlyphs(kRanks, GrowthRanks, sx, sy, text, ranks, 2, 0xFFFFFFFFu);
  const CGameState* s = g_pGameState;
  const CustomCharacter* c = s ? s->m_SaveData.GetCustomSlotOfId(Golfer()) : nullptr;
  // The points word follows the points added, so the level rises with them.
  m_nLevelShown = Growth_LevelShown(c ? c->m_usPoints : 0);
  const float nx = SpriteX(kNameFrame) + m_pSpriteOfs[kNameFrame].x, ny = SpriteY(kNameFrame) + 8.0f;
  std::snprintf(text, sizeof text, "%d", m_nLevelShown);
  ranks = PutGlyphs(kRanks, GrowthRanks, nx + 258.0f, ny + 2.0f, text, ranks, 2, 0x000000FFu);
  PutGlyphs(kRanks, GrowthRanks, nx + 256.0f, ny, text, ranks, 2, 0xFFFFFFFFu);
  if (c) {
    char name[33];
    std::snprintf(name, sizeof name, "%.32s", c->m_szName);
    Print(m_pText[0], nx + 12.0f, ny, m_Color[2], name);
  }
}

void CResultCharSetup::DrawEquipment() {
  const CGameState* s = g_pGameState;
  const int p = s ? s->m_Round.m_cCurPlayer : -1;
  const std::int16_t* items = s && p >= 0 && p < 4 ? s->m_aPlayer[p].m_asItem : nullptr;
  char weight[4][8];
  int sum = 0;
  for (int i = 0; i < 4; ++i) {
    const int id = items ? items[i] : 0;
    if (id <= 0) {
      std::snprintf(weight[i], sizeof weight[i], "--");
      continue;
    }
    const int w = MasterData::GetItemParam(id, MasterData::ITEM_WEIGHT);
    sum += w;
    std::snprintf(weight[i], sizeof weight[i], "%d", w);
  }
  const bool over = sum > m_WithItems.v[6];
  const std::uint32_t numbers = over ? 0x800000FFu : 0x000000FFu;
  const float fx = SpriteX(kItemFrame) + m_pSpriteOfs[kItemFrame].x, fy = SpriteY(kItemFrame) + 10.0f;
  int values = 0;
  for (int i = 0; i < 4; ++i) {
    const float y = fy + 28.0f * float(i);
    values = PutGlyphs(kValues, GrowthValues, fx + 224.0f, y, weight[i], values, 2, numbers);
    Print(m_pText[0], fx + 8.0f, y + 4.0f, over ? CColor(128, 128, 128, 255) : m_Color[2],
          ItemName(i, items ? items[i] : 0));
  }
  const float wx = SpriteX(kWeightFrame) + m_pSpriteOfs[kWeightFrame].x + 156.0f, wy = SpriteY(kWeightFrame);
  char text[16];
  std::snprintf(text, sizeof text, "%d", sum);
  values = PutGlyphs(kValues, GrowthValues, wx, wy + 2.0f, text, values, 2, numbers);
  std::snprintf(text, sizeof text, "%d", m_WithItems.v[6]);
  values = PutGlyphs(kValues, GrowthValues, wx, wy + 26.0f, text, values, 2, numbers);
  Growth_DistanceText(float(m_WithItems.v[7]), s ? s->m_SaveData.m_Options.m_ucShotUnit : 0, text,
                      sizeof text);
  PutGlyphs(kValues, GrowthValues, wx, wy + 46.0f, text, values, 2, 0xFFFFFFFFu);
  // The icons: the curve's sign and the height class with the equipped items.
  const int curve = s ? CPlayerState::CalcParam(PARAM_NATURAL_CURVE, Golfer(), items, 4, 0, 0) : 0;
  const int height = s ? CPlayerState::CalcHeight(Golfer(), items, 4, 0) : 100;
  const int dir = ClassifySign(curve), cls = ClassifyPercent(height);
  if (TexRecord* t = m_apIcon[dir == 0 ? kDirR : dir == 1 ? kDirS : kDirL]) m_pSprite[kDirIcon].SetTexture(t);
  if (TexRecord* t = m_apIcon[cls == 0 ? kHigh : cls == 1 ? kMid : kLow])
    m_pSprite[kHeightIcon].SetTexture(t);
}

void CResultCharSetup::DrawExplanations() {
  // Pictures 0-3 keep their bottom-left corner, 4-6 their bottom-right one.
  for (int c = 0; c < kColumns; ++c) {
    float& remaining = m_afTween[c][0];
    if (remaining > 0.0f) {
      const float duration = m_afTween[c][1];
      m_afScale[c] += m_aucShrink[c] ? -m_afStartScale[c] / duration : (1.0f - m_afStartScale[c]) / duration;
      m_afScale[c] = std::clamp(m_afScale[c], 0.0f, 1.0f);
      remaining -= 1.0f;
      if (remaining <= 0.0f && m_aucShrink[c]) m_pSprite[kCaption + c].SetVisible(0);
    }
    const MenuLayoutEntry& e = Entry(kCaption + c);
    const float w = float(e.width) * m_afScale[c], h = float(e.height) * m_afScale[c];
    CMenuSprite& pic = m_pSprite[kCaption + c];
    pic.SetSize(std::max(w, 0.01f), std::max(h, 0.01f));
    const float left = c < 4 ? float(e.x) : float(e.x + e.width) - w;
    pic.SetPos(left + m_pSpriteOfs[kCaption + c].x, float(e.y + e.height) - h);
  }
}

void CResultCharSetup::Refresh() {
  if (!m_bAttached) return;
  PlaceItems();
  CalcParams();
  DrawPrompt();
  CMenuSprite& marker = m_pSprite[kMarker];
  marker.SetColor(m_Fader.GetColor());
  marker.SetPos(14.0f + 88.0f * float(m_nCursor) + m_aColumnOfs[m_nCursor].x + 2.0f, float(Entry(kMarker).y));
  marker.SetVisible(m_bPrompt ? 0 : 1);
  DrawColumns();
  DrawParams();
  DrawEquipment();
  DrawExplanations();
}
