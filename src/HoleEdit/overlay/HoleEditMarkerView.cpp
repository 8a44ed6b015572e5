// The edit page's requests as overlay and marker nodes.
#include "HoleEdit/overlay/HoleEditMarkerView.h"

#include <utility>

#include "HoleEdit/cursor/HoleEditCursor.h"
#include "HoleEdit/overlay/HoleEditGridOverlay.h"
#include "HoleEdit/overlay/HoleEditOverlayView.h"

// Turns one frame's marker requests into nodes hung under the 3D layer. For each request Show
// first hands the data to the overlay or cursor, then Place hangs the node or takes it off. The
// grid overlays and cursors are borrowed and may be null, while the other overlays are members.
// Without a published view there is no layer, so Place only detaches.
HoleEditMarkerView::HoleEditMarkerView() : m_pLayer(nullptr), m_pGrid{}, m_pCursor{} {
  const HoleEditOverlayView* view = HoleEditOverlays::GetView();
  if (!view) return;
  m_pLayer = view->Layer3d();
  for (std::int32_t k = 0; k < 2; ++k) m_pGrid[k] = view->GridOverlay(k);
  for (std::int32_t k = 0; k < kPoints; ++k) m_pCursor[k] = view->Cursor(k);
}

HoleEditMarkerView::HoleEditMarkerView(CSceneNode* layer, HoleEditGridOverlay* const grids[2],
                                       HoleEditCursor* const cursors[kPoints])
    : m_pLayer(layer), m_pGrid{grids ? grids[0] : nullptr, grids ? grids[1] : nullptr}, m_pCursor{} {
  if (cursors)
    for (std::int32_t k = 0; k < kPoints; ++k) m_pCursor[k] = cursors[k];
}

// The body runs before the members are destroyed, so the nodes leave the layer while they still
// exist. The borrowed overlays and cursors are detached too, so they must still be alive here.
HoleEditMarkerView::~HoleEditMarkerView() { Hide(); }

void HoleEditMarkerView::Place(CSceneNode& node, bool shown, std::int32_t priority) {
  if (!shown || !m_pLayer) {
    node.Detach();
    return;
  }
  // Hung again every frame: a node goes in after the siblings of its priority, so a terrain rebuilt
  // and hung since the last frame is drawn before the markers instead of over them.
  node.Detach();
  // The priority has to be set before SetParent, because the place among the siblings is chosen by
  // it on insertion.
  node.SetPriority(priority);
  node.SetParent(m_pLayer);
}

void HoleEditMarkerView::Show(const HoleEditMarkers& markers, const WorkCell* grid) {
  // The order is the pairing: overlay 0 shows the area guide, overlay 1 the cells.
  const HoleEditMarkers::Rect* rects[2] = {&markers.areaGuide, &markers.cells};
  for (std::int32_t k = 0; k < 2; ++k) {
    HoleEditGridOverlay* overlay = m_pGrid[k];
    if (!overlay) continue;
    const HoleEditMarkers::Rect& rect = *rects[k];
    if (rect.shown) {
      overlay->Set(grid, rect.a, rect.b);
      for (std::int32_t i = 0; i < 4; ++i) overlay->m_ucColor[i] = rect.color[i];
    }
    Place(*overlay, rect.shown, rect.priority);
  }
  // Data is handed over only for a shown request. A hidden overlay keeps its old values, which do
  // not matter while it is off the layer.
  if (markers.brush.shown) m_Circle.Set(grid, markers.brush.pos, markers.brush.radius);
  Place(m_Circle, markers.brush.shown, markers.brush.priority);
  if (markers.cross.shown) m_Cross.Set(grid, markers.cross.pos);
  Place(m_Cross, markers.cross.shown, markers.cross.priority);
  if (markers.balloon.shown) m_Balloon.Set(markers.balloon.text, markers.balloon.pos);
  Place(m_Balloon, markers.balloon.shown, markers.balloon.priority);
  if (markers.icon.shown) m_Icon.Set(markers.icon.texture, markers.icon.pos, markers.icon.offsetY);
  Place(m_Icon, markers.icon.shown, markers.icon.priority);
  for (std::int32_t k = 0; k < kLabels; ++k) {
    const HoleEditMarkers::Text& label = markers.labels[k];
    if (label.shown) m_Labels[k].Set(label.text, label.pos, label.offsetY);
    Place(m_Labels[k], label.shown, label.priority);
  }
  const std::pair<const HoleEditMarkers::Strip*, HoleEditStripOverlay*> strips[2] = {
      {&markers.box, &m_Box}, {&markers.route, &m_Route}};
  for (const auto& [strip, overlay] : strips) {
    if (strip->shown) overlay->Set(strip->points, strip->count, strip->color);
    Place(*overlay, strip->shown, strip->priority);
  }
  for (std::int32_t k = 0; k < kPoints; ++k) {
    HoleEditCursor* cursor = m_pCursor[k];
    if (!cursor) continue;
    const HoleEditMarkers::Point& point = markers.points[k];
    if (point.shown) {
      // The cursor and the object inside it each hold a position, so both are written to keep them
      // together.
      cursor->m_vPos = point.pos;
      cursor->m_Object.m_Object.m_vPos = point.pos;
    }
    // A point request brings no priority of its own, so the cursor's present one is passed back
    // unchanged.
    Place(*cursor, point.shown, cursor->CSceneNode::GetPriority());
  }
}

// Runs Show with a default-built request, which relies on the shown flags in HoleEditMarkers being
// off by default.
void HoleEditMarkerView::Hide() {
  static const HoleEditMarkers kNothing{};
  Show(kNothing, nullptr);
}
