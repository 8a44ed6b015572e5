#pragma once
// The registry key under HKEY_CURRENT_USER that holds the game's settings: the settings tool writes
// them, and the game's classes read them once at start-up.
inline constexpr char kSettingsKey[] = "Software\\QUELLMARK\\ポルメラ 岬のロングショット！ 体験版";
