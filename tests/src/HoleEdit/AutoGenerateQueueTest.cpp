// The automatic generation through the editor's operation queue on the real background job thread:
// queued as the job, run there from the job thread's own random state, the hole rebuilt in full, the
// state named in the log; a command given that state reproduces the hole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EditedHole.h"
#include "Game/GameData/GameState.h"
#include "GameSystem/FrameHandshake.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"
#include "HoleEdit/queue/HoleEditModelMgr.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/DeferredDelete.h"
#include "Lib/Thread/JobThread.h"
#include "Watchdog.h"
#include "qmk/Thread/Baton.h"

namespace {

struct RebuildCall {
  std::int32_t course, hole;
  bool full, onJobThread;
};

// The editor's model manager (without a scene to hang the models in), with its calls noted.
class RecordingRebuilder : public HoleEditRebuilder {
 public:
  bool Rebuild(HoleEditData& record, std::int32_t course, std::int32_t hole, std::int32_t sky,
               bool full) override {
    calls.push_back({course, hole, full, ConsoleThreadGetCurrent() == g_JobThread.GetThread()});
    return models.Rebuild(record, course, hole, sky, full);
  }
  HoleEditModelMgr models{nullptr, nullptr, nullptr, nullptr, nullptr};
  std::vector<RebuildCall> calls;
};

// The game thread: each frame runs the frame's action and the queue's frame hook, then gives the job
// thread its turn.
struct Game {
  HoleEditOperation* queue = nullptr;
  void (*frame)(Game&) = nullptr;
  int frames = 0;
  std::uint32_t state = 0;  // the state a frame's command is given
};
Game* g_game;

void GameEntry(void*) {
  g_JobThread.Start();
  for (;;) {
    ++g_game->frames;
    if (g_game->frame) g_game->frame(*g_game);
    g_game->queue->Update();
    g_JobThread.RunOnce();
  }
}

struct GenerateQueueTest : testing::Test {
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    BatonInit();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_state->m_pEditCourseSet = m_set = new EditCourseSet;
    m_set->CreateCourses();
    m_set->m_pWork = NewWorkGrid();
    m_set->m_pUndo = NewWorkGrid();
    m_set->m_nCourse = 1;
    m_set->m_nHole = 6;
    // An empty hole opened in the editor: default terrain, created by the edit page.
    m_set->LoadHole();
    HoleEditData& hole = *m_set->GetCurrentHole();
    hole.m_bCreated = 1;
    hole.m_nPar = 5;
    g_JobThread.SetJob(nullptr);
    g_bBusy = 0;
  }
  void TearDown() override {
    g_JobThread.SetJob(nullptr);
    BatonShutdown();
    delete m_set;
    for (int frame = 0; frame < 5; ++frame) CDeferredDeleteList::Get()->Update();
    g_pGameState = nullptr;
    g_bBusy = 0;
    g_game = nullptr;
  }
  // Starts the game thread at the first call; n rounds of the baton from the window side.
  void Rounds(int n) {
    if (!m_started) {
      BatonThreadStart(BatonThreadCreate(GameEntry), nullptr);
      m_started = true;
    }
    for (int i = 0; i < n; ++i) BatonPass(0);
  }

  std::unique_ptr<CGameState> m_state;
  EditCourseSet* m_set = nullptr;
  RecordingRebuilder m_rebuilder;
  bool m_started = false;
};

TEST_F(GenerateQueueTest, AGenerationRunsAsTheJobFromTheJobThreadsStateAndOneStateGivesOneHole) {
  TestLog log;
  HoleEditOperation queue(&m_rebuilder);
  Game game;
  game.queue = &queue;
  g_game = &game;
  const std::uint32_t before = g_JobThread.m_uRandState;
  game.frame = [](Game& g) {
    // The edit page opening the new hole has its grid attached by a region update, then the
    // generation window queues the run.
    if (g.frames == 1) g.queue->QueueRegionUpdate();
    if (g.frames != 3) return;
    g.queue->QueueAutoGenerate(1, 2, 1, 0);
    EXPECT_EQ(g_JobThread.GetJob(), g.queue) << "installed as the job, not left to the frame hook";
  };
  RunWithin(kWatchdogMs, [&] { Rounds(7); });

  HoleEditData& hole = *m_set->GetCurrentHole();
  EXPECT_EQ(queue.QueuedCount(), 0);
  EXPECT_EQ(g_JobThread.GetJob(), nullptr) << "the queue uninstalls itself after the run";
  ASSERT_EQ(m_rebuilder.calls.size(), 2u);
  EXPECT_EQ(m_rebuilder.calls[1].course, 1);
  EXPECT_EQ(m_rebuilder.calls[1].hole, 6);
  EXPECT_TRUE(m_rebuilder.calls[1].full);
  EXPECT_TRUE(m_rebuilder.calls[1].onJobThread);
  EXPECT_EQ(hole.m_bModified, 1);
  EXPECT_EQ(hole.GetWork(), m_set->m_pWork);
  EXPECT_EQ(hole.GetKind(hole.m_vTee), SURFACE_TEEGROUND);
  EXPECT_EQ(hole.GetKind(hole.m_vPin), SURFACE_GREEN);
  EXPECT_GT(m_set->m_nObjectCount, 0);
  EXPECT_TRUE(m_rebuilder.models.ModelsShown());
  EXPECT_GT(hole.m_nPolygonCount, 0);
  EXPECT_EQ(hole.Validate(), 0u) << "the generated hole can be played as it is";
  EXPECT_NE(g_JobThread.m_uRandState, before) << "the job thread's draws advance its state";

  const std::vector<std::string> lines = log.Take();
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "hole editor: generating course 1 hole 7 (par 5, settings 1 2 1 0) from random state %u",
                before);
  bool named = false;
  bool built = false;
  for (const std::string& line : lines) {
    named = named || line.find(expected) != std::string::npos;
    built = built || (named && line.find("hole editor: course B hole 7 built") != std::string::npos);
  }
  EXPECT_TRUE(named) << expected;
  EXPECT_TRUE(built) << "the generated hole's models were built after the run";

  // The stored record, then the command from the logged state on the same hole: the same record.
  m_set->StoreHole(1, 6);
  std::vector<std::uint8_t> first(sizeof(HoleEditData));
  std::memcpy(first.data(), static_cast<const void*>(&hole), first.size());
  const std::uint32_t after = g_JobThread.m_uRandState;
  game.state = before;
  game.frame = [](Game& g) {
    if (g.frames == 10) g.queue->QueueAutoGenerate(1, 2, 1, 0, g.state);
  };
  RunWithin(kWatchdogMs, [&] { Rounds(6); });
  ASSERT_EQ(m_rebuilder.calls.size(), 3u);
  EXPECT_EQ(g_JobThread.m_uRandState, after) << "a given state leaves the job thread's own alone";
  m_set->StoreHole(1, 6);
  std::vector<std::uint8_t> second(sizeof(HoleEditData));
  std::memcpy(second.data(), static_cast<const void*>(&hole), second.size());
  // The date stamp is the only byte range that may differ (a midnight between the two stores).
  std::memset(first.data() + offsetof(HoleEditData, m_ucDate), 0, 3);
  std::memset(second.data() + offsetof(HoleEditData, m_ucDate), 0, 3);
  EXPECT_EQ(first, second);
}

}  // namespace
