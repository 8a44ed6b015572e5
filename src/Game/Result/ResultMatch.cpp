// The match play result screen.
#include "Game/Result/ResultMatch.h"

#include <algorithm>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Result/ResultFaces.h"
#include "Game/Result/ResultScoreCard.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

#define WHITE \
  { 255, 255, 255, 255 }
constexpr MenuLayoutEntry kSprites[CResultMatch::kSpriteCount] = {
    {"Match_Title", 0, 16, 142, 32, 3.0f, 10, 30, 10, 0, WHITE},
    {"Result_Window", 32, 160, 216, 72, 3.0f, 20, 20, 10, 0, WHITE},
    {"same", 392, 160, 216, 72, 3.0f, 20, 20, 10, 0, WHITE},
    {nullptr, 48, 160, 64, 64, 3.1f, 20, 20, 10, 0, WHITE},
    {nullptr, 408, 160, 64, 64, 3.1f, 20, 20, 10, 0, WHITE},
};
#undef WHITE
constexpr InpaneVec2 kSpriteStart[CResultMatch::kSpriteCount] = {
    {-600, 0}, {-600, 0}, {600, 0}, {-600, 0}, {600, 0}};
constexpr TextLayoutEntry kTexts[1] = {{"ResultFont", 4.0f, 0xD9D9D9FFu}};
// The names' text follows the title's slide and has no timing of its own.
constexpr ResultTextEntry kPrint[1] = {{0, 0, 0, 16, 28, 0, 0, 0, 0, 0xD9D9D9FFu, 0}};
constexpr PolyLayoutEntry kPolys[1] = {
    {"LargeAlphabet", 0, 0, 512, 256, 4.0f, 10, 30, 10, 0, 0xFFFFFFFFu, 6, CResultMatch::kGlyphSlots}};
constexpr float kScreenCentreX = 320.0f, kScreenCentreY = 224.0f;

// Each glyph is two vertices, and the colour goes on the second one. The range is half open, as
// from and to are successive results of PutGlyphText.
void ColorGlyphs(CMenuPoly& prim, int from, int to, std::uint32_t rgba) {
  for (int j = from; j < to; ++j) prim.SetColor32(static_cast<std::uint32_t>(2 * j + 1), rgba);
}

// Clamped to 2 because it bounds the loops over m_pFace and the two panels.
int Players() { return std::clamp<int>(g_pGameState->m_Round.m_ucPlayerCount, 0, 2); }

}  // namespace

int ResultMatch_Status() {
  // Holes are indexed from 0 to 17; the limit keeps the index in range if the round's counter
  // stands past the last one.
  const int hole = std::min<int>(g_pGameState->m_Round.m_ucHole, 17);
  int status = 0;
  for (int h = 0; h <= hole; ++h) {
    // Taking the low 16 bits makes -1 read as 0xFFFF whether the field is signed or not. Holes of
    // 1, 1, -1, 0 add up to 1; other values count as nothing.
    const int r = g_pGameState->m_aPlayer[0].m_asResult[h] & 0xFFFF;
    status += r == 1 ? 1 : r == 0xFFFF ? -1 : 0;
  }
  return status;
}

CResultMatch::CResultMatch() {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = 1;
  layout.texts = kPrint;
  layout.textCount = 1;
  layout.polys = kPolys;
  layout.polyCount = 1;
  AllocItems(layout);
}

CResultMatch::~CResultMatch() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  Texture_Release(m_pPolyTex[0]);
  for (TexRecord* face : m_pFace) Texture_Release(face);
}

// The standing is taken once here and Refresh reuses it, so later changes to the hole results do
// not show. An absent player's face stays null.
void CResultMatch::Load() {
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, kSpriteCount);
  SetupTexts(m_pText, kTexts, 0, 1);
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, 1);
  m_nStatus = ResultMatch_Status();
  for (int p = 0; p < Players(); ++p) m_pFace[p] = ResultFace_Load(g_pGameState->m_aPlayer[p]);
}

void CResultMatch::Open() {
  StandardOpen();
  for (int p = 0; p < 2; ++p) {
    // Sprites 1 and 2 are the panels and 3 and 4 the faces, so player p owns 1 + p and 3 + p.
    m_pSprite[1 + p].SetColor(CColor(GetPlayerColor(p)));
    CMenuSprite& face = m_pSprite[3 + p];
    face.SetTexture(m_pFace[p]);
    face.SetColor(CColor(255, 255, 255, 255));
    face.SetVisible(p < Players() ? 1 : 0);
    const float a[2] = {0.05f, 0.05f}, b[2] = {1.0f, 1.0f};
    face.SetUVRect(a, b);
  }
}

void CResultMatch::OpenTick() {
  if (AnyPadPressed(7) != 1) return;
  m_nState = STATE_CLOSING;
  Close();
  const int mode = g_pGameState->m_Round.m_nGameMode;
  // ResultMgr_ScreensForMode creates the Get screen for both these modes, so it is there to be
  // asked for.
  m_nNextScreen = mode == GAMEMODE_MATCH || mode == GAMEMODE_FINAL_TOURNAMENT ? RESULT_GET : RESULT_FINISHED;
  GameSe_Play(1, 3, 0);
}

void CResultMatch::Refresh() {
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) PlaceSprite(i);
  CMenuText& text = m_pText[0];
  char line[40];
  for (int p = 0; p < Players(); ++p) {
    ResultFace_GolferName(g_pGameState->m_aPlayer[p].m_sCharaId, line, sizeof line);
    // The scale belongs to the shared text object, so it is set for each name and put back to 18
    // after the print.
    text.SetScale(15.0f);
    PrintText(this, &text, &kPrint[0], SpriteX(1 + p) + m_pSpriteOfs[1 + p].x + 80.0f,
              SpriteY(1 + p) + m_pSpriteOfs[1 + p].y + 24.0f, "%s", line);
    text.SetScale(18.0f);
  }
  CMenuPoly& glyphs = m_pPoly[0];
  // n is the next free glyph slot: each call starts at n and returns the new end, and the span
  // between the two is coloured.
  int n = CInpaneCore::PutGlyphText(&glyphs, 0.0f, -60.0f, "VS", 0, 1, 1.2f, 4.0f);
  ColorGlyphs(glyphs, 0, n, 0xED4020FFu);
  const bool standing = g_pGameState->m_Round.m_nGameMode != GAMEMODE_FINAL_TOURNAMENT;
  for (int p = 0; p < 2; ++p) {
    const int s = p == 0 ? m_nStatus : -m_nStatus;
    const MenuLayoutEntry& panel = kSprites[1 + p];
    // Glyphs are placed from the screen centre, sprites from the corner. The left panel's centre
    // is 32 + 108 - 320 = -180 and the right one's 392 + 108 - 320 = 180; adding the sprite's
    // offset makes the words slide with the panel.
    const float cx = panel.x + panel.width * 0.5f + m_pSpriteOfs[1 + p].x - kScreenCentreX;
    const float py = panel.y + m_pSpriteOfs[1 + p].y - kScreenCentreY;
    if (standing) {
      ResultScoreCard_StatusText(s, line, sizeof line);
      const int from = n;
      n = CInpaneCore::PutGlyphText(&glyphs, cx, py + 96.0f, line, n, 1, 0.75f, -1.0f);
      ColorGlyphs(glyphs, from, n, 0xD9D9D9FFu);
    }
    std::uint32_t colour = 0xD9D9D9FFu;
    if (s > 0) {
      CColor cycle;
      GetCycleColor(&cycle, 1);
      colour = cycle.ToPacked();
    } else if (s < 0) {
      colour = 0x666666FFu;
    }
    const int from = n;
    n = CInpaneCore::PutGlyphText(&glyphs, cx, py - 64.0f,
                                  s > 0   ? "WIN"
                                  : s < 0 ? "LOSE"
                                          : "DRAW",
                                  n, 1, 1.0f, 0.0f);
    ColorGlyphs(glyphs, from, n, colour);
  }
  // Limits drawing to the glyphs written this time, so slots left from a longer text do not
  // appear.
  glyphs.m_nDrawCount = n;
}
