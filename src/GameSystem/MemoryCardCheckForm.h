#pragma once
// Scene 0: the start-up check of the memory card. It runs the memory-card screen in its silent
// presence check (mask 32): a present system file hands on to the logo at once; otherwise the
// panel asks whether to start without saving.
#include "Lib/Form/Form.h"
#include "Lib/Scene/SceneNode.h"
#include "MemoryCardEx/MemoryCardEx.h"

class CCameraNode;

// The scene node that holds a memory-card screen and steps it when the scene graph is walked.
class CMemoryCardNode : public CSceneNode {
 public:
  void Draw() override { m_Screen.Update(); }

  CMemoryCardEx m_Screen;
};

class CMemoryCardCheckForm : public CForm {
 public:
  int Init(CForm* previous) override;
  void Update() override;
  void Term(CForm* next) override;

  CCameraNode* m_pCameraNode = nullptr;
  CMemoryCardNode* m_pNode = nullptr;
};
