// Wizard-mode property sheets: the sheet's buttons move between pages as the pages allow.
#include "afxdlgs.h"

namespace {
constexpr int kSheetWidth = 520;
constexpr int kPageHeight = 300;
}  // namespace

// Next and Finish share one place at x 238, so only one of them may be visible at a time;
// SetWizardButtons keeps it that way. The button row starts at y 310 in a sheet 344 high.
CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent) : CDialog(0, parent) {
  m_template.id = 0;
  m_template.caption = caption;
  m_template.width = kSheetWidth;
  m_template.height = kPageHeight + 44;
  const int y = kPageHeight + 10;
  m_template.controls = {
      {ID_WIZBACK, mfc::ControlKind::PushButton, "< 戻る(&B)", 150, y, 86, 26, mfc::kTabStop},
      {ID_WIZNEXT, mfc::ControlKind::DefPushButton, "次へ(&N) >", 238, y, 86, 26, mfc::kTabStop},
      {ID_WIZFINISH, mfc::ControlKind::PushButton, "完了", 238, y, 86, 26, mfc::kTabStop | mfc::kHidden},
      {IDCANCEL, mfc::ControlKind::PushButton, "キャンセル", 340, y, 86, 26, mfc::kTabStop},
  };
}

// The template is registered under id 0, the id m_nIDD then names for CDialog::DoModal. The pages
// need their m_pSheet before the dialog runs, since ModalDialog() answers with it.
INT_PTR CPropertySheet::DoModal() {
  // The sheet's own resource is built here; each page keeps its own.
  m_caption = m_template.caption ? m_template.caption : "";
  mfc::RegisterDialogTemplate(&m_template);
  m_nIDD = 0;
  for (CPropertyPage* page : m_pages) page->m_pSheet = this;
  return CDialog::DoModal();
}

// OnInitDialog runs on a page's first visit only, until OnDestroy clears the mark, while
// OnSetActive runs on each visit. m_active moves only after the page has accepted, so a failed
// call leaves the old index in place.
bool CPropertySheet::Activate(int index) {
  if (index < 0 || index >= static_cast<int>(m_pages.size())) return false;
  CPropertyPage* page = m_pages[index];
  if (!page->Create()) return false;
  page->m_peer = m_peer;
  page->m_running = true;
  if (!page->m_initialised) {
    page->m_initialised = true;
    page->OnInitDialog();
  }
  if (!page->OnSetActive()) return false;
  m_active = index;
  if (m_peer) m_peer->CaptionChanged();
  return true;
}

// Either finish flag swaps Next for Finish; PSWIZB_DISABLEDFINISH alone shows Finish greyed.
// PSWIZB_BACK with PSWIZB_FINISH enables both of those buttons and hides Next.
void CPropertySheet::SetWizardButtons(DWORD flags) {
  auto set = [&](int id, bool enabled, bool visible) {
    if (mfc::Control* c = Find(id)) {
      c->enabled = enabled;
      c->visible = visible;
      NotifyChanged(*c);
    }
  };
  const bool finish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
  set(ID_WIZBACK, flags & PSWIZB_BACK, true);
  set(ID_WIZNEXT, flags & PSWIZB_NEXT, !finish);
  set(ID_WIZFINISH, (flags & PSWIZB_FINISH) != 0, finish);
}

void CPropertySheet::SetFinishText(LPCSTR text) {
  if (CWnd* w = GetDlgItem(ID_WIZFINISH)) w->SetWindowText(text);
  SetWizardButtons(PSWIZB_FINISH | PSWIZB_BACK);
}

BOOL CPropertySheet::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return FALSE;
  CPropertyPage* page = GetActivePage();
  switch (id) {
    case ID_WIZNEXT:
      // A nonzero answer from OnWizardNext keeps the page, and OnKillActive is then not asked.
      if (page && page->OnWizardNext() == 0 && page->OnKillActive()) {
        const int from = m_active;
        // Past the last page, or when the next one refuses, the current page is activated again,
        // because its OnKillActive has already run.
        if (!Activate(from + 1)) Activate(from);
      }
      return TRUE;
    case ID_WIZBACK:
      if (page && page->OnWizardBack() == 0 && page->OnKillActive()) {
        const int from = m_active;
        if (!Activate(from - 1)) Activate(from);
      }
      return TRUE;
    case ID_WIZFINISH:
      if (page && page->OnWizardFinish()) EndDialog(ID_WIZFINISH_RESULT);
      return TRUE;
    case IDCANCEL:
      // The page's answer is ignored here: it cannot hold up a cancel.
      if (page) page->OnKillActive();
      EndDialog(IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

const CDialog* CPropertyPage::ModalDialog() const {
  if (m_pSheet) return m_pSheet;
  return this;
}

// Follows the swap made by SetWizardButtons, so the default button is never the hidden Next.
int CPropertySheet::DefaultButtonId() const {
  const mfc::Control* next = Find(ID_WIZNEXT);
  return next && next->visible ? ID_WIZNEXT : ID_WIZFINISH;
}

BOOL CPropertySheet::OnInitDialog() {
  // A first page that refuses to start leaves nothing to show.
  if (!Activate(0)) EndDialog(IDCANCEL);
  return TRUE;
}

// Puts every page back to its state before the first visit, so that another DoModal creates and
// initialises it anew. The peer pointers are cleared because pages only borrow the sheet's.
void CPropertySheet::OnDestroy() {
  for (CPropertyPage* page : m_pages) {
    page->m_running = false;
    page->Destroy();
    page->m_controls.clear();
    page->m_initialised = false;
    page->m_peer = nullptr;
  }
  m_active = -1;
}
