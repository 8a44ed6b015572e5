/*
 * Holds a pair of floats, uninitialised by default, whose compound operators change it in place
 * and return it for chaining.
 */
#pragma once
// Two-component float vector.
#include <cmath>

struct Vector2 {
  float x, y;

  Vector2& operator+=(const Vector2& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  Vector2& operator-=(const Vector2& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Each component divided by s.
  Vector2& operator/=(float s) {
    // s must not be 0 if the result is to be finite.
    x /= s;
    y /= s;
    return *this;
  }
  float Length() const { return std::sqrt(x * x + y * y); }
};
static_assert(sizeof(Vector2) == 8);
