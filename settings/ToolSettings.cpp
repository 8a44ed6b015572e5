// The settings record of the tool, read from and written to the key the game reads.
#include "ToolSettings.h"

#include <cstring>
#include <string>

// Keeps one in-memory record, g_ToolSettings, in step with the registry. Table values sit in
// values[i] under the name in kSettingDefaults[i], so both arrays must keep the same order. Fill
// the record with ResetSettings(0) before LoadToolSettings, because a table value absent from the
// registry keeps what the record holds. CheckNotOpen is stored apart, in the config subkey, and
// CalibrationData goes only to HKEY_LOCAL_MACHINE through WriteCalibrationData.
ToolSettings g_ToolSettings;

namespace {

constexpr int kValueCount = 28;
constexpr int kIndexShadow = 2;  // CheckNotOpen is read and written after "shadow"

std::string SubkeyPath() { return std::string(kSettingsKey) + "\\" + kConfigSubkey; }

void WriteBinary(HKEY key, const char* name, const void* data, DWORD size) {
  RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
}

// A value of whatever type fills the front of the field when it fits; a missing one, or one larger
// than the field, leaves the field as it was.
void ReadInto(HKEY key, const char* name, void* field, DWORD size) {
  DWORD got = size;
  RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(field), &got);
}

}  // namespace

std::int32_t& ToolSettings::operator[](const char* name) {
  for (int i = 0; i < kValueCount; ++i)
    if (std::strcmp(kSettingDefaults[i].name, name) == 0) return values[i];
  // Unknown names share this one slot: it starts at 0 and holds whatever was last written through
  // such a name.
  static std::int32_t none;
  return none;
}

void ResetSettings(int group) {
  ToolSettings& s = g_ToolSettings;
  for (int g = 1; g <= 3; ++g) {
    // Group 0 passes every round; group 2 passes only the second and so leaves guidProduct and
    // CheckNotOpen alone.
    if (group != 0 && group != g) continue;
    for (int i = 0; i < kValueCount; ++i)
      if (kSettingDefaults[i].group == g) s.values[i] = kSettingDefaults[i].value;
    if (g == 1) {
      s.guidProduct = GUID{};
      s.CheckNotOpen = 0;
    }
  }
  if (group == 0) {
    std::memcpy(s.ofsjoy, kDefaultOfsJoy, sizeof s.ofsjoy);
    s["ffb"] = DefaultSetting("ffb");
  }
}

void LoadToolSettings() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    // The record is written out as it stands, zeros included when nothing has filled it yet.
    SaveToolSettings();
    return;
  }
  ToolSettings& s = g_ToolSettings;
  for (int i = 0; i < kValueCount; ++i) {
    // The skip also bypasses the two index checks below, so ffb must not stand at index 0 or
    // kIndexShadow.
    if (std::strcmp(kSettingDefaults[i].name, "ffb") == 0) continue;  // read after ofsjoy, as saved
    ReadInto(key, kSettingDefaults[i].name, &s.values[i], sizeof(std::int32_t));
    if (i == 0) ReadInto(key, "guidProduct", &s.guidProduct, sizeof s.guidProduct);
    // Unlike the other fields, a missing flag becomes 0 here instead of keeping its old value.
    if (i == kIndexShadow) s.CheckNotOpen = static_cast<std::int32_t>(ReadConfigDword("CheckNotOpen", 0));
  }
  ReadInto(key, "ofsjoy", s.ofsjoy, sizeof s.ofsjoy);
  ReadInto(key, "ffb", &s["ffb"], sizeof(std::int32_t));
  RegCloseKey(key);
}

void SaveToolSettings() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, const_cast<LPSTR>(""), REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  ToolSettings& s = g_ToolSettings;
  for (int i = 0; i < kValueCount; ++i) {
    if (std::strcmp(kSettingDefaults[i].name, "ffb") == 0) continue;
    RegSetValueExA(key, kSettingDefaults[i].name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&s.values[i]),
                   sizeof(std::int32_t));
    if (i == 0) WriteBinary(key, "guidProduct", &s.guidProduct, sizeof s.guidProduct);
    if (i == kIndexShadow) WriteConfigDword("CheckNotOpen", static_cast<DWORD>(s.CheckNotOpen));
  }
  WriteBinary(key, "ofsjoy", s.ofsjoy, sizeof s.ofsjoy);
  RegSetValueExA(key, "ffb", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&s["ffb"]), sizeof(std::int32_t));
  RegFlushKey(key);
  RegCloseKey(key);
}

DWORD ReadConfigDword(const char* name, DWORD defaultValue) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SubkeyPath().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return defaultValue;
  // Starting at 0 clears the upper bytes when a shorter value is stored: a single byte of 1 reads
  // as 1. A value over 4 bytes fails and gives the default.
  DWORD value = 0, size = sizeof value;
  const bool ok =
      RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok ? value : defaultValue;
}

// RegCreateKeyExA also creates the parent settings key, so a flag written before the first
// LoadToolSettings makes that load find a key and skip writing the record.
void WriteConfigDword(const char* name, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, SubkeyPath().c_str(), 0, const_cast<LPSTR>(""),
                      REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegFlushKey(key);
  RegCloseKey(key);
}

// Writing here usually needs administrator rights, so false is an ordinary result to handle.
// Reset, load and save leave CalibrationData untouched.
bool WriteCalibrationData() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, const_cast<LPSTR>(""), REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const bool ok = RegSetValueExA(key, "joystick.dat", 0, REG_BINARY,
                                 reinterpret_cast<const BYTE*>(g_ToolSettings.CalibrationData),
                                 sizeof g_ToolSettings.CalibrationData) == ERROR_SUCCESS;
  RegFlushKey(key);
  RegCloseKey(key);
  return ok;
}
