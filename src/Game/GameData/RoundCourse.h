#pragma once
// What the game data and the props ask of the running round's course and ball: the pin, the tee,
// the route points, the collision and the ball object. The round registers its course here; with
// none registered the pin and tee stand at the origin, rays and heights find nothing and every line
// of sight is clear.

#include "qmk/console/VuMath.h"

class IRoundCourse {
 public:
  virtual ~IRoundCourse() = default;
  // The current hole's pin position.
  virtual Vector4 GetPinPosition() = 0;
  // The current hole's tee position.
  virtual Vector4 GetTeePosition() = 0;
  // Where the round's current ball object is.
  virtual Vector4 GetBallPosition() = 0;
  // Route points of the hole, in order.
  virtual int GetPointCount() = 0;
  virtual Vector4 GetPoint(int i) = 0;
  // The first collision hit on the segment from..to: true with the hit's ground normal.
  virtual bool CastRay(const Vector4& from, const Vector4& to, Vector4* normal) = 0;
  // True when nothing of the collision lies between from and to.
  virtual bool IsLineClear(const Vector4& from, const Vector4& to) = 0;
  // Height of the course model's ground under (x, z): false where there is none.
  virtual bool GetGroundHeight(const Vector4& at, float* height) = 0;
};

// The course of the running round, or null.
IRoundCourse* GetRoundCourse();
void SetRoundCourse(IRoundCourse* course);

// The same questions with the empty answers when no course is registered.
Vector4 RoundCourse_GetPinPosition();
