#pragma once
// Camera 12: plays the course's own intro camera path (loaded into its plug by the course when the
// hole loads) before the first view behind the ball, and reports done two frames before its end.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamCourseIntro : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 12; }

  float m_fSavedFar = 0.0f;
  std::int32_t m_nLength = 0;  // frames of the path
};
