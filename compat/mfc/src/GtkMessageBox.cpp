// The program's message boxes as GTK dialogs modal over the dialog on top (the box itself is the
// platform's GTK box, with the icon and buttons of its type).
#include "GtkSession.h"
#include "afxwin.h"

namespace {

int Show(HWND, const char* text, const char* caption, UINT type) {
  if (!mfc::StartGtk()) return 0;
  mfc::MessageBoxScope scope;
  return win32::ShowToolkitMessageBox(mfc::TopDialogWindow(), 0, text, caption, type);
}

}  // namespace

namespace mfc {

void InstallGtkMessageBoxes() { win32::SetMessageBoxPresenter(&Show); }

}  // namespace mfc
