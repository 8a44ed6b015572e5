#pragma once
// What the edit page shows over the hole, turned into scene nodes each frame: it owns the page's
// cross, brush circle, number and picture callouts and seven labels, borrows the scene's two
// rectangle overlays and its seven markers, and hangs under the 3D layer what the page asks for this
// frame while taking off the rest.
#include <cstdint>

#include "HoleEdit/WorkCell.h"
#include "HoleEdit/menu/HoleEditMarkers.h"
#include "HoleEdit/overlay/HoleEditBalloonOverlay.h"
#include "HoleEdit/overlay/HoleEditCircleOverlay.h"
#include "HoleEdit/overlay/HoleEditCrossOverlay.h"
#include "HoleEdit/overlay/HoleEditIconOverlay.h"
#include "HoleEdit/overlay/HoleEditLabelOverlay.h"
#include "HoleEdit/overlay/HoleEditStripOverlay.h"

class CSceneNode;
class HoleEditCursor;
class HoleEditGridOverlay;

class HoleEditMarkerView {
 public:
  static constexpr std::int32_t kLabels = 7;
  static constexpr std::int32_t kPoints = 7;

  // The running scene's layer, rectangle overlays and markers (see HoleEditOverlays::GetView).
  HoleEditMarkerView();
  // layer: the 3D layer the nodes hang under; grids: the scene's two rectangle overlays; cursors:
  // the scene's markers by cursor kind. Missing ones are skipped.
  HoleEditMarkerView(CSceneNode* layer, HoleEditGridOverlay* const grids[2],
                     HoleEditCursor* const cursors[kPoints]);
  // Takes off everything it hung.
  ~HoleEditMarkerView();
  HoleEditMarkerView(const HoleEditMarkerView&) = delete;
  HoleEditMarkerView& operator=(const HoleEditMarkerView&) = delete;

  // Once a frame: the requests of this frame over the work grid of the hole (null: no terrain
  // overlay is drawn).
  void Show(const HoleEditMarkers& markers, const WorkCell* grid);
  // Everything off the screen.
  void Hide();

  HoleEditCrossOverlay m_Cross;
  HoleEditCircleOverlay m_Circle;
  HoleEditBalloonOverlay m_Balloon;
  HoleEditIconOverlay m_Icon;
  HoleEditLabelOverlay m_Labels[kLabels];
  HoleEditStripOverlay m_Box;
  HoleEditStripOverlay m_Route;

 private:
  void Place(CSceneNode& node, bool shown, std::int32_t priority);

  CSceneNode* m_pLayer;
  HoleEditGridOverlay* m_pGrid[2];
  HoleEditCursor* m_pCursor[kPoints];
};
