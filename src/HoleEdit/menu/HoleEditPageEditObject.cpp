// The edit page's object tool: placing, holding, turning, scaling and deleting the hole's objects,
// and setting the tee, the pin and up to four targets. It works at once on the placed-object list
// and on the record's points; nothing goes through the operation queue.
#include <cfloat>
#include <cmath>

#include "CourseEdit/treeanime/BoundBox.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/EditorParts.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "HoleEdit/geom/EditGroundHeight.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditPageInput.h"
#include "HoleEdit/scene/HoleEdit.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/Utillty/PadManager.h"
#include "qmk/qmkBase/qmkDebug.h"

using namespace HoleEditPageInput;

namespace {

constexpr std::int32_t kPin = OBJECT_KIND_COUNT - 3;     // 23
constexpr std::int32_t kTee = OBJECT_KIND_COUNT - 2;     // 24
constexpr std::int32_t kTarget = OBJECT_KIND_COUNT - 1;  // 25, the targets carry 25-28
constexpr std::int32_t kLastScaled = OBJECT_FIRST_MARKER - 1;
constexpr float kScaleStep = 0.1f;

bool Held(int button) { return Counter(button) >= 0; }

// The record point a marker kind stands for; null for the placed kinds.
Vector4* MarkerPoint(HoleEditData& hole, std::int32_t kind) {
  if (kind == kPin) return &hole.m_vPin;
  if (kind == kTee) return &hole.m_vTee;
  if (kind >= kTarget && kind < kTarget + 4) return &hole.m_vTarget[kind - kTarget];
  return nullptr;
}

// Marker object index (1 pin, 2 tee, 3-6 targets) of a marker kind.
int MarkerIndex(std::int32_t kind) { return kind == kPin ? 1 : kind == kTee ? 2 : 3 + (kind - kTarget); }

}  // namespace

bool HoleEditPageEdit::InFootprint(const CBoundBox& box, const Vector4& cursor) {
  static const int kEdge[4][2] = {{0, 1}, {1, 6}, {6, 3}, {3, 0}};
  // A box shrunk to a point (a model without bounds) has no edge to keep the cursor out: its footprint
  // is that point only, not the whole ground.
  bool point = true;
  for (const int k : {1, 6, 3})
    point = point && box.m_vCorner[k].x == box.m_vCorner[0].x && box.m_vCorner[k].z == box.m_vCorner[0].z;
  if (point) return cursor.x == box.m_vCorner[0].x && cursor.z == box.m_vCorner[0].z;
  for (const auto& edge : kEdge) {
    const Vector4& a = box.m_vCorner[edge[0]];
    const Vector4& b = box.m_vCorner[edge[1]];
    const float ex = b.x - a.x, ez = b.z - a.z;
    const float dx = cursor.x - b.x, dz = cursor.z - b.z;
    // Written as "not at most 0": a box of a model without bounds (corners at infinity) gives no
    // number here and takes the cursor in nowhere.
    if (!(dx * ez - dz * ex <= 0.0f)) return false;
  }
  return true;
}

void HoleEditPageEdit::BoxStrip(const CBoundBox& box, Vector4 strip[kBoxVertices]) {
  static const int kCorner[kBoxVertices] = {6, 1, 0, 3, 5, 2, 0, 1, 4, 2, 0, 3, 5, 7, 6, 1, 4, 7, 6, 3};
  for (int i = 0; i < kBoxVertices; ++i) strip[i] = box.m_vCorner[kCorner[i]];
}

void HoleEditPageEdit::ObjectTool(EditCourseSet& set, HoleEditData& hole) {
  const bool circle = Held(PAD_CIRCLE);
  DrawObjectWindow();
  UpdateObjectHints(circle);
  DrawObjectHints();
  m_bHighlight = 0;
  ObjectPlacement(set, hole);
  if (!circle || !m_pGrabbed) {
    const std::int32_t before = m_nObjectKind;
    if (Repeated(PAD_RIGHT) || Repeated(PAD_R1)) {
      m_nObjectKind = m_nObjectKind >= kTarget ? 0 : m_nObjectKind + 1;
      Sound(0);
    } else if (Repeated(PAD_LEFT) || Repeated(PAD_L1)) {
      m_nObjectKind = m_nObjectKind <= 0 ? kTarget : m_nObjectKind - 1;
      Sound(0);
    }
    if (m_nObjectKind != before) AppLog("hole editor: object kind %d chosen\n", m_nObjectKind);
  }
  if (Pressed(PAD_CROSS)) {
    // Nothing stays held by a closed tool.
    m_pGrabbed = nullptr;
    CloseWindow(13);
    Sound(0);
  }
  if (HoleEdit* scene = HoleEdit::GetInstance()) scene->m_nObjectKind = m_nObjectKind;
  if (m_nObjectKind > OBJECT_FIRST_MARKER) ShowRoute(hole);
}

void HoleEditPageEdit::ObjectPlacement(EditCourseSet& set, HoleEditData& hole) {
  const Vector4 cursor = Cursor();
  if (m_pGrabbed && m_pGrabbed->m_Object.m_nKind <= OBJECT_FIRST_MARKER && m_pGrabbed->m_pModel)
    m_pGrabbed->UpdateTransform(true);
  if (!Held(PAD_CIRCLE)) {
    if (m_pGrabbed) {
      const HoleEditObject& object = m_pGrabbed->m_Object;
      AppLog("hole editor: object kind %d let go at (%.1f, %.1f)\n", object.m_nKind, object.m_vPos.x,
             object.m_vPos.z);
    }
    m_pGrabbed = nullptr;
  } else if (!m_pGrabbed) {
    HoleEditPlacedObject* nearest = set.PickObject(cursor, hole);
    if (nearest && InFootprint(nearest->m_Box, cursor)) {
      m_pGrabbed = nearest;
      m_vGrabOffset = Vector4{nearest->m_Object.m_vPos.x - cursor.x, nearest->m_Object.m_vPos.y - cursor.y,
                              nearest->m_Object.m_vPos.z - cursor.z, 1.0f};
    } else if (Down(PAD_CIRCLE)) {
      // A new object only on the frame circle goes down: holding it over empty ground places one.
      if (PlaceObject(set, hole, cursor)) {
        Sound(0);
        AppLog("hole editor: object kind %d placed at (%.1f, %.1f)\n", m_nObjectKind, cursor.x, cursor.z);
      } else {
        Sound(7);
        AppLog("hole editor: object kind %d refused: no room\n", m_nObjectKind);
      }
    }
  } else {
    MoveHeld(hole, cursor);
  }

  if (Pressed(PAD_TRIANGLE)) {
    if (const HoleEditPlacedObject* nearest = set.PickObject(cursor, hole)) {
      const std::int32_t kind = nearest->m_Object.m_nKind;
      m_nObjectKind = kind > kTee ? kTarget : kind;
      AppLog("hole editor: object kind %d chosen\n", m_nObjectKind);
    }
  }
  if (Pressed(PAD_SQUARE)) DeleteObject(set, hole);
  if (!m_pGrabbed) {
    HoleEditPlacedObject* nearest = set.PickObject(cursor, hole);
    if (nearest && InFootprint(nearest->m_Box, cursor)) {
      ShowObjectBox(*nearest, false);
      m_bHighlight = 1;
    }
  }
}

void HoleEditPageEdit::MoveHeld(HoleEditData& hole, const Vector4& cursor) {
  HoleEditPlacedObject& held = *m_pGrabbed;
  HoleEditObject& object = held.m_Object;
  const std::int32_t kind = object.m_nKind;
  if (kind >= 0 && kind <= kLastScaled) {
    float largest = 0, smallest = 0;
    HoleEditResource::GetObjectValues(kind, &largest, &smallest);
    const float volume = held.m_Box.GetVolume();
    float step = 0.0f;
    if (Held(PAD_UP) && volume < largest)
      step = kScaleStep;
    else if (Held(PAD_DOWN) && volume > smallest)
      step = -kScaleStep;
    if (step != 0.0f) {
      const Vector4 before = object.m_vScale;
      object.m_vScale = Vector4{before.x + step, before.y + step, before.z + step, before.w};
      held.UpdateTransform(true);
      // The step is taken back when it would carry the volume past the limit it moves towards.
      const float after = held.m_Box.GetVolume();
      if ((step > 0.0f && after > largest) || (step < 0.0f && after < smallest)) object.m_vScale = before;
    }
  }
  if (Held(PAD_LEFT))
    object.m_vRot.y += 1.0f;
  else if (Held(PAD_RIGHT))
    object.m_vRot.y -= 1.0f;
  object.m_vRot = Vector4{WrapDegrees(object.m_vRot.x), WrapDegrees(object.m_vRot.y),
                          WrapDegrees(object.m_vRot.z), object.m_vRot.w};

  Vector4 at{cursor.x + m_vGrabOffset.x, 0.0f, cursor.z + m_vGrabOffset.z, 1.0f};
  at.y = GetEditGroundHeight(hole, at, false, nullptr);
  object.m_vPos = at;
  hole.m_bModified = 1;
  if (Vector4* point = MarkerPoint(hole, kind)) {
    *point = at;
    object.m_vRot = Vector4{0, 0, 0, 1};
  }
  held.UpdateTransform(true);
  if (held.m_Box.GetRadius() > 0.001f) {
    ShowObjectBox(held, true);
    m_bHighlight = 1;
  }
}

bool HoleEditPageEdit::PlaceObject(EditCourseSet& set, HoleEditData& hole, const Vector4& at) {
  const std::int32_t kind = m_nObjectKind;
  HoleEditPlacedObject* placed = nullptr;
  if (kind >= 0 && kind <= OBJECT_FIRST_MARKER) {
    if (set.m_nObjectCount >= HOLE_MAX_OBJECTS) return false;
    placed = set.AddObject(HoleEditParts::GetObjectModel(kind), kind, nullptr);
    const float scale = HoleEditResource::GetObjectScale(kind);
    placed->m_Object.m_vPos = Vector4{at.x, at.y, at.z, 1.0f};
    placed->m_Object.m_vScale = Vector4{scale, scale, scale, 1.0f};
  } else {
    std::int32_t marker = kind;
    if (kind == kTarget) {
      // The next free target; with four set there is no room.
      marker = -1;
      for (int t = 0; t < 4 && marker < 0; ++t)
        if (hole.m_vTarget[t].x == FLT_MAX) marker = kTarget + t;
      if (marker < 0) return false;
    }
    Vector4* point = MarkerPoint(hole, marker);
    placed = point ? HoleEditParts::GetMarkerObject(MarkerIndex(marker)) : nullptr;
    if (!placed) return false;
    *point = Vector4{at.x, at.y, at.z, 1.0f};
    placed->m_Object.m_nKind = marker;
    placed->m_Object.m_vPos = *point;
    placed->m_Object.m_vRot = Vector4{0, 0, 0, 1};
  }
  placed->UpdateTransform(true);
  m_pGrabbed = placed;
  m_vGrabOffset = Vector4{0, 0, 0, 1};
  hole.m_bModified = 1;
  return true;
}

void HoleEditPageEdit::DeleteObject(EditCourseSet& set, HoleEditData& hole) {
  const Vector4 cursor = Cursor();
  HoleEditPlacedObject* object = set.PickObject(cursor, hole);
  if (!object) return;
  Sound(2);
  if (!InFootprint(object->m_Box, cursor)) return;
  hole.m_bModified = 1;
  const std::int32_t kind = object->m_Object.m_nKind;
  if (object == m_pGrabbed) m_pGrabbed = nullptr;
  AppLog("hole editor: object kind %d deleted\n", kind);
  if (kind >= kTarget && kind < kTarget + 4) {
    // The later targets move up one place; the last becomes not set.
    for (int t = kind - kTarget; t < 3; ++t) hole.m_vTarget[t] = hole.m_vTarget[t + 1];
    hole.m_vTarget[3] = Vector4{FLT_MAX, 0, 0, 1};
  } else if (Vector4* point = MarkerPoint(hole, kind)) {
    point->x = FLT_MAX;
  } else {
    set.RemoveObject(object);
  }
}
