// The growth screen after a round: what it draws each frame besides the set-up editor's drawing.
#include <algorithm>
#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/Result/ResultCharSetup.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {
// Refresh places the sprites, recomputes the shot values, draws the yes/no prompt and then gathers
// the screen's items and slide offsets into two structs for CharSetup_Draw, which works from
// m_Setup and the save data. DrawPrompt adds the frame sprite's slide offset to its words and bar,
// so the prompt moves as one piece.
constexpr float kPi = 3.14159265f;
}  // namespace

void CResultCharSetup::DrawPrompt() {
  const std::uint8_t prompt = m_Setup.m_bPrompt;
  m_pSprite[CHARSETUP_END_FRAME].SetVisible(prompt);
  m_pPoly[CHARSETUP_CHOICE_BAR].SetVisible(prompt);
  if (!prompt) return;
  const float ax = SpriteX(CHARSETUP_END_FRAME) + m_pSpriteOfs[CHARSETUP_END_FRAME].x;
  const float ay = SpriteY(CHARSETUP_END_FRAME) + m_pSpriteOfs[CHARSETUP_END_FRAME].y;
  const char* const words[2] = {"はい", "いいえ"};
  for (int k = 0; k < 2; ++k)
    PrintText(this, &m_pText[0], &ResultCharSetupPrints[k], ax + ResultCharSetupPrints[k].x,
              ay + ResultCharSetupPrints[k].y, "%s", words[k]);
  // The chosen word again in black, blinking, over a white bar of the word's width.
  const bool yes = m_Setup.Yes();
  const ResultTextEntry& chosen = ResultCharSetupPrints[yes ? 0 : 1];
  // The sine takes the strength from 1 at blink 0 down to 0 at 30 and back to 1 at 60; the clamp
  // holds it at 1 where the sine turns negative.
  const float a = std::clamp(1.0f - std::sin(kPi * float(m_Setup.m_nBlink) / 60.0f), 0.0f, 1.0f);
  ResultTextEntry black = chosen;
  black.color = static_cast<std::uint32_t>(a * 255.0f);
  // PrintText reads colour 0 as "keep the item's colour", so at blink 30 the word would come out
  // in an earlier colour; 1 is black with almost no alpha.
  if (black.color == 0) black.color = 1;
  const float cx = ax + chosen.x, cy = ay + chosen.y;
  PrintText(this, &m_pText[0], &black, cx, cy, "%s", yes ? "はい" : "いいえ");
  const float width = yes ? 40.0f : 56.0f;
  CharSetup_SetRect(m_pPoly[CHARSETUP_CHOICE_BAR], 0, cx - width / 2.0f, cy, width, 20.0f, kInpaneDepth);
  CharSetup_SetColour(m_pPoly[CHARSETUP_CHOICE_BAR], 0, 0xFFFFFF00u | static_cast<std::uint32_t>(a * 255.0f));
  m_pPoly[CHARSETUP_CHOICE_BAR].m_nDrawCount = 1;
}

void CResultCharSetup::Refresh() {
  // Update calls this in each state, even after closing, so a hidden screen has to stop here.
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) {
    if (i >= CHARSETUP_CAPTION && i < CHARSETUP_CAPTION + kColumns) continue;
    PlaceSprite(i);
  }
  CalcParams();
  DrawPrompt();
  const CGameState* s = g_pGameState;
  if (!s) return;
  CharSetupItems items;
  items.sprite = m_pSprite;
  items.poly = m_pPoly;
  items.polyTexture = m_pPolyTex;
  items.text = &m_pText[0];
  items.spriteLayout = ResultCharSetupSprites;
  items.polyLayout = ResultCharSetupPolys;
  items.icon = m_apIcon;
  CharSetupPlacement at;
  for (int i = 0; i < CHARSETUP_SPRITES; ++i) at.sprite[i] = m_pSpriteOfs[i].x;
  for (int c = 0; c < kColumns; ++c) at.column[c] = m_aColumnOfs[c].x;
  at.columnY = 50.0f;
  at.depth = kInpaneDepth;
  at.cursorBack = 0xC2111480u;
  at.ink = m_Color[2];
  CharSetup_Draw(items, at, m_Setup, s->m_SaveData, CharSetup_CurrentPlayer(*s));
  // The points word follows the points added, so the level rises with them.
  const CustomCharacter* c = s->m_SaveData.GetCustomSlotOfId(Golfer());
  m_nLevelShown = Growth_LevelShown(c ? c->m_usPoints : 0);
}
