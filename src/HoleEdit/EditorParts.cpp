// The editor scene's parts as the edit courses reach them.
#include "HoleEdit/EditorParts.h"

#include "HoleEdit/HoleEditPlacedObject.h"

namespace HoleEditParts {

namespace {
const HoleEditPartHooks* g_pHooks = nullptr;
}  // namespace

void SetHooks(const HoleEditPartHooks* hooks) { g_pHooks = hooks; }

void DetachTerrainModels() {
  if (g_pHooks && g_pHooks->detachTerrainModels) g_pHooks->detachTerrainModels();
}
void SetReattachPending() {
  if (g_pHooks && g_pHooks->setReattachPending) g_pHooks->setReattachPending();
}
void DetachObjectModels() {
  if (g_pHooks && g_pHooks->detachObjectModels) g_pHooks->detachObjectModels();
}
CModelNode* GetObjectModel(int kind) {
  return g_pHooks && g_pHooks->getObjectModel ? g_pHooks->getObjectModel(kind) : nullptr;
}

HoleEditPlacedObject* GetMarkerObject(int index) {
  if (g_pHooks && g_pHooks->getMarkerObject) return g_pHooks->getMarkerObject(index);
  // Without a scene the markers are bare objects, kept for the edit courses' queries.
  static HoleEditPlacedObject markers[7];
  if (index < 0 || index >= 7) return nullptr;
  // Each carries its kind as the object tool reads it: 23 the pin, 24 the tee, 25-28 the targets.
  markers[index].m_Object.m_nKind = index == 0 ? 0 : 22 + index;
  return &markers[index];
}

}  // namespace HoleEditParts
