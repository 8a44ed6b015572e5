#pragma once
// STAND-IN for the window layer's MessageBeep and SetCursor until they land in the Win32
// substitute: beeps are counted (and shown on stderr with PELMO_DEBUG), the cursor is ignored.
#include <windows.h>

#include <vector>

#ifndef MB_ICONHAND
#define MB_ICONHAND 0x00000010L
#endif

BOOL MessageBeep(UINT type);
void* SetCursor(void* cursor);

namespace beep_standin {
// The beep types since the last call, oldest first.
std::vector<UINT> Take();
}  // namespace beep_standin
