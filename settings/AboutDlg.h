#pragma once
// The About dialog of the settings tool.
#include <afxwin.h>

#include "ConfigDlg.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
  BOOL OnInitDialog() override {
    SetDlgItemText(1047, kToolCaption);
    return TRUE;
  }
};
