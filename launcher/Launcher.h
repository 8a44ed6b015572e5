#pragma once
// The launcher: one running copy, the DirectX version check, and the start of the settings tool.
#include <windows.h>

inline constexpr char kLauncherMutexName[] = "{5D3A8C61-2F47-4B09-9E1C-7A2B6C4D8E10}";
inline constexpr char kLauncherCaption[] = "ポルメラ 岬のロングショット！ 体験版";

// 0, or 1 when there is no display to show anything on.
int LauncherMain();
bool CheckDirectXVersion();
// The part of path before its last backslash; false (after its message) when there is none.
bool GetModuleDirectory(char* folder, const char* path);
