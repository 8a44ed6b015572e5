/*
 * Inverts an affine matrix whose translation sits in the fourth row: the adjugate of the 3 x 3
 * part is divided by its determinant, and the translation is then carried through that result.
 */
#include "Lib/Collision/MathDeps.h"

int MatInverseAffine(const Matrix4& m, Matrix4& out) {
    if (&m == &out) return 0;
    const float (*a)[4] = m.m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (det == 0.0f) return 0;
    const float inv = 1.0f / det;
    float r[3][3];
    r[0][0] = c00 * inv;
    r[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r[1][0] = c01 * inv;
    r[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r[2][0] = c02 * inv;
    r[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = r[i][j];
    const float tx = a[3][0], ty = a[3][1], tz = a[3][2];
    // The inverse translation is -t times the inverted 3 x 3 part. With a scale of 2 and tx = 6,
    // r[0][0] is 0.5 and the new x is -3, so 1 goes to 8 and back to 8 x 0.5 - 3 = 1.
    for (int j = 0; j < 3; ++j) out.m[3][j] = -(tx * r[0][j] + ty * r[1][j] + tz * r[2][j]);
    return 1;
}
