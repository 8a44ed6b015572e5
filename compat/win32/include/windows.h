#pragma once
// Our own declarations of the Win32 interface the game and its tools use, on Linux libraries.
// Only what the programs call is declared; each area has its own header below.
#include "win32/wintypes.h"
#include "win32/codepage.h"
#include "win32/debug.h"
#include "win32/dxutil.h"
#include "win32/errors.h"
#include "win32/files.h"
#include "win32/messages.h"
#include "win32/muldiv.h"
#include "win32/registry.h"
#include "win32/shell.h"
#include "win32/sync.h"
#include "win32/threads.h"
#include "win32/time.h"
#include "win32/com.h"
