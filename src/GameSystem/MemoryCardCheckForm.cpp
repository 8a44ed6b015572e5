// The start-up check scene.
#include "GameSystem/MemoryCardCheckForm.h"

#include "GameSystem/GameSystem.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/Scene.h"

// Shows the memory-card screen through a camera node and moves on to the logo once the screen is
// idle. Update's Render walks the scene and so steps the screen through CMemoryCardNode::Draw,
// which is why the state is tested after it.
int CMemoryCardCheckForm::Init(CForm*) {
  SetAllocID(ID_DEBUG_FORM);
  m_pCameraNode = GAME_NEW CCameraNode;
  m_pCameraNode->SetPriority(-1);
  CScene::GetInstance()->Add(m_pCameraNode);
  g_HiG.SetBgColor(0, 0, 0, 0);
  m_pNode = GAME_NEW CMemoryCardNode;
  m_pCameraNode->AddChild(m_pNode);
  m_pNode->m_Screen.SetDataMask(32);
  m_pNode->m_Screen.SetState(MC_STATE_DETECT);
  return 0;
}

void CMemoryCardCheckForm::Update() {
  CScene::GetInstance()->Render();
  if (m_pNode && m_pNode->m_Screen.m_nState == MC_STATE_IDLE) ChangeScene(SCENE_CORP_LOGO);
}

void CMemoryCardCheckForm::Term(CForm*) {
  CScene::GetInstance()->Clear();
  // Detached before deletion, so the camera node, deleted afterwards, no longer has it as a child.
  if (m_pNode) m_pNode->Detach();
  delete m_pNode;
  m_pNode = nullptr;
  delete m_pCameraNode;
  m_pCameraNode = nullptr;
}
