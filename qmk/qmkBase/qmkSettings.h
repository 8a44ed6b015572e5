#pragma once
// The registry key under HKEY_CURRENT_USER that holds the game's settings, and the one table of their
// defaults: the settings tool writes the values, the game's classes read them once at start-up, and
// both fall back to these defaults, so a missing value behaves as the tool's default.
#include <cstdint>
#include <string_view>

inline constexpr char kSettingsKey[] = "Software\\QUELLMARK\\ポルメラ 岬のロングショット！ 体験版";

// One 32-bit value of the key: its name, its reset group in the settings tool (0: reset only with
// everything) and its default.
struct SettingDefault {
  const char* name;
  int group;
  std::int32_t value;
};

// In the order the tool keeps and loads them.
inline constexpr SettingDefault kSettingDefaults[] = {
    {"controller", 1, 0},  {"afail", 1, 1},       {"shadow", 1, 1},      {"scrwidth", 2, 640},
    {"scrheight", 2, 480}, {"scrformat", 2, 22},  {"refrate", 2, 60},    {"windowed", 2, 0},
    {"gpu", 2, 1},         {"framereset", 2, 6},  {"vbpool", 2, 0},      {"vbreside", 2, 10},
    {"texmodulate", 2, 1}, {"fog", 2, 1},         {"texformat", 2, 2},   {"texsize", 2, 2},
    {"zformat", 2, 1},     {"frameskip", 2, 1},   {"framewait", 2, 0},   {"bbcount", 2, 0},
    {"mipmap", 2, 1},      {"scrinterval", 2, 0}, {"multisample", 2, 0}, {"showframe", 3, 0},
    {"snapshot", 3, 0},    {"rendpow", 3, 5},     {"screffect", 3, 0},   {"ffb", 0, 1},
};
static_assert(sizeof kSettingDefaults / sizeof kSettingDefaults[0] == 28);

// The default of a named value; a name that is not in the table does not compile where it is
// evaluated at compile time.
constexpr std::int32_t DefaultSetting(std::string_view name) {
  for (const SettingDefault& d : kSettingDefaults)
    if (name == d.name) return d.value;
  throw "unknown setting";
}

// Default "ofsjoy": for each of the 44 objects of the standard joystick format, the byte offset in
// the joystick state at which it is delivered (Z and Rx, Ry and Rz, buttons 0-3 and 4-7 trade
// places; buttons 9, 10, 11 arrive as 11, 9, 10).
inline constexpr std::int32_t kDefaultOfsJoy[44] = {
    0,  4,  12, 8,  20, 16, 24, 28, 32, 36, 40, 44, 52, 53, 54, 55, 48, 49, 50, 51, 56, 59,
    57, 58, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79};
