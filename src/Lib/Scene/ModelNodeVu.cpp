// The model node with the view-dependent micro programs.
#include "Lib/Scene/ModelNodeVu.h"

#include <cmath>

#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiP/HiPCamera.h"
#include "qmk/qmkBase/DebugPrint.h"

void CModelNodeVu::SetMicro(std::int32_t arg) {
  const std::int32_t micro = m_Model.GetMicro();
  const std::uint8_t low = static_cast<std::uint8_t>(arg & 0xFF);
  if (micro != kMicroPlain && micro != kMicroView) {
    DebugPrintf("vuコードがないです");
    m_bVisible = 0;
    m_fMicroArg = static_cast<float>(low);
    return;
  }
  m_Model.SetMicro(low != 0 ? kMicroView : kMicroPlain);
  m_fMicroArg = static_cast<float>(arg);
}

void CModelNodeVu::Draw() {
  if (!m_bVisible) return;
  const Matrix4& world = m_Model.GetWorldMatrix();
  const Vector4& eye = HiPCamera_GetPosition();
  Vector4 v{world.m[3][0] - eye.x, world.m[3][1] - eye.y, world.m[3][2] - eye.z, 0.0f};
  // A node at the camera has no direction: the row gets a zero vector.
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length > 0.0f) v.x /= length, v.y /= length, v.z /= length;
  v.w = m_fFactor;
  HiPMicro_SetViewDirection(v);
  CModelNode::Draw();
}
