#pragma once
// Three small operations on a 4 x 4 matrix of rows (row vectors), shared by the ball pane, the
// cameras and the ball.
#include "qmk/console/VuMath.h"

// m becomes m followed by t: a point goes through the old m first, then through t.
void MatMulSelf(Matrix4& m, const Matrix4& t);
// Row i (0-3) of m := the four floats of v.
void MatSetRow(Matrix4& m, int i, const Vector4& v);
// m := identity with the diagonal x, y, z and 1.
void MatSetScale(Matrix4& m, float x, float y, float z);
