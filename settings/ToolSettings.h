#pragma once
// The settings tool's one record of every registry setting, its defaults by reset group, and the
// registry reads and writes of the record, of the tool's own flags and of the calibration data.
#include <windows.h>

#include <cstdint>

#include "qmk/qmkBase/qmkSettings.h"

// The tool's flags live in this subkey of the settings key.
inline constexpr char kConfigSubkey[] = "環境設定";

struct ToolSettings {
  // The 28 values of the settings key by their position in kSettingDefaults.
  std::int32_t values[28];
  GUID guidProduct;
  std::int32_t ofsjoy[44];
  std::int32_t CheckNotOpen;
  std::int32_t CalibrationData[4];

  std::int32_t& operator[](const char* name);
};
extern ToolSettings g_ToolSettings;

// Group 1: controller, guidProduct, afail, shadow and CheckNotOpen; 2 and 3: those groups' values;
// 0: all three groups, then ofsjoy and ffb.
void ResetSettings(int group);
// Loads the record from the settings key; a missing key is created with what the record holds.
void LoadToolSettings();
// Writes the record into the settings key (nothing when the key cannot be created).
void SaveToolSettings();
DWORD ReadConfigDword(const char* name, DWORD defaultValue);
void WriteConfigDword(const char* name, DWORD value);
// Writes "joystick.dat" under HKEY_LOCAL_MACHINE; false when the key or the value cannot be written.
bool WriteCalibrationData();
