// STAND-INS: see GraphicStandIns.h.
#include "qmk/Graphic/GraphicStandIns.h"

#include "qmk/Graphic/Graphic.h"

namespace gfx_standin {
// Each method here only records its own name in g_calls, and those that return a result give the
// opposite of their failure switch. The switches stay set until changed, so one switch fails every
// later call of its method.
bool g_bFailRenderTargets = false;
bool g_bFailVertexCreate = false;
bool g_bFailVertexReset = false;
static std::vector<std::string> g_calls;
std::vector<std::string> TakeCalls() {
  std::vector<std::string> out;
  // The swap empties the record, so the next TakeCalls returns only calls made since this one.
  out.swap(g_calls);
  return out;
}
void Record(const char* call) { g_calls.emplace_back(call); }
}  // namespace gfx_standin

bool CVertex::Create() {
  gfx_standin::Record("CVertex::Create");
  return !gfx_standin::g_bFailVertexCreate;
}
void CVertex::Lost() { gfx_standin::Record("CVertex::Lost"); }
bool CVertex::Reset() {
  gfx_standin::Record("CVertex::Reset");
  return !gfx_standin::g_bFailVertexReset;
}
void CVertex::Term() { gfx_standin::Record("CVertex::Term"); }

bool CGraphic::CreateRenderTargets() {
  gfx_standin::Record("CGraphic::CreateRenderTargets");
  return !gfx_standin::g_bFailRenderTargets;
}
void CGraphic::ReleaseRenderTargets() { gfx_standin::Record("CGraphic::ReleaseRenderTargets"); }
