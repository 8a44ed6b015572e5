// The registered course of the running round and the answers without one.
#include "Game/GameData/RoundCourse.h"

namespace {
IRoundCourse* s_pCourse = nullptr;
}

IRoundCourse* GetRoundCourse() { return s_pCourse; }
void SetRoundCourse(IRoundCourse* course) { s_pCourse = course; }

Vector4 RoundCourse_GetPinPosition() {
  if (s_pCourse) return s_pCourse->GetPinPosition();
  return Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}
