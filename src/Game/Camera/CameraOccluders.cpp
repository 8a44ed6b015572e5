// See-through objects around a camera's eye.
#include "Game/Camera/CameraOccluders.h"

#include "Game/Camera/CameraRound.h"
#include "Lib/Collision/Octree/BoxTests.h"

// Sets the alpha of each of the round's occluders from whether its box holds one point.
// Camera_FadeOccluders writes both outcomes, so an object the point has left gets 1.0 again on the
// next call, without Camera_ResetOccluders.
float Camera_OccluderAlpha(const Vector4& min, const Vector4& max, const Vector4& point) {
  return Box_Contains(CBox{min, max}, point) ? 0.25f : 1.0f;
}

void Camera_FadeOccluders(const Vector4& point, ICameraRound* round) {
  if (!round) return;
  const int n = round->GetOccluderCount();
  for (int i = 0; i < n; ++i) {
    Vector4 min{}, max{};
    round->GetOccluderBox(i, &min, &max);
    round->SetOccluderAlpha(i, Camera_OccluderAlpha(min, max, point));
  }
}

void Camera_ResetOccluders(ICameraRound* round) {
  if (!round) return;
  const int n = round->GetOccluderCount();
  for (int i = 0; i < n; ++i) round->SetOccluderAlpha(i, 1.0f);
}
