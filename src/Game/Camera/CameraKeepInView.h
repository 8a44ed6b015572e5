#pragma once
// Keeping a target within a window of the view: the camera holds its direction while the target
// stays between two fractions of the view's height (or width) and turns just enough when it would
// leave them. Matrices are camera-to-world; fov in degrees, aspect height / width.
#include "qmk/console/VuMath.h"

// Vertical window: fractions a..b of the view height V = fov x aspect.
void Camera_KeepPitchInView(Matrix4* out, const Matrix4& held, const Matrix4& lookAt, float a, float b,
                            float fov, float aspect);
// Horizontal window: fractions a..b of the view width H = fov.
void Camera_KeepYawInView(Matrix4* out, const Matrix4& held, const Matrix4& lookAt, float a, float b,
                          float fov);
// Both windows at once; out is held when neither limit binds.
void Camera_KeepInView(Matrix4* out, const Matrix4& held, const Matrix4& lookAt, float pa, float pb, float ya,
                       float yb, float fov, float aspect);
