#pragma once
// The DirectX SDK sample helpers the programs use: the application timer and registry readers.
#include "win32/registry.h"
#include "win32/wintypes.h"

enum TIMER_COMMAND {
  TIMER_RESET = 0,
  TIMER_START = 1,
  TIMER_STOP = 2,
  TIMER_ADVANCE = 3,
  TIMER_GETABSOLUTETIME = 4,
  TIMER_GETAPPTIME = 5,
  TIMER_GETELAPSEDTIME = 6,
};

// Seconds from the performance counter. Reset: application time 0 from now. Stop freezes it, Start
// continues without counting the stopped span, Advance moves a stopped timer on by 0.1 s. The time
// commands answer the system time, the time since reset, and the time since the last elapsed-time
// command. Other commands answer 0 (-1 for an unknown one).
FLOAT WINAPI DXUtil_Timer(TIMER_COMMAND command);

// Read a REG_DWORD (a value of exactly 16 bytes); when the value is missing or of another
// type or size, store the default. Always S_OK.
HRESULT DXUtil_ReadIntRegKey(HKEY key, LPCSTR name, DWORD* value, DWORD defaultValue);
HRESULT DXUtil_ReadGuidRegKey(HKEY key, LPCSTR name, GUID* value, const GUID& defaultValue);
HRESULT DXUtil_WriteIntRegKey(HKEY key, LPCSTR name, DWORD value);
HRESULT DXUtil_WriteGuidRegKey(HKEY key, LPCSTR name, const GUID& value);
