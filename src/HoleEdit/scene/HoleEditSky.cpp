// The editor's sky switching.
#include "HoleEdit/scene/HoleEditSky.h"

#include "GameSystem/FrameHandshake.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/ModelNode.h"
#include "qmk/console/VBlankService.h"

// Switches the sky model between two slots, one shown and one hidden. RequestSky only notes the
// wanted id in the hidden slot; Update does the work over three calls: it raises the busy flag,
// then loads and swaps the slots, then clears the flag. The file system's current pack is borrowed
// for the load and put back.
HoleEditSky::HoleEditSky(HoleEditResource* resource, CSceneNode* layer, CSceneNode* light, CSceneNode* fog)
    : m_pResource(resource), m_pLayer(layer), m_pLight(light), m_pFog(fog) {
  m_nPriority = 0;
}

HoleEditSky::~HoleEditSky() {
  for (CModelNode*& model : m_pModel) {
    if (!model) continue;
    model->Detach();
    delete model;
    model = nullptr;
  }
}

void HoleEditSky::RequestSky(std::int32_t id) {
  if (id < 0) {
    if (m_pModel[m_nShown]) m_pModel[m_nShown]->Detach();
    return;
  }
  const std::int32_t hidden = 1 - m_nShown;
  // Asking again for the sky already shown or pending loads nothing; a shown model that a negative
  // id took off the layer is hung back.
  if (id == m_nId[m_nShown] || (m_bChange && id == m_nId[hidden])) {
    if (!m_bChange && m_pModel[m_nShown] && !m_pModel[m_nShown]->GetParent() && m_pLayer)
      m_pLayer->AddChild(m_pModel[m_nShown]);
    return;
  }
  m_nId[hidden] = id;
  m_bChange = 1;
}

void HoleEditSky::Update() {
  // Clears the flag one call after the load, so the long frame itself is still covered by it.
  if (m_bJustLoaded) {
    m_bJustLoaded = 0;
    g_bBusy = 0;
  }
  if (!m_bChange || m_nLoading >= 0) return;
  if (m_nPhase == 0) {
    // The load takes a long frame: the game system is told one frame ahead.
    g_bBusy = 1;
    m_nPhase = 1;
    return;
  }
  m_nPhase = 0;
  const std::int32_t hidden = 1 - m_nShown;
  const std::int32_t id = m_nId[hidden];
  if (m_pModel[m_nShown]) m_pModel[m_nShown]->Detach();
  m_nShown = hidden;
  // The model that was hidden makes room; the one just shown stays, detached, in the other buffer.
  if (m_pModel[m_nShown]) {
    delete m_pModel[m_nShown];
    m_pModel[m_nShown] = nullptr;
  }
  // Keeps the service's earlier state, so that after the load it returns to that state and is not
  // simply switched on.
  const std::uint8_t service = IsVBlankServiceEnabled();
  SetVBlankServiceEnabled(0);
  CPackDir* previous = g_FileDevice.m_pCurPack;
  auto* model = GAME_NEW CModelNode;
  if (m_pResource) {
    m_pResource->UseSkyPack(id);
    model->LoadByName("sky.gom");
  }
  g_FileDevice.m_pCurPack = previous;
  SetVBlankServiceEnabled(service);
  model->SetAttachA(m_pLight);
  model->SetAttachB(m_pFog);
  model->SetPriority(5);
  model->SetMode(3);
  model->SetShapeAttrA(2);
  model->SetShapeAttrB(0);
  if (m_pLayer) m_pLayer->AddChild(model);
  m_pModel[m_nShown] = model;
  m_bChange = 0;
  m_bJustLoaded = 1;
}
