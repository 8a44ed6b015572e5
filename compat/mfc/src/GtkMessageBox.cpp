// The program's message boxes as GTK dialogs: the buttons of the box type, modal over the dialog on
// top, Enter on the default button.
#include "GtkSession.h"
#include "GtkText.h"
#include "afxwin.h"

namespace {

GtkMessageType TypeOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION:
      return GTK_MESSAGE_QUESTION;
    case MB_ICONEXCLAMATION:
      return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION:
      return GTK_MESSAGE_INFO;
  }
  return GTK_MESSAGE_OTHER;
}

int Show(HWND, const char* text, const char* caption, UINT type) {
  if (!mfc::StartGtk()) return 0;
  const win32::MessageBoxButtons buttons = win32::ButtonsOf(type);
  GtkWindow* parent = mfc::TopDialogWindow();
  GtkWidget* box = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), TypeOf(type),
      GTK_BUTTONS_NONE, "%s", text);
  gtk_window_set_title(GTK_WINDOW(box), caption);
  if (!parent) gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  for (int id : buttons.ids)
    gtk_dialog_add_button(GTK_DIALOG(box), mfc::GtkText(win32::ButtonLabel(id), true).c_str(), id);
  gtk_dialog_set_default_response(GTK_DIALOG(box), buttons.defaultId);
  if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), buttons.defaultId))
    gtk_widget_grab_focus(button);
  int pressed;
  {
    mfc::MessageBoxScope scope;
    pressed = gtk_dialog_run(GTK_DIALOG(box));
  }
  gtk_widget_destroy(box);
  // Esc or the close box: the box's Cancel (or No, Abort where it has none).
  return pressed > 0 ? pressed : buttons.closeId;
}

}  // namespace

namespace mfc {

void InstallGtkMessageBoxes() { win32::SetMessageBoxPresenter(&Show); }

}  // namespace mfc
