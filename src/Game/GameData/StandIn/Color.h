#pragma once
// Stand-in for the engine's colour class (RGBA of four floats in 0..1) until the engine core library
// provides it.

#include <cstdint>

class CColor {
public:
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    void SetBytes(int red, int green, int blue, int alpha)
    {
        r = static_cast<float>(red) / 255.0f;
        g = static_cast<float>(green) / 255.0f;
        b = static_cast<float>(blue) / 255.0f;
        a = static_cast<float>(alpha) / 255.0f;
    }
    void GetBytes(int* red, int* green, int* blue, int* alpha) const
    {
        *red = static_cast<int>(r * 255.0f);
        *green = static_cast<int>(g * 255.0f);
        *blue = static_cast<int>(b * 255.0f);
        *alpha = static_cast<int>(a * 255.0f);
    }
};
