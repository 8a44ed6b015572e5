// The validation of a hole: what keeps it from being played.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "HoleEdit/BuiltGroundHeight.h"
#include "HoleEdit/HoleEditData.h"

// Collects the hole's faults as bits of one mask, 0 when no test fails. An x of FLT_MAX marks an
// unset tee or pin, whose surface is then not looked up. A failed test does not stop the later
// ones, so several bits can be set together.
std::uint32_t HoleEditData::Validate() const {
  std::uint32_t errors = 0;
  if (m_vTee.x == FLT_MAX) {
    errors |= HOLE_ERROR_NO_TEE;
  } else if (GetKind(m_vTee) != SURFACE_TEEGROUND) {
    errors |= HOLE_ERROR_TEE_GROUND;
  }
  if (m_vPin.x == FLT_MAX) {
    errors |= HOLE_ERROR_NO_PIN;
  } else if (GetKind(m_vPin) != SURFACE_GREEN) {
    errors |= HOLE_ERROR_PIN_GREEN;
  } else if (GetEdgePattern(m_vPin) != 0) {
    errors |= HOLE_ERROR_PIN_EDGE;
  }
  if (m_nPolygonCount > HOLE_MAX_POLYGONS) errors |= HOLE_ERROR_POLYGONS;
  // The ground 2 m around the tee, measured even when no tee is set.
  float lo = FLT_MAX, hi = -FLT_MAX;
  // k gives the corners (-2, -2), (2, -2), (-2, 2) and (2, 2) from the tee.
  for (int k = 0; k < 4; ++k) {
    Vector4 at = m_vTee;
    at.x += static_cast<float>((k & 1) * 4 - 2);
    at.z += static_cast<float>((k / 2) * 4 - 2);
    const float h = GetBuiltGroundHeight(*this, at);
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  if (hi - lo >= 0.5f) errors |= HOLE_ERROR_TEE_LEVEL;
  // The clamp keeps a bad count from reading past m_Object.
  const std::int32_t count = std::clamp(m_nObjectCount, 0, HOLE_MAX_OBJECTS);
  for (std::int32_t i = 0; i < count; ++i) {
    const HoleEditObject& object = m_Object[i];
    if (!IsTreeKind(object.m_nKind)) continue;
    const float dx = object.m_vPos.x - m_vTee.x, dz = object.m_vPos.z - m_vTee.z;
    // Measured flat, without height; exactly 4 m passes.
    if (std::sqrt(dx * dx + dz * dz) < 4.0f) {
      errors |= HOLE_ERROR_TREE_NEAR_TEE;
      break;
    }
  }
  return errors;
}
