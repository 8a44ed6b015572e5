// The quit confirmation.
#include "MainMenu/Main/MenuQuitConfirm.h"

#include "GameSystem/PlaySe.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

namespace {

// Puts the quit question through the shared guide state and turns the answer into the next menu
// id. StartStep raises the warning request and brings the bars in, MainStep waits until the
// request flag is cleared and reads the answer, EndStep takes the bars out, and Draw writes the id
// once the next screen is ready.
const std::int32_t kRow[4] = {3, 13, 0, 14};

// Without a guide state there is nothing to wait for, so the screen still moves on.
bool BarsSettled(const CMenuGuideState* st) { return !st || st->m_nFrameRemaining <= 0; }

}  // namespace

void CMenuQuitConfirm::StartStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  if (m_nFrame == 0 && st) {
    st->SetRow(kRow, 4);
    st->SetMode(1, 2, 0);
    st->SetTiming(0, 30, 10);
    st->SetSlide(10, 0, 10, 0);
    st->m_nEquipCursorRow = -1;
    st->m_nWarningKind = kWarningQuit;
    st->m_bWarningRequest = 1;
  }
  if (m_nFrame == 30 && st) st->m_bRefresh = 1;
  ++m_nFrame;
  if (BarsSettled(st) && m_nFrame >= 20) m_nPhase = 1;
}

// Without a guide state this goes back to the top menu. The frame counter returns to 0 because
// EndStep sets the bars up on frame 0.
void CMenuQuitConfirm::MainStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (st && st->m_bWarningRequest) return;
  if (st && st->m_bWarningAnswer) {
    m_nNext = MENU_QUIT;
    PlaySe(1, 8);
  } else {
    m_nNext = MENU_TOP;
    PlaySe(1, 3);
  }
  m_nPrevious = -1;
  if (m_nNext != MENU_QUIT) StartMenu(m_nNext);
  m_nPhase = 2;
  m_nFrame = 0;
}

void CMenuQuitConfirm::EndStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  if (m_nFrame == 0 && st) {
    st->SetMode(1, 2, 1);
    st->SetTiming(0, 30, 10);
    st->SetSlide(10, 0, 10, 1);
  }
  ++m_nFrame;
  if (BarsSettled(st) && m_nFrame >= 20) m_bEnd = 1;
}

void CMenuQuitConfirm::Draw() {
  if (!m_bEnd) return;
  // Quitting has no screen to load, and -1 is ready whatever the loader is doing.
  if (!IsMenuReady(m_nNext == MENU_QUIT ? -1 : m_nNext)) return;
  MenuCurrentId = m_nNext;
  if (g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 1;
}
