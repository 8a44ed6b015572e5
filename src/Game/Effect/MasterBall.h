#pragma once
// CEFMasterBall: the master ball's animated model flying with the ball, turned along its flight,
// until the ball starts to roll.
#include "Lib/Effect/EFBaseCore.h"

class CModelNode;

class CEFMasterBall : public CEFBaseCore {
 public:
  CEFMasterBall();
  ~CEFMasterBall() override;
  CEFMasterBall(const CEFMasterBall&) = delete;
  CEFMasterBall& operator=(const CEFMasterBall&) = delete;

  void Draw() override;
  void Step() override;
  const char* GetName() const override { return "CEFMasterBall"; }
  void Start() override {}
  void Stop() override {}

  CModelNode* m_pModel = nullptr;
};
