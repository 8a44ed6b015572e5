// The registered reader of edit-course pars.
#include "Game/GameData/EditCourseSeam.h"

namespace {
EditHoleParReader g_reader = nullptr;
}  // namespace

void SetEditHoleParReader(EditHoleParReader reader) { g_reader = reader; }
EditHoleParReader GetEditHoleParReader() { return g_reader; }
