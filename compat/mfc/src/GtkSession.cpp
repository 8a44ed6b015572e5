// GTK's start for the dialog classes, the windows' class and icons, and the modal window stack.
#include "GtkSession.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "afxwin.h"

namespace {

// Made on first use and never deleted, so the string outlives static destructors at exit; Stack()
// and the icon cache work the same way.
std::string& WindowClass() {
  static auto* c = new std::string;
  return *c;
}

std::vector<GtkWindow*>& Stack() {
  static auto* s = new std::vector<GtkWindow*>;
  return *s;
}

}  // namespace

namespace mfc {

void SetWindowClass(const char* windowClass) { WindowClass() = windowClass ? windowClass : ""; }

// Runs once and keeps its result: a failed start is not tried again, and a window class set later
// has no effect.
bool StartGtk() {
  static const bool ready = [] {
    if (!WindowClass().empty()) gdk_set_program_class(WindowClass().c_str());
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return ready;
}

// Null is cached too, so an id without a readable picture is looked up only once.
GdkPixbuf* IconPixbuf(UINT id) {
  static auto* cache = new std::map<UINT, GdkPixbuf*>;
  if (auto it = cache->find(id); it != cache->end()) return it->second;
  GdkPixbuf* picture = nullptr;
  if (const char* svg = FindIcon(id)) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_mime_type("image/svg+xml", nullptr);
    if (loader) {
      const bool written =
          gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(svg), std::strlen(svg), nullptr);
      // The close stands first in the test because a loader has to be closed before its last
      // unref, even after a failed write.
      if (gdk_pixbuf_loader_close(loader, nullptr) && written) {
        picture = gdk_pixbuf_loader_get_pixbuf(loader);
        // The loader owns the picture; this reference keeps it alive for the cache.
        if (picture) g_object_ref(picture);
      }
      g_object_unref(loader);
    }
  }
  (*cache)[id] = picture;
  return picture;
}

GtkWindow* TopDialogWindow() { return Stack().empty() ? nullptr : Stack().back(); }
void PushDialogWindow(GtkWindow* window) { Stack().push_back(window); }
// Removes the window wherever it stands, so dialogs may close out of order.
void PopDialogWindow(GtkWindow* window) {
  auto& s = Stack();
  s.erase(std::remove(s.begin(), s.end(), window), s.end());
}

}  // namespace mfc
