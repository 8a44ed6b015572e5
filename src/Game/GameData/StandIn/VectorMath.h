#pragma once
// Stand-in for the engine's vector-unit types and the one angle helper the game state needs, until the
// engine core library provides them (replace the include by the engine's header then).

#include <cmath>

struct alignas(16) Vector4 {
    float x, y, z, w;
};

struct alignas(16) Matrix4 {
    float m[4][4];
};

inline void Vec4_Set(Vector4& out, float x, float y, float z, float w)
{
    out.x = x;
    out.y = y;
    out.z = z;
    out.w = w;
}

inline void Vec4_ZeroPoint(Vector4& out)
{
    Vec4_Set(out, 0.0f, 0.0f, 0.0f, 1.0f);
}

inline void MatUnit(Matrix4& out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = (r == c) ? 1.0f : 0.0f;
}

inline float Vec3_Length(const Vector4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// a brought into -pi..pi by steps of 2 pi; 0 for a magnitude of 16 pi or more.
inline float WrapAngleRad(float a)
{
    const float pi = 3.14159265f;
    if (std::fabs(a) >= 50.265484f)
        return 0.0f;
    while (a > pi)
        a -= 2.0f * pi;
    while (a < -pi)
        a += 2.0f * pi;
    return a;
}
