#pragma once
// Our own declarations of the Win32 interface the game and its tools use, on Linux libraries.
// Only what the programs call is declared; each area has its own header below.
#include "win32/wintypes.h"
#include "win32/debug.h"
