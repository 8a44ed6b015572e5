#pragma once
// Camera matrices of the game cameras, all camera-to-world in the row-vector convention: the
// camera's x axis (screen right) in the first row, y (screen down) in the second, the view
// direction in the third and the eye in the last. Up is (0, -1, 0) in camera space.
#include "qmk/console/VuMath.h"

// Row n of the matrix as a point (w = 1).
void MatGetRowPoint(const Matrix4& matrix, int n, Vector4* out);
// The camera at eye looking at target, the world's y axis up.
void Camera_LookAt(Matrix4* out, const Vector4& eye, const Vector4& target);
// Turns the camera about its own x axis: a positive angle raises the view, so that what it looked at
// moves down the screen by focal x tan(angle) pixels.
void Camera_TurnX(Matrix4* m, float angle);
// Turns the camera about its own y axis: a positive angle moves what it looked at right on the screen
// by focal x tan(angle) pixels.
void Camera_TurnY(Matrix4* m, float angle);
// Heading atan2(x, z) and pitch -atan2(y, horizontal length) of the view direction (third row);
// a positive pitch looks down.
float Camera_Yaw(const Matrix4& m);
float Camera_Pitch(const Matrix4& m);

// The rotation of the matrix as a quaternion (x, y, z, w), by the trace method.
void Camera_MatrixToQuat(Vector4* out, const Matrix4& matrix);
// Rotation by spherical interpolation of the two rotations, position (last row) linearly by t.
void Camera_BlendMatrices(Matrix4* out, const Matrix4& from, const Matrix4& to, float t);
// The view direction's yaw and pitch each moved from the first toward the second by their own
// factor (the results wrapped into -pi..pi), the camera rebuilt level from them, and the position
// moved by the mean of the two factors.
void Camera_BlendYawPitch(Matrix4* out, const Matrix4& from, const Matrix4& to, float tPitch, float tYaw);
