#pragma once
// What the GTK dialogs and message boxes of one process share: GTK's start, the windows' class and
// icons, and the stack of the dialog windows that run modally (the top one owns what opens next).
#include <gtk/gtk.h>

#include <windows.h>

namespace mfc {

// Starts GTK once; false when no display can be opened.
bool StartGtk();
// The picture of an icon resource (null when there is none or it cannot be read); owned by the cache.
GdkPixbuf* IconPixbuf(UINT id);
// The window of the dialog that runs modally on top, or null.
GtkWindow* TopDialogWindow();
void PushDialogWindow(GtkWindow* window);
void PopDialogWindow(GtkWindow* window);
// Shows the program's message boxes with GTK from now on.
void InstallGtkMessageBoxes();

}  // namespace mfc
