#pragma once
// The memory-card screen of the club house (menu id 39): one load or save of the save data through
// the memory-card service, which draws its own panel, then the screen that asked for it.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"
#include "MainMenu/Main/MenuScreen.h"
#include "MemoryCardEx/MemoryCardEx.h"

// Runs the service once per rendered frame.
class MenuMCNode : public CSceneNode {
 public:
  void Draw() override { m_Card.Update(); }
  CMemoryCardEx m_Card;
};

class CMenuMC : public CMenuScreen {
 public:
  static constexpr int kStartFrames = 20;

  ~CMenuMC() override;
  void StartStep() override;
  void MainStep() override;
  void Draw() override;

  std::int32_t m_nReturnId = 0;
  MenuMCNode* m_pNode = nullptr;
  // The service's loaded flag when it finished.
  bool m_bLoaded = false;
};
