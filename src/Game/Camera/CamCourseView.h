#pragma once
// Camera 7, the course view of the aiming step: a view point behind and above the ball that the
// player raises and lowers (buttons 4 and 5), drives along the aim (the stick's y) and turns with
// the aim (the stick's x); it stays inside the course's boundary walls, sliding along them, and its
// pitch leans down as it rises. Button 13 held looks around; released, the look comes back.
#include <cstdint>

#include "Game/Camera/GameCamera.h"

class CCamCourseView : public CGameCamera {
 public:
  static constexpr float kWallTurn = 1.5697963f;  // the turn from a wall's normal to along it

  bool Start(CCamera* previous) override;
  void Stop(CCamera* next) override;
  void Move() override;
  bool CanFollow(CGameCamera*) override { return true; }
  int GetId() const override { return 7; }

  // The stick as the camera reads it: each axis after the dead zone, x 128, truncated.
  static void ReadStick(int* x, int* y);
  // The aim's turn in degrees for a stick x: x^2 x 0.125 x 0.0002, against the stick.
  static float AimTurn(int x);
  // This frame's target pitch in degrees for the ball and the ground below the view point.
  float TargetPitch(const Vector4& ball, float ground) const;

  std::int32_t m_nMode = 0;     // 0 set up, 1 run
  Vector4 m_vLook{0, 0, 0, 1};  // look-around degrees: vertical, horizontal, roll
  float m_fLookReturn = 0.0f;
  Vector4 m_vInitialOffset{0, 1.0625f, -5.25f, 1};
  Vector4 m_vOffset{0, 1.0625f, -5.25f, 1};  // y the height above the ball, z along the aim
  float m_fBasePitch = 0.0f;
  float m_fTargetPitch = 0.0f;
  float m_fPitch = 0.0f;
  float m_fLastGround = 10.0f;
  std::uint8_t m_bTravelling = 0;
  std::uint8_t m_bMoved = 0;
  Vector4 m_vTravel{0, 0, 0, 1};
  Vector4 m_vTravelTarget{0, 0, 0, 1};
  Vector4 m_vViewPoint{0, 0, 0, 1};
  float m_fPitchRad = 0.0f;
  float m_fYaw = 0.0f;
  float m_fYawOffset = 3.14159265f;

 private:
  void SetUp();
  void Run();
  // Moves the view point from start toward where it is now as a sphere kept inside the walls.
  void Sweep(Vector4 start, int limit, bool stickStop, int stickX);
};
