// The container pane.
#include "Game/Inpane/InpaneMain.h"

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpanePanes.h"

namespace {

// The order the small panes are made in, and the slot each goes to.
constexpr struct {
  int slot;
  int kind;
} kCreation[] = {
    {CInpaneMain::SUB_HOLE, PANE_HOLE},
    {CInpaneMain::SUB_CHARA, PANE_CHARA},
    {CInpaneMain::SUB_CLUB, PANE_CLUB},
    {CInpaneMain::SUB_BALL, PANE_BALL},
    {CInpaneMain::SUB_POWER_GAUGE, PANE_POWER_GAUGE},
    {CInpaneMain::SUB_CUP, PANE_CUP},
    {CInpaneMain::SUB_TARGET, PANE_TARGET},
    {CInpaneMain::SUB_ITEM, PANE_ITEM},
};

}  // namespace

// Slots not made here stay null, as the mission slot does outside the mission mode, so each loop
// over m_pSub has to test its entries.
CInpaneMain::CInpaneMain() {
  for (const auto& c : kCreation) m_pSub[c.slot] = InpaneMakers_Make(c.kind);
  if (g_pGameState && g_pGameState->m_Round.m_nGameMode == GAMEMODE_MISSION)
    m_pSub[SUB_MISSION] = InpaneMakers_Make(PANE_MISSION);
}

// The container owns its small panes; each is unlinked before it is deleted so that no list can
// keep a pointer to it.
CInpaneMain::~CInpaneMain() {
  for (CInpaneCore*& sub : m_pSub) {
    if (!sub) continue;
    CPriorityList::Unlink(sub);
    delete sub;
    sub = nullptr;
  }
}

// Replaces the base step and does not call it. Only the closing step looks at m_bClosed, and the
// small panes are stepped whatever the container's own state.
void CInpaneMain::Update() {
  switch (m_nState) {
    case STATE_OPENING:
      OpeningStep();
      break;
    case STATE_OPEN:
      OpenTick();
      break;
    case STATE_CLOSING:
      if (!m_bClosed) ClosingStep();
      break;
    default:
      break;
  }
  // The small panes are never in the task list themselves: the container steps them.
  for (CInpaneCore* sub : m_pSub)
    if (sub) sub->Update();
}

// The manager calls this while it loads the INPANE_ARC_SUB archive, so only panes belonging to
// that archive may load here.
void CInpaneMain::Load() {
  for (CInpaneCore* sub : m_pSub)
    if (sub && sub->m_nArchive == INPANE_ARC_SUB) sub->Load();
}

void CInpaneMain::Reload() {
  for (CInpaneCore* sub : m_pSub)
    if (sub) sub->Reload();
}

// In mode 1 the other panes are left as they are; SetMode opens those still closed when the mode
// ends.
void CInpaneMain::Show() {
  m_bClosed = 0;
  Open();
  if (m_nMode == 1) {
    if (m_pSub[SUB_POWER_GAUGE]) m_pSub[SUB_POWER_GAUGE]->Show();
    return;
  }
  for (CInpaneCore* sub : m_pSub)
    if (sub) sub->Show();
}

void CInpaneMain::Hide() {
  for (CInpaneCore* sub : m_pSub)
    if (sub) sub->Hide();
}

void CInpaneMain::PostDraw() {
  for (CInpaneCore* sub : m_pSub)
    if (sub) sub->PostDraw();
}

void CInpaneMain::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
}

// The container's own state must already be set to closing by the caller. Each small pane gets its
// state here, before its Close, under the same rule.
void CInpaneMain::Close() {
  m_nFrame = 0;
  for (CInpaneCore* sub : m_pSub) {
    if (!sub) continue;
    sub->m_nState = STATE_CLOSING;
    sub->Close();
  }
}

void CInpaneMain::Animate(bool closing) {
  for (CInpaneCore* sub : m_pSub)
    if (sub) sub->Animate(closing);
}

// Empty slots count as finished, so a missing mission pane cannot hold up the answer.
bool CInpaneMain::IsAnimDone() {
  for (CInpaneCore* sub : m_pSub)
    if (sub && !sub->IsAnimDone()) return false;
  return true;
}

void CInpaneMain::SetVisible(bool visible) {
  for (CInpaneCore* sub : m_pSub)
    if (sub) sub->SetVisible(visible);
}

void CInpaneMain::SetShown(bool shown) {
  for (CInpaneCore* sub : m_pSub)
    if (sub) sub->SetShown(shown);
}

// Any mode other than 1 acts as 0. Mode 1 turns the other panes invisible without calling Hide,
// and Update goes on stepping them.
void CInpaneMain::SetMode(int mode) {
  m_nMode = mode;
  CInpaneCore* gauge = m_pSub[SUB_POWER_GAUGE];
  if (mode == 1) {
    for (CInpaneCore* sub : m_pSub)
      if (sub && sub != gauge) sub->SetVisible(false);
    if (gauge) gauge->SetCarryOnly(true);
    return;
  }
  if (gauge) gauge->SetCarryOnly(false);
  for (CInpaneCore* sub : m_pSub) {
    if (!sub) continue;
    // A pane may still be closed here because Show opened only the gauge in mode 1; it is opened
    // before being made visible.
    if (sub->m_bClosed) sub->Show();
    sub->SetVisible(true);
  }
}
