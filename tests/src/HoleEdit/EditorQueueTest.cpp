// The editor's operation queue: passes, rebuilds, the job thread's turns and the mends of a build
// that keeps failing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "EditedHole.h"
#include "Game/GameData/GameState.h"
#include "GameSystem/FrameHandshake.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Thread/JobThread.h"

namespace {

using fixtures::EditHole;

struct RebuildCall {
  std::int32_t course, hole;
  bool full;
};

// Takes the place of the model build: it leaves the hole untouched, notes each call for the test
// to count, and reports whatever result the test has set.
class FakeRebuilder : public HoleEditRebuilder {
 public:
  bool Rebuild(HoleEditData&, std::int32_t course, std::int32_t hole, std::int32_t, bool full) override {
    calls.push_back({course, hole, full});
    return succeed;
  }
  std::vector<RebuildCall> calls;
  bool succeed = true;
};

// A command that changes the current hole while it runs, as a page does meanwhile.
class MoveHoleCommand : public HoleEditCommand {
 public:
  void Exec(HoleEditData&) override { EditCourseSet::Get()->m_nHole = 5; }
};

// The job thread's slot and g_bBusy are globals that a queue changes, so they are reset before and
// after each test. The current hole gets a laid-out record for the commands to work on.
struct QueueTest : testing::Test {
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_state->m_pEditCourseSet = m_set = new EditCourseSet;
    m_set->CreateCourses();
    m_set->m_pWork = NewWorkGrid();
    m_set->m_pUndo = NewWorkGrid();
    std::memcpy(static_cast<void*>(m_set->GetHole(0, 0)), EditHole::Varied().Bytes().data(), EditHole::kSize);
    g_JobThread.SetJob(nullptr);
    g_bBusy = 0;
  }
  void TearDown() override {
    // The test's queue was a local and is gone by now, so a job still pointing at it must be
    // cleared first.
    g_JobThread.SetJob(nullptr);
    delete m_set;
    g_pGameState = nullptr;
    g_bBusy = 0;
  }
  std::unique_ptr<CGameState> m_state;
  EditCourseSet* m_set = nullptr;
  FakeRebuilder m_rebuilder;
};

TEST_F(QueueTest, EditsOfOneFrameRunInOnePassWithOneIncrementalRebuildFromTheFrameHook) {
  HoleEditOperation queue(&m_rebuilder);
  const Vector4 a{-20, 0, -20, 1}, b{20, 0, 20, 1};
  queue.QueueSmooth(a, b);
  queue.QueuePaint(a, b, SURFACE_GREEN);
  queue.QueueRaise(a, 100.0f, 8.0f);
  EXPECT_EQ(queue.QueuedCount(), 3);
  EXPECT_EQ(g_JobThread.GetJob(), nullptr) << "ordinary edits wait for the frame hook";
  EXPECT_EQ(g_bBusy, 1) << "the next frame is a long one";
  EXPECT_EQ(m_set->GetCurrentHole()->m_bModified, 1);
  // Update is the frame hook. It runs the three waiting commands in one pass and rebuilds once
  // after them, not once per command.
  queue.Update();
  ASSERT_EQ(m_rebuilder.calls.size(), 1u);
  EXPECT_FALSE(m_rebuilder.calls[0].full);
  EXPECT_EQ(queue.QueuedCount(), 0);
  EXPECT_EQ(g_bBusy, 0);
  queue.Update();
  EXPECT_EQ(m_rebuilder.calls.size(), 1u) << "an empty queue rebuilds nothing";
}

// A full rebuild is left to the job thread, so queueing the update installs the queue as the job.
// While it is installed, Update does nothing, which keeps the two from running the same commands.
TEST_F(QueueTest, ARegionUpdateRunsAsTheJobWithAFullRebuildAndUninstallsItself) {
  HoleEditOperation queue(&m_rebuilder);
  queue.QueueRegionUpdate();
  EXPECT_EQ(g_JobThread.GetJob(), &queue);
  EXPECT_TRUE(queue.ReattachPending());
  queue.Update();
  EXPECT_TRUE(m_rebuilder.calls.empty()) << "the frame hook leaves an installed job alone";
  g_JobThread.GetJob()->Exec();
  ASSERT_EQ(m_rebuilder.calls.size(), 1u);
  EXPECT_TRUE(m_rebuilder.calls[0].full);
  EXPECT_EQ(g_JobThread.GetJob(), nullptr);
  EXPECT_FALSE(queue.ReattachPending());
}

// A command belongs to the hole that was current when it was queued. This one is queued on hole 0
// and moves to hole 5 as it runs, so the rebuild is skipped.
TEST_F(QueueTest, NoRebuildForACommandWhoseHoleIsNoLongerCurrentNorWhileAborting) {
  HoleEditOperation queue(&m_rebuilder);
  queue.Enqueue(new MoveHoleCommand);
  queue.Update();
  EXPECT_TRUE(m_rebuilder.calls.empty());
  // Back on hole 0, so that the missing rebuild below can be put down to the abort alone. The
  // queue is still emptied.
  m_set->m_nHole = 0;
  queue.Abort();
  queue.QueueSmooth({0, 0, 0, 1}, {8, 0, 8, 1});
  queue.Update();
  EXPECT_TRUE(m_rebuilder.calls.empty());
  EXPECT_EQ(queue.QueuedCount(), 0);
}

TEST_F(QueueTest, ABuildThatKeepsFailingIsRetriedOnceThenTheHoleStaysWithoutModels) {
  HoleEditOperation queue(&m_rebuilder);
  m_rebuilder.succeed = false;
  queue.QueueRegionUpdate();
  g_JobThread.GetJob()->Exec();
  // The first try and its retries all happen within this one Exec, which then gives up, empties
  // the queue and frees the job slot.
  EXPECT_EQ(m_rebuilder.calls.size(), 1u + HoleEditOperation::kRebuildRetries);
  EXPECT_EQ(queue.QueuedCount(), 0);
  EXPECT_EQ(g_JobThread.GetJob(), nullptr);
  // The next edit builds again.
  m_rebuilder.succeed = true;
  queue.QueueSmooth({0, 0, 0, 1}, {8, 0, 8, 1});
  queue.Update();
  // Calls add up over the test: the failed try, its retries and the one build for the new edit.
  EXPECT_EQ(m_rebuilder.calls.size(), 2u + HoleEditOperation::kRebuildRetries);
}

}  // namespace
