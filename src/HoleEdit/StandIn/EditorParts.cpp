// Stand-in for the editor's resources, model manager and operation queue.
#include "HoleEdit/StandIn/EditorParts.h"

#include "HoleEdit/HoleEditPlacedObject.h"

namespace HoleEditParts {

void DetachTerrainModels() {}
void SetReattachPending() {}
void DetachObjectModels() {}
CModelNode* GetObjectModel(int) { return nullptr; }

HoleEditPlacedObject* GetMarkerObject(int index) {
  static HoleEditPlacedObject markers[7];
  return index >= 0 && index < 7 ? &markers[index] : nullptr;
}

}  // namespace HoleEditParts
