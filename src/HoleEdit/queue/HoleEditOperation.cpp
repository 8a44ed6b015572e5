// The editor's operation queue.
#include "HoleEdit/queue/HoleEditOperation.h"

#include "GameSystem/FrameHandshake.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"
#include "Lib/Memory/GameNew.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Collects edit commands and runs them in order against the current hole, followed by a model
// rebuild. The Queue methods for ordinary edits save an undo state and mark the hole modified,
// then Enqueue chooses between the frame hook and the job thread. Exec empties the list whichever
// way it is reached, and rebuilds once per emptied list rather than once per command. List changes
// happen with the vertical-blank interrupt off.
constexpr int kIntcVBlankStart = 2;

// The vertical-blank interrupt stays off while the list changes.
class InterruptsOff {
 public:
  InterruptsOff() { ConsoleIntcDisable(kIntcVBlankStart); }
  ~InterruptsOff() { ConsoleIntcEnable(kIntcVBlankStart); }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;
};

HoleEditData* CurrentHole() {
  EditCourseSet* set = EditCourseSet::Get();
  return set ? set->GetCurrentHole() : nullptr;
}

}  // namespace

HoleEditOperation::HoleEditOperation(HoleEditRebuilder* rebuilder) : m_pRebuilder(rebuilder) {}

// The job slot is cleared first, so it does not keep pointing at a destroyed queue; commands still
// waiting are deleted without being run.
HoleEditOperation::~HoleEditOperation() {
  if (g_JobThread.GetJob() == this) g_JobThread.SetJob(nullptr);
  m_List.DeleteAll();
}

// The undo state is taken when the edit is queued, before the command has changed anything.
void HoleEditOperation::QueueSetHeight(const Vector4& a, const Vector4& b, std::int16_t height) {
  if (HoleEditData* hole = CurrentHole()) hole->SaveUndo(), hole->m_bModified = 1;
  Enqueue(GAME_NEW HoleEditCommandSetHeight(a, b, height));
}

void HoleEditOperation::QueueSmooth(const Vector4& a, const Vector4& b) {
  if (HoleEditData* hole = CurrentHole()) hole->SaveUndo(), hole->m_bModified = 1;
  Enqueue(GAME_NEW HoleEditCommandSmooth(a, b));
}

// The command takes radius before amount, the reverse of this method's order.
void HoleEditOperation::QueueRaise(const Vector4& centre, float amount, float radius) {
  if (HoleEditData* hole = CurrentHole()) hole->SaveUndo(), hole->m_bModified = 1;
  Enqueue(GAME_NEW HoleEditCommandRaise(centre, radius, amount));
}

void HoleEditOperation::QueuePaint(const Vector4& a, const Vector4& b, std::int32_t kind) {
  if (HoleEditData* hole = CurrentHole()) hole->SaveUndo(), hole->m_bModified = 1;
  Enqueue(GAME_NEW HoleEditCommandPaint(a, b, kind, true));
}

// Saves no undo state of its own and leaves m_bModified alone, unlike the edits around it.
void HoleEditOperation::QueueUndo(bool clear) { Enqueue(GAME_NEW HoleEditCommandUndo(clear)); }

void HoleEditOperation::QueueLevelGreen() {
  if (HoleEditData* hole = CurrentHole()) hole->SaveUndo(), hole->m_bModified = 1;
  Enqueue(GAME_NEW HoleEditCommandLevel(SURFACE_GREEN));
}

void HoleEditOperation::QueueLevelPond() {
  if (HoleEditData* hole = CurrentHole()) hole->SaveUndo(), hole->m_bModified = 1;
  Enqueue(GAME_NEW HoleEditCommandLevel(SURFACE_BAREPOND));
}

void HoleEditOperation::QueueLevelTee() {
  if (HoleEditData* hole = CurrentHole()) hole->SaveUndo(), hole->m_bModified = 1;
  Enqueue(GAME_NEW HoleEditCommandLevel(SURFACE_TEEGROUND));
}

void HoleEditOperation::QueueSmoothFairway() {
  if (HoleEditData* hole = CurrentHole()) hole->SaveUndo(), hole->m_bModified = 1;
  Enqueue(GAME_NEW HoleEditCommandSmoothFairway);
}

// Both flags are raised before Enqueue, which reads m_bBuilding to pick the job thread.
// m_bBuilding falls again at once, while m_bReattach lasts until Exec has rebuilt.
void HoleEditOperation::QueueBuilding(HoleEditCommand* command) {
  m_bBuilding = 1;
  m_bReattach = 1;
  Enqueue(command);
  m_bBuilding = 0;
}

void HoleEditOperation::QueueRegionUpdate() { QueueBuilding(GAME_NEW HoleEditCommandUpdateRegion); }

// Marks the hole modified but saves no undo state here.
void HoleEditOperation::QueueAutoGenerate(std::int32_t relief, std::int32_t pond, std::int32_t spread,
                                          std::int32_t aimCamera) {
  if (HoleEditData* hole = CurrentHole()) hole->m_bModified = 1;
  QueueBuilding(GAME_NEW HoleEditCommandAutoGene(relief, pond, spread, aimCamera));
}

void HoleEditOperation::QueueAutoGenerate(std::int32_t relief, std::int32_t pond, std::int32_t spread,
                                          std::int32_t aimCamera, std::uint32_t state) {
  if (HoleEditData* hole = CurrentHole()) hole->m_bModified = 1;
  QueueBuilding(GAME_NEW HoleEditCommandAutoGene(relief, pond, spread, aimCamera, state));
}

void HoleEditOperation::QueueRefresh() { QueueBuilding(GAME_NEW HoleEditCommandRefresh); }

void HoleEditOperation::Enqueue(HoleEditCommand* command) {
  {
    InterruptsOff off;
    m_List.InsertAfter(m_List.GetTail(), command);
  }
  // With a job installed even an ordinary edit goes to the job, because Update runs nothing until
  // the slot is empty.
  if (!m_bBuilding && !g_JobThread.GetJob())
    g_bBusy = 1;  // the frame hook runs the list in the next frame, a long one
  else
    g_JobThread.SetJob(this);
}

void HoleEditOperation::Exec() {
  // Remembered at the start because the job slot can change during the run; only a run from the
  // hook clears g_bBusy at the end.
  const bool fromHook = g_JobThread.GetJob() != this;
  std::int32_t retries = 0;
  // Commands that arrive during a rebuild get another pass here.
  while (m_List.GetCount() > 0) {
    EditCourseSet* set = EditCourseSet::Get();
    bool ran = false;
    std::int32_t course = -1, hole = -1;
    while (CLinkNode* node = m_List.GetHead()) {
      auto* command = static_cast<HoleEditCommand*>(node);
      // Without a current hole the command is removed and deleted without effect.
      if (HoleEditData* record = set ? set->GetCurrentHole() : nullptr) command->Exec(*record);
      // Read before the delete below; the values of the last command decide whether the rebuild
      // still concerns the current hole.
      course = command->m_nCourse;
      hole = command->m_nHole;
      ran = true;
      {
        InterruptsOff off;
        m_List.Remove(command);
      }
      delete command;
    }
    HoleEditData* record = set ? set->GetCurrentHole() : nullptr;
    if (!ran || m_bAbort || !record || course != set->m_nCourse || hole != set->m_nHole) continue;
    // The record is not on the set's shared work grid yet: attach it first, then expand into it,
    // then analyse, as AnalyseRegions reads the attached grid.
    if (record->GetWork() != set->m_pWork) {
      record->AttachWork(set->m_pWork);
      record->AttachUndo(set->m_pUndo);
      record->Expand(set->m_pWork);
      record->AnalyseRegions();
    }
    // Evaluated anew in each pass: the retry below installs the queue as the job, so the pass
    // after it is a full one.
    const bool full = g_JobThread.GetJob() == this;
    const bool built =
        m_pRebuilder && m_pRebuilder->Rebuild(*record, course, hole, set->m_pCourse[course]->m_nSky, full);
    if (m_bAbort) continue;
    if (built) {
      if (m_bReattach && m_pRebuilder) m_pRebuilder->ReattachObjects();
      // Kept while commands wait, so that the rebuild they cause reattaches the objects as well.
      if (m_List.GetCount() == 0) m_bReattach = 0;
    } else if (m_List.GetCount() == 0 && record->m_bCreated) {
      // A build that keeps failing would loop here: after the retries the hole stays without
      // models until the next edit.
      if (retries++ < kRebuildRetries) {
        QueueRegionUpdate();
      } else {
        AppLog("hole editor: course %d hole %d does not build; it stays without models\n", course, hole + 1);
      }
    }
  }
  if (fromHook) g_bBusy = 0;
  // A different job installed meanwhile is left in place.
  if (g_JobThread.GetJob() == this) g_JobThread.SetJob(nullptr);
}

void HoleEditOperation::Update() {
  if (!g_JobThread.GetJob() && m_List.GetCount() > 0) Exec();
}
