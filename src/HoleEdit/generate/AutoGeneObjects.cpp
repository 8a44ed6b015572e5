// The generator's trees and tee marks, their removal from ground that cannot hold them, and the
// free camera's aim at the new hole.
#include <cmath>

#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/EditorParts.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "HoleEdit/camera/HoleEditCamera.h"
#include "HoleEdit/generate/AutoGeneMath.h"
#include "HoleEdit/generate/HoleEditCommandAutoGene.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/scene/HoleEdit.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/ModelNode.h"

using namespace autogene;

namespace {

// Placing and removing share this list, so ground that refuses a new object also loses one already
// standing there.
bool HoldsNoObject(std::int32_t kind) {
  return kind == -1 || kind == SURFACE_CARTWAY || kind == SURFACE_BAREPOND || kind == SURFACE_NONE;
}

}  // namespace

// Gives up silently when the cap is reached or the ground refuses, so a caller cannot tell whether
// the object was added; m_nPlaced counts successes only.
void HoleEditCommandAutoGene::PlaceObject(const Vector4& position, std::int32_t kind, float scale) {
  if (m_nPlaced >= kMaxPlaced) return;
  if (HoldsNoObject(m_pHole->GetKind(position))) return;
  // The probes lie 4 units out along +x, +z, -x and -z, one cell's width, so a spot right beside a
  // pond or cart path is refused too.
  for (std::int32_t k = 0; k < 4; ++k) {
    const float angle = static_cast<float>(k) * 1.57079637f;
    if (HoldsNoObject(m_pHole->GetKind(Add(position, V(4.0f * std::cos(angle), 4.0f * std::sin(angle))))))
      return;
  }
  EditCourseSet* set = EditCourseSet::Get();
  if (!set) return;
  // Only a tree takes a draw, and only after the ground has passed, so the ground tests also shift
  // the later draws.
  const HoleEditObject record = EditCourseSet::NewObjectRecord(kind, IsTreeKind(kind) ? Rand() : 0);
  HoleEditPlacedObject* object = set->AddObject(HoleEditParts::GetObjectModel(kind), kind, &record);
  object->m_Object.m_vPos = position;
  object->m_Object.m_vScale = {scale, scale, scale, 1.0f};
  object->UpdateTransform(true);
  if (object->m_pModel) object->m_pModel->ApplyMatrixToShapes();
  ++m_nPlaced;
}

// Walks the whole course set, not just this run's objects, and tests only the point under each
// one.
void HoleEditCommandAutoGene::RemoveBuriedObjects() {
  EditCourseSet* set = EditCourseSet::Get();
  if (!set) return;
  CLinkNode* node = set->m_Objects.GetHead();
  while (node) {
    // Read before RemoveObject, after which the node may no longer lead on.
    CLinkNode* next = node->next;
    auto* object = static_cast<HoleEditPlacedObject*>(node);
    if (HoldsNoObject(m_pHole->GetKind(object->m_Object.m_vPos))) set->RemoveObject(object);
    node = next;
  }
}

void HoleEditCommandAutoGene::AimCamera() {
  HoleEditViewCtrl* view = HoleEditGetServices().view;
  if (!view || view->m_nCurrent != 0) return;
  const HoleEditData& hole = *m_pHole;
  HoleEditFreeCamera* camera = view->Free();
  camera->m_vTarget = hole.m_vTee;
  camera->m_nBlend = HoleEditFreeCamera::kNoBlend;
  const Vector4& toward = IsSet(hole.m_vTarget[0]) ? hole.m_vTarget[0] : hole.m_vPin;
  // Yaw in degrees, half a turn from the tee's heading: toward +z atan2 gives 0 and the yaw is
  // 180, toward +x it is 270.
  camera->m_fYaw = (std::atan2(toward.x - hole.m_vTee.x, toward.z - hole.m_vTee.z) + 3.14159265f) * 57.29578f;
  view->Update();
  if (HoleEdit* scene = HoleEdit::GetInstance(); scene && scene->m_pCamera3d)
    scene->m_pCamera3d->SetViewMatrix(view->ViewMatrix());
}
