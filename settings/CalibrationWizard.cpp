// The calibration wizard's pages.
#include "CalibrationWizard.h"

#include "ConfigDlg.h"
#include "Resources.h"
#include "ToolSettings.h"

namespace {

// Leads the user through three wizard pages that share the controller object held by the sheet.
// The start page creates it, allows Next while the chosen product is attached, and opens it for
// raw readings on leaving. The brake page polls it every 20 ms and puts the X axis into
// g_ToolSettings.CalibrationData on each of four presses. Finish on the end page writes those
// readings out.
constexpr UINT_PTR kTimer = 102;
constexpr char kNextCaption[] = "次へ(&N) >";
// Which reading the press at each step stores.
constexpr int kReadingOfStep[4] = {1, 2, 0, 3};

void EnableNext(CPropertySheet* sheet, bool enable) {
  if (CWnd* next = sheet->FindChildByText(kNextCaption)) next->EnableWindow(enable);
}

void NoController(CWnd* page) {
  page->MessageBox("コントローラの初期化ができません。", "tvkcalib", MB_ICONEXCLAMATION);
}

}  // namespace

CCalibPropertySheet::CCalibPropertySheet(const GUID& product, CWnd* parent)
    : CPropertySheet(LoadToolString(IDS_WIZARD), parent), m_guidProduct(product) {
  AddPage(&m_Start);
  AddPage(&m_Brake);
  AddPage(&m_End);
  SetWizardMode();
}

CCalibPropertySheet* CPropertyPageStart::Wizard() const { return static_cast<CCalibPropertySheet*>(Sheet()); }
CCalibPropertySheet* CPropertyPageBrake::Wizard() const { return static_cast<CCalibPropertySheet*>(Sheet()); }

BOOL CPropertyPageStart::OnSetActive() {
  CCalibPropertySheet* sheet = Wizard();
  sheet->SetWizardButtons(PSWIZB_NEXT);
  // Runs each time the page is shown, so coming back from the brake page replaces the opened
  // device with a new one.
  sheet->m_pJoystick = std::make_unique<CJoystickDevice>();
  if (!sheet->m_pJoystick->Create(sheet->GetSafeHwnd())) {
    NoController(this);
    sheet->m_pJoystick.reset();
    return FALSE;
  }
  SetTimer(kTimer, 20, nullptr);
  return TRUE;
}

BOOL CPropertyPageStart::OnKillActive() {
  KillTimer(kTimer);
  return TRUE;
}

void CPropertyPageStart::OnTimer(UINT_PTR id) {
  if (id != kTimer || !Wizard()->m_pJoystick) return;
  const bool attached = Wizard()->m_pJoystick->IsAttached(Wizard()->m_guidProduct);
  const char* status = attached ? "OK" : "未接続";
  // This runs every 20 ms, so the text is set only when it differs, which spares needless redraws.
  if (GetDlgItem(1002)->GetWindowText() != status) SetDlgItemText(1002, status);
  EnableNext(Sheet(), attached);
}

LRESULT CPropertyPageStart::OnWizardNext() {
  CJoystickDevice* joystick = Wizard()->m_pJoystick.get();
  if (!joystick || !joystick->OpenRaw(Wizard()->m_guidProduct)) {
    NoController(this);
    // -1 keeps the wizard on this page, so the brake page is not entered without an opened
    // controller.
    return -1;
  }
  return 0;
}

BOOL CPropertyPageBrake::OnInitDialog() {
  m_nBackground = IDB_BRAKE;
  if (mfc::Control* area = Find(1003)) {
    m_nOriginX = area->t.x + 8;
    m_nOriginY = area->t.y + 16;
  }
  return TRUE;
}

BOOL CPropertyPageBrake::OnSetActive() {
  Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  // Entering the page again starts over at the first step; old readings stay until a press
  // overwrites them.
  m_nStep = 0;
  ShowStep(0);
  SetTimer(kTimer, 20, nullptr);
  return TRUE;
}

BOOL CPropertyPageBrake::OnKillActive() {
  KillTimer(kTimer);
  return TRUE;
}

void CPropertyPageBrake::ShowStep(int step) {
  SetDlgItemText(1002, LoadToolString(IDS_BRAKE_STEP + step));
  // Pictures exist for steps 0 to 3; step 4, after the last press, changes the text alone.
  if (step < 4) static_cast<CStatic*>(GetDlgItem(1003))->SetBitmapResource(IDB_STEP_FIRST + step);
}

void CPropertyPageBrake::OnTimer(UINT_PTR id) {
  CJoystickDevice* joystick = Wizard()->m_pJoystick.get();
  if (id != kTimer || !joystick) return;
  joystick->Poll();
  if (m_nStep == 0) EnableNext(Sheet(), false);
  // Only a new press counts: a held button stores nothing more.
  if (m_nStep >= 4 || (joystick->state.rgbButtons[1] & 0x0F) != 8) return;
  // The steps are not in storage order: the third press (m_nStep 2) goes to CalibrationData[0].
  g_ToolSettings.CalibrationData[kReadingOfStep[m_nStep]] = joystick->state.lX;
  ShowStep(m_nStep + 1);
  ++m_nStep;
  if (m_nStep == 4) EnableNext(Sheet(), true);
}

BOOL CPropertyPageEnd::OnSetActive() {
  Sheet()->SetFinishText("完了");
  return TRUE;
}

BOOL CPropertyPageEnd::OnWizardFinish() {
  SaveCalibrationData();
  return TRUE;
}

bool SaveCalibrationData() {
  if (WriteCalibrationData()) return true;
  CWnd* main = AfxGetMainWnd();
  MessageBoxA(main ? main->GetSafeHwnd() : nullptr,
              "データの保存に失敗しました。\n\n管理者ユーザでログオンしている必要があります。",
              "コントローラの調整", MB_ICONERROR);
  return false;
}

void CConfigDlg::OnCalibration() {
  const int checked = GetCheckedRadioButton(1027, 1028);
  if (!checked) return;
  // Radio buttons 1027 and 1028 map to device kinds 0 and 1.
  CCalibPropertySheet sheet(g_DeviceKinds[checked - 1027].guidProduct, this);
  sheet.DoModal();
}
