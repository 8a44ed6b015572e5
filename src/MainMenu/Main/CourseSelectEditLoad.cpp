// The course select's load of the chosen edit course from the course-edit save, one step a frame.
#include <cstring>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "MainMenu/Main/CourseSelect.h"
#include "MainMenu/Main/MainMenu.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Brings the chosen edit course into memory in three states: allocate the course set and start a
// card node, wait for its service to go idle, then take the result. The node hangs on menu layer
// 3, and drawing it drives the service. Success lets the screen go on to its ending; failure puts
// it back on the course step with no edit course on offer.
constexpr std::int32_t kEditCourseMask = 128;

}  // namespace

void CCourseSelect::LoadEditCourse() {
  CGameState* state = g_pGameState;
  switch (m_nEditLoadState) {
    case 0: {
      const int chosen = m_anCursor[1] == 0 ? 0 : 1;
      // The set and the courses stay for the round: placed from the top of the heap.
      const std::int32_t mode = SetHeapAllocMode(1);
      auto* set = GAME_NEW EditCourseSet;
      set->m_pCourse[chosen] = GAME_NEW EditCourse(chosen);
      set->m_pCourse[1 - chosen] = GAME_NEW EditCourse(1 - chosen);
      // Restored before the card node is made, so that short-lived object does not go to the top
      // of the heap among the round's data.
      SetHeapAllocMode(mode);
      if (state) {
        delete state->m_pEditCourseSet;
        state->m_pEditCourseSet = set;
      }
      m_pCard = GAME_NEW CCourseSelectCardNode;
      m_pCard->SetPriority(99999);
      m_pCard->m_Card.SetDataMask(kEditCourseMask);
      m_pCard->m_Card.m_nRequiredCourses = chosen == 0 ? 1 : 2;
      m_pCard->m_Card.SetState(MC_STATE_LOAD_UI);
      if (CMainMenu* menu = CMainMenu::GetInstance())
        if (menu->GetLayer(3)) m_pCard->SetParent(menu->GetLayer(3));
      AppLog("course select: loading edit course %c\n", chosen == 0 ? 'A' : 'B');
      m_nEditLoadState = 1;
      break;
    }
    case 1:
      if (!m_pCard || m_pCard->m_Card.m_nState == MC_STATE_IDLE) m_nEditLoadState = 2;
      break;
    default: {
      const bool loaded = m_pCard && m_pCard->m_Card.m_bLoaded;
      EditCourseSet* set = state ? state->m_pEditCourseSet : nullptr;
      if (loaded) {
        m_nPhase = 2;
        const int other = m_anCursor[1] == 0 ? 1 : 0;
        if (set) {
          // The round keeps just the chosen course. Nulling the pointer stops the set's own
          // clean-up from deleting the other one twice.
          delete set->m_pCourse[other];
          set->m_pCourse[other] = nullptr;
        }
        AppLog("course select: edit course loaded\n");
      } else {
        if (set) {
          delete set;  // both courses, the work buffers and the object list with it
          state->m_pEditCourseSet = nullptr;
        }
        // With the header zeroed, EditCourseExists is false for both A and B, so AttachItems will
        // not offer the tab again.
        if (state) std::memset(state->m_aucEditHeader, 0, kEditHeaderBytes);
        m_abCourseOpen[kEditCourse] = 0;
        m_nStep = m_nPreviousStep = COURSE_STEP_COURSE;
        m_anCursor[0] = m_anPreviousCursor[0] = 0;
        SetEditItemsVisible(false);
        SetStepRange();
        m_fGlowLevel = 0.0f;
        m_nGlowDirection = 0;
        m_nGlowFadeRemaining = 0;
        for (int m = 0; m < kMarks; ++m) {
          m_anMarkAlpha[m] = 0;
          m_aMarkFade[m] = Fade{};
        }
        ResetTimings();
        for (int i = 0; i < kItems; ++i) m_afOffsetX[i] = m_afOffsetY[i] = 0.0f, m_afSpeed[i] = 0.0f;
        for (int i = 0; i < kItems; ++i) m_anAlphaOffset[i] = 0;
        FadeMarks(-1, CurrentMark(), m_nFrame);
        ShowCourseName();
        // StartGlowFade detached the glow sprites when the choice was confirmed; this attaches
        // them again.
        ShowStepGlow();
        ColourRows();
        ColourTabs();
        AppLog("course select: the edit course did not load; back to the courses\n");
      }
      if (m_pCard) {
        // Detached first so that the layer holds no deleted node.
        m_pCard->Detach();
        delete m_pCard;
        m_pCard = nullptr;
      }
      m_bEditLoadActive = 0;
      m_nEditLoadState = 0;
      break;
    }
  }
}
