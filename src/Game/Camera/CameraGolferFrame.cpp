// The golfer framing of the golfer-motion and trophy cameras.
#include "Game/Camera/CameraGolferFrame.h"

#include "Game/Camera/CameraFit.h"
#include "Game/Camera/CameraMatrix.h"
#include "Game/Camera/CameraRound.h"

void Camera_FrameGolfer(ICameraRound* round, float fov, float aspect, Matrix4* cameraToWorld) {
  Vector4 box[2] = {Vector4{-0.4f, 0.0f, -0.4f, 1.0f}, Vector4{0.4f, 1.8f, 0.4f, 1.0f}};
  if (round) round->GetGolferBox(&box[0], &box[1]);
  Matrix4 golfer;
  MatUnit(golfer);
  if (round) round->GetGolferMatrix(&golfer);
  const float d = Camera_FitDistance(box, fov, aspect);
  const Vector4 centre{(box[0].x + box[1].x) * 0.5f + golfer.m[3][0],
                       (box[0].y + box[1].y) * 0.5f + golfer.m[3][1],
                       (box[0].z + box[1].z) * 0.5f + golfer.m[3][2], 1.0f};
  const Vector4 eye{centre.x, centre.y, centre.z - d, 1.0f};
  Camera_LookAt(cameraToWorld, eye, centre);
}

void Camera_PathToWorld(const Matrix4& pathView, const Matrix4& golfer, Matrix4* cameraToWorld) {
  Matrix4 inverse;
  MatUnit(inverse);
  MatInverse(inverse, pathView);
  // The path camera first into the golfer's space, then the golfer into the world.
  MatMul(*cameraToWorld, golfer, inverse);
}
