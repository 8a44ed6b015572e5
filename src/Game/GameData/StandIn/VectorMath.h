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

// out := the product that applies b first, then a (row vectors: b x a); out may be a or b.
inline void MatMul(Matrix4& out, const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = b.m[i][0] * a.m[0][j] + b.m[i][1] * a.m[1][j] + b.m[i][2] * a.m[2][j] + b.m[i][3] * a.m[3][j];
    out = r;
}

// out := (v.x, v.y, v.z, 1) x m.
inline void MatApply(Vector4& out, const Matrix4& m, const Vector4& v)
{
    const float x = v.x, y = v.y, z = v.z;
    out.x = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    out.y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    out.z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
    out.w = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
}

// out := m followed by a rotation about x, y or z (radians).
inline void MatRotAxis(Matrix4& out, const Matrix4& m, float angle, int axis)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 r;
    MatUnit(r);
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    MatMul(out, r, m);
}
inline void MatRotX(Matrix4& out, const Matrix4& m, float angle) { MatRotAxis(out, m, angle, 0); }
inline void MatRotY(Matrix4& out, const Matrix4& m, float angle) { MatRotAxis(out, m, angle, 1); }
inline void MatRotZ(Matrix4& out, const Matrix4& m, float angle) { MatRotAxis(out, m, angle, 2); }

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
