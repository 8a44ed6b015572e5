#include "qmk/console/VBlankService.h"

namespace {
// 1 at start: the vertical-blank handler serves the waiting game thread.
std::uint8_t g_bVBlankService = 1;
}  // namespace

void SetVBlankServiceEnabled(std::uint8_t on) { g_bVBlankService = on; }
std::uint8_t IsVBlankServiceEnabled() { return g_bVBlankService; }
