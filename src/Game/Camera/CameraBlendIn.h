#pragma once
// The 30-frame blend with which the address views take over from the fly-over or the course intro:
// the rotation moves component-wise from the old view's quaternion to the new one (not normalised
// again), the eye straight from the old eye to the new.
#include <cstdint>

#include "qmk/console/VuMath.h"

class CCamera;

class CameraBlendIn {
 public:
  static constexpr int kFrames = 30;

  // Starts a blend when the previous camera is the fly-over (11) or the course intro (12), from the
  // view it left; otherwise no blend.
  void Begin(const CCamera* previous);
  // One frame of a running blend applied to the new camera-to-world matrix.
  void Apply(Matrix4* cameraToWorld);
  bool IsRunning() const { return m_nCounter >= 0 && m_nCounter < kFrames; }

  std::int32_t m_nCounter = -1;  // -1 no blend, 0-30 while blending
  Vector4 m_vStartPosition{};
  Vector4 m_vStartRotation{};
};
