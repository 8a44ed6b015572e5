#pragma once
// What the drawing path tells frame pacing, which the application shell keeps: a drawn transfer
// begins, a vector-unit micro program starts. The shell sets the hooks at start-up; while one is
// unset its signal does nothing.
struct GsFramePacingHooks {
  void (*onDrawBegin)();
  void (*onMicroProgramStart)();
};

// Replaces both hooks (null members unset them).
void GsSetFramePacingHooks(const GsFramePacingHooks& hooks);

void GsFramePacingDrawBegin();
void GsFramePacingMicroProgramStart();
