// The pane base: construction and release of its items, the per-frame step with the common opening
// and closing bodies, the open and close tween, visibility under the 2D pass, player colours and
// the message id.
#include "Game/Inpane/InpaneCore.h"

#include <initializer_list>

#include "Game/Camera/CameraRound.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuText.h"

namespace {

struct Rgba {
  int r, g, b, a;
};
// The order is relied on: GetPlayerColor reads entry 5 for index -1 and entries 6 to 9 for players
// 0 to 3.
constexpr Rgba kColorSet[CInpaneCore::kColors] = {
    {38, 38, 38, 255},   {38, 38, 38, 0},    {217, 217, 217, 255}, {217, 217, 217, 0},
    {0, 0, 0, 160},      {194, 17, 20, 160}, {29, 125, 180, 160},  {24, 145, 80, 160},
    {140, 22, 135, 160}, {237, 72, 34, 160}, {166, 166, 166, 255},
};

template <class T>
void FreeArray(T*& array) {
  delete[] array;
  array = nullptr;
}

}  // namespace

CInpaneCore::CInpaneCore() { InitColors(); }

CInpaneCore::~CInpaneCore() { ReleaseItems(); }

// Puts a new pane into the closed state, in which Update does nothing. The pointers are cleared
// without being freed, so this belongs before AllocItems and not after it.
void CInpaneCore::InitColors() {
  m_nState = STATE_CLOSING;
  m_nFrame = 0;
  m_bClosed = 1;
  m_bBusy = 1;
  m_bVisible = 1;
  m_nArchive = INPANE_ARC_SUB;
  m_pSprite = nullptr;
  m_pText = nullptr;
  m_pPoly = nullptr;
  m_pState = nullptr;
  m_pSpriteTex = nullptr;
  m_pPolyTex = nullptr;
  m_pSpriteOfs = m_pTextOfs = m_pPolyOfs = m_pStateOfs = nullptr;
  m_pSpriteTween = m_pTextTween = m_pPolyTween = m_pStateTween = nullptr;
  m_pTextPos = m_pPolyPos = m_pStatePos = nullptr;
  for (int i = 0; i < kColors; ++i)
    m_Color[i].SetBytes(kColorSet[i].r, kColorSet[i].g, kColorSet[i].b, kColorSet[i].a);
}

// A count of zero leaves that kind's arrays null. The counts are not stored, so the caller has to
// pass matching ones to DetachDrawNodes and ReleaseItemTextures.
void CInpaneCore::AllocItems(int sprites, int texts, int polys, int states) {
  if (sprites > 0) {
    m_pSprite = GAME_NEW CMenuSprite[sprites];
    // The trailing () fills the array with null, so items that get no texture hold a defined
    // value.
    m_pSpriteTex = GAME_NEW TexRecord* [sprites]();
    m_pSpriteOfs = GAME_NEW InpaneVec2[sprites];
    m_pSpriteTween = GAME_NEW std::int16_t[sprites]();
  }
  if (texts > 0) {
    m_pText = GAME_NEW CMenuText[texts];
    m_pTextOfs = GAME_NEW InpaneVec2[texts];
    m_pTextTween = GAME_NEW std::int16_t[texts]();
    m_pTextPos = GAME_NEW InpaneVec2[texts];
  }
  if (polys > 0) {
    m_pPoly = GAME_NEW CMenuPoly[polys];
    m_pPolyTex = GAME_NEW TexRecord* [polys]();
    m_pPolyOfs = GAME_NEW InpaneVec2[polys];
    m_pPolyTween = GAME_NEW std::int16_t[polys]();
    m_pPolyPos = GAME_NEW InpaneVec2[polys];
  }
  if (states > 0) {
    m_pState = GAME_NEW CMenuItemState[states];
    m_pStateOfs = GAME_NEW InpaneVec2[states];
    m_pStateTween = GAME_NEW std::int16_t[states]();
    m_pStatePos = GAME_NEW InpaneVec2[states];
  }
}

// Calling this twice does no harm, as FreeArray sets each pointer to null and deleting null does
// nothing. The archive cache is shared by the panes and is emptied for them all.
void CInpaneCore::ReleaseItems() {
  FreeArchives();
  FreeArray(m_pSprite);
  FreeArray(m_pText);
  FreeArray(m_pPoly);
  FreeArray(m_pState);
  FreeArray(m_pSpriteTex);
  FreeArray(m_pPolyTex);
  for (InpaneVec2** array :
       {&m_pSpriteOfs, &m_pTextOfs, &m_pPolyOfs, &m_pStateOfs, &m_pTextPos, &m_pPolyPos, &m_pStatePos})
    FreeArray(*array);
  for (std::int16_t** array : {&m_pSpriteTween, &m_pTextTween, &m_pPolyTween, &m_pStateTween})
    FreeArray(*array);
}

// m_bClosed is tested only on entry, so the step that closes the pane is still followed by one
// Refresh.
void CInpaneCore::Update() {
  if (m_bClosed) return;
  switch (m_nState) {
    case STATE_OPENING:
      OpeningStep();
      break;
    case STATE_OPEN:
      OpenTick();
      break;
    case STATE_CLOSING:
      ClosingStep();
      break;
    default:
      break;
  }
  Refresh();
}

void CInpaneCore::CommonOpeningStep() {
  Animate(false);
  // The count goes up after Animate, so the items are moved with the frame number as it stood
  // before this step.
  ++m_nFrame;
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

void CInpaneCore::CommonClosingStep() {
  Animate(true);
  ++m_nFrame;
  if (IsAnimDone()) {
    m_bClosed = 1;
    m_bBusy = 0;
  }
}

void CInpaneCore::HidingClosingStep() {
  CommonClosingStep();
  // Hiding waits for the closing step above to finish the tween, so the items stay on screen while
  // they slide out.
  if (m_bClosed) Hide();
}

void CInpaneCore::MessageClosingStep() {
  CommonClosingStep();
  if (!m_bClosed) return;
  // Forgetting the id lets the same message be shown again, since SetMessage ignores an id equal
  // to the current one.
  m_nMessage = -1;
  Hide();
}

// Moves one item by a step along a squared curve. The offset is the slide times counter² / 100: a
// counter of 10 gives the whole slide, 5 a quarter of it and 0 none. Opening counts down and
// closing counts up, so a slide of 650 passes 162.5 at counter 5.
void CInpaneCore::StepTween(CMenuItemState& state, std::int16_t& counter, InpaneVec2& offset,
                            InpaneVec2 slide, int frame, bool closing) {
  // The item waits for its own start frame and stops once its remaining steps are used up, which
  // lets the items of one pane move at different times.
  if (state.GetStart(closing ? 1 : 0) > static_cast<float>(frame) || state.m_fRemaining <= 0.0f) return;
  const float d = closing ? -1.0f : 1.0f;
  counter = static_cast<std::int16_t>(static_cast<float>(counter) - 10.0f / state.m_fDuration * d);
  const float square = static_cast<float>(counter) * static_cast<float>(counter);
  offset.x = square * (slide.x * 0.01f);
  offset.y = square * (slide.y * 0.01f);
  state.m_fRemaining -= 1.0f;
}

CSceneNode* CInpaneCore::GetHudNode() const {
  ICameraRound* round = GetCameraRound();
  return round ? round->GetCameraNode(1) : nullptr;
}

// The sub node hangs under the root in either case, so attaching or detaching the root alone shows
// or hides both. An invisible pane is prepared but kept out of the display tree.
void CInpaneCore::AttachDrawNodes(int rootPriority) {
  m_RootNode.SetPriority(rootPriority);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
}

void CInpaneCore::DetachDrawNodes(int sprites, int texts, int polys) {
  m_RootNode.Detach();
  m_SubNode.Detach();
  for (int i = 0; i < sprites; ++i) m_pSprite[i].Detach();
  for (int i = 0; i < texts; ++i) m_pText[i].Detach();
  for (int i = 0; i < polys; ++i) m_pPoly[i].Detach();
}

void CInpaneCore::ReleaseItemTextures(int sprites, int polys) {
  for (int i = 0; i < sprites; ++i) {
    Texture_Release(m_pSpriteTex[i]);
    // Clearing the entry keeps the array from holding a texture this pane has given back.
    m_pSpriteTex[i] = nullptr;
  }
  for (int i = 0; i < polys; ++i) {
    Texture_Release(m_pPolyTex[i]);
    m_pPolyTex[i] = nullptr;
  }
}

// Records the wish in m_bVisible as well as applying it, whereas SetShown changes only the current
// state and cannot show a pane that is set invisible. Both detach first, so the root is never
// added while it still hangs in the tree.
void CInpaneCore::SetVisible(bool visible) {
  m_bVisible = visible ? 1 : 0;
  m_RootNode.Detach();
  if (visible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
}

void CInpaneCore::SetShown(bool shown) {
  m_RootNode.Detach();
  if (shown && m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
}

std::uint32_t CInpaneCore::GetPlayerColor(int index) const {
  // Indices outside -1..3 get opaque white, which also keeps the lookup inside the colour table.
  if (index < -1 || index > 3) return 0xFFFFFFFFu;
  return m_Color[index + 6].ToPacked();
}

void CInpaneCore::SetMessage(int id) {
  // Setting the current id again does nothing, so a repeated call does not trigger Show anew.
  if (id == m_nMessage) return;
  m_nMessage = id;
  if (id == -1)
    Hide();
  else
    Show();
}
