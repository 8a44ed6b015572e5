// The skins score table screen and its data-font strings.
#include "Game/Result/ResultSkinsScore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneGlyphs.h"
#include "Game/Result/ResultFaces.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Shows the skins score table: a window, face, name and points figure for up to four players. Load
// puts the faces on their sprites, and Refresh places the sprites, hides the slots not in use and
// writes the figures as textured quads. Both find a player's place through the same slot function,
// so windows and faces must stay in the same slot order. The figures share one polygon item, each
// string starting at the quad where the last one ended. A pad press while open leads on to the
// skins result.
struct DataGlyph {
  char code;
  std::int16_t u;
  std::uint8_t width, height;
};
// All on the top row of "Skins_DataFont".
constexpr DataGlyph kDataGlyph[12] = {
    {'0', 0, 19, 19},   {'1', 26, 11, 19},  {'2', 38, 19, 19},  {'3', 57, 19, 19},
    {'4', 76, 19, 19},  {'5', 95, 19, 19},  {'6', 114, 19, 19}, {'7', 133, 19, 19},
    {'8', 152, 19, 19}, {'9', 171, 19, 19}, {'P', 190, 36, 19}, {'.', 19, 7, 19},
};
// A '1' is only 11 wide; giving it the 19 of the other digits keeps columns of figures aligned.
constexpr float kOneCell = 19.0f;

// Splits a packed colour into red, green, blue and alpha: 0xC41014FF becomes 196, 16, 20, 255.
#define TINT(c) \
  { (c) >> 24 & 255, (c) >> 16 & 255, (c) >> 8 & 255, (c)&255 }
#define WHITE \
  { 255, 255, 255, 255 }
// Windows and faces are both listed top left, bottom left, top right, bottom right, and each face
// sits 16 in from its window's corner.
constexpr MenuLayoutEntry kSprites[CResultSkinsScore::kSpriteCount] = {
    {"Skins_Title", 0, 16, 184, 32, 3.0f, 10, 30, 10, 0, WHITE},
    {"Skins_NextPoint", 440, 16, 184, 32, 3.0f, 10, 30, 10, 0, WHITE},
    {"Skins_Window", 48, 160, 256, 96, 3.0f, 20, 25, 10, 0, TINT(0xC41014FFu)},
    {"same", 48, 288, 256, 96, 3.0f, 25, 20, 10, 0, TINT(0x2080B0FFu)},
    {"same", 336, 160, 256, 96, 3.0f, 20, 25, 10, 0, TINT(0x189050FFu)},
    {"same", 336, 288, 256, 96, 3.0f, 25, 20, 10, 0, TINT(0x901888FFu)},
    {nullptr, 64, 176, 64, 64, 3.1f, 20, 25, 10, 0, WHITE},
    {nullptr, 64, 304, 64, 64, 3.1f, 25, 20, 10, 0, WHITE},
    {nullptr, 352, 176, 64, 64, 3.1f, 20, 25, 10, 0, WHITE},
    {nullptr, 352, 304, 64, 64, 3.1f, 25, 20, 10, 0, WHITE},
};
#undef TINT
#undef WHITE
constexpr InpaneVec2 kSpriteStart[CResultSkinsScore::kSpriteCount] = {
    {-600, 0}, {600, 0}, {-600, 0}, {-600, 0}, {600, 0}, {600, 0}, {-600, 0}, {-600, 0}, {600, 0}, {600, 0}};
constexpr TextLayoutEntry kTexts[1] = {{"ResultFontScore", 3.1f, 0xD9D9D9FFu}};
constexpr ResultTextEntry kPrint[1] = {{0, -1, 0, 0, 0, 20, 20, 10, 0, 0xD9D9D9FFu, 0}};
constexpr PolyLayoutEntry kPolys[CResultSkinsScore::kPolyCount] = {
    {"Skins_DataFont", 0, 0, 256, 32, 4.0f, 10, 30, 10, 0, 0xFFFFFFFFu, 6, 18},
    {"same", 0, 0, 256, 32, 4.0f, 10, 30, 10, 0, 0x000000FFu, 6, 27},
    {"same", 0, 0, 256, 32, 4.0f, 10, 30, 10, 0, 0xD9D9D9FFu, 6, 108},
};
constexpr float kScreenCentreX = 320.0f, kScreenCentreY = 224.0f;

const DataGlyph* FindData(char c) {
  for (const DataGlyph& g : kDataGlyph)
    if (g.code == c) return &g;
  return nullptr;
}

int Players() { return std::clamp<int>(g_pGameState->m_Round.m_ucPlayerCount, 0, 4); }

}  // namespace

// Works in two passes: the first collects the glyphs and their total width, the second writes the
// quads, because alignment and the room check need the whole string. Align 1 centres on x, 2 ends
// at x, and other values start there. The result is the next free quad, or first unchanged when
// the text is refused.
int ResultSkinsScore_PutDataText(CMenuPoly* prim, float x, float y, const char* text, int first, int align,
                                 float scale, int ones) {
  if (!prim || !text || first < 0) return first;
  // Looking one character past the limit is enough to tell that a text is too long without running
  // through all of it.
  const std::size_t length = strnlen(text, kInpaneGlyphTextMax + 1);
  if (length > static_cast<std::size_t>(kInpaneGlyphTextMax)) return first;
  const DataGlyph* glyphs[kInpaneGlyphTextMax];
  int n = 0;
  float total = 0.0f;
  auto advance = [&](const DataGlyph& g) { return (ones && g.code == '1' ? kOneCell : g.width) * scale; };
  for (std::size_t k = 0; k < length; ++k) {
    const DataGlyph* g = FindData(text[k]);
    if (!g) continue;  // no glyph: a minus sign of a negative amount, for one
    glyphs[n++] = g;
    total += advance(*g);
  }
  // Counts the glyphs found, not the characters, and refuses the whole string if it does not fit,
  // so no figure appears cut short.
  if (static_cast<std::uint32_t>(first + n) > prim->m_nPrimCount) return first;
  // With ones set, "12P" measures 19 + 19 + 36 = 74, so align 2 starts it at x - 74.
  float left = align == 1 ? x - total * 0.5f : align == 2 ? x - total : x;
  const TexRecord* texture = prim->GetTexture();
  const float w = TexRecord_GetTexWidth(texture);
  for (int k = 0; k < n; ++k) {
    const DataGlyph& g = *glyphs[k];
    const auto q = static_cast<std::uint32_t>(first + k);
    // Moves a '1' right by the 8 spare units of its cell, so it stands against the cell's right
    // edge.
    const float shift = ones && g.code == '1' ? (kOneCell - g.width) * scale : 0.0f;
    const float step = advance(g);
    const float p0[3] = {left + shift, y, kInpaneDepth};
    const float p1[3] = {left + step, y + g.height * scale, kInpaneDepth};
    // Starting half a texel in helps keep the neighbouring glyph from bleeding into the left edge.
    const float uv0[2] = {(g.u + 0.5f) / w, 0.005f};
    // 0.59375 is 19 / 32, the glyph height over a texture height of 32; unlike the width, that
    // height is fixed here.
    const float uv1[2] = {(static_cast<float>(g.u) + g.width) / w, 0.59375f};
    prim->SetXYZ(2 * q, p0);
    prim->SetXYZ(2 * q + 1, p1);
    prim->SetUV(2 * q, uv0);
    prim->SetUV(2 * q + 1, uv1);
    left += step;
  }
  // The count covers every quad from 0, so strings sharing an item must be written in rising
  // order.
  prim->m_nDrawCount = first + n;
  return first + n;
}

// Two players take slots 0 and 2, the upper windows left and right; otherwise players fill the
// left column first.
int ResultSkinsScore_Slot(int player, int players) { return players == 2 ? player * 2 : player; }

CResultSkinsScore::CResultSkinsScore() {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = 1;
  layout.texts = kPrint;
  layout.textCount = 1;
  layout.polys = kPolys;
  layout.polyCount = kPolyCount;
  AllocItems(layout);
}

CResultSkinsScore::~CResultSkinsScore() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  for (int i = 0; i < kPolyCount; ++i) Texture_Release(m_pPolyTex[i]);
  for (TexRecord* face : m_pFace) Texture_Release(face);
}

void CResultSkinsScore::Load() {
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, kSpriteCount);
  SetupTexts(m_pText, kTexts, 0, 1);
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, kPolyCount);
  const int players = Players();
  for (int p = 0; p < players; ++p) {
    m_pFace[p] = ResultFace_Load(g_pGameState->m_aPlayer[p]);
    CMenuSprite& face = m_pSprite[kFace + ResultSkinsScore_Slot(p, players)];
    face.SetTexture(m_pFace[p]);
    const float offset[2] = {0.5f, 0.5f}, size[2] = {64.0f, 64.0f};
    face.SetTexRect(offset, size);
  }
  // Nothing may be drawn from these items until Refresh has written glyphs into them.
  for (CMenuPoly* prim = m_pPoly; prim != m_pPoly + kPolyCount; ++prim) prim->m_nDrawCount = 0;
}

void CResultSkinsScore::OpeningStep() {
  CResultCore::OpeningStep();
  if (m_nState == STATE_OPEN) m_nFrame = 0;
}

void CResultSkinsScore::OpenTick() {
  if (AnyPadPressed(7) != 1) return;
  m_nState = STATE_CLOSING;
  Close();
  m_nNextScreen = RESULT_SKINS;
  GameSe_Play(1, 3, 0);
}

void CResultSkinsScore::Refresh() {
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) PlaceSprite(i);
  const int players = Players();
  for (int slot = 0; slot < 4; ++slot) {
    // Must agree with ResultSkinsScore_Slot, or a player's figures would land on a hidden window.
    const bool shown = players == 2 ? slot == 0 || slot == 2 : slot < players;
    m_pSprite[kWindow + slot].SetVisible(shown ? 1 : 0);
    m_pSprite[kFace + slot].SetVisible(shown ? 1 : 0);
  }
  m_pSprite[1].SetVisible(0);
  CMenuText& text = m_pText[0];
  CMenuPoly& points = m_pPoly[2];
  int n = 0;
  char line[40];
  for (int p = 0; p < players; ++p) {
    const int w = kWindow + ResultSkinsScore_Slot(p, players);
    const float wx = SpriteX(w) + m_pSpriteOfs[w].x, wy = SpriteY(w) + m_pSpriteOfs[w].y;
    std::snprintf(line, sizeof line, "%dP", g_pGameState->m_aPlayer[p].m_nSkins);
    // Right-aligned at 200 from the window's left edge, so figures of different lengths end at the
    // same place.
    n = ResultSkinsScore_PutDataText(&points, wx - kScreenCentreX + 200.0f, wy - kScreenCentreY + 54.0f, line,
                                     n, 2, 1.0f, 1);
    // The buffer can be reused for the name because the points are already in the quads.
    ResultFace_GolferName(g_pGameState->m_aPlayer[p].m_sCharaId, line, sizeof line);
    text.SetScale(15.0f);
    // Passing the name through "%s" keeps a percent sign in it from being read as a format.
    PrintText(this, &text, &kPrint[0], wx + 80.0f, wy + 32.0f, "%s", line);
    text.SetScale(18.0f);
  }
  // Also clears the old figures when there are no players, since the loop then never sets the
  // count.
  points.m_nDrawCount = n;
}
