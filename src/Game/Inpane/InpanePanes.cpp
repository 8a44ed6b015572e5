// The creation table. No pane of the head-up display is built yet: every slot is empty, and the
// manager and the container run with those panes absent.
#include "Game/Inpane/InpanePanes.h"

namespace {

InpaneMaker g_Makers[PANE_KINDS] = {};

}  // namespace

InpaneMaker InpaneMakers_Get(int id) { return id >= 0 && id < PANE_KINDS ? g_Makers[id] : nullptr; }

InpaneMaker InpaneMakers_Set(int id, InpaneMaker maker) {
  if (id < 0 || id >= PANE_KINDS) return nullptr;
  InpaneMaker previous = g_Makers[id];
  g_Makers[id] = maker;
  return previous;
}

CInpaneCore* InpaneMakers_Make(int id) {
  InpaneMaker maker = InpaneMakers_Get(id);
  return maker ? maker() : nullptr;
}
