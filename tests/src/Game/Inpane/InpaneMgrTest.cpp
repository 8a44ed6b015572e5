// The head-up display manager and the container: the panes and archives of each game mode, display
// modes applied once on change, the main-pane switch waiting for the closing container, the
// forwarding operations with their defaults for absent panes, and the container's tweens and modes.
// The panes themselves are this test's own, put into the creation table.
#include "Game/Inpane/InpaneMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileDeviceScope.h"
#include "ScratchHome.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/Inpane/InpaneMain.h"
#include "Game/Inpane/InpanePanes.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"
#include "Menu/Main/MenuItemState.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/InpanePictures.h"
#include "fixtures/Slz.h"

namespace {

// What the test panes did, in order: "kind:what".
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

const char* const kKindNames[PANE_KINDS] = {
    "remain", "list",  "center",       "result",      "total",  "card",   "ranking", "skins",
    "spare",  "train", "hole-setting", "mission-win", "easy",   "hole",   "chara",   "club",
    "gauge",  "ball",  "item",         "cup",         "target", "mission"};
// The archive each test pane loads from.
int g_Archive[PANE_KINDS] = {};

// A pane that logs what is asked of it; its opening and closing run a 10-frame tween.
class TestPane : public CInpaneCore {
 public:
  explicit TestPane(int kind) : m_nKind(kind) {
    m_nArchive = g_Archive[kind];
    m_Item.SetTiming(0.0f, 0.0f, 10.0f);
  }
  void Note(const std::string& what) { Log().push_back(std::string(kKindNames[m_nKind]) + ":" + what); }
  void Load() override {
    // Which archive's pack is current: its "id" file.
    CPackDir* pack = g_FileDevice.m_pCurPack;
    const void* id = pack ? pack->GetData("id") : nullptr;
    Note("load" + (id ? std::string(static_cast<const char*>(id), pack->GetFoundSize()) : std::string("-")));
  }
  void Show() override {
    Note("show");
    Open();
  }
  void Hide() override { Note("hide"); }
  void Open() override {
    m_bClosed = 0;
    m_nState = STATE_OPENING;
    m_nFrame = 0;
    m_nCounter = 10;
    m_Item.SetRemaining(10.0f);
  }
  void OpeningStep() override { CommonOpeningStep(); }
  void Close() override {
    m_nFrame = 0;
    m_Item.SetRemaining(10.0f);
  }
  void ClosingStep() override { CommonClosingStep(); }
  void Animate(bool closing) override {
    StepTween(m_Item, m_nCounter, m_Offset, {-300.0f, 0.0f}, m_nFrame, closing);
  }
  bool IsAnimDone() override { return m_Item.m_fRemaining <= 0.0f; }
  void SetVisible(bool visible) override {
    m_bVisible = visible;
    Note(visible ? "visible" : "invisible");
  }
  void SetCarryOnly(bool on) override { Note(on ? "carry-only" : "full-gauge"); }
  void SetPercent(int percent) override { Note("percent" + std::to_string(percent)); }
  void ShowMessage(int kind, int value) override {
    Note("easy" + std::to_string(kind) + std::to_string(value));
  }
  bool IsRequestSet() override { return m_bRequest; }

  int m_nKind;
  CMenuItemState m_Item;
  std::int16_t m_nCounter = 10;
  InpaneVec2 m_Offset;
  bool m_bRequest = false;
};

template <int Kind>
CInpaneCore* MakeTestPane() {
  return new TestPane(Kind);
}

template <int... Kinds>
void RegisterAll(std::integer_sequence<int, Kinds...>) {
  (InpaneMakers_Set(Kinds, &MakeTestPane<Kinds>), ...);
}

class InpaneMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    state_->m_Round.m_ucPlayerCount = 1;
    Log().clear();
    for (int& a : g_Archive) a = 0;
    // The program's own makers go back after each test, for the pane tests in this binary.
    for (int kind = 0; kind < PANE_KINDS; ++kind) own_[kind] = InpaneMakers_Get(kind);
  }
  void TearDown() override {
    mgr_.reset();
    for (int kind = 0; kind < PANE_KINDS; ++kind) InpaneMakers_Set(kind, own_[kind]);
    g_TaskList.Clear();
    g_pGameState = nullptr;
  }
  void AllPanes() { RegisterAll(std::make_integer_sequence<int, PANE_KINDS>{}); }
  void Make(int mode, int style = 0) {
    state_->m_Round.m_nGameMode = mode;
    state_->m_Round.m_nPlayStyle = style;
    mgr_ = std::make_unique<CInpaneMgr>();
  }
  TestPane* Sub(int slot) const { return static_cast<TestPane*>(mgr_->GetContainer()->m_pSub[slot]); }
  void Apply(int mode) {
    mgr_->SetDispMode(mode);
    mgr_->Update();
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Log());
    return out;
  }

  std::unique_ptr<CGameState> state_;
  std::unique_ptr<CInpaneMgr> mgr_;
  InpaneMaker own_[PANE_KINDS] = {};
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(InpaneMgrTest, EachGameModeMakesItsPanes) {
  AllPanes();
  const struct {
    int mode;
    const char* boards;  // the list panes beyond the five every mode has
  } rows[] = {
      {GAMEMODE_STROKE, "card"},
      {GAMEMODE_MATCH, "card"},
      {GAMEMODE_SKINS, "skins"},
      {GAMEMODE_TOURNAMENT, "card ranking"},
      {GAMEMODE_MISSION, "mission-win"},
      {GAMEMODE_SURVIVAL, ""},
      {GAMEMODE_TRAINING, "train hole-setting"},
      {GAMEMODE_REPLAY, "card"},
      {GAMEMODE_FINAL_TOURNAMENT, "card"},
      {GAMEMODE_TESTPLAY, "train"},
  };
  for (const auto& row : rows) {
    Make(row.mode);
    std::string made;
    for (int n = 0; n < CInpaneMgr::kPanes; ++n)
      if (mgr_->GetPane(n) && n != PANE_REMAIN && n != PANE_CENTER && n != PANE_RESULT && n != PANE_TOTAL &&
          n != PANE_EASY_DISP)
        made += (made.empty() ? "" : " ") + std::string(kKindNames[n]);
    EXPECT_EQ(made, row.boards) << row.mode;
    for (int n : {PANE_REMAIN, PANE_CENTER, PANE_RESULT, PANE_TOTAL, PANE_EASY_DISP})
      EXPECT_NE(mgr_->GetPane(n), nullptr);
    EXPECT_EQ(mgr_->GetContainer()->m_pSub[CInpaneMain::SUB_MISSION] != nullptr,
              row.mode == GAMEMODE_MISSION);
    EXPECT_EQ(mgr_->m_nMainSet, 1);
    EXPECT_EQ(mgr_->m_pMainPane, nullptr);
  }
  Make(GAMEMODE_STROKE, 1);
  EXPECT_NE(mgr_->m_pPlayerList, nullptr);
}

TEST_F(InpaneMgrTest, WithoutAnyPaneBuiltEveryOperationKeepsItsDefault) {
  for (int kind = 0; kind < PANE_KINDS; ++kind) InpaneMakers_Set(kind, nullptr);
  Make(GAMEMODE_TOURNAMENT);
  EXPECT_NE(mgr_->GetContainer(), nullptr);
  for (int slot = 0; slot < CInpaneMain::SUB_COUNT; ++slot)
    EXPECT_EQ(mgr_->GetContainer()->m_pSub[slot], nullptr);
  for (int mode = 0; mode <= 14; ++mode) Apply(mode);
  mgr_->SetPlayerListMode(0);
  mgr_->SetCenterMessage(3);
  mgr_->SetResultMessage(4);
  mgr_->ShowTotal(true);
  mgr_->ShowRemain(true);
  mgr_->ShowEasyDisp(0, 1);
  mgr_->AddItem(1);
  mgr_->ClearItems();
  mgr_->SetHoleSettingFlag(true);
  mgr_->SetMissionWinMessage(1);
  mgr_->MarkNewStar();
  EXPECT_TRUE(mgr_->IsResultIdle());
  EXPECT_TRUE(mgr_->IsSpareClosed());
  EXPECT_TRUE(mgr_->IsTrainingShotClosed());
  EXPECT_EQ(mgr_->GetTrainingShotResult(), 0);
  EXPECT_TRUE(mgr_->IsHoleSettingClosed());
  EXPECT_FALSE(mgr_->GetHoleSettingFlag());
  EXPECT_TRUE(mgr_->IsScoreBoardClosed());
  EXPECT_FALSE(mgr_->IsScoreBoardBusy());
  EXPECT_TRUE(mgr_->IsRemainDone());
  EXPECT_TRUE(mgr_->IsMissionWinIdle());
  EXPECT_EQ(mgr_->GetMissionWinResult(), 0);
  // The last mode (13) asked for the container, which exists without its small panes.
  mgr_->Draw();
  EXPECT_EQ(mgr_->m_nMainSet, 0);
  EXPECT_EQ(mgr_->m_pMainPane, mgr_->GetContainer());
}

namespace {

// The five archives in the working folder, each a pack whose "id" file names its index.
class InpaneMgrFiles : public InpaneMgrTest {
 protected:
  void SetUp() override {
    InpaneMgrTest::SetUp();
    device_.emplace();
    for (int a = 0; a < INPANE_ARC_COUNT; ++a)
      Write(a, fixtures::SlzPack({{"id", fixtures::Bytes{static_cast<std::uint8_t>('0' + a)}}}));
  }
  void TearDown() override {
    InpaneMgrTest::TearDown();
    device_.reset();
  }
  void Write(int archive, const fixtures::Bytes& bytes) {
    const auto path = device_->Folder() / (std::string(InpaneArchiveName(archive)) + ".lza");
    std::filesystem::create_directories(path.parent_path());
    fixtures::WriteBytes(path, bytes);
  }
  std::optional<support::FileDeviceScope> device_;
};

}  // namespace

TEST_F(InpaneMgrFiles, ArchivesLoadInTheGameModesOrderWithTheirPacksCurrent) {
  AllPanes();
  // One pane on archive 0, one on archive 2 and one on the archive the mode may add.
  g_Archive[PANE_REMAIN] = 0;
  g_Archive[PANE_CENTER] = 2;
  const struct {
    int mode;
    int extra;
    Strings loads;
  } rows[] = {
      {GAMEMODE_SKINS, 4, {"remain:load0", "result:load4", "center:load2"}},
      {GAMEMODE_TOURNAMENT, 3, {"remain:load0", "result:load3", "center:load2"}},
      {GAMEMODE_TRAINING, 1, {"remain:load0", "result:load1", "center:load2"}},
      {GAMEMODE_TESTPLAY, 1, {"remain:load0", "result:load1", "center:load2"}},
      {GAMEMODE_STROKE, 1, {"remain:load0", "center:load2"}},
      {GAMEMODE_SURVIVAL, 3, {"remain:load0", "center:load2"}},
  };
  for (const auto& row : rows) {
    // Only these three panes: the others stay absent.
    for (int kind = 0; kind < PANE_KINDS; ++kind)
      if (kind != PANE_REMAIN && kind != PANE_CENTER && kind != PANE_RESULT) InpaneMakers_Set(kind, nullptr);
    g_Archive[PANE_RESULT] = row.extra;
    Make(row.mode);
    Take();
    mgr_->Load();
    const Strings log = Take();
    Strings loads;
    for (const std::string& line : log)
      if (line.find(":load") != std::string::npos) loads.push_back(line);
    EXPECT_EQ(loads, row.loads) << row.mode;
    EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);
    // The centre and result panes are stepped from now on.
    EXPECT_NE(mgr_->m_pCenter->m_pPrev, nullptr);
    EXPECT_EQ(mgr_->m_pCenter->m_nPriority, 4);
    // The raw archives are gone.
    EXPECT_EQ(CInpaneCore::GetArchive(INPANE_ARC_COUNT), nullptr);
    mgr_.reset();
    RegisterAll(std::make_integer_sequence<int, PANE_KINDS>{});
  }
}

TEST_F(InpaneMgrFiles, ADamagedOrMissingArchiveLeavesItsPanesOnTheCurrentPack) {
  AllPanes();
  g_Archive[PANE_CENTER] = 2;
  Write(0, fixtures::Bytes{'n', 'o', 't', ' ', 's', 'l', 'z'});
  std::filesystem::remove(device_->Folder() / "result/ResultScoreCard.lza");
  Make(GAMEMODE_SURVIVAL);
  Take();
  mgr_->Load();
  const Strings log = Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "remain:load-"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "center:load-"), log.end());
  // The small message pane is linked and shown.
  EXPECT_NE(std::find(log.begin(), log.end(), "easy:show"), log.end());
}

TEST_F(InpaneMgrTest, ADisplayModeAppliesOnceAndModeZeroCountsAsApplied) {
  AllPanes();
  Make(GAMEMODE_STROKE);
  Take();
  Apply(0);
  EXPECT_EQ(Take(), Strings{});
  Apply(13);
  const Strings first = Take();
  EXPECT_NE(std::find(first.begin(), first.end(), "ball:percent-1"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "target:show"), first.end());
  EXPECT_EQ(CInpaneMgr::s_nDispModeApplied, 13);
  Apply(13);
  mgr_->Update();
  EXPECT_EQ(Take(), Strings{});
  Apply(2);
  const Strings swing = Take();
  EXPECT_NE(std::find(swing.begin(), swing.end(), "gauge:carry-only"), swing.end());
  // A mode above 13 is only recorded.
  Apply(20);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(CInpaneMgr::s_nDispModeApplied, 20);
}

TEST_F(InpaneMgrTest, ModeTwelveAlternatesTheContainersMode) {
  AllPanes();
  Make(GAMEMODE_STROKE);
  Apply(12);
  EXPECT_EQ(mgr_->GetContainer()->m_nMode, 1);
  EXPECT_EQ(Sub(CInpaneMain::SUB_HOLE)->m_bVisible, 0);
  EXPECT_EQ(Sub(CInpaneMain::SUB_POWER_GAUGE)->m_bVisible, 1);
  Apply(3);
  Apply(12);
  EXPECT_EQ(mgr_->GetContainer()->m_nMode, 0);
  EXPECT_EQ(Sub(CInpaneMain::SUB_HOLE)->m_bVisible, 1);
  Apply(3);
  Apply(12);
  EXPECT_EQ(mgr_->GetContainer()->m_nMode, 1);
}

TEST_F(InpaneMgrTest, TheMainPaneSwitchWaitsForTheClosingContainer) {
  AllPanes();
  Make(GAMEMODE_STROKE);
  CInpaneMain* container = mgr_->GetContainer();
  // Set 0 asked for and at once set 1 again while set 1 is in force: the second ask does nothing.
  mgr_->SelectMainPane(0);
  mgr_->SelectMainPane(1);
  mgr_->Draw();
  EXPECT_EQ(mgr_->m_nMainSet, 0);
  EXPECT_EQ(mgr_->m_pMainPane, container);
  EXPECT_EQ(container->m_nPriority, 4);
  EXPECT_EQ(container->m_nState, CInpaneCore::STATE_OPENING);
  // The small panes are open after 5 frames; the container sees that on the next.
  for (int i = 0; i < 6; ++i) g_TaskList.CallAll();
  EXPECT_EQ(container->m_nState, CInpaneCore::STATE_OPEN);
  mgr_->SelectMainPane(1);
  EXPECT_EQ(container->m_nState, CInpaneCore::STATE_CLOSING);
  // Asking for set 0 again while it closes does not re-open it.
  mgr_->SelectMainPane(0);
  for (int frame = 0; frame < 5; ++frame) {
    g_TaskList.CallAll();
    mgr_->Draw();
    EXPECT_EQ(mgr_->m_nMainSet, 0) << frame;
  }
  g_TaskList.CallAll();
  EXPECT_EQ(container->m_bClosed, 1);
  mgr_->Draw();
  EXPECT_EQ(mgr_->m_nMainSet, 1);
  EXPECT_EQ(mgr_->m_pMainPane, nullptr);
  EXPECT_EQ(container->m_pPrev, nullptr);
}

TEST_F(InpaneMgrTest, ScoreBoardClosedByModeAndDisplayMode) {
  AllPanes();
  const struct {
    int mode;
    int disp;
    int closedPane;  // the pane whose closed flag is cleared, -1 none
    bool closed;
  } rows[] = {
      {GAMEMODE_SKINS, 0, PANE_SKINS_SCORE, false},     {GAMEMODE_SKINS, 0, -1, true},
      {GAMEMODE_TOURNAMENT, 7, PANE_SCORE_CARD, false}, {GAMEMODE_TOURNAMENT, 7, PANE_RANKING, true},
      {GAMEMODE_TOURNAMENT, 8, PANE_RANKING, false},    {GAMEMODE_TOURNAMENT, 3, PANE_SCORE_CARD, true},
      {GAMEMODE_STROKE, 0, PANE_SCORE_CARD, false},     {GAMEMODE_SURVIVAL, 7, -1, true},
  };
  for (const auto& row : rows) {
    Make(row.mode);
    if (row.closedPane >= 0) mgr_->GetPane(row.closedPane)->m_bClosed = 0;
    mgr_->SetDispMode(row.disp);
    EXPECT_EQ(mgr_->IsScoreBoardClosed(), row.closed) << row.mode << " " << row.disp;
  }
  // The tournament's busy test follows the board of the display mode.
  Make(GAMEMODE_TOURNAMENT);
  static_cast<TestPane*>(mgr_->m_pRanking)->m_bRequest = true;
  mgr_->SetDispMode(7);
  EXPECT_FALSE(mgr_->IsScoreBoardBusy());
  mgr_->SetDispMode(8);
  EXPECT_TRUE(mgr_->IsScoreBoardBusy());
}

TEST_F(InpaneMgrTest, SurvivalModeSevenShowsNothingButHidesTheRest) {
  AllPanes();
  Make(GAMEMODE_SURVIVAL);
  Take();
  Apply(7);
  for (const std::string& line : Take()) EXPECT_EQ(line.find(":show"), std::string::npos) << line;
}

TEST_F(InpaneMgrTest, BallPercentIsCappedAtAHundred) {
  AllPanes();
  Make(GAMEMODE_STROKE);
  Take();
  mgr_->SetBallPercent(250);
  mgr_->SetBallPercent(-1);
  mgr_->SetBallPercent(42);
  EXPECT_EQ(Take(), (Strings{"ball:percent100", "ball:percent-1", "ball:percent42"}));
}

TEST_F(InpaneMgrTest, TheSwingFlightAndReplayShowTheLieRateTheShotWasGiven) {
  AllPanes();
  Make(GAMEMODE_STROKE);
  // A shot from the rough that the lie let through at 83.4 % (rounded); the rough's spread is no rate.
  state_->m_aPlayer[0].m_nLie = 7;
  const struct {
    float power;
    const char* shown;
  } rows[] = {{0.834f, "ball:percent83"}, {1.0f, "ball:percent100"}, {0.875f, "ball:percent88"}};
  for (const auto& row : rows) {
    state_->m_Round.m_fLiePower = row.power;
    for (int mode : {2, 3, 12}) {
      Apply(0);
      Take();
      Apply(mode);
      const Strings log = Take();
      EXPECT_NE(std::find(log.begin(), log.end(), row.shown), log.end()) << mode << " " << row.shown;
    }
  }
}

TEST_F(InpaneMgrTest, ASlideTakesFiveFramesInsideAnOpeningContainerAndTenAlone) {
  AllPanes();
  Make(GAMEMODE_STROKE);
  CInpaneMain* container = mgr_->GetContainer();
  container->Show();
  int frames = 0;
  while (Sub(CInpaneMain::SUB_BALL)->m_nState != CInpaneCore::STATE_OPEN && frames < 20) {
    container->Update();
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  container->Update();
  EXPECT_EQ(container->m_nState, CInpaneCore::STATE_OPEN);
  // A small pane shown by itself while the container is open moves one step a frame.
  TestPane* target = Sub(CInpaneMain::SUB_TARGET);
  target->Show();
  frames = 0;
  while (target->m_nState != CInpaneCore::STATE_OPEN && frames < 20) {
    container->Update();
    ++frames;
  }
  EXPECT_EQ(frames, 10);
}

TEST_F(InpaneMgrTest, ContainerModeOneShowsOnlyThePowerGauge) {
  AllPanes();
  Make(GAMEMODE_STROKE);
  CInpaneMain* container = mgr_->GetContainer();
  container->SetMode(1);
  Take();
  container->Show();
  EXPECT_EQ(Take(), Strings{"gauge:show"});
  // Back to mode 0: the closed panes are shown and all made visible.
  container->SetMode(0);
  const Strings back = Take();
  EXPECT_EQ(back.front(), "gauge:full-gauge");
  EXPECT_NE(std::find(back.begin(), back.end(), "hole:show"), back.end());
  EXPECT_EQ(std::find(back.begin(), back.end(), "gauge:show"), back.end());
  EXPECT_NE(std::find(back.begin(), back.end(), "cup:visible"), back.end());
}

TEST_F(InpaneMgrTest, ADamagedArchiveIsNamedInTheLogAndTheRoundGoesOn) {
  ScratchHome home;
  g_FileDevice.SetDefaultFlags(FILE_HOST);
  g_FileDevice.m_bHostMode = 1;
  g_FileDevice.Reset();
  const auto write = [&](int archive, const fixtures::Bytes& bytes) {
    const std::string path = home.root() + "/work/" + InpaneArchiveName(archive) + ".lza";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    fixtures::WriteBytes(path, bytes);
  };
  // Archive 0 is no SLZ chain; archive 2 says it unpacks to more than it holds.
  write(0, fixtures::Bytes{'n', 'o', 't', ' ', 's', 'l', 'z'});
  fixtures::Bytes chain = fixtures::SlzChain({fixtures::Bytes(64, 7)}, 0);
  chain[8] = 0xFF;
  chain[9] = 0xFF;
  write(2, chain);
  AllPanes();
  Make(GAMEMODE_STROKE);
  mgr_->Load();
  const std::string log = home.Read(home.LogPath());
  EXPECT_EQ(log, "This File isn't SLZ.\nDecode miss.\n");
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);
  mgr_.reset();
  g_FileDevice.SetBaseFolder(nullptr);
}
