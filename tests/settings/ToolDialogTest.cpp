// The settings tool's dialogs driven as the player would, without a display: switches, the exit
// code and the start of the game, deleting the save data, display modes and rates, screen effects,
// the controller search, and the single running copy.
#include <d3d8seam.h>
#include <dinputseam.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ConfigApp.h"
#include "ConfigDlg.h"
#include "Devices.h"
#include "DisplayModes.h"
#include "ExConfigDlg.h"
#include "Resources.h"
#include "SettingsTestSupport.h"
#include "StartChain.h"
#include "ToolSettings.h"

namespace fs = std::filesystem;

namespace {

// Each test registers a script for a dialog's resource number, then calls DoModal; the script runs
// while that dialog is up and presses controls by number, and may open a further dialog with a
// script of its own. The outcome is read from the registry, from g_ToolSettings or from the
// message boxes the fixture recorded. Settings, adapter modes and theApp are shared by the whole
// process, so tests set what they depend on before opening a dialog. Checks of the single-copy
// lock run in forked children. The dialog resources are registered here, during static
// initialization, before a test can look one up.
const bool g_resources = (RegisterToolResources(), true);

// Adds to the scratch home a clean theApp before each test and the adapter's own modes after it,
// as both outlive a single test.
class ToolDialogTest : public ToolHome {
 protected:
  void SetUp() override {
    ToolHome::SetUp();
    theApp.m_bPregame = false;
    theApp.m_nResult = 0;
  }
  void TearDown() override {
    // Modes given by SetDisplayModes stay in the seam until reset, so without this the next test
    // would list them.
    d3d8seam::ResetAdapter();
    ToolHome::TearDown();
  }
  // Counts the recorded boxes that hold both the failure text and the program's name, so another
  // message is not taken for a start. It counts everything since messages_ was last cleared.
  int Launches() const {
    int n = 0;
    for (const ShownMessage& m : messages_)
      if (m.text.find("プログラムの起動に失敗しました。") != std::string::npos &&
          m.text.find("Pelmo21t.exe") != std::string::npos)
        ++n;
    return n;
  }
};

// The word must match as a whole after exactly one dash or slash: "/pregamex" and "--pregame" set
// nothing, and neither do the bare words.
TEST(ToolSwitches, DashOrSlashCaseInsensitiveOthersIgnored) {
  struct Case {
    std::vector<const char*> args;
    bool pregame, checkopen, vs;
  } cases[] = {
      {{"/checkopen", "/pregame"}, true, true, false},
      {{"-PREGAME"}, true, false, false},
      {{"/CheckOpen"}, false, true, false},
      {{"pregame", "checkopen"}, false, false, false},
      {{"/vs"}, false, false, true},
      {{"/pregamex", "--pregame"}, false, false, false},
  };
  for (const Case& c : cases) {
    // The first entry is the program's name, as in a real start. The strings are literals behind a
    // const_cast, so the parser must not write to them.
    std::vector<char*> argv{const_cast<char*>("PM21CALT")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    const ToolSwitches s = ParseSwitches(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(s.pregame, c.pregame) << c.args[0];
    EXPECT_EQ(s.checkopen, c.checkopen) << c.args[0];
    EXPECT_EQ(s.vs, c.vs) << c.args[0];
  }
}

// The game program is not beside the test, so every start shows the start failure: the messages
// count the starts.
TEST_F(ToolDialogTest, ExitCodeAndGameStartByHowTheDialogCloses) {
  // In the sixth row CheckNotOpen is 1, so no dialog comes up, the result is 0 and the game starts
  // at once. The last row has the same switches with 0 stored, and the dialog is shown after all.
  // Closing by SC_CLOSE is the one way with /pregame that starts nothing.
  struct Case {
    std::vector<const char*> args;
    int checkNotOpen;
    int action;  // IDOK, IDCANCEL, SC_CLOSE; 0 when no dialog is expected
    int result;
    int launches;
  } cases[] = {
      {{"/pregame"}, 0, IDOK, 1, 1},
      {{"/pregame"}, 0, IDCANCEL, 2, 1},
      {{"/pregame"}, 0, SC_CLOSE, 3, 0},
      {{}, 0, IDOK, 1, 0},
      {{}, 0, IDCANCEL, 2, 0},
      {{"/CHECKOPEN", "/pregame"}, 1, 0, 0, 1},
      {{"/checkopen", "/pregame"}, 0, IDCANCEL, 2, 1},
  };
  for (const Case& c : cases) {
    // The child gets a copy of this list at the fork, so an entry left here would be counted as
    // one of its starts.
    messages_.clear();
    WriteConfigDword("CheckNotOpen", c.checkNotOpen);
    bool shown = false;
    // Registered before the fork, so the child inherits it; shown is then set in the child's
    // memory and reaches the parent only through the exit code.
    mfc::SetModalScript(IDD_CONFIG, [&](CDialog& d) {
      shown = true;
      if (c.action == SC_CLOSE)
        d.UserSystemCommand(SC_CLOSE);
      else
        d.UserClick(c.action);
    });
    std::vector<char*> argv{const_cast<char*>("PM21CALT")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    // Each run is a process of its own: the tool's single-copy lock lasts for the whole process.
    const pid_t child = ::fork();
    // The child must leave through _exit: returning would run the fixture's teardown and the
    // remaining tests a second time in the copy.
    if (child == 0) {
      CConfigApp app;
      // Result, shown and starts are packed into the 8 bits an exit code has: result 1 with the
      // dialog shown and one start gives 16 + 8 + 1 = 25. Starts must stay below 8 and the result
      // below 16.
      const int result = app.Run(static_cast<int>(argv.size()), argv.data());
      ::_exit(result * 16 + (shown ? 8 : 0) + Launches());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Unpacks the sum: 25 gives 25 / 16 = 1 as the result, bit 8 set for the dialog, and 25 & 7 =
    // 1 start.
    const int code = WEXITSTATUS(status);
    EXPECT_EQ(code / 16, c.result) << c.args.size();
    EXPECT_EQ((code & 8) != 0, c.action != 0) << c.result;
    EXPECT_EQ(code & 7, c.launches) << c.result;
  }
}

// While the extended dialog runs, the main dialog takes no click, key or close: its save would write
// what the sub-dialog has not yet read. A message box blocks the dialog under it the same way.
TEST_F(ToolDialogTest, AnOwnerTakesNoInputWhileItsModalDialogOrAMessageBoxIsUp) {
  // With 1 stored, button 1004 opens the extended dialog directly instead of asking with the
  // warning dialog first.
  WriteConfigDword("CkeckExConfig", 1);
  CDialog* main = nullptr;
  bool extendedRan = false;
  // Runs nested inside the main script's click on 1004, which is why main is already set when it
  // is used here.
  mfc::SetModalScript(IDD_EXCONFIG, [&](CDialog& extended) {
    extendedRan = true;
    EXPECT_FALSE(main->TakesUserInput());
    main->UserClick(IDOK);
    main->UserKey(VK_RETURN);
    main->UserKey(VK_ESCAPE);
    main->UserSystemCommand(SC_CLOSE);
    EXPECT_TRUE(main->IsRunning());
    {
      // The box counts as open until the end of this block; the Esc after it must therefore reach
      // the extended dialog again.
      mfc::MessageBoxScope box;
      extended.UserClick(IDOK);
      EXPECT_TRUE(extended.IsRunning());
    }
    extended.UserKey(VK_ESCAPE);
    EXPECT_FALSE(extended.IsRunning());
  });
  mfc::SetModalScript(IDD_CONFIG, [&](CDialog& d) {
    main = &d;
    // A changed setting gives the last check its meaning: had the blocked OK gone through, the
    // save would have written "afail".
    d.UserClick(1050);  // speed first, not saved
    d.UserClick(1004);
    EXPECT_TRUE(d.TakesUserInput());
    d.UserKey(VK_ESCAPE);
  });
  CConfigDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(extendedRan);
  EXPECT_TRUE(Value(kSettingsKey, "afail").empty());  // nothing was saved
}

// Enter presses the focused push button, else the default button, never toggling a check box; Esc
// cancels unless the Cancel button cannot be pressed.
TEST_F(ToolDialogTest, EnterPressesTheFocusedOrTheDefaultButtonAndEscCancels) {
  WriteConfigDword("CkeckExConfig", 1);
  mfc::SetModalScript(IDD_CONFIG, [](CDialog& d) {
    d.UserClick(1050);  // speed first
    d.UserClick(1000);  // the focus is on the defaults button now: Enter presses it again
    d.UserClick(1050);
    // The focus decides here: Enter brings quality first back, and the dialog still running shows
    // that OK, the default button, was not pressed.
    d.UserFocus(1000);
    d.UserKey(VK_RETURN);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_TRUE(d.IsDlgButtonChecked(1051));  // quality first again
    d.UserClick(1039);                        // unchecked; the focus is on the check box
    d.UserKey(VK_RETURN);
    EXPECT_FALSE(d.IsRunning());
    EXPECT_FALSE(d.IsDlgButtonChecked(1039));
  });
  CConfigDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The unchecked box is stored as 1. The fallback 9 is neither 0 nor 1, so a missing value cannot
  // pass for a saved one.
  EXPECT_EQ(ReadConfigDword("CheckNotOpen", 9), 1u);

  mfc::SetModalScript(IDD_CONFIG, [](CDialog& d) {
    // Esc works through the Cancel button, so disabling that button makes the key do nothing until
    // it is enabled again.
    d.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    d.UserKey(VK_ESCAPE);
    EXPECT_TRUE(d.IsRunning());
    d.GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    d.UserKey(VK_ESCAPE);
    EXPECT_FALSE(d.IsRunning());
  });
  CConfigDlg again;
  EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(ToolDialogTest, MainDialogSavesOnlyOnOkAndDefaultsBringTheWarningBack) {
  // Starts from 1 so that the 0 read after OK proves that the defaults button reset it.
  WriteConfigDword("CkeckExConfig", 1);
  mfc::SetModalScript(IDD_CONFIG, [](CDialog& d) {
    EXPECT_EQ(d.Caption(), kToolCaption);
    EXPECT_TRUE(d.IsDlgButtonChecked(1027));
    EXPECT_FALSE(d.GetDlgItem(1002)->IsWindowEnabled());  // keyboard: no device buttons
    EXPECT_TRUE(d.IsDlgButtonChecked(1051));              // quality first
    d.UserClick(1050);                                    // speed first
    d.UserClick(1039);                                    // do not show at start
    d.UserClick(1000);                                    // defaults: back to quality first
    EXPECT_TRUE(d.IsDlgButtonChecked(1051));
    EXPECT_TRUE(d.IsDlgButtonChecked(1039));
    // Changes made after the defaults button are the ones that must be saved: shadow becomes 0 and
    // CheckNotOpen 1, while "afail" keeps the quality-first value 1.
    d.UserClick(1052);  // shadows off
    d.UserClick(1039);
    d.UserClick(IDOK);
  });
  CConfigDlg dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(Dword(std::string(kSettingsKey), "shadow"), 0u);
  EXPECT_EQ(Dword(std::string(kSettingsKey), "afail"), 1u);
  EXPECT_EQ(ReadConfigDword("CheckNotOpen", 9), 1u);
  EXPECT_EQ(ReadConfigDword("CkeckExConfig", 9), 0u);

  // The first run left 0 for "shadow", so a write by the cancelled dialog would show as a
  // different value.
  mfc::SetModalScript(IDD_CONFIG, [](CDialog& d) {
    d.UserClick(1053);
    d.UserClick(IDCANCEL);
  });
  CConfigDlg again;
  EXPECT_EQ(again.DoModal(), 2);
  EXPECT_EQ(Dword(std::string(kSettingsKey), "shadow"), 0u);
}

// Builds save folders under the scratch home and calls DeleteSaveData directly, without an owner
// window. The hook gives answer_ to every box, so it must be set before the call.
class DeleteSaveDataTest : public ToolDialogTest {
 protected:
  fs::path Folder() const { return fs::path(home_.root()) / "data/QUELLMARK/Pelmo21t"; }
  void Write(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "save";
  }
  // The text has to be compared too, since the question asked first carries the same caption.
  bool Failed() const {
    for (const ShownMessage& m : messages_)
      if (m.text == "データの削除に失敗しました。" && m.caption == "セーブデータ削除") return true;
    return false;
  }
  void Delete() {
    answer_ = IDYES;
    DeleteSaveData(nullptr);
  }
};

TEST_F(DeleteSaveDataTest, NoAnswerYesDeletesNothing) {
  Write(Folder() / "DOZIDI-61094/DOZIDI-61094");
  answer_ = IDNO;
  DeleteSaveData(nullptr);
  EXPECT_TRUE(fs::exists(Folder() / "DOZIDI-61094/DOZIDI-61094"));
  ASSERT_EQ(messages_.size(), 1u);
  // MB_DEFBUTTON2 puts the default on No, so a hasty Enter keeps the data.
  EXPECT_EQ(messages_[0].type, MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION);
}

TEST_F(DeleteSaveDataTest, NothingPresentSucceedsSilently) {
  Delete();
  // The single message is the question itself; missing files are no failure.
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(DeleteSaveDataTest, BothSavesAndTheirFoldersGo) {
  Write(Folder() / "DOZIDI-61094/DOZIDI-61094");
  Write(Folder() / "DOZIDI-61094ce/DOZIDI-61094ce");
  Write(Folder() / "log.txt");
  Delete();
  EXPECT_FALSE(Failed());
  EXPECT_FALSE(fs::exists(Folder() / "DOZIDI-61094"));
  EXPECT_FALSE(fs::exists(Folder() / "DOZIDI-61094ce"));
  // Only the two save folders go. Another file beside them stays, and with it the folder that
  // holds them all.
  EXPECT_TRUE(fs::exists(Folder() / "log.txt"));
}

TEST_F(DeleteSaveDataTest, OnlySystemDataIsRemovedWithItsFolder) {
  Write(Folder() / "DOZIDI-61094/DOZIDI-61094");
  Delete();
  EXPECT_FALSE(Failed());
  EXPECT_FALSE(fs::exists(Folder() / "DOZIDI-61094"));
}

// Deletion runs in order and is not undone: the first save file is already gone when its folder
// proves not empty, and the second save is then left untouched.
TEST_F(DeleteSaveDataTest, StrayFileStopsWithTheMessage) {
  Write(Folder() / "DOZIDI-61094/DOZIDI-61094");
  Write(Folder() / "DOZIDI-61094/other");
  Write(Folder() / "DOZIDI-61094ce/DOZIDI-61094ce");
  Delete();
  EXPECT_TRUE(Failed());
  EXPECT_FALSE(fs::exists(Folder() / "DOZIDI-61094/DOZIDI-61094"));
  EXPECT_TRUE(fs::exists(Folder() / "DOZIDI-61094/other"));
  EXPECT_TRUE(fs::exists(Folder() / "DOZIDI-61094ce/DOZIDI-61094ce"));
}

TEST_F(DeleteSaveDataTest, LinkOutOfTheFolderIsNeverFollowed) {
  const fs::path outside = fs::path(home_.root()) / "elsewhere";
  Write(outside / "DOZIDI-61094");
  fs::create_directories(Folder());
  // The folder's name now leads outside the data folder; deleting through it would remove a file
  // that is not the tool's.
  fs::create_directory_symlink(outside, Folder() / "DOZIDI-61094");
  Delete();
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(fs::exists(outside / "DOZIDI-61094"));
  // A linked save file is refused as well.
  messages_.clear();
  // Removes the link and not its target, which frees the name for a real folder holding a linked
  // file.
  fs::remove(Folder() / "DOZIDI-61094");
  fs::create_directories(Folder() / "DOZIDI-61094");
  fs::create_symlink(outside / "DOZIDI-61094", Folder() / "DOZIDI-61094/DOZIDI-61094");
  Delete();
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(fs::exists(outside / "DOZIDI-61094"));
}

D3DDISPLAYMODE Mode(UINT w, UINT h, UINT rate, D3DFORMAT f) { return D3DDISPLAYMODE{w, h, rate, f}; }

// Modes equal in size and format share one slot and collect their rates: 800x600 in X8R8G8B8 at 60
// and 75 becomes slot 1 with two rates. The same size in R5G6B5 is a slot of its own, 3, and width
// 0 in slot 4 marks the end.
TEST_F(ToolDialogTest, DisplayModeTableDedupesWithTheDesktopFirst) {
  d3d8seam::SetDisplayModes({Mode(800, 600, 60, D3DFMT_X8R8G8B8), Mode(640, 480, 60, D3DFMT_R5G6B5),
                             Mode(800, 600, 75, D3DFMT_X8R8G8B8), Mode(800, 600, 60, D3DFMT_R5G6B5)},
                            Mode(1024, 768, 60, D3DFMT_X8R8G8B8));
  EnumDisplayModes();
  EXPECT_EQ(g_DisplayModeTable[0].width, 1024);
  EXPECT_EQ(g_DisplayModeTable[0].rates[0], 60);
  EXPECT_EQ(FindDisplayMode(800, 600, D3DFMT_X8R8G8B8), 1);
  EXPECT_EQ(g_DisplayModeTable[1].rateCount, 2);
  EXPECT_EQ(g_DisplayModeTable[1].rates[1], 75);
  EXPECT_EQ(FindDisplayMode(640, 480, D3DFMT_R5G6B5), 2);
  EXPECT_EQ(FindDisplayMode(800, 600, D3DFMT_R5G6B5), 3);
  EXPECT_EQ(g_DisplayModeTable[4].width, 0);
  // The desktop's own mode sits in slot 0 but is not reported by the search, as the adapter did
  // not list it.
  EXPECT_EQ(FindDisplayMode(1024, 768, D3DFMT_X8R8G8B8), -1);
  EXPECT_EQ(GetFormatBitDepth(D3DFMT_X8R8G8B8), 32);
  EXPECT_EQ(GetFormatBitDepth(D3DFMT_X4R4G4B4), 16);
  EXPECT_EQ(GetFormatBitDepth(D3DFMT_P8), 8);
  EXPECT_EQ(GetFormatBitDepth(99), 0);
}

// Runs the extended dialog with the script and gives the texts of the mode and rate selections.
std::pair<std::string, std::string> RunExConfig(std::function<void(CDialog&)> more = {}) {
  std::pair<std::string, std::string> seen;
  // The selections are read before more runs, so the result is what the dialog opened with. The
  // script refers to this call's locals, so it must be registered afresh for each run; OK then
  // writes the selections to g_ToolSettings.
  mfc::SetModalScript(IDD_EXCONFIG, [&](CDialog& d) {
    auto* modes = static_cast<CComboBox*>(d.GetDlgItem(1043));
    auto* rates = static_cast<CComboBox*>(d.GetDlgItem(1044));
    seen = {modes->GetLBText(modes->GetCurSel()), rates->GetLBText(rates->GetCurSel())};
    if (more) more(d);
    d.UserClick(IDOK);
  });
  CExConfigDlg dialog;
  dialog.DoModal();
  return seen;
}

// The size outweighs the depth: 640x480 exists only in 16 bits, and it is chosen over the listed
// 32-bit 800x600. OK stores the format found.
TEST_F(ToolDialogTest, StoredModeMissingIn32BitFallsBackTo16Bit) {
  d3d8seam::SetDisplayModes({Mode(640, 480, 60, D3DFMT_R5G6B5), Mode(800, 600, 60, D3DFMT_X8R8G8B8)},
                            Mode(1024, 768, 60, D3DFMT_X8R8G8B8));
  ResetSettings(0);
  EXPECT_EQ(RunExConfig().first, "640x480-16bit");
  EXPECT_EQ(g_ToolSettings["scrformat"], D3DFMT_R5G6B5);
}

TEST_F(ToolDialogTest, RefreshRateIsTheHighestNotAboveTheStoredOne) {
  d3d8seam::SetDisplayModes({Mode(640, 480, 60, D3DFMT_X8R8G8B8), Mode(640, 480, 72, D3DFMT_X8R8G8B8),
                             Mode(640, 480, 85, D3DFMT_X8R8G8B8)},
                            Mode(1024, 768, 60, D3DFMT_X8R8G8B8));
  // With 60, 72 and 85 on offer, a stored 75 gives 72 and 100 gives 85; 0 sets no limit and gives
  // the highest.
  const std::pair<int, const char*> cases[] = {{0, "85Hz"}, {75, "72Hz"}, {60, "60Hz"}, {100, "85Hz"}};
  for (auto [stored, shown] : cases) {
    // OK wrote the last row's rate back, so each row starts again from the defaults.
    ResetSettings(0);
    g_ToolSettings["refrate"] = stored;
    EXPECT_EQ(RunExConfig().second, shown) << stored;
    EXPECT_EQ(g_ToolSettings["refrate"], std::atoi(shown));
  }
}

// Only the two sizes in the desktop's X8R8G8B8 are listed, without the R5G6B5 entry. The rate list
// holds just the desktop's 60Hz, although 800x600 also runs at 70.
TEST_F(ToolDialogTest, WindowModeListsDesktopFormatAndRateAndKeepsTheSize) {
  d3d8seam::SetDisplayModes({Mode(640, 480, 60, D3DFMT_X8R8G8B8), Mode(640, 480, 85, D3DFMT_R5G6B5),
                             Mode(800, 600, 70, D3DFMT_X8R8G8B8), Mode(800, 600, 60, D3DFMT_X8R8G8B8)},
                            Mode(1024, 768, 60, D3DFMT_X8R8G8B8));
  ResetSettings(0);
  g_ToolSettings["scrwidth"] = 800;
  g_ToolSettings["scrheight"] = 600;
  g_ToolSettings["refrate"] = 0;
  RunExConfig([](CDialog& d) {
    d.UserClick(1013);
    auto* modes = static_cast<CComboBox*>(d.GetDlgItem(1043));
    auto* rates = static_cast<CComboBox*>(d.GetDlgItem(1044));
    EXPECT_EQ(modes->GetCount(), 2);
    EXPECT_EQ(modes->GetLBText(modes->GetCurSel()), "800x600-32bit");
    ASSERT_EQ(rates->GetCount(), 1);
    EXPECT_EQ(rates->GetLBText(0), "60Hz");
  });
  EXPECT_EQ(g_ToolSettings["windowed"], 1);
  EXPECT_EQ(g_ToolSettings["refrate"], 0);  // window mode keeps the stored full-screen rate
}

TEST_F(ToolDialogTest, DebugButtonOnlyWithOpenDebugAndScreenEffectKeepsOtherBits) {
  d3d8seam::SetDisplayModes({Mode(640, 480, 60, D3DFMT_X8R8G8B8)}, Mode(640, 480, 60, D3DFMT_X8R8G8B8));
  ResetSettings(0);
  RunExConfig([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(1026)->IsWindowVisible()); });
  WriteConfigDword("OpenDebug", 1);
  // 0x14 holds the choice 4 and a further bit. The debug dialog swaps 4 for 1, and 0x10 must
  // survive, giving 0x11.
  g_ToolSettings["screffect"] = 0x10 | 4;
  mfc::SetModalScript(IDD_DEBUGCONFIG, [](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(1048));
    EXPECT_FALSE(d.IsDlgButtonChecked(1050));
    d.UserClick(1048);
    d.UserClick(1050);
    d.UserClick(IDOK);
  });
  RunExConfig([](CDialog& d) {
    EXPECT_TRUE(d.GetDlgItem(1026)->IsWindowVisible());
    d.UserClick(1026);
  });
  EXPECT_EQ(g_ToolSettings["screffect"], 0x10 | 1);
}

// The first click on 1004 brings the warning, where the box is ticked, and then the extended
// dialog; the second goes straight there. Hence one warning for two openings.
TEST_F(ToolDialogTest, WarningCheckBoxSkipsTheWarningNextTime) {
  d3d8seam::SetDisplayModes({Mode(640, 480, 60, D3DFMT_X8R8G8B8)}, Mode(640, 480, 60, D3DFMT_X8R8G8B8));
  int warnings = 0, opened = 0;
  mfc::SetModalScript(IDD_CONFIRM, [&](CDialog& d) {
    ++warnings;
    d.UserClick(1013);
    d.UserClick(IDOK);
  });
  mfc::SetModalScript(IDD_EXCONFIG, [&](CDialog&) { ++opened; });
  mfc::SetModalScript(IDD_CONFIG, [](CDialog& d) {
    d.UserClick(1004);
    d.UserClick(1004);
  });
  CConfigDlg dialog;
  dialog.DoModal();
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(opened, 2);
}

// One controller fails for its 3 axes, the other for having no hat. With only these plugged, the
// choice of a controller is disabled and the count stays 0.
TEST_F(ToolDialogTest, ControllerSearchFiltersAndAdoptsAnUnknownProduct) {
  dinput::ScriptedInput input;
  dinput::ScriptedController small;
  small.axes = 3;
  small.product = 0x1111;
  input.Plug(small);
  dinput::ScriptedController noHat;
  noHat.povs = 0;
  noHat.product = 0x2222;
  input.Plug(noHat);
  // Starts as true so that the check below also fails if the script never ran.
  bool enabledWithout = true;
  mfc::SetModalScript(IDD_CONFIG, [&](CDialog& d) {
    enabledWithout = d.GetDlgItem(1028)->IsWindowEnabled();
    d.UserClick(IDCANCEL);
  });
  // This table is global. The entry is cleared so the search starts without a known product, and
  // again at the end so later tests do not inherit the adopted one.
  g_DeviceKinds[1] = {0, GUID{}};
  CConfigDlg first;
  first.DoModal();
  EXPECT_FALSE(enabledWithout);
  EXPECT_EQ(g_nControllers, 0);

  // Plugged beside the two rejected ones, so the count of 1 shows that they are still filtered
  // out. Its product is adopted into the table and saved as the 16 bytes of a GUID.
  dinput::ScriptedController good;
  good.product = 0x3333;
  const int handle = input.Plug(good);
  mfc::SetModalScript(IDD_CONFIG, [&](CDialog& d) {
    EXPECT_TRUE(d.GetDlgItem(1028)->IsWindowEnabled());
    d.UserClick(1028);
    EXPECT_TRUE(d.GetDlgItem(1002)->IsWindowEnabled());
    d.UserClick(IDOK);
  });
  CConfigDlg second;
  second.DoModal();
  EXPECT_EQ(g_nControllers, 1);
  EXPECT_EQ(g_DeviceKinds[1].guidProduct, input.ProductGuid(handle));
  EXPECT_EQ(Dword(std::string(kSettingsKey), "controller"), 1u);
  EXPECT_EQ(Value(std::string(kSettingsKey), "guidProduct").size(), 16u);
  g_DeviceKinds[1] = {0, GUID{}};
}

TEST_F(ToolDialogTest, SecondInstanceFailsItsLock) {
  // The process id keeps test runs side by side apart. The name is built before the fork, so
  // parent and child contend for the same lock.
  const std::string name = "{settings-test-" + std::to_string(::getpid()) + "}";
  ASSERT_FALSE(CheckSingleInstance(name.c_str()));
  const pid_t child = ::fork();
  // True means that another copy holds the lock. Exit code 7 cannot be confused with a plain
  // success or an ordinary failure of 1.
  if (child == 0) ::_exit(CheckSingleInstance(name.c_str()) ? 7 : 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
