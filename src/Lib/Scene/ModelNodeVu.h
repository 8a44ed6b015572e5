#pragma once
// The model node whose model switches between the two view-dependent vertex micro programs (11 and
// 14) and is drawn with the direction from the camera to the node in the program's view row.
#include <cstdint>

#include "Lib/Scene/ModelNode.h"

class CModelNodeVu : public CModelNode {
 public:
  // The two programs a view-dependent model may use.
  static constexpr std::int32_t kMicroPlain = 11;
  static constexpr std::int32_t kMicroView = 14;

  CModelNodeVu() = default;

  // Program 14 when the low byte of arg is non-zero, else 11; a model using neither is hidden.
  void SetMicro(std::int32_t arg);
  void Draw() override;

  float m_fFactor = 1.0f;  // the view row's w
  float m_fMicroArg = 0.0f;
};
