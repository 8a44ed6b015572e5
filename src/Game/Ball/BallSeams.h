#pragma once
// What the ball needs from the objects around it, as narrow interfaces their owners fill: the course
// of the loaded hole, the pin's flag, the effect slots, the round (impact frame, frame step, sounds)
// and the round's scene nodes that the ball is drawn with.
#include "Lib/Collision/CollisionResult.h"
#include "qmk/console/VuMath.h"

class CBall;
class CCameraNode;
class CLightNode;

// The course of the loaded hole: its collisions, pin, animation frame and out-of-bounds test.
class IBallCourse {
 public:
  virtual ~IBallCourse() = default;
  // The OB-pile and tree collisions, swept sphere; the result keeps the nearer hit. True on a hit.
  virtual bool TestObjects(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) = 0;
  // The faces of the course model, swept sphere; the result keeps the nearer hit. True on a hit.
  virtual bool TestGround(const CSphere& sphere, const CSegmentPtrs& segment, CCollisionResult& result) = 0;
  // The faces of the course model along a segment (a ray), the shadow's vertical query; the result
  // keeps the nearer hit. True on a hit.
  virtual bool TestFaces(const CSegment& segment, CCollisionResult& result) = 0;
  // Ground height of the course model at (x, z); FLT_MAX where there is none.
  virtual float GetGroundHeight(float x, float z) = 0;
  virtual Vector4 GetPinPosition() = 0;
  // The y of the course model node's position (the fall-out floor lies 11 below it).
  virtual float GetModelY() = 0;
  // The course model's bounding box; false when the model has none.
  virtual bool GetModelBox(Vector4& min, Vector4& max) = 0;
  virtual bool IsOB(const Vector4& point) = 0;
  // The course animation's current frame, and the animated collision attachments set to a frame.
  virtual int GetAnimationFrame() = 0;
  virtual void SetAttachFrame(int frame) = 0;
};

// The pin's flag model.
class IBallFlag {
 public:
  virtual ~IBallFlag() = default;
  // The flag's first visibility byte: only a shown flag is hit.
  virtual bool IsFlagVisible() = 0;
  // Ray along the segment against the flag model into the result (kept when nearer). True on a hit.
  virtual bool TestRay(const CSegmentPtrs& segment, CCollisionResult& result) = 0;
};

// The effect manager's slots that the replay fires into.
class IBallEffects {
 public:
  virtual ~IBallEffects() = default;
  // The ripple effect (slot 2).
  virtual void StartRipple(const Vector4& position, const Vector4& velocity) = 0;
  // The bounce effect (slot 15): variant 0 fine, 1 rain, 2 cloudy.
  virtual void StartBounce(const Vector4& position, const Vector4& velocity, const Vector4& normal,
                           int variant) = 0;
};

// The round around the ball: the golfer's impact frame, the frame step and the ball sounds.
class IBallRound {
 public:
  virtual ~IBallRound() = default;
  // The current character's impact frame (its animation frame at which the club meets the ball).
  virtual float GetImpactFrame() = 0;
  // Frames this game frame stands for: 1, or 2 after a late frame.
  virtual int GetFrameStep() = 0;
  // The ball sounds of one replayed state.
  virtual void BallState(CBall& ball) = 0;
};

// The round driver's scene nodes the ball is drawn with.
class IBallScene {
 public:
  virtual ~IBallScene() = default;
  // Render-pass camera node i; 0 is the 3D world pass, the parent of the ball, shadow and coin.
  virtual CCameraNode* GetCameraNode(int i) = 0;
  // Light-set node i: 2 lights the shadow and the coin, 11 the ball models (its second light follows
  // the ball).
  virtual CLightNode* GetLightNode(int i) = 0;
};
