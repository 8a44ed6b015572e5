// The training menu: its rows, the cursor and the labels of training and of test play.
#include "Game/Inpane/Sub/InpaneTrainingShot.h"

#include "Game/GameData/GameState.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Runs a menu of up to four entries whose cursor, m_nResult, is also its answer. OpenTick moves
// the cursor from the pad and starts closing on the decision; Refresh then lays out bars,
// highlight and labels from the cursor and the tween offsets. First() gives the lowest entry on
// offer, and both sides subtract or respect it: m_nResult remains an entry index, while the screen
// row is m_nResult - First().
constexpr std::uint32_t kLabel = 0xD9D9D9FFu;
constexpr std::uint32_t kRowOn = 0xC2111480u, kRowOff = 0x00000080u;
constexpr InpaneVec2 kSlide = {500.0f, 0.0f};
constexpr InpaneVec2 kGroupSlide = {300.0f, 0.0f};

// The rows share their x, width and timing. The casts are needed because a braced initialiser
// refuses to narrow an int.
MenuLayoutEntry Row(const char* name, int y, int h, float depth) {
  return {name, 264, static_cast<std::int16_t>(y), 128, static_cast<std::int16_t>(h), depth, 10, 0,
          10,   0,   {255, 255, 255, 255}};
}
// The four bars must come first, as Refresh indexes them by screen row. They lie 28 apart, the
// same step as the labels.
const MenuLayoutEntry kSpriteRows[CInpaneTrainingShot::kSprites] = {
    Row("Inpane_TrainingCursor", 161, 28, 3.0f),
    Row("same", 189, 28, 3.0f),
    Row("same", 217, 28, 3.0f),
    Row("same", 245, 28, 3.0f),
    Row("Inpane_TrainingAdd", 161, 28, 3.0f),
    Row("Inpane_TestFrame0", 160, 128, 3.1f),
    Row("Inpane_TestFrame1", 160, 128, 3.1f),
};
// Runs parallel to kSpriteRows. Refresh recolours the bars and the highlight, so only the two
// frames keep the colour given here.
const std::uint32_t kSpriteColours[CInpaneTrainingShot::kSprites] = {
    0x00000066u, 0x00000066u, 0x00000066u, 0x00000066u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
const TextLayoutEntry kTextRow = {"TrainingFont", 3.2f, kLabel};

const char* const kTraining[CInpaneTrainingShot::kEntries] = {"次のショット", "もう一度", "再スタート",
                                                              "ホールアウト"};
// An entry's index is the answer left in m_nResult, so both tables keep the same order; only the
// last label differs.
const char* const kTestPlay[CInpaneTrainingShot::kEntries] = {"次のショット", "もう一度", "再スタート",
                                                              "テストプレイ終了"};

// Without a game state both questions answer no, which leaves the plain training menu.
bool TestPlay() { return g_pGameState && g_pGameState->m_Round.m_nGameMode == GAMEMODE_TESTPLAY; }
bool HoleFinished() { return g_pGameState && g_pGameState->m_Round.m_ucHoleScored != 0; }

}  // namespace

// Called at opening, on each cursor move and on the decision, so the highlight starts its fade
// again from clear.
void InpaneTraining_RestartPulse(CColorFader& fader) {
  fader.Set(80, CColor(0, 0, 0, 0), CColor(192, 128, 128, 64));
}

CInpaneCore* InpaneTrainingShot_Make() { return GAME_NEW CInpaneTrainingShot; }

CInpaneTrainingShot::CInpaneTrainingShot() {
  m_nArchive = INPANE_ARC_TRAINING;
  AllocItems(kSprites, 1, 1, 1);
  InpaneTraining_RestartPulse(m_Fader);
}

CInpaneTrainingShot::~CInpaneTrainingShot() {
  Hide();
  // No poly textures are named because Load gives the poly none.
  ReleaseItemTextures(kSprites, 0);
}

// In test play a finished hole has no next shot, so entry 0 is left out and the menu starts at 1.
// In training entry 0 stays, and EntryText renames it to the next hole.
int CInpaneTrainingShot::First() { return TestPlay() && HoleFinished() ? 1 : 0; }

const char* CInpaneTrainingShot::EntryText(int index) {
  // An index out of range gives an empty string and not null, as the result is printed with %s.
  if (index < 0 || index >= kEntries) return "";
  if (TestPlay()) return kTestPlay[index];
  if (index == 0 && HoleFinished()) return "次のホール";
  return kTraining[index];
}

void CInpaneTrainingShot::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  SetupTexts(m_pText, &kTextRow, 0, 1);
  // The primitive is an empty 16 x 16 item that only takes part in the tween.
  m_pPoly[0].CMenuItemState::SetVisible(0);
}

void CInpaneTrainingShot::Show() {
  Hide();
  Open();
  m_RootNode.SetPriority(7500);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kSprites; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  // Drops labels left from an earlier showing.
  m_pText[0].ClearEntries();
  m_RootNode.AddChild(&m_pText[0]);
  m_RootNode.AddChild(&m_pPoly[0]);
}

void CInpaneTrainingShot::Hide() { DetachDrawNodes(kSprites, 1, 1); }

void CInpaneTrainingShot::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_nMessage = 0;
  InpaneTraining_RestartPulse(m_Fader);
  // The cursor starts on the first entry offered, so an immediate decision is already a valid
  // answer.
  m_nResult = First();
  m_pStateTween[0] = 10;
  m_pStateOfs[0] = kGroupSlide;
  m_pState[0].SetTiming(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = kSpriteRows[i];
    m_pSpriteTween[i] = 10;
    m_pSpriteOfs[i] = kSlide;
    // The sprites start 500 to the right, at x = 764 and so beyond a 640-wide screen, ready to
    // slide in.
    m_pSprite[i].SetPos(row.x + kSlide.x, row.y + kSlide.y);
    m_pSprite[i].SetColor(CColor(kSpriteColours[i]));
    m_pSprite[i].SetTiming(row.inStart, row.outStart, row.frames);
  }
  m_pPolyTween[0] = 10;
  m_pPolyOfs[0] = {};
  m_pPoly[0].SetTiming(0.0f, 0.0f, 0.0f);
}

// Only the count and the timings start over. OpenTick sets m_nState before calling this.
void CInpaneTrainingShot::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetTiming(kSpriteRows[i].inStart, kSpriteRows[i].outStart, kSpriteRows[i].frames);
  m_pPoly[0].SetTiming(0.0f, 0.0f, 0.0f);
}

void CInpaneTrainingShot::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kGroupSlide, m_nFrame, closing);
  // The sprites share one slide and one timing, so the panel moves as a block.
  for (int i = 0; i < kSprites; ++i)
    StepTween(m_pSprite[i], m_pSpriteTween[i], m_pSpriteOfs[i], kSlide, m_nFrame, closing);
  StepTween(m_pPoly[0], m_pPolyTween[0], m_pPolyOfs[0], {}, m_nFrame, closing);
}

bool CInpaneTrainingShot::IsAnimDone() {
  return Board_Done(m_pState, 1) && Board_Done(m_pSprite, kSprites) && Board_Done(m_pPoly, 1);
}

void CInpaneTrainingShot::OpenTick() {
  m_Fader.Step();
  const int first = First();
  // Up is tested before down and wins if both are pressed. The cursor wraps within the entries
  // offered: with first = 1, up from 1 goes to 3 and down from 3 goes to 1.
  if (GetPadTrigger1(0) || GetPadTrigger1(22)) {
    if (--m_nResult < first) m_nResult = kEntries - 1;
    InpaneTraining_RestartPulse(m_Fader);
    GameSe_Play(1, 0, 0);
  } else if (GetPadTrigger1(1) || GetPadTrigger1(23)) {
    if (++m_nResult >= kEntries) m_nResult = first;
    InpaneTraining_RestartPulse(m_Fader);
    GameSe_Play(1, 0, 0);
  }
  // No cancel: the row under the cursor is the answer.
  if (Board_Pressed(7)) {
    InpaneTraining_RestartPulse(m_Fader);
    m_nState = STATE_CLOSING;
    Close();
    GameSe_Play(1, 1, 0);
  }
}

void CInpaneTrainingShot::Refresh() {
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetPos(kSpriteRows[i].x + m_pSpriteOfs[i].x, kSpriteRows[i].y + m_pSpriteOfs[i].y);
  m_pStatePos[0] = {m_pStateOfs[0].x, m_pStateOfs[0].y};
  m_pPolyPos[0] = {m_pPolyOfs[0].x - 320.0f, m_pPolyOfs[0].y - 224.0f};
  // Asked anew each time, so the layout follows when the hole is scored.
  const int first = First();
  const int rows = kEntries - first;
  m_pSprite[SPRITE_FRAME4].SetVisible(first == 0 ? 1 : 0);
  m_pSprite[SPRITE_FRAME3].SetVisible(first == 0 ? 0 : 1);
  // With first = 1 and m_nResult = 3, on is 2: the last of three rows is lit and the fourth bar is
  // hidden.
  const int on = m_nResult - first;
  for (int k = 0; k < kEntries; ++k) {
    m_pSprite[k].SetVisible(k < rows ? 1 : 0);
    m_pSprite[k].SetColor(CColor(k == on ? kRowOn : kRowOff));
  }
  CMenuSprite& highlight = m_pSprite[SPRITE_HIGHLIGHT];
  highlight.SetDrawMode(10, 128);
  highlight.SetColor(m_Fader.GetColor());
  // If first has risen past the cursor, on is -1. No bar is lit then, and the highlight falls back
  // to row 0 so that the table is not read out of bounds.
  const int bar = on >= 0 && on < kEntries ? on : 0;
  // This replaces the position given by the first loop, so it must come after it.
  highlight.SetPos(kSpriteRows[bar].x + m_pSpriteOfs[bar].x, kSpriteRows[bar].y + m_pSpriteOfs[bar].y);
  highlight.SetVisible(1);
  CMenuText& text = m_pText[0];
  text.SetScale(15.0f);
  // The labels borrow the frame's offset and so slide with the panel. Their x, 328, is the middle
  // of a 128-wide bar at 264, and 168 lies 7 below the top of the first bar.
  const InpaneVec2 slide = m_pSpriteOfs[SPRITE_FRAME4];
  for (int k = 0; k < rows; ++k)
    Board_Print(text, 328.0f + slide.x, 168.0f + slide.y + 28.0f * static_cast<float>(k), 1, kLabel, "%s",
                EntryText(first + k));
  text.SetScale(18.0f);
}
