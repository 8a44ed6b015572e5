#pragma once
// What the editor's overlays and markers take from the running editor scene: its 3D view camera and
// layer, its menu textures, its light sets and fog nodes, its per-frame list, its two rectangle
// overlays and its markers. The scene publishes itself while it runs; with no view published nothing
// is projected and the markers stay unlit and unlisted.
#include <cstdint>

class CCamera;
class CFogNode;
class CLightNode;
class CPriorityList;
class CSceneNode;
class HoleEditCursor;
class HoleEditGridOverlay;
struct TexRecord;

class HoleEditOverlayView {
 public:
  virtual ~HoleEditOverlayView() = default;
  virtual const CCamera* ViewCamera() const = 0;
  // A menu texture of the editor resources; null when missing.
  virtual TexRecord* MenuTexture(std::int32_t index) const = 0;
  virtual CLightNode* LightSet(std::int32_t n) const = 0;
  virtual CFogNode* Fog(std::int32_t n) const = 0;
  virtual CPriorityList* FrameList() const = 0;
  virtual CSceneNode* Layer3d() const = 0;
  // Rectangle overlay 0 or 1; marker by cursor kind 0-6; null when missing.
  virtual HoleEditGridOverlay* GridOverlay(std::int32_t k) const = 0;
  virtual HoleEditCursor* Cursor(std::int32_t kind) const = 0;
};

namespace HoleEditOverlays {

// Null: no view (the editor scene is not running).
void SetView(const HoleEditOverlayView* view);
const HoleEditOverlayView* GetView();

}  // namespace HoleEditOverlays
