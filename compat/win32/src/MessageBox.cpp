// Message boxes with the buttons of their type: a toolkit's presenter, SDL's box, or standard error.
#include <SDL.h>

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

HookSlot& Slot() {
  static auto* slot = new HookSlot;
  return *slot;
}

// SDL's box has no mnemonics: "はい(&Y)" shows as "はい".
std::string PlainLabel(int id) {
  std::string label = win32::Cp932ToUtf8(win32::ButtonLabel(id));
  if (const std::size_t open = label.find("(&"); open != std::string::npos) label.erase(open);
  return label;
}

int ShowWithSdl(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      flags = SDL_MESSAGEBOX_ERROR;
      break;
    case MB_ICONEXCLAMATION:
      flags = SDL_MESSAGEBOX_WARNING;
      break;
  }
  const win32::MessageBoxButtons buttons = win32::ButtonsOf(type);
  std::vector<std::string> labels;
  for (int id : buttons.ids) labels.push_back(PlainLabel(id));
  std::vector<SDL_MessageBoxButtonData> data;
  for (std::size_t i = 0; i < buttons.ids.size(); ++i) {
    Uint32 f = 0;
    if (buttons.ids[i] == buttons.defaultId) f |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (buttons.ids[i] == buttons.closeId) f |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({f, buttons.ids[i], labels[i].c_str()});
  }
  const SDL_MessageBoxData box{flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                               win32::detail::SdlWindowOf(owner),
                               caption.c_str(),
                               text.c_str(),
                               static_cast<int>(data.size()),
                               data.data(),
                               nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return 0;
  return pressed > 0 ? pressed : buttons.closeId;
}

}  // namespace

namespace win32 {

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
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  b.defaultId = b.ids[index < b.ids.size() ? index : 0];
  b.closeId = b.ids.back();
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
    if (Slot().hook) return Slot().hook(owner, t, c, type);
    presenter = Slot().presenter;
  }
  const std::string utf8Text = win32::Cp932ToUtf8(t);
  const std::string utf8Caption = win32::Cp932ToUtf8(c);
  if (presenter)
    if (const int pressed = presenter(owner, utf8Text.c_str(), utf8Caption.c_str(), type)) return pressed;
  if (win32::detail::HasRealDisplay())
    if (const int pressed = ShowWithSdl(owner, utf8Text, utf8Caption, type)) return pressed;
  // Nobody can answer: the text is said, and the box answers as Enter would.
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  return win32::ButtonsOf(type).defaultId;
}
