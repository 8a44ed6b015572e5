#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "GameSystem/FrameHandshake.h"
#include "GameSystem/GameSystem.h"
#include "GameDrawingEnv.h"
#include "SteppedGame.h"
#include "qmk/console/VBlankService.h"

namespace {

// The scene events of a run, in order: "I1<-" init of 1 after none, "T1>2", "U1", "D1".
std::vector<std::string> g_Events;

struct FakeForm : CForm {
  explicit FakeForm(int id) : id(id) {}
  void Update() override {
    g_Events.push_back("U" + std::to_string(id));
    ++updates;
    if (onUpdate) onUpdate(updates);
  }
  void Draw() override {
    g_Events.push_back("D" + std::to_string(id));
    if (onDraw) onDraw(updates);
  }
  int Init(CForm* previous) override {
    g_Events.push_back("I" + std::to_string(id) + "<" + Name(previous));
    return 0;
  }
  void Term(CForm* next) override { g_Events.push_back("T" + std::to_string(id) + ">" + Name(next)); }
  static std::string Name(CForm* form) {
    auto* fake = dynamic_cast<FakeForm*>(form);
    return fake ? std::to_string(fake->id) : "-";
  }
  int id;
  int updates = 0;
  std::function<void(int)> onUpdate;
  std::function<void(int)> onDraw;
};

// A game system over fake scenes 0-9 on the real baton threads: the job thread and the voice thread
// run their turns, the interrupts are the game system's own.
struct SceneMachine : GameDrawingEnv {
  void SetUp() override {
    GameDrawingEnv::SetUp();
    g_Events.clear();
    for (int id = 0; id < 10; ++id) forms.emplace_back(id);
  }
  std::unique_ptr<SteppedGame> Start(int first = 1) {
    return std::make_unique<SteppedGame>([this, first] {
      EnsureGameHeap();
      SetUpPacketBuffers();
      system = std::make_unique<CGameSystem>();
      g_pGameSystem = system.get();
      for (int id = 0; id < 10; ++id) system->m_pScene[id] = &forms[id];
      g_JobThread.Start();
      system->InitInterrupts();
      system->SetNextScene(first);
      system->Run();
    });
  }
  void TearDown() override {
    g_pGameSystem = nullptr;
    GameDrawingEnv::TearDown();
  }
  std::vector<FakeForm> forms;
  std::unique_ptr<CGameSystem> system;
};

std::vector<std::string> Take() {
  std::vector<std::string> out;
  out.swap(g_Events);
  return out;
}

using Events = std::vector<std::string>;

TEST_F(SceneMachine, RequestTakesEffectAtTheNextFrameStartOldTermBeforeNewInit) {
  forms[1].onUpdate = [this](int n) {
    if (n == 2) forms[1].ChangeScene(2);
  };
  auto game = Start();
  // The first frame runs the first scene's Init with none, then its update, up to the wait.
  EXPECT_EQ(Take(), (Events{"I1<-", "U1"}));
  game->VBlank();
  // The rest of the requesting frame still belongs to the old scene.
  EXPECT_EQ(Take(), (Events{"D1", "U1"}));
  game->VBlank();
  EXPECT_EQ(Take(), (Events{"D1", "T1>2", "I2<1", "U2"}));
  game->VBlank();
  EXPECT_EQ(Take(), (Events{"D2", "U2"}));
}

// Requests made in one update: the last one wins, an empty id (10-15) cancels, the current scene
// asked again is terminated and initialised with itself.
TEST_F(SceneMachine, LastRequestOfAFrameWinsEmptyIdsCancelSelfRequestReinits) {
  struct Case {
    std::vector<int> requests;
    Events next;
  } const cases[] = {
      {{2, 3}, {"D1", "T1>3", "I3<1", "U3"}},
      {{2, 10}, {"D1", "U1"}},
      {{3, 15}, {"D1", "U1"}},
      {{1}, {"D1", "T1>1", "I1<1", "U1"}},
      {{10, 4}, {"D1", "T1>4", "I4<1", "U4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next.back());
    g_Events.clear();
    forms[1].updates = 0;
    forms[1].onUpdate = [this, &c](int n) {
      if (n == 1)
        for (int id : c.requests) forms[1].ChangeScene(id);
    };
    auto game = Start();
    EXPECT_EQ(Take(), (Events{"I1<-", "U1"}));
    game->VBlank();
    EXPECT_EQ(Take(), c.next);
    game.reset();
  }
}

// A frame with drawing skipped sends no packets and counts its drawing as finished; the next
// frame's wait does not wait for a drawing-finished interrupt.
TEST_F(SceneMachine, SkipDrawSendsNothingAndCountsDrawingAsFinished) {
  static int transfers;
  transfers = 0;
  std::vector<int> finishedAtDraw;
  forms[1].onUpdate = [](int n) { g_bSkipDraw = n >= 2 && n <= 3; };
  forms[1].onDraw = [&](int) { finishedAtDraw.push_back(g_bDrawFinished); };
  auto game = Start();
  // Every drawing transfer raises the drawing channel's events; slot 5 counts them.
  ConsoleIntcAddHandler(5, [](int) { return ++transfers, 0; });
  ConsoleIntcEnable(5);
  game->VBlank(4);
  EXPECT_EQ(forms[1].updates, 5);
  // Frame 1 drew, frames 2 and 3 skipped, frame 4 drew.
  EXPECT_EQ(transfers, 2);
  EXPECT_EQ(finishedAtDraw, (std::vector<int>{1, 1, 1, 1}));
}

// Missed vertical blanks make the next frame stand for 2 frames, never more.
TEST_F(SceneMachine, FrameStepIsCappedAtTwo) {
  std::vector<int> steps;
  forms[1].onUpdate = [&](int) { steps.push_back(g_nFrameStep); };
  auto game = Start();
  game->VBlank();  // on time
  SetVBlankServiceEnabled(0);
  game->VBlank();  // one missed
  SetVBlankServiceEnabled(1);
  game->VBlank();
  SetVBlankServiceEnabled(0);
  game->VBlank(3);  // three missed
  SetVBlankServiceEnabled(1);
  game->VBlank();
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 2, 2}));
}

// A drawing that never reports its end is given up after 180 vertical blanks of waiting.
TEST_F(SceneMachine, DrawWaitTimesOutAfter180VerticalBlanks) {
  forms[1].onDraw = [](int n) {
    if (n == 1) SetDrawFinishedFlag(0);
  };
  auto game = Start();
  game->VBlank();  // frame 1 ends with its drawing unfinished; frame 2 updates and waits
  EXPECT_EQ(forms[1].updates, 2);
  std::string out = CaptureDebug([&] { game->VBlank(181); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(forms[1].updates, 2);
  out = CaptureDebug([&] { game->VBlank(); });
  EXPECT_EQ(out, "CGameSystem::VWait() 3sec time out.\n");
  EXPECT_EQ(forms[1].updates, 3);
  game->VBlank();
  EXPECT_EQ(forms[1].updates, 4);
}

// In movie mode the vertical blank wakes the emulated threads whatever the service switch says;
// the normal handlers come back afterwards.
TEST_F(SceneMachine, MovieHandlersWakeOnEveryVerticalBlank) {
  forms[1].onUpdate = [](int n) {
    if (n == 2) SelectVBlankHandlers(1);
    if (n == 4) SelectVBlankHandlers(0);
  };
  auto game = Start();
  game->VBlank();  // frame 2 switches to the movie handlers
  SetVBlankServiceEnabled(0);
  game->VBlank();
  EXPECT_EQ(forms[1].updates, 3);
  game->VBlank();  // frame 4 restores the normal ones
  EXPECT_EQ(forms[1].updates, 4);
  game->VBlank();  // the service is off: no frame
  EXPECT_EQ(forms[1].updates, 4);
  SetVBlankServiceEnabled(1);
  game->VBlank();
  EXPECT_EQ(forms[1].updates, 5);
}

// The empty scene table entries and the table's edges.
TEST(GameSystem, SceneTableAndFrameRate) {
  CGameSystem system;
  FakeForm form(2);
  system.m_pScene[2] = &form;
  EXPECT_EQ(system.SetNextScene(2), 2);
  EXPECT_EQ(system.m_pNextForm, &form);
  EXPECT_EQ(system.SetNextScene(12), 12);
  EXPECT_EQ(system.m_pNextForm, nullptr);
  system.SetNextScene(2);
  system.SetNextScene(-1);
  EXPECT_EQ(system.m_pNextForm, nullptr);
  EXPECT_EQ(system.GetScene(2), &form);
  EXPECT_EQ(system.GetScene(16), nullptr);
  EXPECT_EQ(system.GetFrameRate(), 60.0f);
  // The first switch runs only Init, with none.
  g_Events.clear();
  system.SetNextScene(2);
  system.Switch();
  EXPECT_EQ(g_Events, (Events{"I2<-"}));
  EXPECT_EQ(system.m_pForm, &form);
  EXPECT_EQ(system.Switch(), 0);
}

// A scene the program registers takes its slot when the scenes are made; the other slots keep the
// game system's own forms, and a cleared maker gives the slot back to them.
TEST(GameSystem, RegisteredSceneMakersFillTheirSlots) {
  EnsureGameHeap();
  static FakeForm round(3);
  SetSceneMaker(SCENE_GAME_MAIN, [] { return static_cast<CForm*>(&round); });
  CGameSystem system;
  system.CreateScenes();
  EXPECT_EQ(system.GetScene(SCENE_GAME_MAIN), &round);
  EXPECT_NE(system.GetScene(SCENE_SCENARIO), nullptr);
  EXPECT_NE(system.GetScene(SCENE_EXIT), nullptr);
  SetSceneMaker(SCENE_GAME_MAIN, nullptr);
  CGameSystem plain;
  plain.CreateScenes();
  EXPECT_NE(plain.GetScene(SCENE_GAME_MAIN), &round);
  EXPECT_NE(plain.GetScene(SCENE_GAME_MAIN), nullptr);
  for (CGameSystem* s : {&system, &plain})
    for (int id = 0; id < SCENE_TABLE_SIZE; ++id)
      if (s->m_pScene[id] != &round) delete s->m_pScene[id];
}

}  // namespace
