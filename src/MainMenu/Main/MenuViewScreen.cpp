// The shared steps of the club-house screens that only show the save's data.
#include "MainMenu/Main/MenuViewScreen.h"

#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

// Carries a view-only screen from entry to the top menu. StartStep opens it on frame 0 and moves
// on to phase 1; the derived class runs the main step, closes it with CountFrame and sets phase 2
// to leave; EndStep then sets m_bEnd and Draw hands over.
void CMenuViewScreen::StartStep() {
  if (m_nFrame == 0) {
    if (CMenuGuideState* st = g_pMenuGuideState) {
      st->SetMode(1, 2, 0);
      st->SetSlide(10, 0, 10, 0);
      st->m_nEquipCursorRow = -1;
    }
    m_bLeaveSetUp = false;
    Open();
    if (AttachItems()) m_bAttached = true;
  }
  if (m_nFrame == 30 && g_pMenuGuideState) g_pMenuGuideState->m_bRefresh = 1;
  if (MenuGuide_StepFrame(m_nFrame, 30)) {
    m_nPhase = 1;
    m_nFrame = 0;
    LogReady();
  }
}

void CMenuViewScreen::CountFrame() {
  ++m_nFrame;
  if (m_nPhase == 2 && !m_bLeaveSetUp) {
    m_bLeaveSetUp = true;
    m_nFrame = 0;
    MenuGuide_BeginLeave(30);
  }
}

void CMenuViewScreen::EndStep() {
  if (MenuGuide_StepFrame(m_nFrame, 20)) m_bEnd = 1;
}

void CMenuViewScreen::Draw() {
  if (!m_bEnd) {
    if (m_bAttached) DrawShown();
    return;
  }
  // Runs again on each frame of the wait below, so DetachItems has to cope with items already off.
  DetachAll();
  if (!IsMenuReady(MENU_TOP)) return;
  MenuCurrentId = MENU_TOP;
  if (g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 1;
}

void CMenuViewScreen::DetachAll() {
  DetachItems();
  m_bAttached = false;
}

void CMenuViewScreen::ReleaseTextures(TexRecord** textures, int count) {
  for (int i = 0; i < count; ++i) {
    if (textures[i]) Texture_Release(textures[i]);
    // Cleared so that a second call does not release the same texture again.
    textures[i] = nullptr;
  }
}
