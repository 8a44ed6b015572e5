// The controller dialogs with a scripted controller: the live markers, the key setting's capture
// states and offset exchanges, vibration, and the calibration wizard's steps.
#include <dinputseam.h>

#include <filesystem>

#include "CalibrationWizard.h"
#include "ConfigDlg.h"
#include "DeviceConfigDlg.h"
#include "Devices.h"
#include "Resources.h"
#include "SettingsTestSupport.h"
#include "ToolSettings.h"

namespace {

const bool g_resources = (RegisterToolResources(), true);
constexpr LONG kLow = -32768, kHigh = 32767;

class ControllerDialogTest : public ToolHome {
 protected:
  void SetUp() override {
    ToolHome::SetUp();
    dinput::ScriptedController pad;
    pad.product = 0x4444;
    pad.axes = 6;
    pad.forceFeedback = false;
    device_ = input_.Plug(pad);
    g_DeviceKinds[1] = {1, input_.ProductGuid(device_)};
    g_nControllers = 0;
    ResetSettings(0);
  }
  void TearDown() override {
    g_DeviceKinds[1] = {0, GUID{}};
    ToolHome::TearDown();
  }
  // Runs the device settings dialog with the script; its result.
  INT_PTR RunDeviceConfig(std::function<void(CDeviceConfigDlg&)> script) {
    mfc::SetModalScript(IDD_DEVICECONFIG, [&](CDialog& d) { script(static_cast<CDeviceConfigDlg&>(d)); });
    CDeviceConfigDlg dialog(g_DeviceKinds[1].guidProduct);
    return dialog.DoModal();
  }
  static int Shows(CDialog& d, int marker) { return d.Find(marker)->picture; }
  dinput::ScriptedInput input_;
  int device_ = 0;
};

TEST_F(ControllerDialogTest, MarkersFollowTheInputsThroughTheMapping) {
  RunDeviceConfig([&](CDeviceConfigDlg& d) {
    EXPECT_EQ(d.Timers().at(102), 33u);
    EXPECT_FALSE(d.GetDlgItem(1089)->IsWindowEnabled());  // no force feedback: switch disabled
    EXPECT_TRUE(d.IsDlgButtonChecked(1089));              // but it still shows "ffb"
    // Raw button 4 arrives in button byte 0 by the default mapping: marker 1008.
    input_.SetButton(device_, 4, true);
    d.UserTimer(102);
    EXPECT_EQ(Shows(d, 1008), IDB_MARK_YELLOW);
    input_.SetButton(device_, 4, false);
    d.UserTimer(102);
    EXPECT_EQ(Shows(d, 1008), IDB_MARK_BLUE);
    input_.SetPov(device_, 0, 9000);
    d.UserTimer(102);
    EXPECT_EQ(Shows(d, 1013), IDB_MARK_YELLOW);
    EXPECT_EQ(Shows(d, 1012), IDB_MARK_BLUE);
    input_.SetPov(device_, 0, 4500);  // the exact diagonal marks both neighbours
    d.UserTimer(102);
    EXPECT_EQ(Shows(d, 1012), IDB_MARK_YELLOW);
    EXPECT_EQ(Shows(d, 1013), IDB_MARK_YELLOW);
    input_.SetAxis(device_, 0, kHigh);
    d.UserTimer(102);
    EXPECT_EQ(Shows(d, 1017), IDB_MARK_YELLOW);
    EXPECT_EQ(Shows(d, 1019), IDB_MARK_BLUE);
    d.UserClick(1088);
    d.UserClick(IDCANCEL);
  });
  EXPECT_EQ(g_ToolSettings["ffb"], 1);  // cancel keeps it
}

TEST_F(ControllerDialogTest, KeySettingWalksTheMarkersAndExchangesOffsets) {
  std::vector<ShownMessage> seen;
  RunDeviceConfig([&](CDeviceConfigDlg& d) {
    d.UserClick(1082);
    EXPECT_EQ(d.FocusedId(), 1008);
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kWaitInput);
    EXPECT_EQ(Shows(d, 1008), IDB_MARK_RED);
    d.UserTimer(102);  // nothing pressed: still waiting
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kWaitInput);
    // Raw button 7 arrives at byte 3 by default; it is wanted at byte 0.
    input_.SetButton(device_, 7, true);
    d.UserTimer(102);
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kWaitRelease);
    d.UserTimer(102);  // still held
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kWaitRelease);
    input_.SetButton(device_, 7, false);
    d.UserTimer(102);
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kMoveOn);
    d.UserTimer(102);  // the Tab moves focus and capture on
    EXPECT_EQ(d.FocusedId(), 1009);
    EXPECT_EQ(Shows(d, 1008), IDB_MARK_BLUE);
    EXPECT_EQ(Shows(d, 1009), IDB_MARK_RED);
    EXPECT_EQ(d.m_nCaptureIndex, 1);
    // Raw button 5 already arrives at byte 1, the wanted place: nothing to exchange.
    input_.SetButton(device_, 5, true);
    d.UserTimer(102);
    input_.SetButton(device_, 5, false);
    d.UserTimer(102);
    d.UserTimer(102);
    EXPECT_EQ(d.FocusedId(), 1006);
    // The last pair: focus its marker directly, move the right stick's X (raw Rx) down.
    d.UserFocus(1020);
    EXPECT_EQ(d.m_nCaptureKind, CDeviceConfigDlg::kAxis);
    EXPECT_EQ(Shows(d, 1022), IDB_MARK_RED);
    input_.SetAxis(device_, 3, kLow);  // raw Rx arrives in lZ by default
    d.UserTimer(102);
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kWaitRelease);
    input_.SetAxis(device_, 3, 0);
    d.UserTimer(102);
    d.UserTimer(102);
    EXPECT_FALSE(d.IsDlgButtonChecked(1082));
    EXPECT_EQ(d.FocusedId(), IDOK);
    seen = messages_;
    d.UserClick(IDOK);
  });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "キー設定");
  EXPECT_EQ(seen[0].type, MB_ICONINFORMATION);
  EXPECT_EQ(g_ToolSettings.ofsjoy[19], 48);  // button 7 now at byte 0
  EXPECT_EQ(g_ToolSettings.ofsjoy[16], 51);  // button 4 took its former place
  EXPECT_EQ(g_ToolSettings.ofsjoy[17], 49);
  EXPECT_EQ(g_ToolSettings.ofsjoy[3], 16);  // Rx delivered as lRy
  EXPECT_EQ(g_ToolSettings.ofsjoy[5], 8);   // Rz moved to Rx's former lZ
}

TEST_F(ControllerDialogTest, OneMarkerWithoutKeySettingAndAnAxisMustCrossFromTheOtherSide) {
  input_.SetAxis(device_, 1, kHigh);  // Y rests beyond the upper threshold
  RunDeviceConfig([&](CDeviceConfigDlg& d) {
    d.UserTimer(102);
    d.UserClick(1019);  // the X pair
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kWaitInput);
    d.UserTimer(102);
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kWaitInput);
    input_.SetAxis(device_, 1, 0);
    d.UserTimer(102);
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kWaitInput);
    input_.SetAxis(device_, 1, kHigh);
    d.UserTimer(102);
    EXPECT_EQ(d.m_nState, CDeviceConfigDlg::kMonitor);  // no key setting: back to monitoring
    d.UserClick(IDOK);
  });
  EXPECT_EQ(g_ToolSettings.ofsjoy[0], 4);
  EXPECT_EQ(g_ToolSettings.ofsjoy[1], 0);
}

TEST_F(ControllerDialogTest, UnpluggedControllerKeepsTheMappingButReadsVibration) {
  input_.Unplug(device_);
  g_ToolSettings.ofsjoy[0] = 4;
  RunDeviceConfig([](CDeviceConfigDlg& d) {
    d.UserTimer(102);
    d.CheckRadioButton(1088, 1089, 1088);
    d.UserClick(IDOK);
  });
  EXPECT_EQ(g_ToolSettings.ofsjoy[0], 4);
  EXPECT_EQ(g_ToolSettings.ofsjoy[1], 4);
  EXPECT_EQ(g_ToolSettings["ffb"], 0);
}

// Runs the wizard from the main dialog's calibration button with the game controller chosen.
void RunWizard(std::function<void(CCalibPropertySheet&)> script) {
  mfc::SetModalScript(0, [&](CDialog& d) { script(static_cast<CCalibPropertySheet&>(d)); });
  mfc::SetModalScript(IDD_CONFIG, [](CDialog& d) {
    d.UserClick(1028);
    d.UserClick(1001);
    d.UserClick(IDCANCEL);
  });
  CConfigDlg dialog;
  dialog.DoModal();
}

const std::string kMachineKey = kSettingsKey;

TEST_F(ControllerDialogTest, CalibrationStepsStoreTheirReadingsOnce) {
  bool ran = false;
  RunWizard([&](CCalibPropertySheet& sheet) {
    ran = true;
    CPropertyPage* start = sheet.GetActivePage();
    start->UserTimer(102);
    EXPECT_EQ(start->GetDlgItem(1002)->GetWindowText(), "OK");
    EXPECT_TRUE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    sheet.UserClick(ID_WIZNEXT);
    ASSERT_EQ(sheet.GetActiveIndex(), 1);
    CPropertyPage* brake = sheet.GetActivePage();
    auto press = [&](LONG x) {
      input_.SetAxis(device_, 0, x);
      input_.SetButton(device_, 1, true);
      brake->UserTimer(102);
      brake->UserTimer(102);  // held: stored once
      input_.SetButton(device_, 1, false);
      brake->UserTimer(102);
    };
    brake->UserTimer(102);
    EXPECT_FALSE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    press(-1000);
    EXPECT_EQ(sheet.m_Brake.m_nStep, 1);
    // Back to the start and forward again begins at step 0.
    sheet.UserClick(ID_WIZBACK);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    sheet.UserClick(ID_WIZNEXT);
    EXPECT_EQ(sheet.m_Brake.m_nStep, 0);
    EXPECT_EQ(brake->GetDlgItem(1002)->GetWindowText(), LoadToolString(IDS_BRAKE_STEP));
    press(100);
    press(200);
    press(-300);
    press(32000);
    EXPECT_EQ(sheet.m_Brake.m_nStep, 4);
    press(5);  // from step 4 on presses are ignored
    EXPECT_TRUE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    sheet.UserClick(ID_WIZNEXT);
    EXPECT_EQ(sheet.GetDlgItem(ID_WIZFINISH)->GetWindowText(), "完了");
    sheet.UserClick(ID_WIZFINISH);
    EXPECT_FALSE(sheet.IsRunning());
  });
  EXPECT_TRUE(ran);
  std::vector<BYTE> stored = Value(kMachineKey, "joystick.dat", HKEY_LOCAL_MACHINE);
  ASSERT_EQ(stored.size(), 16u);
  std::int32_t readings[4];
  std::memcpy(readings, stored.data(), 16);
  EXPECT_EQ(readings[0], -300);
  EXPECT_EQ(readings[1], 100);
  EXPECT_EQ(readings[2], 200);
  EXPECT_EQ(readings[3], 32000);
}

TEST_F(ControllerDialogTest, CancelledWizardWritesNothingAndAFailedSaveStillEnds) {
  RunWizard([&](CCalibPropertySheet& sheet) {
    sheet.UserClick(ID_WIZNEXT);
    input_.SetButton(device_, 1, true);
    sheet.GetActivePage()->UserTimer(102);
    sheet.UserClick(IDCANCEL);
  });
  EXPECT_TRUE(Value(kMachineKey, "joystick.dat", HKEY_LOCAL_MACHINE).empty());

  const std::string file = home_.root() + "/config/pelmo21t/local_machine.reg";
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  win32::ReloadRegistryForTest();
  bool ended = false;
  RunWizard([&](CCalibPropertySheet& sheet) {
    sheet.UserClick(ID_WIZNEXT);
    sheet.m_Brake.m_nStep = 4;
    sheet.UserClick(ID_WIZNEXT);
    sheet.UserClick(ID_WIZFINISH);
    ended = !sheet.IsRunning();
  });
  EXPECT_TRUE(ended);
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back().text,
            "データの保存に失敗しました。\n\n管理者ユーザでログオンしている必要があります。");
  EXPECT_EQ(messages_.back().caption, "コントローラの調整");
}

TEST_F(ControllerDialogTest, WizardStaysOnTheStartWhenTheControllerIsGone) {
  RunWizard([&](CCalibPropertySheet& sheet) {
    sheet.GetActivePage()->UserTimer(102);
    EXPECT_TRUE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    input_.Unplug(device_);
    sheet.UserClick(ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    sheet.GetActivePage()->UserTimer(102);
    EXPECT_EQ(sheet.GetActivePage()->GetDlgItem(1002)->GetWindowText(), "未接続");
    EXPECT_FALSE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    sheet.UserClick(IDCANCEL);
  });
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back().text, "コントローラの初期化ができません。");
  EXPECT_EQ(messages_.back().caption, "tvkcalib");
}

// Every result code is written by its name; where names share a code the first of the table's order
// is written, success and S_FALSE write nothing, and an unknown code says so.
TEST(TraceDIResult, NamesEveryResultCode) {
  setenv("PELMO_DEBUG", "1", 1);
  const std::pair<HRESULT, const char*> cases[] = {
      {DI_POLLEDDEVICE, "DI_POLLEDDEVICE"},
      {DI_DOWNLOADSKIPPED, "DI_DOWNLOADSKIPPED"},
      {DI_EFFECTRESTARTED, "DI_EFFECTRESTARTED"},
      {DI_TRUNCATED, "DI_TRUNCATED"},
      {DI_TRUNCATEDANDRESTARTED, "DI_TRUNCATEDANDRESTARTED"},
      {DIERR_ACQUIRED, "DIERR_ACQUIRED"},
      {DIERR_ALREADYINITIALIZED, "DIERR_ALREADYINITIALIZED"},
      {DIERR_BADDRIVERVER, "DIERR_BADDRIVERVER"},
      {DIERR_BETADIRECTINPUTVERSION, "DIERR_BETADIRECTINPUTVERSION"},
      {DIERR_DEVICEFULL, "DIERR_DEVICEFULL"},
      {DIERR_DEVICENOTREG, "DIERR_DEVICENOTREG"},
      {DIERR_EFFECTPLAYING, "DIERR_EFFECTPLAYING"},
      {DIERR_HASEFFECTS, "DIERR_HASEFFECTS"},
      {DIERR_GENERIC, "DIERR_GENERIC"},
      // E_ACCESSDENIED: also read-only and another application's priority.
      {DIERR_HANDLEEXISTS, "DIERR_HANDLEEXISTS"},
      {DIERR_OTHERAPPHASPRIO, "DIERR_HANDLEEXISTS"},
      {DIERR_INCOMPLETEEFFECT, "DIERR_INCOMPLETEEFFECT"},
      {DIERR_INPUTLOST, "DIERR_INPUTLOST"},
      {DIERR_INVALIDPARAM, "DIERR_INVALIDPARAM"},
      {DIERR_MOREDATA, "DIERR_MOREDATA"},
      {DIERR_NOAGGREGATION, "DIERR_NOAGGREGATION"},
      {DIERR_NOINTERFACE, "DIERR_NOINTERFACE"},
      {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED"},
      {DIERR_NOTBUFFERED, "DIERR_NOTBUFFERED"},
      {DIERR_NOTDOWNLOADED, "DIERR_NOTDOWNLOADED"},
      {DIERR_NOTEXCLUSIVEACQUIRED, "DIERR_NOTEXCLUSIVEACQUIRED"},
      // The file-not-found code: not found before object not found.
      {DIERR_OBJECTNOTFOUND, "DIERR_NOTFOUND"},
      {DIERR_NOTINITIALIZED, "DIERR_NOTINITIALIZED"},
      {DIERR_OLDDIRECTINPUTVERSION, "DIERR_OLDDIRECTINPUTVERSION"},
      {DIERR_OUTOFMEMORY, "DIERR_OUTOFMEMORY"},
      {DIERR_UNSUPPORTED, "DIERR_UNSUPPORTED"},
      {E_PENDING, "E_PENDING"},
      {static_cast<HRESULT>(0x80041234), "DirectInput UNKNOWN ERROR!!"},
      {DI_OK, ""},
      {DI_NOEFFECT, ""},
  };
  for (auto [code, name] : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(TraceDIResult(code), code);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), *name ? std::string(name) + "\n" : "")
        << std::hex << code;
  }
}

}  // namespace
