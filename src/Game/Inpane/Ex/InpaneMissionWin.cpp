// The mission window: its layout, the explanation with its title and fade, and the two-way question.
#include "Game/Inpane/Ex/InpaneMissionWin.h"

#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MissionText.h"
#include "Game/Inpane/Ex/BoardItems.h"
#include "Game/Inpane/Sub/InpaneTrainingShot.h"
#include "Game/Layout/ResultLayout.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Runs a window that either explains a mission or asks a question with two answers, as the message
// id decides. Open arms the slide, OpeningStep plays it until the items are done, and OpenTick
// then reads the pad. Dismiss switches to closing and rearms the timings through Close, after
// which ClosingStep plays the way out and clears the busy flag. Refresh keeps no picture of its
// own: it hides the sprites and redraws from the offsets, the answer and the fade counter. The
// answer stays readable after closing, until the next Open resets it.
constexpr std::uint32_t kRowOn = 0xC2111480u, kRowOff = 0x00000080u;
// The low byte is left at zero so that DrawExplanation can OR the current alpha into it.
constexpr std::uint32_t kTitleRgb = 0xD9D9D900u;
// An offset added to the resting position: a sprite resting at x 244 starts at -256, off the left
// edge.
constexpr InpaneVec2 kSlide = {-500.0f, 0.0f};
constexpr InpaneVec2 kGroupSlide = {-300.0f, 0.0f};
// Measured from the panel's top-left corner. The panel is 240 wide, so 120 is its middle, which
// suits the centred print: 200 + 120 gives x 320.
constexpr InpaneVec2 kTextAt = {120.0f, 32.0f};
constexpr float kTitleY = -96.0f;

// Unpacks the colour from its top byte down, so 0x00000066 becomes {0, 0, 0, 102}, a translucent
// black. The casts are required because a braced return refuses narrowing from int.
MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, float frames,
                    std::uint32_t rgba) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          0,
          0,
          frames,
          0,
          {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
           static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)}};
}
// The order must follow the SPRITE_ values, since the other methods index the sprites by them. The
// last row is the highlight: its position here is that of the upper answer, and DrawQuestion moves
// it to the chosen one.
const MenuLayoutEntry kSpriteRows[CInpaneMissionWin::kSprites] = {
    Row("Inpane_MissionExplane", 200, 160, 240, 128, 3.0f, 0, 0xFFFFFFFFu),
    Row("Inpane_MissionNext", 244, 184, 152, 80, 3.0f, 10, 0xFFFFFFFFu),
    Row("Inpane_MissionRetry", 244, 184, 152, 80, 3.0f, 10, 0xFFFFFFFFu),
    Row("Inpane_MissionBack", 244, 210, 152, 24, 2.0f, 10, 0x00000066u),
    Row("same", 244, 236, 152, 24, 2.0f, 10, 0x00000066u),
    Row("Inpane_MissionAdd", 244, 210, 152, 24, 2.0f, 10, 0xFFFFFFFFu),
};
// The explanation panel stays where it is; the question's items slide in from the left.
const InpaneVec2 kSpriteSlide[CInpaneMissionWin::kSprites] = {{}, kSlide, kSlide, kSlide, kSlide, kSlide};
const TextLayoutEntry kTextRow = {"MissionFont", 3.1f, 0xD9D9D9FFu};
// Sixteen glyphs are enough for the title: "MISSION 10-10" has 13 characters.
const PolyLayoutEntry kTitleRow = {
    "LargeAlphabet", 0, 0, 512, 256, 3.0f, 0, 0, 0, 0, 0xD9D9D9FFu, 6, CInpaneMissionWin::kTitleGlyphs};

// The explanation's dismiss buttons: confirm, the left stick's four directions, start and the skip
// button.
constexpr int kDismissButtons[] = {7, 18, 19, 17, 16, 15, 5};
constexpr int kOpenButton = 14;

}  // namespace

CInpaneCore* InpaneMissionWin_Make() { return GAME_NEW CInpaneMissionWin; }

// The counts given to AllocItems size the sprite, text, primitive and state arrays. The loops and
// the detach and release calls below must stay within them.
CInpaneMissionWin::CInpaneMissionWin() {
  m_nArchive = INPANE_ARC_SUB;
  AllocItems(kSprites, 1, 1, 1);
  InpaneTraining_RestartPulse(m_Fader);
}

// The items leave the draw tree before their textures are released, so nothing still linked refers
// to a released texture.
CInpaneMissionWin::~CInpaneMissionWin() {
  Hide();
  ReleaseItemTextures(kSprites, 1);
}

// The factor is 255 / 30: frame 0 gives 255, frame 10 gives 170 and frame 30 gives 0. The argument
// must stay within 0 to 30, or the caller's cast to a byte would wrap.
int CInpaneMissionWin::ExplanationAlpha(int fadeFrame) {
  return static_cast<int>(static_cast<float>(kFadeFrames - fadeFrame) * 8.5f);
}

// Ten missions form a group: id 0 gives "MISSION 1-1" and id 23 gives "MISSION 3-4". A title
// longer than size is cut.
void CInpaneMissionWin::FormatTitle(int missionId, char* out, int size) {
  std::snprintf(out, static_cast<std::size_t>(size), "MISSION %d-%d", missionId / 10 + 1, missionId % 10 + 1);
}

void CInpaneMissionWin::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  SetupTexts(m_pText, &kTextRow, 0, 1);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, &kTitleRow, 0, 1);
}

// Hides first so that showing an already visible window does not link its items twice, then resets
// them before they are linked again.
void CInpaneMissionWin::Show() {
  Hide();
  Open();
  m_nFadeFrame = 0;
  AttachDrawNodes(4000);
  for (int i = 0; i < kSprites; ++i) m_RootNode.AddChild(&m_pSprite[i]);
  m_pText[0].ClearEntries();
  m_RootNode.AddChild(&m_pText[0]);
  m_RootNode.AddChild(&m_pPoly[0]);
}

// Only unlinks the items. State, busy flag and message stay as they are, so ClosingStep has to set
// them itself.
void CInpaneMissionWin::Hide() { DetachDrawNodes(kSprites, 1, 1); }

void CInpaneMissionWin::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  InpaneTraining_RestartPulse(m_Fader);
  m_nResult = 0;
  m_nFadeFrame = 0;
  m_pStateTween[0] = 10;
  m_pStateOfs[0] = kGroupSlide;
  m_pState[0].SetTiming(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& row = kSpriteRows[i];
    m_pSpriteTween[i] = 10;
    m_pSpriteOfs[i] = kSpriteSlide[i];
    // The same sum as in Refresh, so the sprite already stands at its start offset if it is drawn
    // before the first step.
    m_pSprite[i].SetPos(row.x + kSpriteSlide[i].x, row.y + kSpriteSlide[i].y);
    m_pSprite[i].SetColor(CColor(row.color[0], row.color[1], row.color[2], row.color[3]));
    m_pSprite[i].SetTiming(row.inStart, row.outStart, row.frames);
  }
  m_pTextTween[0] = 10;
  m_pTextOfs[0] = {};
  m_pText[0].SetTiming(0.0f, 0.0f, 0.0f);
  m_pPolyTween[0] = 10;
  m_pPolyOfs[0] = {};
  m_pPoly[0].SetTiming(0.0f, 0.0f, 0.0f);
}

// Reacts to a fresh press only: a button held since before the window opened has a frame count
// above 1 and is ignored.
bool CInpaneMissionWin::DismissPressed(bool withOpenButton) {
  for (int button : kDismissButtons)
    if (Board_Pressed(button)) return true;
  return withOpenButton && Board_Pressed(kOpenButton);
}

// Leaves m_nResult alone, so the row chosen at this moment is the answer the round reads later.
void CInpaneMissionWin::Dismiss(int sound) {
  InpaneTraining_RestartPulse(m_Fader);
  m_nState = STATE_CLOSING;
  Close();
  GameSe_Play(1, sound, 0);
}

void CInpaneMissionWin::OpeningStep() {
  // Steps before counting, so that frame 0 of the slide is played too.
  Animate(false);
  ++m_nFrame;
  // The explanation can be dismissed in its very first frame.
  if (m_nMessage == MESSAGE_EXPLAIN && DismissPressed(false)) {
    Dismiss(2);
    return;
  }
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

void CInpaneMissionWin::OpenTick() {
  m_Fader.Step();
  if (m_nMessage == MESSAGE_EXPLAIN) {
    if (DismissPressed(true)) Dismiss(2);
    return;
  }
  if (m_nMessage != MESSAGE_NEXT && m_nMessage != MESSAGE_RETRY) return;
  if (GetPadTrigger1(0) || GetPadTrigger1(22)) {
    // With two rows both directions wrap onto the other one: up from 0 gives 1, and down from 1
    // gives 0. The pulse restarts with each move so that the highlight begins its cycle afresh on
    // the new row.
    m_nResult = m_nResult == 0 ? 1 : m_nResult - 1;
    InpaneTraining_RestartPulse(m_Fader);
    GameSe_Play(1, 0, 0);
  } else if (GetPadTrigger1(1) || GetPadTrigger1(23)) {
    m_nResult = (m_nResult + 1) % 2;
    InpaneTraining_RestartPulse(m_Fader);
    GameSe_Play(1, 0, 0);
  }
  // No cancel: the row under the cursor is the answer.
  if (Board_Pressed(7)) Dismiss(1);
}

// The opening has used up the items' remaining frames. Without new timings IsAnimDone would hold
// at once and a question would vanish without sliding out. The caller sets the state.
void CInpaneMissionWin::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < kSprites; ++i)
    m_pSprite[i].SetTiming(kSpriteRows[i].inStart, kSpriteRows[i].outStart, kSpriteRows[i].frames);
  m_pText[0].SetTiming(0.0f, 0.0f, 0.0f);
  m_pPoly[0].SetTiming(0.0f, 0.0f, 0.0f);
}

void CInpaneMissionWin::ClosingStep() {
  Animate(true);
  ++m_nFrame;
  // The limit keeps the alpha from going below zero if the items take longer than the fade.
  if (m_nFadeFrame < kFadeFrames) ++m_nFadeFrame;
  // The explanation fades over its 30 frames; a question is gone with its slide.
  if ((m_nMessage != MESSAGE_EXPLAIN || m_nFadeFrame >= kFadeFrames) && IsAnimDone()) {
    m_bClosed = 1;
    m_bBusy = 0;
    m_nMessage = -1;
    Hide();
  }
}

// The start offsets must be the ones Open stored, or the items would jump at the first step. Text
// and primitive start from zero, so they do not slide.
void CInpaneMissionWin::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kGroupSlide, m_nFrame, closing);
  for (int i = 0; i < kSprites; ++i)
    StepTween(m_pSprite[i], m_pSpriteTween[i], m_pSpriteOfs[i], kSpriteSlide[i], m_nFrame, closing);
  StepTween(m_pText[0], m_pTextTween[0], m_pTextOfs[0], {}, m_nFrame, closing);
  StepTween(m_pPoly[0], m_pPolyTween[0], m_pPolyOfs[0], {}, m_nFrame, closing);
}

bool CInpaneMissionWin::IsAnimDone() {
  return Board_Done(m_pState, 1) && Board_Done(m_pSprite, kSprites) && Board_Done(m_pText, 1) &&
         Board_Done(m_pPoly, 1);
}

// Hides the sprites and the title before choosing a picture, so nothing of another message
// remains. With the message at -1 neither branch runs and the window stays empty.
void CInpaneMissionWin::Refresh() {
  for (int i = 0; i < kSprites; ++i) {
    m_pSprite[i].SetPos(kSpriteRows[i].x + m_pSpriteOfs[i].x, kSpriteRows[i].y + m_pSpriteOfs[i].y);
    m_pSprite[i].SetVisible(0);
  }
  m_pTextPos[0] = {kSpriteRows[SPRITE_EXPLAIN].x + kTextAt.x + m_pSpriteOfs[SPRITE_EXPLAIN].x,
                   kSpriteRows[SPRITE_EXPLAIN].y + kTextAt.y + m_pSpriteOfs[SPRITE_EXPLAIN].y};
  // The qualified call takes the base's SetVisible, whatever CMenuPoly declares under that name.
  m_pPoly[0].CMenuItemState::SetVisible(0);
  if (m_nMessage == MESSAGE_EXPLAIN)
    DrawExplanation();
  else if (m_nMessage == MESSAGE_NEXT || m_nMessage == MESSAGE_RETRY)
    DrawQuestion();
}

// Panel, text and title share one alpha, so they fade together. Without a game state it falls back
// to mission 0.
void CInpaneMissionWin::DrawExplanation() {
  const int a = ExplanationAlpha(m_nFadeFrame);
  const auto alpha = static_cast<std::uint8_t>(a);
  CMenuSprite& panel = m_pSprite[SPRITE_EXPLAIN];
  panel.SetColor(CColor(255, 255, 255, alpha));
  panel.SetVisible(1);
  const int id = g_pGameState ? g_pGameState->m_Round.GetMissionId() : 0;
  CMenuText& text = m_pText[0];
  text.SetAlignH(1);
  text.SetColor(CColor(255, 255, 255, alpha));
  text.Print(m_pTextPos[0].x, m_pTextPos[0].y, kInpaneDepth, "%s", Mission_BuildText(id));
  char title[32];
  FormatTitle(id, title, sizeof title);
  CMenuPoly& poly = m_pPoly[0];
  PutGlyphText(&poly, 0.0f, kTitleY, title, 0, 1, 0.5f, 0.0f);
  // Each glyph has two vertices. Ten frames into the fade the colour is 0xD9D9D9AA.
  for (std::uint32_t v = 0; v < 2 * poly.m_nPrimCount; ++v) poly.SetColor32(v, kTitleRgb | alpha);
  poly.CMenuItemState::SetVisible(1);
}

void CInpaneMissionWin::DrawQuestion() {
  m_pSprite[m_nMessage == MESSAGE_NEXT ? SPRITE_NEXT : SPRITE_RETRY].SetVisible(1);
  for (int row = 0; row < 2; ++row) {
    // Relies on SPRITE_LOWER following SPRITE_UPPER directly, so that row 1 is the lower bar.
    CMenuSprite& bar = m_pSprite[SPRITE_UPPER + row];
    bar.SetColor(CColor(row == m_nResult ? kRowOn : kRowOff));
    bar.SetVisible(1);
  }
  const int on = SPRITE_UPPER + (m_nResult == 1 ? 1 : 0);
  CMenuSprite& highlight = m_pSprite[SPRITE_HIGHLIGHT];
  highlight.SetDrawMode(10, 128);
  highlight.SetColor(m_Fader.GetColor());
  // Takes the chosen bar's position and slide offset instead of its own, so the highlight travels
  // with the bar: answer 1 rests at y 236.
  highlight.SetPos(kSpriteRows[on].x + m_pSpriteOfs[on].x, kSpriteRows[on].y + m_pSpriteOfs[on].y);
  highlight.SetVisible(1);
}
