#pragma once
// Property sheets in wizard mode: the sheet is a dialog of its own with the Back, Next, Finish and
// Cancel buttons, and shows one page (a dialog of its own resource) at a time.
#include "afxwin.h"

#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025

#define ID_WIZFINISH_RESULT 0x3025

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId) : CDialog(templateId) {}
  // FALSE refuses the page.
  virtual BOOL OnSetActive() { return TRUE; }
  virtual BOOL OnKillActive() { return TRUE; }
  // 0 moves on, -1 stays.
  virtual LRESULT OnWizardNext() { return 0; }
  virtual LRESULT OnWizardBack() { return 0; }
  // FALSE keeps the wizard open.
  virtual BOOL OnWizardFinish() { return TRUE; }
  virtual void OnCreatePage() {}
  CPropertySheet* Sheet() const { return m_pSheet; }

 protected:
  const CDialog* ModalDialog() const override;

 private:
  friend class CPropertySheet;
  CPropertySheet* m_pSheet = nullptr;
  bool m_initialised = false;
};

class CPropertySheet : public CDialog {
 public:
  explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr);
  void AddPage(CPropertyPage* page) { m_pages.push_back(page); }
  void SetWizardMode() { m_wizard = true; }
  INT_PTR DoModal() override;
  void SetWizardButtons(DWORD flags);
  void SetFinishText(LPCSTR text);
  int GetActiveIndex() const { return m_active; }
  CPropertyPage* GetActivePage() const { return m_active >= 0 ? m_pages[m_active] : nullptr; }
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  BOOL OnInitDialog() override;
  BOOL OnCommand(int id, int code) override;
  void OnDestroy() override;
  // Next while it shows, else Finish.
  int DefaultButtonId() const override;

 private:
  bool Activate(int index);
  mfc::DialogTemplate m_template;
  std::vector<CPropertyPage*> m_pages;
  int m_active = -1;
  bool m_wizard = false;
};
