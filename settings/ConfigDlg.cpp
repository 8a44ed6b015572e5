// The main dialog: device kind, drawing style, shadows, the start flag, and the buttons that open the
// other dialogs.
#include "ConfigDlg.h"

#include "AboutDlg.h"
#include "ConfigApp.h"
#include "Devices.h"
#include "ExConfigDlg.h"
#include "Resources.h"
#include "ToolSettings.h"

// Runs the main dialog as a view of the shared g_ToolSettings. Opening it resets the settings,
// loads the stored ones over them and shows them in the controls; OK reads the controls back,
// saves, and closes with 1. Button clicks go through OnCommand to the handlers, some of which open
// further dialogs. The closing result matters to the application object, which starts the game
// after 1 or 2 when the pregame switch was given.
void CConfigDlg::LoadSettings() { LoadToolSettings(); }
void CConfigDlg::SaveSettings() { SaveToolSettings(); }

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (const char* about = LoadToolString(IDS_ABOUTBOX); *about) {
    AppendSystemMenu(0, nullptr);
    AppendSystemMenu(IDM_ABOUTBOX, about);
  }
  const HICON icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  SetWindowText(kToolCaption);
  if (theApp.m_bPregame) {
    SetDlgItemText(IDOK, "設定を保存してゲームを起動");
    SetDlgItemText(IDCANCEL, "設定をキャンセルしてゲームを起動");
  }
  // The reset comes before loading, and the controls are filled last because they show what
  // g_ToolSettings then holds.
  ResetSettings(0);
  LoadSettings();
  UpdateControls();
  return TRUE;
}

void CConfigDlg::OnOK() {
  ReadControls();
  SaveSettings();
  EndDialog(1);
}

BOOL CConfigDlg::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return FALSE;
  switch (id) {
    case 1000:
      OnDefaults();
      return TRUE;
    case IDC_CALIBRATION:
      OnCalibration();
      return TRUE;
    case 1002:
      OnDeviceSelect();
      return TRUE;
    case 1003:
      SearchDevices();
      return TRUE;
    case 1004:
      OnExConfig();
      return TRUE;
    case 1005:
      OnDeviceConfig();
      return TRUE;
    case 1045:
      DeleteSaveData(this);
      return TRUE;
    case 1027:
      OnKeyboard();
      return TRUE;
    case 1028:
      OnGamepad();
      return TRUE;
  }
  return FALSE;
}

void CConfigDlg::OnSysCommand(UINT id) {
  // Windows uses the low four bits of a system command itself, so 16 to 31 all count as the About
  // entry.
  if (id >= 16 && id <= 31) {
    CAboutDlg about;
    about.DoModal();
  } else if (id == SC_CLOSE) {
    // 3 is neither OK nor Cancel, so closing the window this way does not start the game in
    // pregame mode.
    EndDialog(3);
  }
}

void CConfigDlg::UpdateControls() {
  ToolSettings& s = g_ToolSettings;
  SelectDeviceKind(s["controller"]);
  CheckRadioButton(1050, 1051, 1050 + (s["afail"] ? 1 : 0));
  CheckRadioButton(1052, 1053, 1052 + (s["shadow"] ? 1 : 0));
  // The box is the inverse of the stored value: checked means CheckNotOpen is 0. ReadControls
  // inverts it back.
  CheckDlgButton(1039, s.CheckNotOpen == 0 ? BST_CHECKED : BST_UNCHECKED);
  SearchDevices();
}

void CConfigDlg::SelectDeviceKind(int kind) {
  if (kind != 0 && kind != 1) return;
  CheckRadioButton(1027, 1028, 1027 + kind);
  if (kind == 0)
    OnKeyboard();
  else
    OnGamepad();
}

void CConfigDlg::ReadControls() {
  ToolSettings& s = g_ToolSettings;
  // With no radio button checked the id is 0 and the old setting stays.
  if (int id = GetCheckedRadioButton(1027, 1028)) s["controller"] = id - 1027;
  s.guidProduct = g_DeviceKinds[1].guidProduct;
  if (int id = GetCheckedRadioButton(1050, 1051)) s["afail"] = id - 1050;
  if (int id = GetCheckedRadioButton(1052, 1053)) s["shadow"] = id - 1052;
  s.CheckNotOpen = IsDlgButtonChecked(1039) ? 0 : 1;
}

void CConfigDlg::OnDefaults() {
  ResetSettings(1);
  UpdateControls();
  // Zero makes OnExConfig ask for confirmation again the next time.
  WriteConfigDword("CkeckExConfig", 0);
}

void CConfigDlg::OnKeyboard() {
  for (int id : {1002, 1005, 1088}) GetDlgItem(id)->EnableWindow(FALSE);
  static_cast<CStatic*>(GetDlgItem(1040))->SetBitmapResource(IDB_KEYBOARD);
}

void CConfigDlg::OnGamepad() {
  for (int id : {1002, 1005, 1088}) GetDlgItem(id)->EnableWindow(TRUE);
  static_cast<CStatic*>(GetDlgItem(1040))->SetBitmapResource(IDB_GAMEPAD);
}

void CConfigDlg::OnExConfig() {
  if (ReadConfigDword("CkeckExConfig", 0) == 0) {
    CConfirmDlg confirm(this);
    confirm.m_strCaption = "確認";
    confirm.m_strText =
        "この拡張設定は、すべての環境で動作を保証した機能ではありませんのでサポート対象外とさせていただきます"
        "。\n"
        "不具合が発生した場合には、速やかに設定を元に戻してください。\n"
        "使用については、ユーザー様の責任の範囲とさせていただきます。\n\nよろしいですか？";
    // Declining leaves before the flag is written, so ticking "don't show again" counts only
    // together with OK.
    if (confirm.DoModal() != IDOK) return;
    if (confirm.m_bDontShowAgain) WriteConfigDword("CkeckExConfig", 1);
  }
  CExConfigDlg dialog(this);
  dialog.DoModal();
}
