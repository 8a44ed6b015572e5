// Shows a dialog model with GTK 3: one window, its controls placed at their resource positions, a
// nested main loop until the dialog ends. Widget signals become the model's User* calls. A dialog
// started from another one is modal over it; a system menu shows as a menu bar.
#include <gtk/gtk.h>

#include <map>

#include "GtkSession.h"
#include "GtkText.h"
#include "afxdlgs.h"
#include "win32/process.h"

namespace {

using mfc::GtkText;

// The text a widget holds, as the user sees it (mnemonic marks taken out).
std::string WidgetText(GtkWidget* w) {
  // The order of the tests matters: frames, combo boxes and scrolled windows are bins too, so the
  // plain bin case comes last. Buttons reach it, and their text is read from the label inside; a
  // button with no child gives an empty string.
  if (GTK_IS_LABEL(w)) return gtk_label_get_text(GTK_LABEL(w));
  if (GTK_IS_FRAME(w)) {
    GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(w));
    return label ? WidgetText(label) : std::string();
  }
  if (GTK_IS_COMBO_BOX_TEXT(w)) {
    gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(w));
    std::string out = text ? text : "";
    g_free(text);
    return out;
  }
  if (GTK_IS_SCROLLED_WINDOW(w)) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(w))));
    GtkTextIter begin, end;
    gtk_text_buffer_get_bounds(buffer, &begin, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &begin, &end, FALSE);
    std::string out = text ? text : "";
    g_free(text);
    return out;
  }
  if (GTK_IS_BIN(w) && gtk_bin_get_child(GTK_BIN(w))) return WidgetText(gtk_bin_get_child(GTK_BIN(w)));
  return {};
}

class GtkPeer : public mfc::DialogPeer {
 public:
  ~GtkPeer() override {
    // Timers go first, as their ticks hold pointers to this peer and its dialog. The window is
    // destroyed here and not at the end of Run, so it is still there while CDialog::Destroy runs
    // OnDestroy. If Run was never called, there is no window to remove.
    for (auto& [key, source] : timers_) g_source_remove(source);
    if (window_) {
      mfc::PopDialogWindow(GTK_WINDOW(window_));
      gtk_widget_destroy(window_);
    }
  }

  void Run(CDialog& dialog) override {
    dialog_ = &dialog;
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    // A dialog started from another one blocks it until it ends, as a modal dialog disables its owner.
    if (GtkWindow* owner = mfc::TopDialogWindow()) {
      gtk_window_set_transient_for(GTK_WINDOW(window_), owner);
      gtk_window_set_modal(GTK_WINDOW(window_), TRUE);
      gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
      gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    }
    // Pushed only after the owner was looked up above; done earlier, the window would be found as
    // its own owner.
    mfc::PushDialogWindow(GTK_WINDOW(window_));
    g_signal_connect(window_, "delete-event", G_CALLBACK(&GtkPeer::OnDelete), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(&GtkPeer::OnKey), this);
    // Changes made in OnInitDialog, before there was a window, appear now, since Build reads the
    // whole model.
    Build();
    // Shown, raised and given the keyboard, as a modal dialog comes up over its owner.
    gtk_window_present(GTK_WINDOW(window_));
    loop_ = g_main_loop_new(nullptr, FALSE);
    // The window is up: a parent that waits for us to be ready for input may go on.
    g_idle_add(
        [](gpointer) -> gboolean {
          win32::SignalInputIdle();
          return G_SOURCE_REMOVE;
        },
        nullptr);
    // End can only quit a loop that is running. A dialog ended before this point is caught by this
    // test; otherwise the loop would start after its one request to stop had passed.
    if (dialog.IsRunning()) g_main_loop_run(loop_);
    g_main_loop_unref(loop_);
    loop_ = nullptr;
  }

  void End() override {
    if (loop_ && g_main_loop_is_running(loop_)) g_main_loop_quit(loop_);
  }

  void CaptionChanged() override {
    if (!window_) return;
    // A wizard's page changed: show the new page's controls.
    if (dynamic_cast<CPropertySheet*>(dialog_)) Build();
    ApplyTitleAndIcon();
  }

  void ControlChanged(mfc::Control& c) override {
    auto it = widgets_.find(&c);
    // A control without a widget, before Run or on a wizard page not shown, is skipped: Build
    // reads its state when it comes up.
    if (it == widgets_.end()) return;
    // Setting a widget makes GTK emit the same signals as the user does. The flag makes the
    // handlers ignore them; without it a change in the model would come back as a new user action.
    updating_ = true;
    Apply(c, it->second);
    updating_ = false;
  }

  // A page and its sheet may use the same id, so the control must also belong to the dialog whose
  // focus counts now. The flag keeps the grab from being reported back as the user's move.
  void FocusChanged(int id) override {
    for (auto& [control, widget] : widgets_)
      if (control->t.id == id && OwnerOf(control) == FocusOwner()) {
        updating_ = true;
        gtk_widget_grab_focus(widget);
        updating_ = false;
      }
  }

  void TimerChanged(CDialog& dialog, UINT_PTR id, UINT period) override {
    const auto key = std::make_pair(&dialog, id);
    // Setting a timer that exists replaces it, so at most one source runs per dialog and id.
    // Period 0 only removes, which is how CDialog::Destroy stops the timers.
    if (auto it = timers_.find(key); it != timers_.end()) {
      g_source_remove(it->second);
      timers_.erase(it);
    }
    if (period == 0) return;
    // Owned by the GLib source: the destroy function passed below frees it when the source is
    // removed.
    auto* tick = new Tick{this, &dialog, id};
    // A timer message comes only when nothing else waits: below GTK's redraw, so a dialog that polls
    // every few milliseconds never keeps its window from being painted.
    timers_[key] = g_timeout_add_full(G_PRIORITY_DEFAULT_IDLE, period, &GtkPeer::OnTick, tick,
                                      [](gpointer p) { delete static_cast<Tick*>(p); });
  }

  // Entries come in the order of the control addresses, not of the template, so look them up by
  // id. The last two numbers are the minimum size GTK asks for, which takes in the size request
  // set in AddControls.
  std::vector<mfc::ShownControl> Shown() const override {
    std::vector<mfc::ShownControl> out;
    for (auto& [control, widget] : widgets_) {
      GtkAllocation a;
      gtk_widget_get_allocation(widget, &a);
      int width = 0, height = 0;
      gtk_widget_get_preferred_width(widget, &width, nullptr);
      gtk_widget_get_preferred_height(widget, &height, nullptr);
      out.push_back({control->t.id, WidgetText(widget), a.x, a.y, a.width, a.height, width, height});
    }
    return out;
  }

  std::string ShownTitle() const override {
    const char* title = window_ ? gtk_window_get_title(GTK_WINDOW(window_)) : nullptr;
    return title ? title : "";
  }

 private:
  struct Tick {
    GtkPeer* peer;
    CDialog* dialog;
    UINT_PTR id;
  };
  // Handed to GTK as a raw pointer, so it must live as long as the widget; links_ holds it. The
  // dialog is kept because a widget may belong to the page and not to the sheet.
  struct Link {
    GtkPeer* peer;
    CDialog* dialog;
    mfc::Control* control;
  };
  struct MenuLink {
    GtkPeer* peer;
    UINT command;
  };

  // Null for a plain dialog, which is how the callers tell it from a wizard, and also when the
  // sheet returns no page.
  CDialog* ActivePage() const {
    auto* sheet = dynamic_cast<CPropertySheet*>(dialog_);
    return sheet ? sheet->GetActivePage() : nullptr;
  }
  // Page controls take the focus of the page; the sheet's buttons that of the sheet.
  CDialog* FocusOwner() const { return ActivePage() ? ActivePage() : dialog_; }
  // Compares addresses and not ids, since page and sheet may share an id.
  CDialog* OwnerOf(mfc::Control* c) const {
    CDialog* page = ActivePage();
    if (page)
      for (mfc::Control* pc : page->Controls())
        if (pc == c) return page;
    return dialog_;
  }

  void ApplyTitleAndIcon() {
    CDialog* page = ActivePage();
    const std::string& caption = page && !page->Caption().empty() ? page->Caption() : dialog_->Caption();
    gtk_window_set_title(GTK_WINDOW(window_), GtkText(caption).c_str());
    if (GdkPixbuf* icon = mfc::IconPixbuf(dialog_->IconId())) {
      gtk_window_set_icon(GTK_WINDOW(window_), icon);
      // Every later window of the program (sub-dialogs, message boxes) carries it too.
      gtk_window_set_default_icon(icon);
    }
  }

  void Build() {
    // The old widgets are destroyed before links_ and menuLinks_ are cleared, because their signal
    // handlers hold raw pointers to those entries.
    if (GtkWidget* old = gtk_bin_get_child(GTK_BIN(window_))) gtk_widget_destroy(old);
    widgets_.clear();
    links_.clear();
    menuLinks_.clear();
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window_), column);
    if (GtkWidget* bar = BuildSystemMenu()) gtk_box_pack_start(GTK_BOX(column), bar, FALSE, FALSE, 0);
    fixed_ = gtk_fixed_new();
    gtk_box_pack_start(GTK_BOX(column), fixed_, TRUE, TRUE, 0);
    const mfc::DialogTemplate* t = mfc::FindDialogTemplate(dialog_->TemplateId());
    if (t) gtk_widget_set_size_request(fixed_, t->width, t->height);
    ApplyTitleAndIcon();
    // The page's controls and the sheet's share one fixed area, so both are placed from the same
    // origin.
    if (CDialog* page = ActivePage()) AddControls(*page);
    AddControls(*dialog_);
    gtk_widget_show_all(column);
    // Hidden controls stay hidden after the column is shown.
    for (auto& [control, widget] : widgets_) gtk_widget_set_visible(widget, control->visible);
  }

  // The system menu's own entries (the About box): a GTK window has no system menu of ours, so
  // they are a menu at the top of the window, behind the program's icon (F10 opens it).
  GtkWidget* BuildSystemMenu() {
    bool any = false;
    for (auto& [command, text] : dialog_->SystemMenu()) any = any || !text.empty();
    if (!any) return nullptr;
    GtkWidget* menu = gtk_menu_new();
    // An entry without text is a separator. It is only remembered here and drawn before the next
    // item, so leading, trailing and doubled ones vanish: empty, About, empty, empty, Help gives
    // About, separator, Help.
    bool separator = false;
    for (auto& [command, text] : dialog_->SystemMenu()) {
      if (text.empty()) {
        separator = gtk_container_get_children(GTK_CONTAINER(menu)) != nullptr;
        continue;
      }
      if (separator) gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
      separator = false;
      GtkWidget* item = gtk_menu_item_new_with_mnemonic(GtkText(text, true).c_str());
      menuLinks_.push_back(std::make_unique<MenuLink>(MenuLink{this, command}));
      g_signal_connect(item, "activate", G_CALLBACK(&GtkPeer::OnMenu), menuLinks_.back().get());
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    GtkWidget* top = gtk_menu_item_new();
    GdkPixbuf* icon = mfc::IconPixbuf(dialog_->IconId());
    GtkWidget* face = nullptr;
    if (icon) {
      GdkPixbuf* small = gdk_pixbuf_scale_simple(icon, 16, 16, GDK_INTERP_BILINEAR);
      face = gtk_image_new_from_pixbuf(small);
      g_object_unref(small);
    } else {
      face = gtk_label_new("\xE2\x89\xA1");  // three bars
    }
    gtk_container_add(GTK_CONTAINER(top), face);
    gtk_widget_set_name(top, "system-menu");
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    GtkWidget* bar = gtk_menu_bar_new();
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    return bar;
  }

  void AddControls(CDialog& owner) {
    GSList* group = nullptr;
    for (mfc::Control* c : owner.Controls()) {
      GtkWidget* w = nullptr;
      // Connected below by raw address; moving the unique_ptr into links_ at the end leaves that
      // address unchanged.
      auto link = std::make_unique<Link>(Link{this, &owner, c});
      switch (c->t.kind) {
        case mfc::ControlKind::PushButton:
        case mfc::ControlKind::DefPushButton:
          w = gtk_button_new_with_mnemonic("");
          g_signal_connect(w, "clicked", G_CALLBACK(&GtkPeer::OnClicked), link.get());
          break;
        case mfc::ControlKind::BitmapButton:
          w = gtk_button_new();
          g_signal_connect(w, "clicked", G_CALLBACK(&GtkPeer::OnClicked), link.get());
          break;
        case mfc::ControlKind::RadioButton:
          // kGroup starts a new group; a radio button without it joins the one before. The list
          // must be fetched again after each button, because adding a button gives it a new head.
          if (c->t.style & mfc::kGroup) group = nullptr;
          w = gtk_radio_button_new_with_mnemonic(group, "");
          group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(w));
          g_signal_connect(w, "clicked", G_CALLBACK(&GtkPeer::OnToggleClicked), link.get());
          break;
        case mfc::ControlKind::CheckBox:
          w = gtk_check_button_new_with_mnemonic("");
          g_signal_connect(w, "clicked", G_CALLBACK(&GtkPeer::OnToggleClicked), link.get());
          break;
        case mfc::ControlKind::GroupBox:
          w = gtk_frame_new(nullptr);
          gtk_frame_set_label_widget(GTK_FRAME(w), gtk_label_new(""));
          break;
        case mfc::ControlKind::Static:
        case mfc::ControlKind::Picture:
          w = gtk_label_new("");
          gtk_label_set_xalign(GTK_LABEL(w), 0.0f);
          gtk_label_set_line_wrap(GTK_LABEL(w), TRUE);
          break;
        // The widget kept for an edit is the scrolled window; Apply and WidgetText go through it
        // to the text view inside. The view is read-only, so no signal carries text back to the
        // model.
        case mfc::ControlKind::Edit: {
          GtkWidget* view = gtk_text_view_new();
          gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
          gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_CHAR);
          w = gtk_scrolled_window_new(nullptr, nullptr);
          gtk_container_add(GTK_CONTAINER(w), view);
          break;
        }
        case mfc::ControlKind::ComboBox:
        case mfc::ControlKind::ListBox:
          w = gtk_combo_box_text_new();
          g_signal_connect(w, "changed", G_CALLBACK(&GtkPeer::OnComboChanged), link.get());
          break;
        case mfc::ControlKind::Slider:
          // The range is a placeholder, replaced by the control's own as soon as Apply runs.
          w = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
          gtk_scale_set_digits(GTK_SCALE(w), 0);
          g_signal_connect(w, "value-changed", G_CALLBACK(&GtkPeer::OnSlide), link.get());
          break;
      }
      // Controls without kNotify do not report being focused, so m_focus in the model can lag
      // behind the GTK focus; OnKey makes up for that before Enter.
      if (c->t.style & mfc::kNotify)
        g_signal_connect(w, "focus-in-event", G_CALLBACK(&GtkPeer::OnFocusIn), link.get());
      // A minimum and not a fixed size: a widget whose text needs more room grows past it.
      gtk_widget_set_size_request(w, c->t.width, c->t.height);
      gtk_widget_set_name(w, ("ctl" + std::to_string(c->t.id)).c_str());
      gtk_fixed_put(GTK_FIXED(fixed_), w, c->t.x, c->t.y);
      widgets_[c] = w;
      updating_ = true;
      Apply(*c, w);
      updating_ = false;
      links_.push_back(std::move(link));
    }
  }

  // Writes the whole state every time, whatever changed. Callers must have updating_ set, since
  // several of these calls emit signals that are connected to the handlers below.
  void Apply(mfc::Control& c, GtkWidget* w) {
    gtk_widget_set_sensitive(w, c.enabled);
    gtk_widget_set_visible(w, c.visible);
    switch (c.t.kind) {
      case mfc::ControlKind::PushButton:
      case mfc::ControlKind::DefPushButton:
        gtk_button_set_label(GTK_BUTTON(w), GtkText(c.text, true).c_str());
        gtk_button_set_use_underline(GTK_BUTTON(w), TRUE);
        break;
      case mfc::ControlKind::BitmapButton: {
        // The marker's bitmap shows as its colour: blue, yellow or red.
        const char* colour = c.picture == 190 ? "red" : c.picture == 191 ? "yellow" : "blue";
        GtkCssProvider* css = gtk_css_provider_new();
        const std::string rule = std::string("button { background: ") + colour +
                                 "; min-width: 8px; min-height: 8px; padding: 0; }";
        gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
        gtk_style_context_add_provider(gtk_widget_get_style_context(w), GTK_STYLE_PROVIDER(css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(css);
        break;
      }
      case mfc::ControlKind::RadioButton:
      case mfc::ControlKind::CheckBox:
        gtk_button_set_label(GTK_BUTTON(w), GtkText(c.text, true).c_str());
        gtk_button_set_use_underline(GTK_BUTTON(w), TRUE);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), c.checked);
        break;
      case mfc::ControlKind::GroupBox:
        gtk_label_set_text_with_mnemonic(GTK_LABEL(gtk_frame_get_label_widget(GTK_FRAME(w))),
                                         GtkText(c.text, true).c_str());
        break;
      case mfc::ControlKind::Static:
        gtk_label_set_text_with_mnemonic(GTK_LABEL(w), GtkText(c.text, true).c_str());
        break;
      case mfc::ControlKind::Picture: {
        // Pictures are drawn as the name of what they show.
        const std::string name = c.picture == 166   ? "[ キーボード ]"
                                 : c.picture == 167 ? "[ ゲームパッド ]"
                                 : c.picture        ? "[ " + std::to_string(c.picture) + " ]"
                                                    : c.text;
        // Set without mnemonics, as this is plain text. Picture 5 shows as [ 5 ], and 0 falls back
        // to the control's own text.
        gtk_label_set_text(GTK_LABEL(w), GtkText(name).c_str());
        break;
      }
      case mfc::ControlKind::Edit: {
        GtkWidget* view = gtk_bin_get_child(GTK_BIN(w));
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), GtkText(c.text).c_str(), -1);
        break;
      }
      case mfc::ControlKind::ComboBox:
      case mfc::ControlKind::ListBox:
        // The list is rebuilt from the model. The selection comes last, because its row must exist
        // by then; -1 leaves no row active.
        gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(w));
        for (auto& [item, data] : c.items)
          gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(w), GtkText(item).c_str());
        gtk_combo_box_set_active(GTK_COMBO_BOX(w), c.selection);
        break;
      case mfc::ControlKind::Slider:
        // GTK needs a maximum above the minimum, so 0 to 0 becomes 0 to 1. The range comes before
        // the value, which GTK clamps to it.
        gtk_range_set_range(GTK_RANGE(w), c.rangeMin, c.rangeMax > c.rangeMin ? c.rangeMax : c.rangeMin + 1);
        gtk_range_set_value(GTK_RANGE(w), c.position);
        break;
    }
  }

  // The control of a focused widget (or of the widget it is part of), or null.
  mfc::Control* ControlOf(GtkWidget* w) const {
    // Focus often sits on an inner part, such as the text view inside an edit's scrolled window,
    // so the search climbs to the nearest ancestor in widgets_. A null widget gives null.
    for (; w; w = gtk_widget_get_parent(w))
      for (auto& [control, widget] : widgets_)
        if (widget == w) return control;
    return nullptr;
  }

  static void OnClicked(GtkWidget*, Link* l) {
    if (!l->peer->updating_) l->dialog->UserClick(l->control->t.id);
  }
  static void OnToggleClicked(GtkWidget* w, Link* l) {
    if (l->peer->updating_) return;
    const bool active = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
    // A radio button that GTK turned off because another was turned on is not a click.
    if (l->control->t.kind == mfc::ControlKind::RadioButton && !active) return;
    // GTK has already flipped the widget, while the model flips its own state. If UserClick
    // refused, say because a message box is open, ControlChanged puts the widget back.
    l->dialog->UserClick(l->control->t.id);
    // The model decides: show what it holds.
    l->peer->ControlChanged(*l->control);
  }
  static void OnComboChanged(GtkWidget* w, Link* l) {
    if (l->peer->updating_) return;
    l->dialog->UserSelect(l->control->t.id, gtk_combo_box_get_active(GTK_COMBO_BOX(w)));
    l->peer->ControlChanged(*l->control);
  }
  static void OnSlide(GtkWidget* w, Link* l) {
    if (l->peer->updating_) return;
    l->dialog->UserSlide(l->control->t.id, static_cast<int>(gtk_range_get_value(GTK_RANGE(w)) + 0.5));
    l->peer->ControlChanged(*l->control);
  }
  static gboolean OnFocusIn(GtkWidget*, GdkEvent*, Link* l) {
    if (!l->peer->updating_) l->dialog->UserFocus(l->control->t.id);
    return FALSE;
  }
  static void OnMenu(GtkWidget*, MenuLink* m) { m->peer->dialog_->UserSystemCommand(m->command); }
  static gboolean OnDelete(GtkWidget*, GdkEvent*, GtkPeer* p) {
    // Whether the dialog closes is up to OnSysCommand. TRUE below keeps GTK from destroying the
    // window; if the dialog ends, the loop quits and the destructor removes it.
    p->dialog_->UserSystemCommand(SC_CLOSE);
    return TRUE;
  }
  static gboolean OnKey(GtkWidget*, GdkEventKey* e, GtkPeer* p) {
    // Caps Lock and Num Lock are not in the mask, so they do not stop these keys from working.
    // Returning TRUE keeps a handled key from the focused widget.
    const bool alone = (e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK)) == 0;
    if (e->keyval == GDK_KEY_Escape && alone) {
      p->dialog_->UserKey(VK_ESCAPE);
      return TRUE;
    }
    if ((e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter || e->keyval == GDK_KEY_ISO_Enter) &&
        alone) {
      // The model presses the focused push button or the default one; a check box keeps its state.
      // (a wizard page's control is none of the sheet's buttons: Enter goes to the default there).
      mfc::Control* focused = p->ControlOf(gtk_window_get_focus(GTK_WINDOW(p->window_)));
      // Tells the model the real focus first. Id 0 is passed when the focus is on no control of
      // this dialog, so UserKey turns to the default button: with focus in a page's edit box,
      // Enter presses the sheet's default button.
      p->dialog_->UserFocus(focused && p->OwnerOf(focused) == p->dialog_ ? focused->t.id : 0);
      p->dialog_->UserKey(VK_RETURN);
      return TRUE;
    }
    return FALSE;
  }
  static gboolean OnTick(gpointer data) {
    auto* t = static_cast<Tick*>(data);
    t->dialog->UserTimer(t->id);
    // Repeats until TimerChanged or the destructor removes the source.
    return G_SOURCE_CONTINUE;
  }

  CDialog* dialog_ = nullptr;
  GtkWidget* window_ = nullptr;
  GtkWidget* fixed_ = nullptr;
  GMainLoop* loop_ = nullptr;
  bool updating_ = false;
  std::map<mfc::Control*, GtkWidget*> widgets_;
  std::vector<std::unique_ptr<Link>> links_;
  std::vector<std::unique_ptr<MenuLink>> menuLinks_;
  // Keyed by dialog as well, so a page and its sheet can use the same timer id.
  std::map<std::pair<CDialog*, UINT_PTR>, guint> timers_;
};

}  // namespace

namespace mfc {

std::unique_ptr<DialogPeer> MakeGtkPeer() {
  // On null, DoModal gives up and returns -1.
  if (!StartGtk()) return nullptr;
  return std::make_unique<GtkPeer>();
}

}  // namespace mfc
