#pragma once
// The view the model layer culls and fogs against: the current camera's view-volume tests and the
// current fog range. The scene graph's camera and fog nodes set them when they become current and
// clear them when they go, so models, shadows and plug-ins never reach up into the scene graph.
#include "qmk/console/VuMath.h"

// The fog range in use while no fog node is current (and the fog node's own default).
constexpr float kHiGDefaultFogNear = 0.1f;
constexpr float kHiGDefaultFogFar = 100000000.0f;

// What culling needs of the current camera. The owner keeps it alive while it is current.
class HiGViewVolume {
 public:
  enum : int { kOutside = 0, kCrossing = 1, kInside = 2 };

  // World to view space; the tests take centres in view space.
  virtual const Matrix4& WorldView() const = 0;
  // kOutside, or kInside when inside or touching.
  virtual int TestSphere(const Vector4& centre, float radius) const = 0;
  // kOutside, kCrossing or kInside the GS guard band.
  virtual int TestGuardBand(const Vector4& centre, float radius) const = 0;

 protected:
  ~HiGViewVolume() = default;
};

// The fog range of the current fog, read when a model draws (it may change while current).
class HiGViewFog {
 public:
  virtual float FogNear() const = 0;
  virtual float FogFar() const = 0;

 protected:
  ~HiGViewFog() = default;
};

// Null: no current camera, so nothing is culled.
void HiGView_SetCamera(const HiGViewVolume* camera);
const HiGViewVolume* HiGView_GetCamera();

// Null: no current fog, so the default range applies.
void HiGView_SetFog(const HiGViewFog* fog);
const HiGViewFog* HiGView_GetFog();
float HiGView_FogNear();
float HiGView_FogFar();
