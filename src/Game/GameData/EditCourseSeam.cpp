// The registered readers of edit-course pars and skies.
#include "Game/GameData/EditCourseSeam.h"

#include <algorithm>

#include "Game/GameData/GameState.h"

namespace {
EditHoleParReader g_reader = nullptr;
EditCourseSkyReader g_skyReader = nullptr;
}  // namespace

void SetEditHoleParReader(EditHoleParReader reader) { g_reader = reader; }
EditHoleParReader GetEditHoleParReader() { return g_reader; }

void SetEditCourseSkyReader(EditCourseSkyReader reader) { g_skyReader = reader; }

std::int32_t GetEditCourseSky() {
  const EditCourseSet* set = g_pGameState ? g_pGameState->m_pEditCourseSet : nullptr;
  if (!set || !g_skyReader) return 0;
  // The sky picks rows of fixed four-entry tables: a damaged header must not index past them.
  return std::clamp(g_skyReader(*set, g_pGameState->m_Round.m_ucCourseVariant), 0, 3);
}
