// The shared hand-over record, the return point and the choice of the first screen.
#include "MainMenu/OtherTask/MenuSharedState.h"

MenuSharedState* g_pMenuSharedState = nullptr;
MenuReturnPointRecord MenuReturnPoint;

MenuSharedState::MenuSharedState() = default;

std::int32_t MenuPlayerKindFromSlot(std::int32_t control) {
  if (control == 0) return 4;
  if (control == 1) return 7;
  return control;
}

MenuFirstScreen MenuChooseFirstScreen(const MenuReturnPointRecord& point, bool autoSave) {
  const MenuFirstScreen top{2, 0, 0, false, false};
  const MenuFirstScreen autoSaveCard{39, 2, 8, false, false};
  switch (point.m_nResumeKind) {
    case MENU_RESUME_START:
      return {39, 1, 20, true, false};
    case MENU_RESUME_HOLE_EDIT:
      return top;
    case MENU_RESUME_ROUND:
      if (point.m_nGameMode == kGameModeTraining) return top;
      if (point.m_nGameMode == kGameModeReplay) return {24, 0, 0, false, false};
      if (!autoSave) return top;
      // A round on the edit course is not saved automatically.
      if (point.m_nCourse == kEditCourse) return {2, 0, 0, false, true};
      return autoSaveCard;
    case MENU_RESUME_MOVIE:
      return {1, 0, 0, true, false};
    default:
      return autoSave ? autoSaveCard : top;
  }
}
