// The settings store: defaults by group, load and save against the key the game reads, the tool's
// flags and the calibration data.
#include <filesystem>

#include "SettingsTestSupport.h"
#include "ToolSettings.h"
#include "qmk/qmkApp/FrameSkip.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Input/Input.h"
#include "qmk/qmkBase/qmkSettings.h"

namespace {

const std::string kKey = kSettingsKey;
const std::string kSubkey = kKey + "\\" + kConfigSubkey;

// Defaults go in first because loading replaces only the values it finds; any value absent from
// the store keeps what ResetSettings put there.
void StartTool() {
  ResetSettings(0);
  LoadToolSettings();
}

using SettingsStoreTest = ToolHome;

// Nothing is saved explicitly here: when the key does not exist, loading alone creates it and
// writes the defaults.
TEST_F(SettingsStoreTest, FirstRunCreatesTheKeyWithEveryDefault) {
  StartTool();
  for (const SettingDefault& d : kSettingDefaults) {
    // A missing value reads as an empty vector, so the size check tells a stored default of 0 from
    // one that was never written.
    EXPECT_EQ(Value(kKey, d.name).size(), 4u) << d.name;
    EXPECT_EQ(Dword(kKey, d.name), static_cast<DWORD>(d.value)) << d.name;
  }
  EXPECT_EQ(Value(kKey, "guidProduct"), std::vector<BYTE>(16, 0));
  std::vector<BYTE> ofsjoy = Value(kKey, "ofsjoy");
  // 176 bytes are 44 entries of 4 bytes each.
  ASSERT_EQ(ofsjoy.size(), 176u);
  EXPECT_EQ(std::memcmp(ofsjoy.data(), kDefaultOfsJoy, 176), 0);
  EXPECT_EQ(Dword(kSubkey, "CheckNotOpen"), 0u);
}

TEST_F(SettingsStoreTest, PartialKeyKeepsDefaultsForMissingValuesAndWritesThemNextSave) {
  // These writes create the key before the tool starts, so loading does not fill in the rest:
  // rendpow is 5 in memory but stays absent from the store until SaveToolSettings.
  ASSERT_TRUE(ScratchHome::WriteSetting("scrwidth", 800));
  ASSERT_TRUE(ScratchHome::WriteSetting("fog", 0));
  StartTool();
  EXPECT_EQ(g_ToolSettings["scrwidth"], 800);
  EXPECT_EQ(g_ToolSettings["fog"], 0);
  EXPECT_EQ(g_ToolSettings["scrheight"], 480);
  EXPECT_EQ(g_ToolSettings["rendpow"], 5);
  EXPECT_TRUE(Value(kKey, "rendpow").empty());
  SaveToolSettings();
  EXPECT_EQ(Dword(kKey, "rendpow"), 5u);
  EXPECT_EQ(Dword(kKey, "scrwidth"), 800u);
}

TEST_F(SettingsStoreTest, ShortOfsjoyReplacesOnlyItsLeadingEntries) {
  // Eight bytes cover entries 0 and 1 only; the other 42 of the 44 must still match the default
  // table.
  const std::int32_t lead[2] = {48, 52};
  ASSERT_TRUE(ScratchHome::WriteSetting("ofsjoy", REG_BINARY, lead, sizeof lead));
  StartTool();
  EXPECT_EQ(g_ToolSettings.ofsjoy[0], 48);
  EXPECT_EQ(g_ToolSettings.ofsjoy[1], 52);
  EXPECT_EQ(std::memcmp(g_ToolSettings.ofsjoy + 2, kDefaultOfsJoy + 2, 42 * 4), 0);
}

TEST_F(SettingsStoreTest, ResetSettingsTouchesOnlyItsGroup) {
  for (int group = 0; group <= 3; ++group) {
    // Every field gets a marker before each pass, so whatever ResetSettings leaves alone still
    // shows 77, 99, 1 or the non-zero GUID.
    for (auto& v : g_ToolSettings.values) v = 77;
    g_ToolSettings.guidProduct = GUID{1, 2, 3, {4}};
    g_ToolSettings.CheckNotOpen = 1;
    g_ToolSettings.ofsjoy[0] = 99;
    ResetSettings(group);
    for (int i = 0; i < 28; ++i) {
      const SettingDefault& d = kSettingDefaults[i];
      // Group 0 resets everything, while groups 1 to 3 reset only the table entries carrying that
      // number.
      const bool reset = group == 0 || d.group == group;
      EXPECT_EQ(g_ToolSettings.values[i], reset ? d.value : 77) << "group " << group << " " << d.name;
    }
    // Fields outside the table follow their own rule: guidProduct and CheckNotOpen are reset with
    // group 1 as well as 0, but ofsjoy only with 0, so resetting a single group keeps the
    // controller mapping.
    const bool one = group == 0 || group == 1;
    EXPECT_EQ(g_ToolSettings.guidProduct == GUID{}, one) << group;
    EXPECT_EQ(g_ToolSettings.CheckNotOpen, one ? 0 : 1) << group;
    EXPECT_EQ(g_ToolSettings.ofsjoy[0], group == 0 ? 0 : 99) << group;
  }
}

TEST_F(SettingsStoreTest, ConfigFlagsLiveInTheSubkey) {
  // The second argument is the fallback for an absent value. The same 7 is passed again after the
  // write, so the 1 read then can only come from the store.
  EXPECT_EQ(ReadConfigDword("CkeckExConfig", 7), 7u);
  WriteConfigDword("CkeckExConfig", 1);
  EXPECT_EQ(ReadConfigDword("CkeckExConfig", 7), 1u);
  EXPECT_EQ(Dword(kSubkey, "CkeckExConfig"), 1u);
  EXPECT_TRUE(Value(kKey, "CkeckExConfig").empty());
}

TEST_F(SettingsStoreTest, CalibrationDataGoesToTheMachineStoreAndAFailedWriteGivesFalse) {
  const std::int32_t readings[4] = {-3000, -100, 100, 30000};
  std::memcpy(g_ToolSettings.CalibrationData, readings, sizeof readings);
  EXPECT_TRUE(WriteCalibrationData());
  std::vector<BYTE> stored = Value(kKey, "joystick.dat", HKEY_LOCAL_MACHINE);
  ASSERT_EQ(stored.size(), 16u);
  EXPECT_EQ(std::memcmp(stored.data(), readings, 16), 0);

  // A store that cannot be replaced (its file is a folder) stands for a machine store we may not write.
  const std::string file = home_.root() + "/config/pelmo21t/local_machine.reg";
  // A plain file at this path would keep create_directories from making a folder of that name, so
  // it is removed first.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  win32::ReloadRegistryForTest();
  EXPECT_FALSE(WriteCalibrationData());
}

// What the tool saves is what the game's own readers see; with nothing saved they see the same
// defaults the tool would write.
TEST_F(SettingsStoreTest, GameReadersSeeWhatTheToolSaves) {
  ResetSettings(0);
  CInput::ReadOption();
  ReadFrameOption();
  // The readers keep their results in static members that outlive a test, so the options are set
  // to their defaults before the first read.
  CGraphic::m_Option = CGraphic::kDefaultOption;
  CGraphic::ReadOption();
  EXPECT_EQ(CInput::m_dwFfb, 1u);
  EXPECT_EQ(std::memcmp(CInput::m_OfsJoy, g_ToolSettings.ofsjoy, 176), 0);
  EXPECT_EQ(GetFrameSettings().framereset, g_ToolSettings["framereset"]);
  EXPECT_EQ(CGraphic::m_Option.nScrFormat, static_cast<DWORD>(g_ToolSettings["scrformat"]));

  StartTool();
  ToolSettings& s = g_ToolSettings;
  s["controller"] = 1;
  s["ffb"] = 0;
  s["framereset"] = 9;
  s["rendpow"] = 2;
  s["scrwidth"] = 800;
  s["scrheight"] = 600;
  s["screffect"] = 6;
  s["afail"] = 0;
  s.guidProduct = GUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  // The defaults at 12 and 13 are 52 and 53, so after the swap the game must read 53 and 52.
  std::swap(s.ofsjoy[12], s.ofsjoy[13]);
  SaveToolSettings();
  // The calibration is written separately by WriteCalibrationData, since it goes under
  // HKEY_LOCAL_MACHINE and not with the per-user settings.
  const std::int32_t readings[4] = {-3000, -100, 100, 30000};
  std::memcpy(s.CalibrationData, readings, sizeof readings);
  ASSERT_TRUE(WriteCalibrationData());

  // The registry is reloaded between saving and reading, so the values must survive a reload to
  // reach the game's readers.
  win32::ReloadRegistryForTest();
  CInput::ReadOption();
  ReadFrameOption();
  CGraphic::ReadOption();
  EXPECT_EQ(CInput::m_dwController, 1u);
  EXPECT_EQ(CInput::m_dwFfb, 0u);
  EXPECT_EQ(CInput::m_guidProduct, s.guidProduct);
  EXPECT_EQ(CInput::m_OfsJoy[12], 53);
  EXPECT_EQ(CInput::m_OfsJoy[13], 52);
  EXPECT_EQ(std::memcmp(CInput::m_CalibrationData, readings, sizeof readings), 0);
  EXPECT_EQ(GetFrameSettings().framereset, 9);
  EXPECT_EQ(GetFrameSettings().rendpow, 2);
  EXPECT_EQ(CGraphic::m_Option.nScrWidth, 800u);
  EXPECT_EQ(CGraphic::m_Option.nScrHeight, 600u);
  EXPECT_EQ(CGraphic::m_Option.nScreenEffect, 6u);
  EXPECT_EQ(CGraphic::m_Option.bAFail, 0u);
  // These statics return to their defaults so that later tests do not inherit the values read
  // here. The calibration is left in place for now because the next check depends on it.
  CInput::m_dwController = DefaultSetting("controller");
  CInput::m_dwFfb = DefaultSetting("ffb");
  CInput::m_guidProduct = GUID{};
  CGraphic::m_Option = CGraphic::kDefaultOption;
  ResetFramePacingForTest();

  // A calibration of another size is not taken: the last good one stays.
  HKEY machine = nullptr;
  // The key is opened directly because ScratchHome::WriteSetting writes only under
  // HKEY_CURRENT_USER.
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &machine, nullptr),
      ERROR_SUCCESS);
  // Twelve bytes hold three readings, not the four that make up the 16-byte calibration.
  const BYTE shorter[12] = {1, 2, 3};
  RegSetValueExA(machine, "joystick.dat", 0, REG_BINARY, shorter, sizeof shorter);
  RegCloseKey(machine);
  CInput::ReadOption();
  // The stored value has been overwritten by now, so a match proves that ReadOption left the array
  // from the previous read untouched.
  EXPECT_EQ(std::memcmp(CInput::m_CalibrationData, readings, sizeof readings), 0);
  std::memset(CInput::m_CalibrationData, 0, sizeof CInput::m_CalibrationData);
}

}  // namespace
