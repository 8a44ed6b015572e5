// Dialog models: controls built from the resource, the modal run through a peer, and the user's
// actions dispatched as the framework dispatches commands and notifications.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>

#include "afxwin.h"

namespace {

// Built on the first call and never freed, so a registration made by a static initialiser in
// another file works whatever the order, and lookups still work while the program exits.
std::map<UINT, const mfc::DialogTemplate*>& Templates() {
  static auto* t = new std::map<UINT, const mfc::DialogTemplate*>;
  return *t;
}
std::map<UINT, mfc::ModalScript>& Scripts() {
  static auto* s = new std::map<UINT, mfc::ModalScript>;
  return *s;
}
CDialog* g_active = nullptr;
int g_messageBoxes = 0;

std::map<UINT, const char*>& Icons() {
  static auto* icons = new std::map<UINT, const char*>;
  return *icons;
}

// The model alone: runs the test's script as the user, then ends the dialog as a close box would
// when the script left it open.
class ScriptPeer : public mfc::DialogPeer {
 public:
  explicit ScriptPeer(mfc::ModalScript script) : script_(std::move(script)) {}
  // The script runs to its end before this returns. A result it gave through EndDialog stands;
  // otherwise EndDialog gets IDCANCEL directly, without passing through OnCancel.
  void Run(CDialog& dialog) override {
    script_(dialog);
    if (dialog.IsRunning()) dialog.EndDialog(IDCANCEL);
  }

 private:
  mfc::ModalScript script_;
};

// The Tab key of the dialog that has the keyboard moves its focus on.
void OnKeyEvent(BYTE key, DWORD flags) {
  if (key == VK_TAB && (flags & KEYEVENTF_KEYUP) && CDialog::Active()) CDialog::Active()->NextDlgCtrl();
}

std::unique_ptr<CWnd> MakeWrapper(mfc::ControlKind kind) {
  switch (kind) {
    case mfc::ControlKind::ComboBox:
      return std::make_unique<CComboBox>();
    case mfc::ControlKind::ListBox:
      return std::make_unique<CListBox>();
    case mfc::ControlKind::Slider:
      return std::make_unique<CSliderCtrl>();
    case mfc::ControlKind::BitmapButton:
      return std::make_unique<CBitmapButton>();
    case mfc::ControlKind::Picture:
    case mfc::ControlKind::Static:
    case mfc::ControlKind::GroupBox:
      return std::make_unique<CStatic>();
    case mfc::ControlKind::Edit:
      return std::make_unique<CEdit>();
    default:
      return std::make_unique<CButton>();
  }
}

bool IsRadio(const mfc::Control& c) { return c.t.kind == mfc::ControlKind::RadioButton; }

}  // namespace

namespace mfc {

void RegisterDialogTemplate(const DialogTemplate* dialogTemplate) {
  Templates()[dialogTemplate->id] = dialogTemplate;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : it->second;
}

void SetModalScript(UINT dialogId, ModalScript script) { Scripts()[dialogId] = std::move(script); }
void ClearModalScripts() { Scripts().clear(); }

void RegisterIcon(UINT id, const char* svg) { Icons()[id] = svg; }
const char* FindIcon(UINT id) {
  auto it = Icons().find(id);
  return it == Icons().end() ? nullptr : it->second;
}

MessageBoxScope::MessageBoxScope() { ++g_messageBoxes; }
MessageBoxScope::~MessageBoxScope() { --g_messageBoxes; }

}  // namespace mfc

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDD(templateId), m_pParentWnd(parent) {
  m_pDialog = this;
  m_hWnd = reinterpret_cast<HWND>(this);
}

CDialog::~CDialog() {
  if (g_active == this) g_active = m_previousActive;
}

CDialog* CDialog::Active() { return g_active; }

// A second call keeps the existing controls and their state. Each control gets its own copy of its
// template entry, so changes made while the dialog runs do not reach the template.
bool CDialog::Create() {
  if (m_created) return true;
  const mfc::DialogTemplate* t = mfc::FindDialogTemplate(m_nIDD);
  if (!t) return false;
  m_caption = t->caption ? t->caption : "";
  m_controls.clear();
  for (const mfc::ControlTemplate& ct : t->controls) {
    auto c = std::make_unique<mfc::Control>();
    c->t = ct;
    c->text = ct.text ? ct.text : "";
    c->enabled = !(ct.style & mfc::kDisabled);
    c->visible = !(ct.style & mfc::kHidden);
    c->wnd = MakeWrapper(ct.kind);
    c->wnd->m_pDialog = this;
    c->wnd->m_nID = ct.id;
    // The handle is the address of the heap-held Control, which stays put when m_controls grows.
    // GtkPeer keys its widgets by the same address.
    c->wnd->m_hWnd = reinterpret_cast<HWND>(c.get());
    m_controls.push_back(std::move(c));
  }
  m_created = true;
  return true;
}

// OnDestroy runs first, while the controls and timers still exist. Period 0 then makes the peer
// drop each timer. The controls stay, and DoModal clears them afterwards.
void CDialog::Destroy() {
  if (!m_created) return;
  OnDestroy();
  for (auto& [id, period] : m_timers)
    if (m_peer) m_peer->TimerChanged(*this, id, 0);
  m_timers.clear();
  m_created = false;
}

INT_PTR CDialog::DoModal() {
  static const bool handlerSet = (win32::SetKeyEventHandler(&OnKeyEvent), true);
  (void)handlerSet;
  if (!Create()) return -1;
  std::unique_ptr<mfc::DialogPeer> peer;
  auto script = Scripts().find(m_nIDD);
  if (script != Scripts().end())
    peer = std::make_unique<ScriptPeer>(script->second);
  else
    peer = mfc::MakeGtkPeer();
  if (!peer) {
    // Said once: every later dialog would fail the same way.
    static bool said = false;
    if (!said)
      std::fprintf(
          stderr,
          "%s: no display to show the dialog on (DISPLAY is not set, or its X server does not answer)\n",
          program_invocation_short_name);
    said = true;
    m_controls.clear();
    m_created = false;
    return -1;
  }
  m_peer = peer.get();
  // Set before OnInitDialog, which may call EndDialog: m_running then turns false, Run is skipped
  // and the given result is returned. Set later, these lines would lose that result.
  m_running = true;
  m_result = -1;
  m_previousActive = g_active;
  g_active = this;
  OnInitDialog();
  if (m_running) m_peer->Run(*this);
  // Must come before m_peer is cleared, or the timers would not be taken off the peer. The peer
  // itself lives until this function returns.
  Destroy();
  g_active = m_previousActive;
  m_peer = nullptr;
  m_controls.clear();
  return m_result;
}

// Only the first call counts. It records the result and asks the peer to stop; the teardown waits
// until Run returns to DoModal, so handlers still on the stack find their controls.
void CDialog::EndDialog(int result) {
  if (!m_running) return;
  m_running = false;
  m_result = result;
  if (m_peer) m_peer->End();
}

mfc::Control* CDialog::Find(int id) const {
  for (const auto& c : m_controls)
    if (c->t.id == id) return c.get();
  return nullptr;
}

std::vector<mfc::Control*> CDialog::Controls() const {
  std::vector<mfc::Control*> out;
  for (const auto& c : m_controls) out.push_back(c.get());
  return out;
}

void CDialog::SetCaption(const std::string& caption) {
  m_caption = caption;
  if (m_peer) m_peer->CaptionChanged();
}

void CDialog::NotifyChanged(mfc::Control& control) {
  if (m_peer) m_peer->ControlChanged(control);
}

void CDialog::AppendSystemMenu(UINT command, LPCSTR text) {
  m_systemMenu.emplace_back(command, text ? text : "");
}

// OnCommand sees every code first and returns true to stop here. The code check keeps a focus
// notification from the OK button from closing the dialog.
void CDialog::Dispatch(int id, int code) {
  if (OnCommand(id, code)) return;
  if (code != BN_CLICKED) return;
  if (id == IDOK)
    OnOK();
  else if (id == IDCANCEL)
    OnCancel();
}

// An open message box, or another dialog on top, shuts out the user. Calls made by the program,
// such as GotoDlgCtrl, skip this test.
bool CDialog::TakesUserInput() const {
  if (!m_running || g_messageBoxes > 0) return false;
  const CDialog* modal = ModalDialog();
  return !g_active || modal == g_active;
}

void CDialog::UserFocus(int id) {
  if (TakesUserInput()) MoveFocus(id);
}

void CDialog::UserSystemCommand(UINT id) {
  if (TakesUserInput()) OnSysCommand(id);
}

int CDialog::DefaultButtonId() const {
  for (const auto& c : m_controls)
    if (c->t.kind == mfc::ControlKind::DefPushButton && c->visible) return c->t.id;
  return 0;
}

void CDialog::UserKey(UINT key) {
  if (!TakesUserInput()) return;
  if (key == VK_ESCAPE) {
    // As the dialog manager does: a Cancel button that cannot be pressed keeps Esc from cancelling.
    if (mfc::Control* cancel = Find(IDCANCEL); cancel && (!cancel->enabled || !cancel->visible)) return;
    Dispatch(IDCANCEL, BN_CLICKED);
  } else if (key == VK_RETURN) {
    mfc::Control* focused = Find(m_focus);
    const bool onButton = focused && (focused->t.kind == mfc::ControlKind::PushButton ||
                                      focused->t.kind == mfc::ControlKind::DefPushButton);
    // A focused push button wins over the default one. DefaultButtonId skips hidden buttons but
    // not disabled ones; UserClick refuses those, so Enter then does nothing. Zero means there is
    // no button to press.
    const int id = onButton ? m_focus : DefaultButtonId();
    if (id) UserClick(id);
  }
}

void CDialog::SetIcon(HICON icon, BOOL) {
  m_icon = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(icon));
  if (m_peer) m_peer->CaptionChanged();
}

// m_focus changes before the handlers run, so a handler that asks for the same id again returns at
// once instead of recursing. The old control hears BN_KILLFOCUS before the new one hears
// BN_SETFOCUS, and an id that matches no control gets neither.
void CDialog::MoveFocus(int id) {
  if (id == m_focus) return;
  const int previous = m_focus;
  m_focus = id;
  if (m_peer) m_peer->FocusChanged(id);
  if (mfc::Control* old = Find(previous); old && (old->t.style & mfc::kNotify))
    Dispatch(previous, BN_KILLFOCUS);
  if (mfc::Control* now = Find(id); now && (now->t.style & mfc::kNotify)) Dispatch(id, BN_SETFOCUS);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) MoveFocus(control->GetDlgCtrlID());
}

void CDialog::NextDlgCtrl() {
  // The next visible, enabled tab stop after the focused control, wrapping round.
  std::vector<mfc::Control*> stops;
  for (const auto& c : m_controls)
    if ((c->t.style & mfc::kTabStop) && c->enabled && c->visible) stops.push_back(c.get());
  if (stops.empty()) return;
  auto it = std::find_if(stops.begin(), stops.end(), [&](mfc::Control* c) { return c->t.id == m_focus; });
  // With stops 10, 20 and 30, focus on 20 goes to 30, and 30 wraps to 10. A focus outside the
  // list, such as on a disabled control, also goes to 10.
  mfc::Control* next = (it == stops.end() || it + 1 == stops.end()) ? stops.front() : *(it + 1);
  MoveFocus(next->t.id);
}

void CDialog::UserClick(int id) {
  if (!TakesUserInput()) return;
  mfc::Control* c = Find(id);
  if (!c || !c->enabled || !c->visible) return;
  switch (c->t.kind) {
    case mfc::ControlKind::GroupBox:
    case mfc::ControlKind::Static:
    case mfc::ControlKind::Picture:
      return;
    case mfc::ControlKind::CheckBox:
      c->checked = !c->checked;
      NotifyChanged(*c);
      break;
    case mfc::ControlKind::RadioButton: {
      // An automatic radio button unchecks the others of its group.
      auto self = std::find_if(m_controls.begin(), m_controls.end(), [&](auto& p) { return p.get() == c; });
      auto first = self;
      // Walks back to the radio button that carries kGroup or follows a control of another kind.
      // With A (kGroup), B, C, D (kGroup), a click on C goes back to A; the loop below then clears
      // A and B, sets C and stops at D.
      while (first != m_controls.begin() && !((*first)->t.style & mfc::kGroup) && IsRadio(**(first - 1)))
        --first;
      for (auto it = first; it != m_controls.end() && IsRadio(**it); ++it) {
        if (it != first && ((*it)->t.style & mfc::kGroup)) break;
        const bool on = it->get() == c;
        if ((*it)->checked != on) {
          (*it)->checked = on;
          NotifyChanged(**it);
        }
      }
      break;
    }
    default:
      break;
  }
  if (c->t.style & mfc::kTabStop || c->t.kind != mfc::ControlKind::Edit) MoveFocus(id);
  // The focus handlers run by MoveFocus may have ended the dialog; the click is then dropped.
  if (!m_running) return;
  Dispatch(id, BN_CLICKED);
}

void CDialog::UserSelect(int id, int index) {
  if (!TakesUserInput()) return;
  mfc::Control* c = Find(id);
  if (!c || !c->enabled || index < -1 || index >= static_cast<int>(c->items.size())) return;
  c->selection = index;
  NotifyChanged(*c);
  Dispatch(id, CBN_SELCHANGE);
}

void CDialog::UserSlide(int id, int position) {
  if (!TakesUserInput()) return;
  mfc::Control* c = Find(id);
  if (!c || !c->enabled) return;
  // With a range of 0 to 10, a position of 15 becomes 10. rangeMin must not exceed rangeMax, as
  // std::clamp requires.
  c->position = std::clamp(position, c->rangeMin, c->rangeMax);
  NotifyChanged(*c);
}

void CDialog::UserTimer(UINT_PTR id) {
  // Ids no longer in m_timers are ignored. TakesUserInput is not asked, so timers go on under a
  // message box or a sub-dialog.
  if (m_timers.count(id)) OnTimer(id);
}
