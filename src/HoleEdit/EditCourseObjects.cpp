// The placed objects of the current hole: adding, removing, picking and dropping them onto the
// built ground.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "GameRand.h"
#include "HoleEdit/BuiltGroundHeight.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "HoleEdit/EditorParts.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/ModelNode.h"

namespace {

// Height is left out, so picking does not depend on how high an object stands.
float HorizontalDistance(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

HoleEditObject EditCourseSet::NewObjectRecord(std::int32_t kind, std::int32_t yawDraw) {
  HoleEditObject record;
  std::memset(&record, 0, sizeof record);
  record.m_nKind = kind;
  // A tree's draw of 0 to 32767 spreads over -180 to 180 degrees, 16384 landing close to 0; other
  // kinds always face 180.
  const float yaw =
      IsTreeKind(kind) ? static_cast<float>(yawDraw) * (1.0f / 32767.0f) * 360.0f - 180.0f : 180.0f;
  record.m_vPos = {0.0f, 0.0f, 0.0f, 1.0f};
  record.m_vRot = {0.0f, yaw, 0.0f, 1.0f};
  record.m_vScale = {1.0f, 1.0f, 1.0f, 1.0f};
  return record;
}

// The object gets its own model node, filled from the given one. A given record is taken whole and
// kind is then ignored; without one a new record is made, and only trees use up a random number.
// The list holds the object until RemoveObject deletes it.
HoleEditPlacedObject* EditCourseSet::AddObject(CModelNode* model, std::int32_t kind,
                                               const HoleEditObject* record) {
  auto* object = GAME_NEW HoleEditPlacedObject;
  object->m_pModel = GAME_NEW CModelNodeEx;
  object->m_pModel->CopyFrom(model);
  if (record) {
    object->m_Object = *record;
  } else {
    object->m_Object = NewObjectRecord(kind, IsTreeKind(kind) ? GameRand() : 0);
  }
  object->PushToModel();
  object->UpdateTransform(false);
  m_Objects.InsertAfter(m_Objects.GetTail(), object);
  ++m_nObjectCount;
  return object;
}

void EditCourseSet::RemoveObject(HoleEditPlacedObject* object) {
  if (!object) return;
  if (object->m_pModel) {
    object->m_pModel->DetachClones();
    object->m_pModel->Release();
    object->m_pModel = nullptr;
  }
  // Unlinked before the delete, since the list runs through the object itself.
  m_Objects.Remove(object);
  delete object;
  --m_nObjectCount;
}

void EditCourseSet::ClearObjects() {
  while (m_Objects.GetHead()) RemoveObject(static_cast<HoleEditPlacedObject*>(m_Objects.GetHead()));
  m_nObjectCount = 0;
}

// Finds the nearest candidate on the ground plane among objects, pin, tee and targets, without a
// distance limit. With an object at 5, the pin at 3 and the tee at 3, the pin wins. Null comes
// back when there is no candidate.
HoleEditPlacedObject* EditCourseSet::PickObject(const Vector4& cursor, const HoleEditData& hole) {
  float best = FLT_MAX;
  HoleEditPlacedObject* nearest = nullptr;
  for (CLinkNode* node = m_Objects.GetHead(); node; node = node->next) {
    auto* object = static_cast<HoleEditPlacedObject*>(node);
    const float d = HorizontalDistance(cursor, object->m_Object.m_vPos);
    if (d < best) {
      best = d;
      nearest = object;
    }
  }
  // Markers after the objects: on a tie the earlier candidate stays.
  int marker = -1;
  const Vector4* markerAt = nullptr;
  const auto consider = [&](const Vector4& at, int index) {
    // FLT_MAX in x marks a point that is not set.
    if (at.x == FLT_MAX) return;
    const float d = HorizontalDistance(cursor, at);
    if (d < best) {
      best = d;
      marker = index;
      markerAt = &at;
    }
  };
  consider(hole.m_vPin, 1);
  consider(hole.m_vTee, 2);
  for (int t = 0; t < 4; ++t) consider(hole.m_vTarget[t], 3 + t);
  if (marker < 0) return nearest;
  HoleEditPlacedObject* object = HoleEditParts::GetMarkerObject(marker);
  // A marker that won without having an object yields null, not the nearest placed object.
  if (!object) return nullptr;
  // The marker object takes the hole's coordinates at each pick, so its transform must be updated
  // before it is returned.
  object->m_Object.m_vPos = *markerAt;
  object->m_Object.m_vRot = {0.0f, 0.0f, 0.0f, 1.0f};
  object->m_Object.m_vScale = {1.0f, 1.0f, 1.0f, 1.0f};
  object->UpdateTransform(true);
  return object;
}

void EditCourseSet::DropObjects() {
  const HoleEditData* hole = GetCurrentHole();
  if (!hole || !hole->m_bCreated) return;
  // The caller on the job side keeps the vertical-blank handler off around this.
  for (CLinkNode* node = m_Objects.GetHead(); node; node = node->next) {
    auto* object = static_cast<HoleEditPlacedObject*>(node);
    const float ground = GetBuiltGroundHeight(*hole, object->m_Object.m_vPos);
    // Objects already exactly at ground height skip the transform update. For the others only the
    // height changes; x and z stay as placed.
    if (object->m_Object.m_vPos.y == ground) continue;
    object->m_Object.m_vPos.y = ground;
    object->UpdateTransform(true);
  }
}
