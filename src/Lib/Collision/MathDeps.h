#pragma once
// Stand-ins for the colour class and the affine inverse of the engine's maths helpers until they land.
#include <cstdint>

#include "qmk/console/VuMath.h"

class CColor {
public:
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    void Set(float red, float green, float blue, float alpha) {
        r = Clamp(red);
        g = Clamp(green);
        b = Clamp(blue);
        a = Clamp(alpha);
    }

private:
    static float Clamp(float v) { return v > 1.0f ? 1.0f : (v < 0.0f ? 0.0f : v); }
};

// 0 when m and out are the same object or the 3 x 3 determinant is 0; else out's 3 x 3 and
// translation row are the inverse (the fourth column is not written) and 1 is returned.
int MatInverseAffine(const Matrix4& m, Matrix4& out);
