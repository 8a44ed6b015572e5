#pragma once
// The dialog classes of the application framework that the settings tool uses. A dialog is a model
// of its controls (text, check, enable, list items, slider position, focus, timers); while it runs
// modally a peer shows it: GTK 3 widgets when a display exists, or a test's script that acts as the
// user through the same User* calls the widgets make.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#define BN_CLICKED 0
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7
#define CBN_SELCHANGE 1
#define LBN_SELCHANGE 1

#define SW_HIDE 0
#define SW_SHOW 5

#define BST_UNCHECKED 0
#define BST_CHECKED 1

#define CB_ERR (-1)
#define LB_ERR (-1)

#define SC_CLOSE 0xF060
#define MF_SEPARATOR 0x0800
#define MF_STRING 0x0000

#define IDC_STATIC (-1)

namespace mfc {

enum class ControlKind {
  PushButton,
  DefPushButton,
  RadioButton,
  CheckBox,
  GroupBox,
  Static,
  Picture,
  Edit,
  ComboBox,
  ListBox,
  Slider,
  BitmapButton,
};

// Control styles that matter to the model.
enum : DWORD {
  kGroup = 1,      // starts a radio group
  kTabStop = 2,    // reached by Tab
  kNotify = 4,     // notifies focus changes
  kDisabled = 8,   // starts disabled
  kHidden = 16,    // starts hidden
  kMultiLine = 32  // edit: several lines, read-only
};

// One control of a dialog resource; positions and sizes in pixels.
struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;  // code page 932
  int x, y, width, height;
  DWORD style = 0;
};

// A dialog resource: its id, caption, client size and controls in their order (also the Tab order).
struct DialogTemplate {
  UINT id;
  const char* caption;
  int width, height;
  std::vector<ControlTemplate> controls;
};

// Dialog resources are registered by the program that owns them.
void RegisterDialogTemplate(const DialogTemplate* dialogTemplate);
const DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace mfc

class CDialog;
class CWnd;

namespace mfc {

// The run-time state of one control.
struct Control {
  ControlTemplate t;
  std::string text;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  std::vector<std::pair<std::string, DWORD_PTR>> items;
  int selection = -1;
  int rangeMin = 0, rangeMax = 100, position = 0;
  int picture = 0;  // bitmap resource shown by a picture control
  int mark = 0;     // mark value of a bitmap button
  std::unique_ptr<CWnd> wnd;
};

// A control as the toolkit shows it: its text as the widget holds it (UTF-8, mnemonic marks taken
// out), its place and size, and the size its contents need.
struct ShownControl {
  int id;
  std::string text;
  int x, y, width, height;
  int neededWidth, neededHeight;
};

// Shows a running dialog. The model tells it of every change it must reflect.
class DialogPeer {
 public:
  virtual ~DialogPeer() = default;
  virtual void ControlChanged(Control&) {}
  virtual void CaptionChanged() {}
  virtual void FocusChanged(int) {}
  // A timer of the dialog (or of a page it shows) was set (period > 0) or killed (0).
  virtual void TimerChanged(CDialog&, UINT_PTR, UINT) {}
  // Runs until EndDialog; returns nothing (the result is in the dialog).
  virtual void Run(CDialog& dialog) = 0;
  virtual void End() {}
  // The controls as shown, and the window's title (empty for a peer that shows nothing).
  virtual std::vector<ShownControl> Shown() const { return {}; }
  virtual std::string ShownTitle() const { return {}; }
};

// A test acts as the user of each dialog that runs modally, chosen by its resource id. Without a
// script for a dialog, the dialog is shown with GTK when a display exists; otherwise DoModal gives -1.
using ModalScript = std::function<void(CDialog&)>;
void SetModalScript(UINT dialogId, ModalScript script);
void ClearModalScripts();

// Icon resources of the program: SVG text by resource id.
void RegisterIcon(UINT id, const char* svg);
const char* FindIcon(UINT id);
// The class part of the windows' WM_CLASS (the desktop entry names it); set before the first dialog.
void SetWindowClass(const char* windowClass);

// While a message box of the program is up, no dialog takes the user's input.
class MessageBoxScope {
 public:
  MessageBoxScope();
  ~MessageBoxScope();
  MessageBoxScope(const MessageBoxScope&) = delete;
  MessageBoxScope& operator=(const MessageBoxScope&) = delete;
};

}  // namespace mfc

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return m_hWnd; }
  int GetDlgCtrlID() const { return m_nID; }
  CWnd* GetParent() const;

  // On a control: its own state; on a dialog: its caption.
  void SetWindowText(LPCSTR text);
  std::string GetWindowText() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  CWnd* SetFocus();
  void Invalidate(BOOL erase = TRUE);

  CWnd* GetDlgItem(int id) const;
  void SetDlgItemText(int id, LPCSTR text);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last) const;
  // Child control whose text is exactly the given one; nullptr when none.
  CWnd* FindChildByText(LPCSTR text) const;

  int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused);
  BOOL KillTimer(UINT_PTR id);

  // Only a dialog gets the handles below.
  CDialog* Dialog() const { return m_pDialog; }

 protected:
  friend class CDialog;
  HWND m_hWnd = nullptr;
  CDialog* m_pDialog = nullptr;  // the dialog of a control, or the dialog itself
  int m_nID = 0;                 // 0 for the dialog
  mfc::Control* Self() const;
};

class CButton : public CWnd {
 public:
  void SetCheck(int check) { CheckDlgButton(m_nID, check); }
  int GetCheck() const { return IsDlgButtonChecked(m_nID); }
};
class CStatic : public CWnd {
 public:
  // Shows a bitmap resource (0 for none).
  void SetBitmapResource(int bitmap);
  int GetBitmapResource() const;
};
class CEdit : public CWnd {};

class CComboBox : public CWnd {
 public:
  int AddString(LPCSTR text);
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void ResetContent();
  std::string GetLBText(int index) const;
};
class CListBox : public CComboBox {};

class CSliderCtrl : public CWnd {
 public:
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
  void SetPos(int position);
  int GetPos() const;
  int GetRangeMin() const;
  int GetRangeMax() const;
};

// An owner-drawn button that shows one of four bitmaps.
class CBitmapButton : public CButton {
 public:
  BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focus = 0, UINT disabled = 0);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  void SizeToContent() {}
  // The mark value drawn by the button (see the dialog that uses it); repaints.
  void SetMarkValue(int mark);
  int GetMarkValue() const;
  // The bitmap the button draws now.
  void ShowBitmap(UINT bitmap);
  UINT m_bitmaps[4] = {0, 0, 0, 0};
};

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  void EndDialog(int result);
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // Commands and notifications of the controls; TRUE when handled. Unhandled 1 and 2 end the dialog.
  virtual BOOL OnCommand(int id, int code) {
    (void)id;
    (void)code;
    return FALSE;
  }
  virtual void OnTimer(UINT_PTR id) { (void)id; }
  virtual void OnSysCommand(UINT id) {
    if (id == SC_CLOSE) EndDialog(IDCANCEL);
  }
  virtual void OnDestroy() {}
  // The button Enter presses when the focus is not on a push button.
  virtual int DefaultButtonId() const;

  UINT TemplateId() const { return m_nIDD; }
  bool IsRunning() const { return m_running; }
  INT_PTR Result() const { return m_result; }
  // Adds an entry to the system menu (separator when text is null).
  void AppendSystemMenu(UINT command, LPCSTR text);
  const std::vector<std::pair<UINT, std::string>>& SystemMenu() const { return m_systemMenu; }
  void GotoDlgCtrl(CWnd* control);
  void NextDlgCtrl();
  int FocusedId() const { return m_focus; }
  // The dialog's icon (large and small are one picture here).
  void SetIcon(HICON icon, BOOL big);
  UINT IconId() const { return m_icon; }

  // What the user does, as a toolkit peer or a test reports it. A dialog under a modal dialog it
  // started, or under a message box, takes none of it, as an owner disabled by its modal child.
  void UserClick(int id);
  void UserSelect(int id, int index);
  void UserSlide(int id, int position);
  void UserFocus(int id);
  void UserSystemCommand(UINT id);
  // Enter (VK_RETURN) presses the focused push button or the default button; Esc (VK_ESCAPE) is
  // Cancel, unless the Cancel button is disabled or hidden.
  void UserKey(UINT key);
  void UserTimer(UINT_PTR id);
  bool TakesUserInput() const;
  // Every running timer, with its period.
  const std::map<UINT_PTR, UINT>& Timers() const { return m_timers; }

  mfc::Control* Find(int id) const;
  std::vector<mfc::Control*> Controls() const;
  const std::string& Caption() const { return m_caption; }
  void SetCaption(const std::string& caption);
  mfc::DialogPeer* Peer() const { return m_peer; }
  void NotifyChanged(mfc::Control& control);
  // The dialog that runs modally and was started last (the one that has the keyboard).
  static CDialog* Active();

 protected:
  // Builds the controls from the resource; false when there is none.
  bool Create();
  void Destroy();
  void Dispatch(int id, int code);
  // The focus moved by the program (not the user): also while the dialog is blocked.
  void MoveFocus(int id);
  // The dialog that runs modally for this one: a page's sheet, else the dialog itself.
  virtual const CDialog* ModalDialog() const { return this; }

  UINT m_nIDD;
  CWnd* m_pParentWnd;
  bool m_created = false;
  bool m_running = false;
  INT_PTR m_result = -1;
  std::string m_caption;
  std::vector<std::unique_ptr<mfc::Control>> m_controls;
  std::map<UINT_PTR, UINT> m_timers;
  std::vector<std::pair<UINT, std::string>> m_systemMenu;
  int m_focus = 0;
  UINT m_icon = 0;
  mfc::DialogPeer* m_peer = nullptr;
  CDialog* m_previousActive = nullptr;

  friend class CWnd;
  friend class CPropertySheet;
};

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp() = default;
  virtual BOOL InitInstance() { return FALSE; }
  virtual int ExitInstance() { return 0; }
  // The framework's run: InitInstance, then ExitInstance's code (an application that returns TRUE
  // would run its message loop; ours never does).
  int Run(int argc, char** argv);
  void Enable3dControls() {}
  // An icon resource (RegisterIcon); null when there is none.
  HICON LoadIcon(UINT id) const;
  CWnd* m_pMainWnd = nullptr;
  int __argc = 0;
  char** __argv = nullptr;
};
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
int AfxMessageBox(LPCSTR text, UINT type = MB_OK);

namespace mfc {
// The GTK peer; null when no display can be opened.
std::unique_ptr<DialogPeer> MakeGtkPeer();
}  // namespace mfc
