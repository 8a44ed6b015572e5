// The settings tool as a user meets it on an X server with a window manager: the real program's GTK
// dialogs and message boxes driven with XTEST keys and clicks (deleting the save data, a modal
// sub-dialog, the About box, Enter and Esc), its end on signals and without a display, a settings
// store that is no file, and the texts and button sizes the widgets show at scales 1 and 2.
#include <dinputseam.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "ChildProcess.h"
#include "ConfigApp.h"
#include "ConfigDlg.h"
#include "Devices.h"
#include "ExConfigDlg.h"
#include "Resources.h"
#include "ScratchHome.h"
#include "ToolSettings.h"
#include "VirtualDisplay.h"
#include "Watchdog.h"

namespace fs = std::filesystem;

namespace {

const bool g_resources = (RegisterToolResources(), true);
VirtualDisplay* g_display = nullptr;
// GTK reads its scale once, when the first dialog of the process is shown.
bool g_gtkStarted = false;

class DisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { g_display = new VirtualDisplay(1600, 1200, true); }
  void TearDown() override {
    delete g_display;
    g_display = nullptr;
  }
};
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

std::string Utf8(const char* cp932) { return win32::Cp932ToUtf8(cp932); }

// The lines the program wrote, before a sanitizer build's summary of the leaks it suppressed.
int ProgramLines(std::string text) {
  const std::size_t summary = text.find("-----\nSuppressions used:");
  if (summary != std::string::npos) text.erase(text.rfind('\n', summary) + 1);
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The share of a window's pixels that differ from what the screen showed there before it opened:
// a window that was never painted shows the screen beneath it as it was, or black where the screen
// was empty (a painted dialog changes more than half of them, an unpainted one about one in a
// hundred: the pressed button beneath).
double ChangedShare(unsigned long window, const VirtualDisplay::Image& before) {
  VirtualDisplay::Image image;
  int left = 0, top = 0;
  if (!g_display->CaptureWindow(window, &image) || !g_display->WindowOrigin(window, &left, &top)) return 0;
  long changed = 0, counted = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int sx = left + x, sy = top + y;
      if (sx < 0 || sy < 0 || sx >= before.width || sy >= before.height) continue;
      const std::uint32_t p = image.At(x, y);
      ++counted;
      if (p != before.At(sx, sy) && p != 0) ++changed;
    }
  return counted ? static_cast<double>(changed) / counted : 0;
}
// A painted dialog's window shows its own picture; Painted waits up to ms for it.
bool LooksPainted(unsigned long window, const VirtualDisplay::Image& before) {
  return ChangedShare(window, before) > 0.1;
}
bool Painted(unsigned long window, const VirtualDisplay::Image& before, unsigned ms = 5000) {
  return WaitUntil(
      [&] {
        if (LooksPainted(window, before)) return true;
        ::usleep(100000);
        return false;
      },
      ms);
}
// What the whole screen shows now.
VirtualDisplay::Image Screen() {
  VirtualDisplay::Image image;
  g_display->CaptureScreen(&image);
  return image;
}

// The amber of the desktop's warning sign: as many pixels as a dialog-sized icon has of it.
int WarningSignPixels(const VirtualDisplay::Image& image) {
  int n = 0;
  for (std::uint32_t p : image.pixels) {
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    n += r > 180 && g > 70 && g < r && r - b > 90;
  }
  return n;
}

// Clicks the middle of a control of a dialog resource in its window (below its menu bar, if any).
void ClickControl(unsigned long window, UINT dialog, int id) {
  const mfc::DialogTemplate* t = mfc::FindDialogTemplate(dialog);
  ASSERT_NE(t, nullptr);
  const std::string geometry = g_display->XdoTool("getwindowgeometry " + std::to_string(window));
  int width = 0, height = 0;
  const std::size_t at = geometry.find("Geometry: ");
  ASSERT_NE(at, std::string::npos) << geometry;
  std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height);
  const int top = height - t->height;  // the system menu's bar, when the dialog has one
  for (const mfc::ControlTemplate& c : t->controls)
    if (c.id == id) {
      g_display->Click(window, c.x + c.width / 2, top + c.y + c.height / 2);
      return;
    }
  FAIL() << "no control " << id;
}

class ToolOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_display->ok()) GTEST_SKIP() << g_display->error();
    setenv("XDG_RUNTIME_DIR", home_.root().c_str(), 1);
    fs::create_directories(Program().parent_path());
    fs::copy_file(PM21CALT_PATH, Program());
    fs::copy_file(RECORD_START_PATH, Program().parent_path() / "Pelmo21t");
  }
  fs::path Program() const { return fs::path(home_.root()) / "bin" / "PM21CALT"; }
  fs::path Record() const { return fs::path(home_.root()) / "record.txt"; }
  fs::path SaveFile(const char* name) const {
    return fs::path(home_.root()) / "data/QUELLMARK/Pelmo21t" / name / name;
  }
  // Starts the tool as the launcher would (without its switches unless given) and waits for its
  // main dialog; 0 when none came.
  unsigned long StartTool(std::vector<std::string> arguments = {}, std::vector<std::string> env = {}) {
    env.push_back("SDL_VIDEODRIVER");
    env.push_back("PELMO_RECORD_FILE=" + Record().string());
    tool_ = std::make_unique<ChildProcess>(Program().string(), arguments, env, home_.root(),
                                           home_.root() + "/tool-errors.txt");
    // A sanitizer build on a busy machine takes its time to show the first window.
    return tool_->started() ? g_display->WaitForWindow(Utf8(kToolCaption), 30000) : 0;
  }
  // A window of the title stays away (or goes) within the time.
  static bool Absent(const char* title, unsigned ms = 1500) {
    return g_display->WaitForNoWindow(Utf8(title), ms);
  }
  DWORD ConfigDword(const char* name) { return ReadConfigDword(name, 0xDEADBEEF); }

  ScratchHome home_;
  std::unique_ptr<ChildProcess> tool_;
};

TEST_F(ToolOnDisplay, DeletingTheSaveDataAsksYesDeletesNoKeeps) {
  for (const char* name : {"DOZIDI-61094", "DOZIDI-61094ce"}) {
    fs::create_directories(SaveFile(name).parent_path());
    std::ofstream(SaveFile(name)) << "save";
  }
  const unsigned long main = StartTool();
  ASSERT_NE(main, 0u) << tool_->ErrorText();

  // No is the default: Enter keeps everything.
  ClickControl(main, IDD_CONFIG, 1045);
  unsigned long box = g_display->WaitForWindow(Utf8("セーブデータ削除"));
  ASSERT_NE(box, 0u) << "no question was asked";
  // The question warns with the exclamation sign beside its text.
  VirtualDisplay::Image question;
  EXPECT_TRUE(WaitUntil(
      [&] {
        ::usleep(100000);
        return g_display->CaptureWindow(box, &question) && WarningSignPixels(question) > 300;
      },
      5000))
      << "warning-sign pixels " << WarningSignPixels(question);
  g_display->Keys(box, "Return");
  EXPECT_TRUE(Absent("セーブデータ削除"));
  EXPECT_TRUE(fs::exists(SaveFile("DOZIDI-61094")));
  EXPECT_TRUE(fs::exists(SaveFile("DOZIDI-61094ce")));

  // Yes (its mnemonic) deletes both files and their folders, and says nothing more.
  ClickControl(main, IDD_CONFIG, 1045);
  box = g_display->WaitForWindow(Utf8("セーブデータ削除"));
  ASSERT_NE(box, 0u);
  g_display->Keys(box, "alt+y");
  EXPECT_TRUE(Absent("セーブデータ削除", 3000));
  EXPECT_FALSE(fs::exists(SaveFile("DOZIDI-61094").parent_path()));
  EXPECT_FALSE(fs::exists(SaveFile("DOZIDI-61094ce").parent_path()));

  g_display->Keys(main, "Escape");
  ASSERT_TRUE(tool_->WaitForEnd());
  EXPECT_EQ(tool_->ExitCode(), 2);
}

TEST_F(ToolOnDisplay, TheMainDialogTakesNoSaveWhileASubDialogIsOpen) {
  WriteConfigDword("CkeckExConfig", 1);
  const unsigned long main = StartTool();
  ASSERT_NE(main, 0u) << tool_->ErrorText();
  ClickControl(main, IDD_CONFIG, 1004);
  const unsigned long extended = g_display->WaitForWindow(Utf8("拡張設定"));
  ASSERT_NE(extended, 0u);
  ClickControl(main, IDD_CONFIG, IDOK);
  ClickControl(main, IDD_CONFIG, IDCANCEL);
  ::usleep(500000);
  EXPECT_TRUE(tool_->Running()) << "the main dialog ended under its sub-dialog";
  EXPECT_NE(g_display->WaitForWindow(Utf8("拡張設定"), 0), 0u);
  // The sub-dialog ends with Esc; then the main dialog takes keys again.
  g_display->Keys(extended, "Escape");
  EXPECT_TRUE(Absent("拡張設定"));
  EXPECT_TRUE(tool_->Running());
  g_display->Keys(main, "Escape");
  ASSERT_TRUE(tool_->WaitForEnd());
  EXPECT_EQ(tool_->ExitCode(), 2);
}

// The extended dialog and the debug dialog it opens are painted, each opened by a click on its
// owner's button (the nested loop of a modal dialog started from a click handler).
TEST_F(ToolOnDisplay, SubDialogsOpenedByAClickArePainted) {
  WriteConfigDword("CkeckExConfig", 1);
  WriteConfigDword("OpenDebug", 1);
  const unsigned long main = StartTool();
  ASSERT_NE(main, 0u) << tool_->ErrorText();
  const VirtualDisplay::Image withMain = Screen();
  ClickControl(main, IDD_CONFIG, 1004);
  const unsigned long extended = g_display->WaitForWindow(Utf8("拡張設定"));
  ASSERT_NE(extended, 0u);
  EXPECT_TRUE(Painted(extended, withMain)) << "the extended dialog";
  const VirtualDisplay::Image withExtended = Screen();
  ClickControl(extended, IDD_EXCONFIG, 1026);
  const unsigned long debug = g_display->WaitForWindow(Utf8("デバッグ設定"));
  ASSERT_NE(debug, 0u);
  EXPECT_TRUE(Painted(debug, withExtended)) << "the debug dialog";
  g_display->Keys(debug, "Escape");
  EXPECT_TRUE(Absent("デバッグ設定"));
  g_display->Keys(extended, "Escape");
  EXPECT_TRUE(Absent("拡張設定"));
  g_display->Keys(main, "Escape");
  ASSERT_TRUE(tool_->WaitForEnd());
  EXPECT_EQ(tool_->ExitCode(), 2);
}

TEST_F(ToolOnDisplay, TheAboutBoxOpensFromTheSystemMenu) {
  const unsigned long main = StartTool();
  ASSERT_NE(main, 0u) << tool_->ErrorText();
  // F10 opens the menu bar's menu (a pop-up window named after the program); its first entry is the
  // About box.
  g_display->Keys(main, "F10");
  ASSERT_NE(g_display->WaitForWindow("PM21CALT"), 0u) << "the system menu did not open";
  g_display->XdoTool("key --delay 150 Down Return");
  const unsigned long about = g_display->WaitForWindow(Utf8("ﾊﾞｰｼﾞｮﾝ情報"));
  ASSERT_NE(about, 0u) << "the About box did not open";
  g_display->Keys(about, "Return");
  EXPECT_TRUE(Absent("ﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_TRUE(tool_->Running());
  g_display->Keys(main, "Escape");
  ASSERT_TRUE(tool_->WaitForEnd());
  EXPECT_EQ(tool_->ExitCode(), 2);
}

// Enter on the focused check box presses the default button (save) and leaves the box as it is.
TEST_F(ToolOnDisplay, EnterSavesWithTheFocusOnACheckBox) {
  const unsigned long main = StartTool({"/pregame"});
  ASSERT_NE(main, 0u) << tool_->ErrorText();
  ClickControl(main, IDD_CONFIG, 1039);  // unchecked: do not show at the next start
  g_display->Keys(main, "Return");
  ASSERT_TRUE(tool_->WaitForEnd());
  EXPECT_EQ(tool_->ExitCode(), 1);
  EXPECT_EQ(ConfigDword("CheckNotOpen"), 1u);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Record()); }));  // the game was started after saving
}

TEST_F(ToolOnDisplay, SignalsEndTheToolWithItsCancelCodeAndStartNothing) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    ASSERT_NE(StartTool({"/pregame"}), 0u) << tool_->ErrorText();
    tool_->Signal(signal);
    ASSERT_TRUE(tool_->WaitForEnd(5000));
    EXPECT_EQ(tool_->ExitCode(), 2);
    EXPECT_TRUE(Absent(kToolCaption, 3000));
    EXPECT_FALSE(fs::exists(Record()));
  }
}

TEST_F(ToolOnDisplay, WithoutADisplayOneLineAndAFailure) {
  tool_ = std::make_unique<ChildProcess>(
      Program().string(), std::vector<std::string>{"/pregame"},
      std::vector<std::string>{"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"}, home_.root(),
      home_.root() + "/tool-errors.txt");
  ASSERT_TRUE(tool_->WaitForEnd());
  EXPECT_NE(tool_->ExitCode(), 0);
  const std::string said = tool_->ErrorText();
  EXPECT_EQ(ProgramLines(said), 1) << said;
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(Record()));
}

// A pipe or a folder where the settings file belongs: the dialog comes up at once with the defaults,
// one line says why, and saving leaves what stands there.
TEST_F(ToolOnDisplay, SettingsStoreThatIsNoFileGivesDefaultsAndOneLine) {
  const fs::path store = fs::path(home_.root()) / "config/pelmo21t/current_user.reg";
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    fs::create_directories(store.parent_path());
    ASSERT_EQ(pipe ? ::mkfifo(store.c_str(), 0600) : ::mkdir(store.c_str(), 0700), 0);
    const unsigned long main = StartTool();
    ASSERT_NE(main, 0u) << tool_->ErrorText();
    g_display->Keys(main, "Return");
    ASSERT_TRUE(tool_->WaitForEnd());
    EXPECT_EQ(tool_->ExitCode(), 1);
    const std::string said = tool_->ErrorText();
    EXPECT_EQ(ProgramLines(said), 1) << said;
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    struct stat st {};
    ASSERT_EQ(::stat(store.c_str(), &st), 0);
    EXPECT_TRUE(pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
    fs::remove(store);
  }
}

// The main dialog in this process: what its widgets hold, taken once the window is up.
class ShownConfigDlg : public CConfigDlg {
 public:
  BOOL OnInitDialog() override {
    CConfigDlg::OnInitDialog();
    SetTimer(kShowTimer, 400, nullptr);
    return TRUE;
  }
  void OnTimer(UINT_PTR id) override {
    if (id != kShowTimer) return CConfigDlg::OnTimer(id);
    // Taken once the window manager shows the window (a busy machine may take a while).
    title = Peer()->ShownTitle();
    window = g_display->WaitForWindow(title, 0);
    if (!window && ++ticks < 50) return;
    shown = Peer()->Shown();
    geometry = g_display->XdoTool("getwindowgeometry " + std::to_string(window));
    EndDialog(IDCANCEL);
  }
  int ticks = 0;
  static constexpr UINT_PTR kShowTimer = 900;
  std::vector<mfc::ShownControl> shown;
  std::string title, geometry;
  unsigned long window = 0;
};

const mfc::ShownControl* FindShown(const std::vector<mfc::ShownControl>& shown, int id) {
  for (const mfc::ShownControl& c : shown)
    if (c.id == id) return &c;
  return nullptr;
}

// Texts reach GTK as UTF-8 (no replacement characters, no code-page bytes), nothing warns, and every
// push button's label fits its width with the start texts.
void ExpectReadableAndFitting(int scale) {
  theApp.m_bPregame = true;
  ShownConfigDlg dialog;
  testing::internal::CaptureStderr();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  const std::string warnings = testing::internal::GetCapturedStderr();
  theApp.m_bPregame = false;
  EXPECT_EQ(warnings.find("Gtk-"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("Pango-"), std::string::npos) << warnings;
  EXPECT_EQ(dialog.title, Utf8(kToolCaption));
  ASSERT_FALSE(dialog.shown.empty());
  for (const mfc::ShownControl& c : dialog.shown) {
    EXPECT_EQ(c.text.find("\xEF\xBF\xBD"), std::string::npos) << c.id;
    EXPECT_EQ(c.text, Utf8(win32::Utf8ToCp932(c.text).c_str())) << c.id << " is not UTF-8 of the text";
  }
  EXPECT_EQ(FindShown(dialog.shown, 1040)->text, Utf8("[ キーボード ]"));
  EXPECT_EQ(FindShown(dialog.shown, 1088)->text,
            Utf8("※ゲームパッドを使用する場合はアナログモードに切替てださい。"));
  EXPECT_EQ(FindShown(dialog.shown, IDOK)->text, Utf8("設定を保存してゲームを起動"));
  EXPECT_EQ(FindShown(dialog.shown, IDCANCEL)->text, Utf8("設定をキャンセルしてゲームを起動"));
  const mfc::DialogTemplate* t = mfc::FindDialogTemplate(IDD_CONFIG);
  for (const mfc::ControlTemplate& ct : t->controls) {
    if (ct.kind != mfc::ControlKind::PushButton && ct.kind != mfc::ControlKind::DefPushButton) continue;
    const mfc::ShownControl* c = FindShown(dialog.shown, ct.id);
    ASSERT_NE(c, nullptr);
    EXPECT_LE(c->neededWidth, ct.width) << c->text << " does not fit at scale " << scale;
    EXPECT_EQ(c->width, ct.width) << c->text;
  }
  // The window is the dialog's size at the scale (the menu bar adds to its height).
  int width = 0, height = 0;
  const std::size_t at = dialog.geometry.find("Geometry: ");
  ASSERT_NE(at, std::string::npos) << dialog.geometry;
  std::sscanf(dialog.geometry.c_str() + at, "Geometry: %dx%d", &width, &height);
  EXPECT_EQ(width, t->width * scale);
  EXPECT_GT(height, t->height * scale);
}

TEST_F(ToolOnDisplay, MainDialogTextsAreReadableAndButtonsFitAtScale1) {
  if (g_gtkStarted) GTEST_SKIP() << "GTK already started in this process";
  g_gtkStarted = true;
  setenv("GDK_SCALE", "1", 1);
  ExpectReadableAndFitting(1);
}

TEST_F(ToolOnDisplay, MainDialogTextsAreReadableAndButtonsFitAtScale2) {
  if (g_gtkStarted) GTEST_SKIP() << "GTK already started in this process";
  g_gtkStarted = true;
  setenv("GDK_SCALE", "2", 1);
  ExpectReadableAndFitting(2);
}

// The extended dialog's sliders carry their end labels.
class ShownExConfigDlg : public CExConfigDlg {
 public:
  BOOL OnInitDialog() override {
    CExConfigDlg::OnInitDialog();
    SetTimer(900, 400, nullptr);
    return TRUE;
  }
  void OnTimer(UINT_PTR id) override {
    if (id != 900) return CExConfigDlg::OnTimer(id);
    if (!g_display->WaitForWindow(Peer()->ShownTitle(), 0) && ++ticks < 50) return;
    shown = Peer()->Shown();
    EndDialog(IDCANCEL);
  }
  int ticks = 0;
  std::vector<mfc::ShownControl> shown;
};

TEST_F(ToolOnDisplay, SlidersShowTheirEndLabels) {
  if (g_gtkStarted) GTEST_SKIP() << "GTK already started in this process";
  g_gtkStarted = true;
  ResetSettings(0);
  ShownExConfigDlg dialog;
  dialog.DoModal();
  // Each slider has a label ending just left of it and one starting just right of it.
  const std::map<int, std::pair<const char*, const char*>> ends = {
      {1046, {"Min", "Max"}}, {1052, {"Min", "Max"}}, {1053, {"Min", "Max"}},
      {1047, {"Min", "Max"}}, {1054, {"0", "3"}},     {1055, {"0", "16"}}};
  for (auto& [id, texts] : ends) {
    const mfc::ShownControl* slider = FindShown(dialog.shown, id);
    ASSERT_NE(slider, nullptr) << id;
    bool low = false, high = false;
    for (const mfc::ShownControl& c : dialog.shown) {
      const bool sameRow = c.y + c.height > slider->y && c.y < slider->y + slider->height;
      if (!sameRow || c.id != -1) continue;
      low = low || (c.text == texts.first && c.x + c.width <= slider->x && c.x + c.width >= slider->x - 8);
      high = high || (c.text == texts.second && c.x >= slider->x + slider->width &&
                      c.x <= slider->x + slider->width + 8);
    }
    EXPECT_TRUE(low && high) << id;
  }
}

// The main dialog in this process with a controller plugged: its own timer acts as the user, who
// picks the game pad, opens the device selection and then the device settings (whose timer polls
// the controller) with clicks, and looks whether each window is painted before closing it with Esc.
class DeviceDialogsUser : public CConfigDlg {
 public:
  BOOL OnInitDialog() override {
    CConfigDlg::OnInitDialog();
    SetTimer(kUserTimer, 300, nullptr);
    return TRUE;
  }
  void OnTimer(UINT_PTR id) override {
    if (id != kUserTimer) return CConfigDlg::OnTimer(id);
    if (++ticks > 150) return EndDialog(IDCANCEL);  // 45 s: the script is stuck
    if (!window) {
      window = g_display->WaitForWindow(Peer()->ShownTitle(), 0);
      if (window) ClickControl(window, IDD_CONFIG, 1028);
      return;
    }
    if (next == std::size(kSubDialogs)) return EndDialog(IDCANCEL);
    const SubDialog& sub = kSubDialogs[next];
    const unsigned long open = g_display->WaitForWindow(Utf8(sub.title), 0);
    if (!clicked) {
      if (!GetDlgItem(sub.button)->IsWindowEnabled()) return;
      before = Screen();
      ClickControl(window, IDD_CONFIG, sub.button);
      clicked = true;
      since = ticks;
    } else if (open && (LooksPainted(open, before) || ticks - since > 20)) {
      painted[sub.title] = LooksPainted(open, before);
      g_display->Keys(open, "Escape");
    } else if (!open && painted.count(sub.title)) {
      ++next;
      clicked = false;
    }
  }
  struct SubDialog {
    int button;
    const char* title;
  };
  static constexpr SubDialog kSubDialogs[] = {{1002, "デバイスの選択"}, {1005, "デバイスの設定"}};
  static constexpr UINT_PTR kUserTimer = 901;
  unsigned long window = 0;
  int ticks = 0, since = 0;
  std::size_t next = 0;
  bool clicked = false;
  std::map<std::string, bool> painted;
  VirtualDisplay::Image before;
};

TEST_F(ToolOnDisplay, DeviceDialogsOpenedByAClickArePainted) {
  if (g_gtkStarted) GTEST_SKIP() << "GTK already started in this process";
  g_gtkStarted = true;
  dinput::ScriptedInput input;
  input.Plug(dinput::ScriptedController{});
  g_DeviceKinds[1] = {0, GUID{}};
  ResetSettings(0);
  DeviceDialogsUser user;
  EXPECT_EQ(user.DoModal(), IDCANCEL);
  for (const DeviceDialogsUser::SubDialog& sub : DeviceDialogsUser::kSubDialogs) {
    ASSERT_TRUE(user.painted.count(sub.title)) << Utf8(sub.title) << " did not open";
    EXPECT_TRUE(user.painted[sub.title]) << Utf8(sub.title) << " is not painted";
  }
}

}  // namespace
