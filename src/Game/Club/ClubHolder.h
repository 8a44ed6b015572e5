#pragma once
// What the club asks of the golfer that holds it: a bone of the current character's model to hang on,
// and the grip handed to the golfer's inverse kinematics. The golfer implements it.

#include "qmk/console/VuMath.h"

class IClubHolder {
 public:
  virtual ~IClubHolder() = default;
  // The world matrix of the named bone of the current character's model, or null.
  virtual const Matrix4* FindBone(const char* name) = 0;
  // The club's grip vector (x the far end of the club along its model's x axis) and club kind.
  virtual void SetGrip(const Vector4& grip, int kind) = 0;
};
