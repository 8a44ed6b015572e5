#pragma once
// What the edit courses ask of the running editor scene when a hole is loaded and an object is
// picked: its model manager, operation queue, object models and markers. The scene registers its
// parts while it runs; without it nothing is drawn, there are no models to clone, and the markers
// are bare placed objects.
class CModelNode;
class HoleEditPlacedObject;

struct HoleEditPartHooks {
  void (*detachTerrainModels)();
  void (*setReattachPending)();
  void (*detachObjectModels)();
  CModelNode* (*getObjectModel)(int kind);
  HoleEditPlacedObject* (*getMarkerObject)(int index);
};

namespace HoleEditParts {

// Null: back to no scene.
void SetHooks(const HoleEditPartHooks* hooks);

// The model manager's terrain and water models leave the scene.
void DetachTerrainModels();
// The operation queue re-attaches the object models after its next rebuild.
void SetReattachPending();
// The 26 object models leave the scene.
void DetachObjectModels();
// The clone base of an object kind; null when none is loaded.
CModelNode* GetObjectModel(int kind);
// Marker object 1 pin, 2 tee, 3-6 targets.
HoleEditPlacedObject* GetMarkerObject(int index);

}  // namespace HoleEditParts
