// The small message pane.
#include "Game/Inpane/Sub/InpaneEasyDisp.h"

#include "Game/Inpane/InpaneMgr.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Shows or hides one warning sprite on request: Show links it hidden, and ShowMessage alone turns
// it on, while opening and closing take a single step each because nothing is animated.
const MenuLayoutEntry kSpriteRows[1] = {
    {"Inpane_ShotWarn", 0, 0, 184, 24, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
};

}  // namespace

CInpaneCore* InpaneEasyDisp_Make() { return GAME_NEW CInpaneEasyDisp; }

CInpaneEasyDisp::CInpaneEasyDisp() { AllocItems(1, 0, 0, 0); }

// The sprite leaves the tree before its texture is released.
CInpaneEasyDisp::~CInpaneEasyDisp() {
  Hide();
  Texture_Release(m_pSpriteTex[0]);
}

void CInpaneEasyDisp::Load() { SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, 1); }

void CInpaneEasyDisp::Show() {
  Hide();
  Open();
  m_RootNode.SetPriority(0);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  m_RootNode.AddChild(&m_pSprite[0]);
  m_pSprite[0].SetVisible(0);
}

void CInpaneEasyDisp::Hide() { DetachDrawNodes(1, 0, 0); }

void CInpaneEasyDisp::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
}

// With no slide to wait for, the first closing step already marks the pane closed and detaches it.
void CInpaneEasyDisp::ClosingStep() {
  m_bClosed = 1;
  m_bBusy = 0;
  Hide();
}

bool CInpaneEasyDisp::ShowsInMode(int mode) { return mode == 1 || mode == 4 || mode == 9 || mode > 12; }

// The mode is read only at the call, so a later mode change takes effect with the next call. A
// missing manager or a value of 0 hides the sprite.
void CInpaneEasyDisp::ShowMessage(int kind, int value) {
  if (kind != 0) return;
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  const bool show = mgr && ShowsInMode(mgr->m_nDispMode) && value != 0;
  m_pSprite[0].SetVisible(show ? 1 : 0);
}
