// Message boxes with the buttons of their type: a toolkit's presenter, a GTK dialog, or standard error.
#include <cstdio>
#include <mutex>
#include <string>

#include "WindowLayer.h"
#include "win32/codepage.h"
#include "win32/msgbox.h"

namespace {

struct HookSlot {
  std::mutex lock;
  win32::MessageBoxHook hook;
  win32::MessageBoxPresenter presenter;
};

// Never deleted, so a message box shown during static destruction still finds its slot.
HookSlot& Slot() {
  static auto* slot = new HookSlot;
  return *slot;
}

}  // namespace

namespace win32 {

// Lists the buttons in display order and picks the ids for Enter and for closing the box. An
// unknown type gets a single OK.
MessageBoxButtons ButtonsOf(UINT type) {
  MessageBoxButtons b;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      b.ids = {IDOK, IDCANCEL};
      break;
    case MB_ABORTRETRYIGNORE:
      b.ids = {IDABORT, IDRETRY, IDIGNORE};
      break;
    case MB_YESNOCANCEL:
      b.ids = {IDYES, IDNO, IDCANCEL};
      break;
    case MB_YESNO:
      b.ids = {IDYES, IDNO};
      break;
    case MB_RETRYCANCEL:
      b.ids = {IDRETRY, IDCANCEL};
      break;
    default:
      b.ids = {IDOK};
      break;
  }
  // The default-button bits become an index: MB_DEFBUTTON2 is 0x100, giving 1. An index past the
  // end falls back to the first button, so MB_YESNO with MB_DEFBUTTON3 defaults to IDYES.
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  b.defaultId = b.ids[index < b.ids.size() ? index : 0];
  b.closeId = b.ids.back();
  // Closing normally means the last button, but for MB_ABORTRETRYIGNORE that would be IDIGNORE, so
  // IDABORT is set instead.
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
      b.closeId = IDNO;
      break;
    case MB_ABORTRETRYIGNORE:
      b.closeId = IDABORT;
      break;
  }
  return b;
}

// The ampersand marks the access key in the Windows manner. An unknown id gives an empty string,
// not null.
const char* ButtonLabel(int id) {
  switch (id) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "キャンセル";
    case IDABORT:
      return "中止(&A)";
    case IDRETRY:
      return "再試行(&R)";
    case IDIGNORE:
      return "無視(&I)";
    case IDYES:
      return "はい(&Y)";
    case IDNO:
      return "いいえ(&N)";
  }
  return "";
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  std::lock_guard<std::mutex> lock(Slot().lock);
  Slot().presenter = std::move(presenter);
}

bool HasDisplay() { return detail::HasRealDisplay(); }

void SetMessageBoxHookForTest(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(Slot().lock);
  Slot().hook = std::move(hook);
}

}  // namespace win32

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "Error";
  win32::MessageBoxPresenter presenter;
  {
    std::lock_guard<std::mutex> lock(Slot().lock);
    // The hook receives the text before conversion from code page 932. It runs with the slot's
    // lock held, so it must not call MessageBoxA or the setters.
    if (Slot().hook) return Slot().hook(owner, t, c, type);
    // Copied so that the presenter runs after the lock is released; a box may stay open for long.
    presenter = Slot().presenter;
  }
  const std::string utf8Text = win32::Cp932ToUtf8(t);
  const std::string utf8Caption = win32::Cp932ToUtf8(c);
  // A result of 0 means the presenter could not show the box, and the next way is tried.
  if (presenter)
    if (const int pressed = presenter(owner, utf8Text.c_str(), utf8Caption.c_str(), type)) return pressed;
  if (win32::detail::HasRealDisplay())
    if (const int pressed = win32::ShowToolkitMessageBox(nullptr, win32::detail::X11WindowOf(owner),
                                                         utf8Text.c_str(), utf8Caption.c_str(), type))
      return pressed;
  // Nobody can answer: the text is said, and the box answers as Enter would.
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  return win32::ButtonsOf(type).defaultId;
}
