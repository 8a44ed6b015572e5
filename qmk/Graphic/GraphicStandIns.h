#pragma once
// STAND-INS for the render targets of the screen effect and the vertex manager, which later work
// brings: they create nothing and succeed unless a test tells them to fail. Replace with the real
// CGraphic::CreateRenderTargets / ReleaseRenderTargets and CVertex.
#include <string>
#include <vector>

class CVertex {
 public:
  static bool ReadOption() { return true; }
  bool Create();
  void Lost();
  bool Reset();
  void Term();
};

namespace gfx_standin {
// Failure switches and a record of the calls made, in order ("CVertex::Create", ...).
extern bool g_bFailRenderTargets;
extern bool g_bFailVertexCreate;
extern bool g_bFailVertexReset;
std::vector<std::string> TakeCalls();
void Record(const char* call);
}  // namespace gfx_standin
