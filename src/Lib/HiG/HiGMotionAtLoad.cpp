// The motion-at-load switch, on from the start.
#include "Lib/HiG/HiGMotionAtLoad.h"

namespace {

std::uint8_t g_motionAtLoad = 1;

}  // namespace

void HiPlug_SetMotionAtLoad(std::uint8_t on) { g_motionAtLoad = on; }
std::uint8_t HiPlug_GetMotionAtLoad() { return g_motionAtLoad; }
