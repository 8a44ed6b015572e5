#pragma once
// The process-wide motion-at-load switch: while on, a model object runs its motion once as it loads
// and a freshly set-up animation resolves its track targets by node name. Both the model object and
// the animation plug-in read it, so it lives with the model object.
#include <cstdint>

void HiPlug_SetMotionAtLoad(std::uint8_t on);
std::uint8_t HiPlug_GetMotionAtLoad();
