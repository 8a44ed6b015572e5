// The published view of the running editor scene.
#include "HoleEdit/overlay/HoleEditOverlayView.h"

namespace {
const HoleEditOverlayView* g_pView = nullptr;
}  // namespace

namespace HoleEditOverlays {

void SetView(const HoleEditOverlayView* view) { g_pView = view; }

const HoleEditOverlayView* GetView() { return g_pView; }

}  // namespace HoleEditOverlays
