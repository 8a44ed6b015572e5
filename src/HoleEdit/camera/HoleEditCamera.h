#pragma once
// The editor's view: a free camera the player moves over the hole with the sticks while editing,
// and a turntable camera that circles the built hole by itself; the view control drives whichever is
// current and hands its view matrix to the scene's 3D camera.
#include <cstdint>

#include "qmk/console/VuMath.h"

class CPad;

// What the cameras read of the editor: the shown models, the ground and the controller.
class HoleEditViewWorld {
 public:
  virtual ~HoleEditViewWorld() = default;
  virtual bool ModelsShown() const = 0;
  // The centre of the shown terrain.
  virtual Vector4 TerrainCentre() const = 0;
  // Metres at (x, z) of the current hole; water picks the water surface; inside (may be null) tells
  // whether the point lies in the built hole.
  virtual float GroundHeight(const Vector4& point, bool water, bool* inside) const = 0;
  virtual const CPad* Pad() const = 0;
};

class HoleEditCamera {
 public:
  explicit HoleEditCamera(const HoleEditViewWorld* world) : m_pWorld(world) {
    MatUnit(m_mWorld);
    MatUnit(m_mView);
  }
  virtual ~HoleEditCamera() = default;
  virtual void Update() = 0;
  virtual void Enter(const HoleEditCamera* previous) = 0;
  virtual void Leave(const HoleEditCamera*) {}

  Matrix4 m_mWorld;  // camera to world
  Matrix4 m_mView;   // world to camera

 protected:
  // m_mWorld looking from eye at target, m_mView its inverse.
  void LookAt(const Vector4& eye, const Vector4& target);
  const HoleEditViewWorld* m_pWorld;
};

class HoleEditTurnCamera : public HoleEditCamera {
 public:
  explicit HoleEditTurnCamera(const HoleEditViewWorld* world) : HoleEditCamera(world) {}
  void Update() override;
  void Enter(const HoleEditCamera* previous) override;

  float m_fPitch = -35.0f;
  float m_fYaw = 0.0f;
  Vector4 m_vTarget{0, 0, 0, 1};
  float m_fDistance = 280.0f;
};

class HoleEditFreeCamera : public HoleEditCamera {
 public:
  static constexpr std::int32_t kNoBlend = 120;

  explicit HoleEditFreeCamera(const HoleEditViewWorld* world) : HoleEditCamera(world) {}
  void Update() override;
  void Enter(const HoleEditCamera* previous) override;

  // Metres per frame at full stick for a distance.
  static float Speed(float distance);
  // The pitch for a distance before the player's offset: -15 up to 10 m, -30 at 250 m.
  static float BasePitch(float distance);
  // The blend weight toward the new placement at a blend frame.
  static float BlendWeight(std::int32_t frame);

  Vector4 m_vTarget{0.001f, 0, 0.001f, 1};
  Vector4 m_vGround{0, 0, 0, 1};
  Vector4 m_vEye{0, 0, 0, 1};
  float m_fPitch = 0.0f;
  float m_fYaw = 0.0f;
  float m_fDistance = 150.0f;
  Vector4 m_vDirection{0, 0, 0, 1};
  float m_fPitchOffset = 0.0f;
  std::int32_t m_nBlend = kNoBlend;
  Matrix4 m_mPrevious = m_mWorld;
};

class HoleEditViewCtrl {
 public:
  // Starts with the turntable camera current.
  explicit HoleEditViewCtrl(const HoleEditViewWorld* world);
  ~HoleEditViewCtrl();
  HoleEditViewCtrl(const HoleEditViewCtrl&) = delete;
  HoleEditViewCtrl& operator=(const HoleEditViewCtrl&) = delete;

  void Update();
  // 0 the free camera, 1 the turntable; selecting the current camera does nothing.
  void SelectCamera(std::int32_t index);
  const Matrix4& ViewMatrix() const;
  HoleEditFreeCamera* Free() { return static_cast<HoleEditFreeCamera*>(m_pCamera[0]); }
  HoleEditTurnCamera* Turn() { return static_cast<HoleEditTurnCamera*>(m_pCamera[1]); }

  std::int32_t m_nCurrent = -1;
  HoleEditCamera* m_pCurrent = nullptr;
  HoleEditCamera* m_pCamera[2] = {};
};
