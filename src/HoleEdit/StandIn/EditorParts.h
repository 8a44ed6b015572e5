#pragma once
// Stand-in for the hole editor's resources, model manager and operation queue, as far as the edit
// courses reach them when a hole is loaded and when an object is picked: no editor scene runs yet, so
// nothing is drawn, there are no object models to clone, and the markers are bare placed objects.
class CModelNode;
class HoleEditPlacedObject;

namespace HoleEditParts {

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
