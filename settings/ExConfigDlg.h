#pragma once
// The warning before the extended settings, the extended settings dialog (display mode, refresh rate,
// quality and performance) and the debug settings dialog.
#include <afxwin.h>

#include <string>

#include "Resource.h"

class CConfirmDlg : public CDialog {
 public:
  explicit CConfirmDlg(CWnd* parent = nullptr) : CDialog(IDD_CONFIRM, parent) {}
  BOOL OnInitDialog() override;
  void OnDestroy() override;
  std::string m_strCaption, m_strText;
  bool m_bDontShowAgain = false;
};

class CExConfigDlg : public CDialog {
 public:
  explicit CExConfigDlg(CWnd* parent = nullptr) : CDialog(IDD_EXCONFIG, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(int id, int code) override;

  void UpdateControls();
  void ReadControls();
  int FillModeList(bool windowed, bool fromSettings);
  int FillRefreshList(bool windowed);
  void ReadModeSelection(bool windowed);
};

class CDebugConfigDlg : public CDialog {
 public:
  explicit CDebugConfigDlg(CWnd* parent = nullptr) : CDialog(IDD_DEBUGCONFIG, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(int id, int code) override;
  void UpdateControls();
  void ReadControls();
};
