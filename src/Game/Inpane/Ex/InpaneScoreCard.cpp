// The score card pane: items, life and input.
#include "Game/Inpane/Ex/InpaneScoreCard.h"

#include "Game/GameData/GameState.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/Ex/ScoreCardLayout.h"
#include "Game/Layout/ResultLayout.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

// Runs the score card pane through opening, open and closing, with three sprites, one text and
// sixteen polygon items. Open sets every item's start offset and timing, Animate moves the offsets
// by m_nFrame, and Refresh adds them to the layout tables before having the card drawn. OpenTick
// reads the buttons and starts the closing slide, which ClosingStep runs until all items are done
// and then ends with Hide.
CInpaneCore* InpaneScoreCard_Make() { return GAME_NEW CInpaneScoreCard; }

CInpaneScoreCard::CInpaneScoreCard() {
  m_nArchive = INPANE_ARC_SCORECARD;
  AllocItems(kSprites, 1, kPolys, 0);
}

CInpaneScoreCard::~CInpaneScoreCard() {
  Hide();
  ReleaseItemTextures(kSprites, kPolys);
}

void CInpaneScoreCard::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kScoreCardSprites, 0, kSprites);
  Board_LoadFont(m_pText[0], "result/", "ResultFontScore", 0xD9D9D9FFu, 4.0f);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kScoreCardPolys, 0, kPolys);
}

void CInpaneScoreCard::Show() {
  // Hide takes the nodes off first, so a second Show does not add them twice. It also marks the
  // pane closed, so Open has to follow it to set the opening state.
  Hide();
  Open();
  m_RootNode.SetPriority(5000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kSprites; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  m_pText[0].ClearEntries();
  m_RootNode.AddChild(&m_pText[0]);
  for (int i = 0; i < kPolys; ++i) m_RootNode.AddChild(&m_pPoly[i]);
}

void CInpaneScoreCard::Hide() {
  m_bClosed = 1;
  m_nState = STATE_CLOSING;
  DetachDrawNodes(kSprites, 1, kPolys);
}

void CInpaneScoreCard::ResetSlides() {
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = kScoreCardSprites[i];
    m_pSpriteTween[i] = 10;
    m_pSpriteOfs[i] = kScoreCardSpriteStart[i];
    m_pSprite[i].SetPos(row.x, row.y);
    m_pSprite[i].SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
    MenuItem_SetDepth(&m_pSprite[i], row.depth);
    m_pSprite[i].SetTiming(row.inStart, row.outStart, row.frames);
    m_pSprite[i].SetVisible(1);
  }
  m_pTextTween[0] = 10;
  m_pTextOfs[0] = {};
  m_pText[0].SetTiming(20, 20, 10);
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyTween[i] = 10;
    m_pPolyOfs[i] = kScoreCardPolyStart[i];
    m_pPoly[i].SetTiming(20, 20, 10);
    m_pPoly[i].CMenuItemState::SetVisible(1);
  }
}

void CInpaneScoreCard::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_bMarkView = 0;
  m_bRankingRequest = 0;
  ResetSlides();
}

// The closing tween is driven by m_nFrame, so the count restarts here. The state is left alone:
// the caller sets STATE_CLOSING itself, as OpenTick does.
void CInpaneScoreCard::Close() {
  m_nFrame = 0;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = kScoreCardSprites[i];
    m_pSprite[i].SetTiming(row.inStart, row.outStart, row.frames);
  }
  m_pText[0].SetTiming(20, 20, 10);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].SetTiming(20, 20, 10);
}

void CInpaneScoreCard::ClosingStep() {
  Animate(true);
  ++m_nFrame;
  if (!IsAnimDone()) return;
  m_bBusy = 0;
  // Cleared only once the slide has ended, so the new-star mark lasts while the card moves out.
  m_bNewStar = 0;
  m_bClosed = 1;
  Hide();
}

void CInpaneScoreCard::Animate(bool closing) {
  Board_Tween(m_pSprite, m_pSpriteTween, m_pSpriteOfs, kScoreCardSpriteStart, kSprites, m_nFrame, closing);
  // A zero start offset keeps the text in place while its timing still runs with the other items.
  const InpaneVec2 still = {};
  Board_Tween(m_pText, m_pTextTween, m_pTextOfs, &still, 1, m_nFrame, closing);
  Board_Tween(m_pPoly, m_pPolyTween, m_pPolyOfs, kScoreCardPolyStart, kPolys, m_nFrame, closing);
}

bool CInpaneScoreCard::IsAnimDone() {
  return Board_Done(m_pSprite, kSprites) && Board_Done(m_pText, 1) && Board_Done(m_pPoly, kPolys);
}

void CInpaneScoreCard::OpenTick() {
  m_nFrame = m_nFrame >= 65534 ? 0 : m_nFrame + 1;
  if (m_bStarJingle) {
    // Cleared before playing, so one MarkNewStar gives one jingle; m_bNewStar stays set until the
    // card has closed.
    m_bStarJingle = 0;
    GameSe_Play(2, 4, 0);
  }
  const auto close = [this]() {
    m_nState = STATE_CLOSING;
    Close();
  };
  if (Board_Pressed(14) || Board_Pressed(7) || Board_Pressed(5)) {
    close();
    GameSe_Play(1, 2, 0);
    return;
  }
  if (g_pGameState) {
    const CRoundState& round = g_pGameState->m_Round;
    // Starts true and is refuted by any player whose pad is not -1.
    bool computersOnly = true;
    for (int p = 0; p < round.m_ucPlayerCount && p < 4; ++p)
      if (g_pGameState->m_aPlayer[p].m_sPad != -1) computersOnly = false;
    // With no human to press a button, the card closes itself after 240 ticks, but not before the
    // hole is scored and the current player has holed out.
    if (m_nFrame >= 240 && round.m_ucHoleScored && round.GetCurrentPlayer().m_ucHoledOut && computersOnly) {
      close();
      GameSe_Play(1, 2, 0);
      return;
    }
    if (round.m_nGameMode == GAMEMODE_TOURNAMENT && Board_Pressed(12)) {
      close();
      // Stays set through the closing slide, where IsRequestSet can still report it; the next Open
      // clears it.
      m_bRankingRequest = 1;
      GameSe_Play(1, 1, 0);
      return;
    }
  }
  if (Board_Pressed(4)) m_bMarkView = !m_bMarkView;
}

InpaneVec2 CInpaneScoreCard::ItemPos(int i) const {
  return {kScoreCardPolys[i].x + m_pPolyOfs[i].x, kScoreCardPolys[i].y + m_pPolyOfs[i].y};
}

void CInpaneScoreCard::Refresh() {
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetPos(kScoreCardSprites[i].x + m_pSpriteOfs[i].x,
                        kScoreCardSprites[i].y + m_pSpriteOfs[i].y);
  for (int i = 0; i < kPolys; ++i) {
    const InpaneVec2 at = ItemPos(i);
    // Polygon items are placed from the screen centre, sprites from the top left: a layout point
    // of (320, 224) becomes (0, 0).
    m_pPolyPos[i] = {at.x - 320.0f, at.y - 224.0f};
  }
  // Positions are already updated here, so the items slide even without a game state; only the
  // card's contents need one.
  if (!g_pGameState) return;
  DrawFrame(0);
  DrawFrame(1);
  DrawBody();
}
