// The light node and the current light set.
#include "Lib/Scene/LightNode.h"

#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiMicroState.h"

namespace {

CLightNode* g_pCurrentLight = nullptr;

}  // namespace

CLightNode::CLightNode() { Reset(); }

CLightNode::~CLightNode() {
  if (g_pCurrentLight == this) g_pCurrentLight = nullptr;
}

void CLightNode::Reset() {
  m_bFlag[0] = 1;
  m_bFlag[1] = m_bFlag[2] = 0;
  m_vAmbient = Vector4{0.5f, 0.5f, 0.5f, 1.0f};
  for (CLightRecord& light : m_Light) {
    light.colour = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    light.direction = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    light.vector = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    light.word[0] = light.word[1] = 0;
  }
}

void CLightNode::MakeCurrent() {
  if (g_pCurrentLight == this) return;
  HiPMicro_SetAmbient(m_vAmbient);
  HiPMicro_SetLightColours(m_Light[0].colour, m_Light[1].colour, m_Light[2].colour);
  HiPMicro_SetLightDirections(m_Light[0].direction, m_Light[1].direction, m_Light[2].direction);
  g_pCurrentLight = this;
  // The packet kick forgets the set, so that the next frame's packets carry the lights again.
  HiDma_SetKickHandler(&CLightNode::ForgetCurrent);
}

void CLightNode::ForgetCurrent() { g_pCurrentLight = nullptr; }

CLightNode* CLightNode::GetCurrent() { return g_pCurrentLight; }
