// The fog node: its draw and the current and default fog nodes.
#include "Lib/Scene/FogNode.h"

#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiMicroState.h"

namespace {

// Tracks which fog node was drawn last, so that Draw sends colour and range only when the fog
// changes. The destructor clears the pointer before it can dangle.
CFogNode* g_pCurrentFog = nullptr;

}  // namespace

CFogNode::CFogNode()
    : m_r(255), m_g(255), m_b(255), m_pad(0), m_fNear(kHiGDefaultFogNear), m_fFar(kHiGDefaultFogFar) {}

CFogNode::~CFogNode() {
  if (g_pCurrentFog != this) return;
  g_pCurrentFog = nullptr;
  HiGView_SetFog(nullptr);
}

void CFogNode::Draw() {
  // New values in the current node are therefore not sent until another fog has been drawn or the
  // current one forgotten.
  if (g_pCurrentFog == this) return;
  GsState_SetFogColor(m_r, m_g, m_b);
  HiPMicro_SetFog(m_fNear, m_fFar, 0);
  g_pCurrentFog = this;
  HiGView_SetFog(this);
}

CFogNode* CFogNode::GetCurrent() {
  static CFogNode defaultFog;
  return g_pCurrentFog ? g_pCurrentFog : &defaultFog;
}

void CFogNode::ResetCurrentForTest() {
  g_pCurrentFog = nullptr;
  HiGView_SetFog(nullptr);
}
