/*
 * Answers pin position queries through a replaceable function pointer, which starts out null.
 */
#include "Game/GameData/StandIn/CoursePin.h"

namespace {
Vector4 (*s_source)() = nullptr;
}

Vector4 StandIn_GetCurrentPinPosition() {
  if (s_source) return s_source();
  return Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

void StandIn_SetPinPositionSource(Vector4 (*source)()) { s_source = source; }
