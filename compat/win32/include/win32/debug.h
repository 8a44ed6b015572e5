#pragma once
#include "win32/wintypes.h"

// Debugger output. Here it goes to standard error, converted to UTF-8, only when the user asks for
// it with the environment variable PELMO_DEBUG (any value but "0").
void OutputDebugStringA(LPCSTR text);
