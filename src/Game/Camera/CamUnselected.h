#pragma once
// Game cameras the manager builds like all others but that nothing makes current: they fill their
// ids so that every slot answers with a camera of its own.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

// Camera 3: turns the view it takes over half round the ball, 2 degrees a frame, then asks to end.
class CCamHalfOrbit : public CGameCamera {
 public:
  static constexpr int kFrames = 90;
  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 3; }

  Matrix4 m_mPrevious{};
  Vector4 m_vBall{0, 0, 0, 1};
  Vector4 m_vStart{0, 0, 0, 1};
  float m_fAngle = 0.0f;
  std::int16_t m_sFrame = 0;
};

// Camera 5: the view it takes over made level, for one frame.
class CCamLevelView : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Move() override { m_bSwitchRequest = 1; }
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 5; }

  Vector4 m_vDirection{0, 0, 1, 0};
};

// Camera 6: close over the ball, where it was last seen moving.
class CCamBallClose : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 6; }

  Vector4 m_vLastBall{0, 0, 0, 1};
  Vector4 m_vStart{0, 0, 0, 1};
};

// Camera 9: the whole course from a sphere round the centre of its collision box, turned and
// brought nearer by the current player's stick.
class CCamHoleOverview : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 9; }

  float m_fYaw = 0.0f;
  float m_fRadius = 1.0f;  // the larger half extent of the box in x or z
  float m_fDistance = 2.0f;
  float m_fPitch = -0.5235988f;
  Vector4 m_vCentre{0, 0, 0, 1};

 private:
  void Place();
};

// Camera 10: low at the ball's stop point, looking back along the end of the roll.
class CCamRestView : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 10; }

  Vector4 m_vEye{0, 0, 0, 1};
  Vector4 m_vTarget{0, 0, 1, 1};
};

// Camera 13: turns its copy of the view it took over just enough to keep the origin within 200
// pixels left or right of the centre and 144 above or below; it sets no view of its own.
class CCamPointKeep : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 13; }
};

// Camera 33: drifts round a point a metre up and two ahead of where the previous view stood, 0.1
// degrees a frame, blending in from that view.
class CCamDrift : public CGameCamera {
 public:
  bool Start(CCamera* previous) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 33; }

  Vector4 m_vReference{0, 0, 0, 1};
  float m_fYaw = 0.0f;
  float m_fPitch = 0.0f;
  float m_fDistance = 2.0f;
  Matrix4 m_mStartRotation{};
  float m_fBlend = 0.0f;  // approaches 30
};
