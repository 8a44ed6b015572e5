// Every test program runs without a display or a sound card: SDL's dummy drivers, unless whoever
// runs the tests chose others.
#include <cstdlib>

namespace {
const bool g_bHeadless = (setenv("SDL_VIDEODRIVER", "dummy", 0), setenv("SDL_AUDIODRIVER", "dummy", 0), true);
}  // namespace
