// Stand-in until the game system's vertical-blank handler is in place: the switch alone.
#include "qmk/console/VBlankService.h"

namespace {
std::uint8_t g_vblankServiceEnabled = 1;
}

void SetVBlankServiceEnabled(std::uint8_t on) { g_vblankServiceEnabled = on; }
std::uint8_t IsVBlankServiceEnabled() { return g_vblankServiceEnabled; }
