/*
 * Passes the drawing path's two signals on through a shared hook table, skipping a hook that is
 * null.
 */
#include "qmk/Gs/GsFramePacing.h"

namespace {
GsFramePacingHooks g_Hooks{};
}  // namespace

void GsSetFramePacingHooks(const GsFramePacingHooks& hooks) { g_Hooks = hooks; }

void GsFramePacingDrawBegin() {
  if (g_Hooks.onDrawBegin) g_Hooks.onDrawBegin();
}

void GsFramePacingMicroProgramStart() {
  if (g_Hooks.onMicroProgramStart) g_Hooks.onMicroProgramStart();
}
