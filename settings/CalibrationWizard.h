#pragma once
// The calibration wizard of a train-style controller's brake lever: a start page that waits for the
// controller, a page that takes four raw X-axis readings, and an end page that stores them.
#include <afxdlgs.h>

#include <memory>

#include "Devices.h"
#include "Resource.h"

class CCalibPropertySheet;

class CPropertyPageStart : public CPropertyPage {
 public:
  CPropertyPageStart() : CPropertyPage(IDD_CALIB_START) {}
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardNext() override;
  void OnTimer(UINT_PTR id) override;
  CCalibPropertySheet* Wizard() const;
};

class CPropertyPageBrake : public CPropertyPage {
 public:
  CPropertyPageBrake() : CPropertyPage(IDD_CALIB_BRAKE) {}
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnTimer(UINT_PTR id) override;
  void ShowStep(int step);
  CCalibPropertySheet* Wizard() const;

  int m_nStep = 0;
  int m_nBackground = 0;  // bitmap of the lever's scale
  int m_nOriginX = 0, m_nOriginY = 0;
};

class CPropertyPageEnd : public CPropertyPage {
 public:
  CPropertyPageEnd() : CPropertyPage(IDD_CALIB_END) {}
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;
};

class CCalibPropertySheet : public CPropertySheet {
 public:
  CCalibPropertySheet(const GUID& product, CWnd* parent);
  GUID m_guidProduct;
  std::unique_ptr<CJoystickDevice> m_pJoystick;
  CPropertyPageStart m_Start;
  CPropertyPageBrake m_Brake;
  CPropertyPageEnd m_End;
};

// Writes the readings; says so when it cannot.
bool SaveCalibrationData();
