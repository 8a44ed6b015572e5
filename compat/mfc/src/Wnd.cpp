// Window and control calls on the dialog model; each change is shown by the running dialog's peer.
#include <algorithm>
#include <cstdint>

#include "GtkSession.h"
#include "afxwin.h"

namespace {
CWinApp* g_app = nullptr;
}  // namespace

// Id 0 stands for the dialog itself, so null means the dialog, an unattached object or an id the
// dialog does not have. A non-null result also proves that m_pDialog is set, which the callers
// rely on when they notify.
mfc::Control* CWnd::Self() const {
  if (!m_pDialog || m_nID == 0) return nullptr;
  return m_pDialog->Find(m_nID);
}

// A control's parent is its dialog; a dialog's parent is the window it was given, which may be
// null.
CWnd* CWnd::GetParent() const {
  if (m_nID != 0) return m_pDialog;
  return m_pDialog ? m_pDialog->m_pParentWnd : nullptr;
}

void CWnd::SetWindowText(LPCSTR text) {
  if (mfc::Control* c = Self()) {
    c->text = text ? text : "";
    m_pDialog->NotifyChanged(*c);
  } else if (m_pDialog) {
    m_pDialog->SetCaption(text ? text : "");
  }
}

std::string CWnd::GetWindowText() const {
  if (mfc::Control* c = Self()) return c->text;
  return m_pDialog ? m_pDialog->Caption() : std::string();
}

// The result is the former state, TRUE when the control was disabled before, and not whether the
// call succeeded.
BOOL CWnd::EnableWindow(BOOL enable) {
  mfc::Control* c = Self();
  if (!c) return FALSE;
  const BOOL wasDisabled = !c->enabled;
  c->enabled = enable != FALSE;
  m_pDialog->NotifyChanged(*c);
  return wasDisabled;
}

// Without a control the answer is TRUE, so a dialog counts as enabled; IsWindowVisible does
// likewise.
BOOL CWnd::IsWindowEnabled() const {
  mfc::Control* c = Self();
  return c ? c->enabled : TRUE;
}

// Every command except SW_HIDE shows the control. The result is the former visibility.
BOOL CWnd::ShowWindow(int command) {
  mfc::Control* c = Self();
  if (!c) return FALSE;
  const BOOL was = c->visible;
  c->visible = command != SW_HIDE;
  m_pDialog->NotifyChanged(*c);
  return was;
}

BOOL CWnd::IsWindowVisible() const {
  mfc::Control* c = Self();
  return c ? c->visible : TRUE;
}

// The former focus window is not reported: the result is null in every case.
CWnd* CWnd::SetFocus() {
  if (m_pDialog && m_nID != 0) m_pDialog->MoveFocus(m_nID);
  return nullptr;
}

// Nothing in the model changes; the notice alone makes the control count as changed.
void CWnd::Invalidate(BOOL) {
  if (mfc::Control* c = Self()) m_pDialog->NotifyChanged(*c);
}

CWnd* CWnd::GetDlgItem(int id) const {
  mfc::Control* c = m_pDialog ? m_pDialog->Find(id) : nullptr;
  return c ? c->wnd.get() : nullptr;
}

void CWnd::SetDlgItemText(int id, LPCSTR text) {
  if (CWnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

// Any value other than BST_CHECKED clears the mark, so there is no third state.
void CWnd::CheckDlgButton(int id, UINT check) {
  mfc::Control* c = m_pDialog ? m_pDialog->Find(id) : nullptr;
  if (!c) return;
  c->checked = check == BST_CHECKED;
  m_pDialog->NotifyChanged(*c);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  mfc::Control* c = m_pDialog ? m_pDialog->Find(id) : nullptr;
  return c && c->checked ? BST_CHECKED : BST_UNCHECKED;
}

// Visits the whole range so that one button at most stays checked: with 10, 12 and 11 it clears
// 10, checks 11 and clears 12. A check id outside the range clears them all.
void CWnd::CheckRadioButton(int first, int last, int check) {
  for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

// Gives the lowest checked id, or 0 when none is checked.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(id)) return id;
  return 0;
}

// Compares the whole text byte for byte, so "OK" does not find "&OK"; among equal texts the first
// in Controls() order wins.
CWnd* CWnd::FindChildByText(LPCSTR text) const {
  if (!m_pDialog || !text) return nullptr;
  for (mfc::Control* c : m_pDialog->Controls())
    if (c->text == text) return c->wnd.get();
  return nullptr;
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxA(m_hWnd, text, caption, type);
}

// The interval is stored even when no peer exists yet. Using an id again replaces its interval,
// and the callback argument is ignored.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
  if (!m_pDialog) return 0;
  m_pDialog->m_timers[id] = elapse;
  if (m_pDialog->m_peer) m_pDialog->m_peer->TimerChanged(*m_pDialog, id, elapse);
  return id;
}

// An interval of 0 tells the peer that the timer is gone. An id that was not set gives FALSE and
// no notice.
BOOL CWnd::KillTimer(UINT_PTR id) {
  if (!m_pDialog || !m_pDialog->m_timers.erase(id)) return FALSE;
  if (m_pDialog->m_peer) m_pDialog->m_peer->TimerChanged(*m_pDialog, id, 0);
  return TRUE;
}

void CStatic::SetBitmapResource(int bitmap) {
  if (mfc::Control* c = Self()) {
    c->picture = bitmap;
    m_pDialog->NotifyChanged(*c);
  }
}

int CStatic::GetBitmapResource() const {
  mfc::Control* c = Self();
  return c ? c->picture : 0;
}

// New items go to the end with item data 0, so the result is the index to pass to SetItemData.
int CComboBox::AddString(LPCSTR text) {
  mfc::Control* c = Self();
  if (!c) return CB_ERR;
  c->items.emplace_back(text ? text : "", 0);
  m_pDialog->NotifyChanged(*c);
  return static_cast<int>(c->items.size()) - 1;
}

int CComboBox::GetCount() const {
  mfc::Control* c = Self();
  return c ? static_cast<int>(c->items.size()) : 0;
}

int CComboBox::GetCurSel() const {
  mfc::Control* c = Self();
  return c ? c->selection : CB_ERR;
}

// An index outside the list clears the selection: with three items, 3 stores and returns -1.
int CComboBox::SetCurSel(int index) {
  mfc::Control* c = Self();
  if (!c) return CB_ERR;
  c->selection = (index >= 0 && index < static_cast<int>(c->items.size())) ? index : -1;
  m_pDialog->NotifyChanged(*c);
  return c->selection;
}

// A bad index gives CB_ERR widened to DWORD_PTR, which cannot be told from an item that holds that
// same value.
DWORD_PTR CComboBox::GetItemData(int index) const {
  mfc::Control* c = Self();
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return static_cast<DWORD_PTR>(CB_ERR);
  return c->items[index].second;
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  mfc::Control* c = Self();
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return CB_ERR;
  c->items[index].second = data;
  return 0;
}

// The selection goes with the items; otherwise it would index an empty list.
void CComboBox::ResetContent() {
  if (mfc::Control* c = Self()) {
    c->items.clear();
    c->selection = -1;
    m_pDialog->NotifyChanged(*c);
  }
}

std::string CComboBox::GetLBText(int index) const {
  mfc::Control* c = Self();
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
  return c->items[index].first;
}

// Pulls the position into the new range: at 80, a range of 0 to 50 moves it to 50. The inner max
// is needed because std::clamp is undefined when its upper bound lies below the lower; a range of
// 10 to 5 gives position 10.
void CSliderCtrl::SetRange(int minimum, int maximum, BOOL) {
  if (mfc::Control* c = Self()) {
    c->rangeMin = minimum;
    c->rangeMax = maximum;
    c->position = std::clamp(c->position, minimum, std::max(minimum, maximum));
    m_pDialog->NotifyChanged(*c);
  }
}

void CSliderCtrl::SetPos(int position) {
  if (mfc::Control* c = Self()) {
    c->position = std::clamp(position, c->rangeMin, std::max(c->rangeMin, c->rangeMax));
    m_pDialog->NotifyChanged(*c);
  }
}

int CSliderCtrl::GetPos() const {
  mfc::Control* c = Self();
  return c ? c->position : 0;
}
int CSliderCtrl::GetRangeMin() const {
  mfc::Control* c = Self();
  return c ? c->rangeMin : 0;
}
int CSliderCtrl::GetRangeMax() const {
  mfc::Control* c = Self();
  return c ? c->rangeMax : 0;
}

// Only records the ids; the control's picture changes through ShowBitmap. The result tells whether
// a normal bitmap was named, not whether it exists.
BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
  m_bitmaps[0] = normal;
  m_bitmaps[1] = selected;
  m_bitmaps[2] = focus;
  m_bitmaps[3] = disabled;
  return normal != 0;
}

// The control is looked up before any member changes, so a failed call leaves the object as it
// was. Afterwards Self() finds the dialog's own control, and this object and the one from
// GetDlgItem act on the same state.
BOOL CBitmapButton::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent || !parent->GetDlgItem(static_cast<int>(id))) return FALSE;
  // From now on this object speaks for the dialog's control of that id.
  m_pDialog = parent->Dialog();
  m_nID = static_cast<int>(id);
  m_hWnd = parent->GetDlgItem(static_cast<int>(id))->GetSafeHwnd();
  return TRUE;
}

void CBitmapButton::SetMarkValue(int mark) {
  if (mfc::Control* c = Self()) {
    c->mark = mark;
    m_pDialog->NotifyChanged(*c);
  }
}

void CBitmapButton::ShowBitmap(UINT bitmap) {
  if (mfc::Control* c = Self()) {
    c->picture = static_cast<int>(bitmap);
    m_pDialog->NotifyChanged(*c);
  }
}

int CBitmapButton::GetMarkValue() const {
  mfc::Control* c = Self();
  return c ? c->mark : 0;
}

// The application object registers itself here, so AfxGetApp() gives null until one is
// constructed, and the latest one after that.
CWinApp::CWinApp() {
  g_app = this;
  // A program of the dialog classes shows its message boxes as dialogs of the same toolkit.
  mfc::InstallGtkMessageBoxes();
}

// No message loop follows InitInstance, and its result is not used: the exit code comes from
// ExitInstance alone.
int CWinApp::Run(int argc, char** argv) {
  __argc = argc;
  __argv = argv;
  InitInstance();
  return ExitInstance();
}

// The handle is the resource id cast to a pointer type, so it must not be dereferenced; null means
// that no such icon exists.
HICON CWinApp::LoadIcon(UINT id) const {
  return mfc::FindIcon(id) ? reinterpret_cast<HICON>(static_cast<std::uintptr_t>(id)) : nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

// Without an application or a main window the box has no owner.
int AfxMessageBox(LPCSTR text, UINT type) {
  CWnd* main = AfxGetMainWnd();
  return MessageBoxA(main ? main->GetSafeHwnd() : nullptr, text, nullptr, type);
}
