// Message boxes as GTK 3 dialogs: the desktop's fonts draw every text (Japanese too, which SDL's box
// cannot with the X server's core fonts), the icon of the box type beside it, the buttons of the type.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <string>

#include "win32/codepage.h"
#include "win32/msgbox.h"

namespace {

bool StartGtk() {
  // Once per process; a program of the dialog classes may have started it already.
  static const bool ready = gtk_init_check(nullptr, nullptr) != FALSE;
  return ready;
}

// The theme's picture of the box type; GTK's own message dialog no longer draws one.
const char* IconName(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return "dialog-error";
    case MB_ICONQUESTION:
      return "dialog-question";
    case MB_ICONEXCLAMATION:
      return "dialog-warning";
    case MB_ICONINFORMATION:
      return "dialog-information";
  }
  return nullptr;
}

// "はい(&Y)" in code page 932 as GTK's "はい(_Y)".
std::string ButtonText(int id) {
  std::string label = win32::Cp932ToUtf8(win32::ButtonLabel(id));
  for (char& c : label)
    if (c == '&') c = '_';
  return label;
}

void AddIcon(GtkWidget* box, UINT type) {
  const char* name = IconName(type);
  if (!name) return;
  // The message area sits in a row of the dialog; the icon goes before it, at its top.
  GtkWidget* row = gtk_widget_get_parent(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box)));
  if (!GTK_IS_BOX(row)) return;
  GtkWidget* icon = gtk_image_new_from_icon_name(name, GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(icon, GTK_ALIGN_START);
  gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(row), icon, 0);
  gtk_widget_show(icon);
}

// A box of one of the program's windows (drawn by another toolkit) stays above that window, also when
// it fills the screen.
void KeepAbove(GtkWidget* box, unsigned long x11Owner) {
  GdkDisplay* display = gdk_display_get_default();
  if (!x11Owner || !GDK_IS_X11_DISPLAY(display)) return;
  GdkWindow* owner = gdk_x11_window_foreign_new_for_display(display, x11Owner);
  if (!owner) return;
  gtk_widget_realize(box);
  gdk_window_set_transient_for(gtk_widget_get_window(box), owner);
  g_object_unref(owner);
}

}  // namespace

namespace win32 {

int ShowToolkitMessageBox(void* parent, unsigned long x11Owner, const char* text, const char* caption,
                          UINT type) {
  if (!StartGtk()) return 0;
  const MessageBoxButtons buttons = ButtonsOf(type);
  GtkWindow* owner = parent ? GTK_WINDOW(parent) : nullptr;
  GtkWidget* box = gtk_message_dialog_new(
      owner, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE, nullptr);
  // Plain text as the system's boxes show it (GTK's own text of a box is bold).
  gchar* plain = g_markup_escape_text(text, -1);
  gtk_message_dialog_set_markup(GTK_MESSAGE_DIALOG(box), plain);
  g_free(plain);
  gtk_window_set_title(GTK_WINDOW(box), caption);
  if (!owner) {
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    KeepAbove(box, x11Owner);
  }
  AddIcon(box, type);
  for (int id : buttons.ids) gtk_dialog_add_button(GTK_DIALOG(box), ButtonText(id).c_str(), id);
  gtk_dialog_set_default_response(GTK_DIALOG(box), buttons.defaultId);
  if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), buttons.defaultId))
    gtk_widget_grab_focus(button);
  const int pressed = gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  // Let the destroyed box leave the screen before the program goes on (or ends).
  while (gtk_events_pending()) gtk_main_iteration();
  // Esc or the close box: the box's Cancel (or No, Abort where it has none).
  return pressed > 0 ? pressed : buttons.closeId;
}

}  // namespace win32
