#pragma once
// The light frame of the shadows: a frame turned towards a light direction, placed 10 units back
// along it. Its inverse takes world points into light space (x, y across the light, z along it).
#include "qmk/console/VuMath.h"

// atan2 as the shadows compute it: arctan(a / b), moved by pi into the half plane of b < 0.
float Shadow_Atan2(float a, float b);
// The light frame of direction d (pointing from the light).
Matrix4 Shadow_LightFrame(const Vector4& d);
// The eight corners of the box (min, max) through m; the range of the results.
void Shadow_TransformBox(const Vector4& min, const Vector4& max, const Matrix4& m, Vector4* outMin,
                         Vector4* outMax);

// The drawing matrices of the shadow passes: `first` applied, then `second`; a scale on the axes.
Matrix4 Shadow_Then(const Matrix4& first, const Matrix4& second);
Matrix4 Shadow_Scale(float x, float y, float z);
