#pragma once
// Stand-in for the vector-unit maths' four-float vector until the engine library provides it.

namespace hep_stand_in {

struct Vector4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};
static_assert(sizeof(Vector4) == 16);

}  // namespace hep_stand_in

using hep_stand_in::Vector4;
