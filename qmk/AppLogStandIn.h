#pragma once
// Stand-in until the application log and the DirectX failure record land: AppLog lines go to the
// debug output, and the DirectX check writes its DXLOG block through AppLog.
#include <windows.h>

int AppLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

extern HRESULT g_hrDxResult;
extern char g_szDxFunc[128];

// Stores the result; on failure writes the DXLOG block and keeps the call text. True on success.
bool DxCheck(HRESULT hr, const char* file, int line, const char* func);
