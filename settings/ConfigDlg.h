#pragma once
// The main dialog of the settings tool.
#include <afxwin.h>

#include "Resource.h"

inline constexpr char kToolCaption[] = "ポルメラ 岬のロングショット！ 体験版 環境設定";

class CConfigDlg : public CDialog {
 public:
  explicit CConfigDlg(CWnd* parent = nullptr) : CDialog(IDD_CONFIG, parent) {}

  static void LoadSettings();
  static void SaveSettings();

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(int id, int code) override;
  void OnSysCommand(UINT id) override;

  void UpdateControls();
  void ReadControls();
  void SelectDeviceKind(int kind);
  void OnDefaults();
  void OnKeyboard();
  void OnGamepad();
  void OnExConfig();
  void SearchDevices();
  void OnDeviceSelect();
  void OnDeviceConfig();
  void OnCalibration();
};

// Asks, then deletes the two save files and their folders in the per-user folder.
void DeleteSaveData(CWnd* owner);
