#pragma once
// The operation queue of the editor: the pages append edit commands, and the queue runs them in
// order against the current hole, either as the job of the background job thread (region updates and
// refreshes, with a full rebuild) or from its frame hook on the game thread in the next frame
// (ordinary edits, incremental rebuild), and then has the current hole's models rebuilt.
#include <cstdint>

#include "HoleEdit/command/HoleEditCommand.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/Thread/PriorityList.h"

class HoleEditData;

// What the queue asks after a pass: the model manager's rebuild.
class HoleEditRebuilder {
 public:
  virtual ~HoleEditRebuilder() = default;
  // True when new models became current.
  virtual bool Rebuild(HoleEditData& record, std::int32_t course, std::int32_t hole, std::int32_t sky,
                       bool full) = 0;
  // The resource models hang in the scene again.
  virtual void ReattachObjects() {}
};

class HoleEditOperation : public CJob, public CPriorityNode {
 public:
  // A created hole whose rebuild keeps failing gets this many region updates in one run, then stays
  // without models until the next edit.
  static constexpr std::int32_t kRebuildRetries = 1;

  explicit HoleEditOperation(HoleEditRebuilder* rebuilder);
  ~HoleEditOperation() override;

  void QueueSetHeight(const Vector4& a, const Vector4& b, std::int16_t height);
  void QueueSmooth(const Vector4& a, const Vector4& b);
  void QueueRaise(const Vector4& centre, float amount, float radius);
  void QueuePaint(const Vector4& a, const Vector4& b, std::int32_t kind);
  void QueueUndo(bool clear);
  void QueueLevelGreen();
  void QueueLevelPond();
  void QueueLevelTee();
  void QueueSmoothFairway();
  void QueueRegionUpdate();
  // The automatic generation with the four settings (relief, pond, spread, aim camera), run as the
  // job: from the job thread's own random state, or from the given one.
  void QueueAutoGenerate(std::int32_t relief, std::int32_t pond, std::int32_t spread, std::int32_t aimCamera);
  void QueueAutoGenerate(std::int32_t relief, std::int32_t pond, std::int32_t spread, std::int32_t aimCamera,
                         std::uint32_t state);
  void QueueRefresh();

  // Appends with the vertical-blank interrupt off; installs the queue as the job for a region update
  // or refresh (or when a job runs already), else raises the long-frame flag for the frame hook.
  void Enqueue(HoleEditCommand* command);
  void Abort() { m_bAbort = 1; }
  // The job: runs the list (see the class comment).
  void Exec() override;
  // Per frame: runs the list on the game thread when no job is installed and commands wait.
  void Update() override;

  std::int32_t QueuedCount() const { return m_List.GetCount(); }
  void SetReattachPending() { m_bReattach = 1; }
  bool ReattachPending() const { return m_bReattach != 0; }

  CLinkList m_List;
  std::uint8_t m_bAbort = 0;
  std::uint8_t m_bBuilding = 0;
  std::uint8_t m_bReattach = 0;

 private:
  void QueueBuilding(HoleEditCommand* command);
  HoleEditRebuilder* m_pRebuilder;
};
