// The edit page's surface painting: a kind painted over a rectangle of cells, and the message that
// takes back a paint whose terrain needs too many polygons.
#include <cfloat>

#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditPageInput.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "Lib/Thread/JobThread.h"

using namespace HoleEditPageInput;

void HoleEditPageEdit::PaintTool(const HoleEditData& hole) {
  ShowRectangle();
  DrawPaintWindow();
  const Vector4 cursor = Cursor();
  if (!FirstPointSet()) {
    const std::int32_t under = hole.GetKind(cursor);
    if (under >= 0) {
      HoleEditMarkers::Icon& icon = m_Markers.icon;
      icon.shown = true;
      icon.texture = 178 + under;
      icon.pos = cursor;
      icon.offsetY = -35;
    }
  }
  DrawGuideStrip();

  HoleEditOperation* queue = Queue();
  if (m_bCheckPolygons) {
    // The count is the paint's only once its rebuild has run: not while the paint still waits in the
    // queue or runs as the job.
    if (queue && (queue->QueuedCount() > 0 || g_JobThread.GetJob() == queue)) return;
    if (hole.m_nPolygonCount * 100 / kPolygonBudget > kPolygonLimitPercent) {
      OpenWindow(17);
      return;
    }
    m_bCheckPolygons = 0;
  }
  if (Repeated(PAD_RIGHT) || Repeated(PAD_R1)) {
    m_nSurfaceChoice = (m_nSurfaceChoice + 1) % kSurfaceKinds;
    Sound(0);
  } else if (Repeated(PAD_LEFT) || Repeated(PAD_L1)) {
    m_nSurfaceChoice = (m_nSurfaceChoice + kSurfaceKinds - 1) % kSurfaceKinds;
    Sound(0);
  }
  if (!FirstPointSet()) {
    if (Pressed(PAD_CROSS)) {
      CloseWindow(15);
      Sound(0);
    } else if (Pressed(PAD_CIRCLE)) {
      m_vFirstPoint = cursor;
      Sound(0);
    } else if (Down(PAD_TRIANGLE)) {
      const std::int32_t kind = hole.GetKind(cursor);
      if (kind >= 0 && kind < kSurfaceKinds) m_nSurfaceChoice = kind;
      Sound(0);
    }
    return;
  }
  if (!Released(PAD_CIRCLE)) return;
  if (queue) queue->QueuePaint(m_vFirstPoint, cursor, m_nSurfaceChoice);
  m_bCheckPolygons = 1;
  ClearFirstPoint();
  Sound(0);
}

void HoleEditPageEdit::PolygonMessageInput() {
  if (!Pressed(PAD_CROSS) && !Pressed(PAD_CIRCLE)) return;
  // The paint is taken back for good: the undo grid is dropped with it.
  if (HoleEditOperation* queue = Queue()) queue->QueueUndo(true);
  CloseWindow(17);
  Sound(0);
}
