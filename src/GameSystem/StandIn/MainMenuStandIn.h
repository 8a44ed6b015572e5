#pragma once
// Stand-in for the main-menu scene until the menus are built: on its first entry it does what the
// menu's first screen does (the start-up load of the save data through the memory-card screen,
// mask 20) and then plays the opening movie, coming back to this slot; later entries stay here.
#include "Lib/Form/Form.h"

class CCameraNode;
class CMemoryCardNode;

class CMainMenuStandIn : public CForm {
 public:
  int Init(CForm* previous) override;
  void Update() override;
  void Term(CForm* next) override;

  bool m_bStarted = false;  // the start-up load has run
  bool m_bLogged = false;
  CCameraNode* m_pCameraNode = nullptr;
  CMemoryCardNode* m_pNode = nullptr;
};
