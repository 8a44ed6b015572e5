#pragma once
// What the round's game cameras, their manager and the aiming grids ask of the round that owns them:
// the 3D world pass's camera node, the round's step, the ball in play, the current golfer's world
// matrix, box and near-camera hiding, the hole's course (ground, collision, cup, tee, route and the
// objects that turn see-through around a camera), the round's effects and the pass-by sound. The round
// registers itself while it runs; with none registered the cameras keep the view they have and the grids stay
// empty.
#include "qmk/console/VuMath.h"

class CBall;
class CCamera;
class CCameraNode;
class CEffectMgr;

// The nearest hit of a segment on the course collision.
struct CameraHit {
  Vector4 point;
  int attribute;  // surface kind 0-51 of the part hit
  Vector4 normal{0.0f, 1.0f, 0.0f, 0.0f};  // the face's unit normal
};

// A sphere's first contact with the course's boundary walls.
struct CameraWallHit {
  Vector4 centre;  // the sphere's centre at the contact
  Vector4 normal;
  float fraction;  // of the move done, 0..1
};

class ICameraRound {
 public:
  virtual ~ICameraRound() = default;
  // Render-pass camera node i; 0 is the 3D world pass, the parent of every selected game camera's
  // view and of the grids.
  virtual CCameraNode* GetCameraNode(int i) = 0;
  // The round driver's step id (0-42).
  virtual int GetStep() = 0;
  // The ball in play; null while there is none.
  virtual CBall* GetBall() = 0;
  // The current golfer's world matrix (its facing in the third row, its position in the last);
  // false while there is no golfer.
  virtual bool GetGolferMatrix(Matrix4* matrix) = 0;

  // Ground height of the course at (x, z); FLT_MAX where there is none.
  virtual float GetGroundHeight(float x, float z) = 0;
  // The nearest hit of the segment from -> to on the course collision (its "default" part); false
  // when nothing is hit or there is no course.
  virtual bool HitTest(const Vector4& from, const Vector4& to, CameraHit* hit) = 0;
  // The current pin's cup point and the tee of the hole.
  virtual Vector4 GetCupPoint() = 0;
  virtual Vector4 GetTeePoint() = 0;
  // The points of the hole's route, tee side first.
  virtual int GetRoutePointCount() = 0;
  virtual Vector4 GetRoutePoint(int i) = 0;
  // The course's objects that a camera inside them makes see-through: their boxes and draw alpha.
  virtual int GetOccluderCount() = 0;
  virtual void GetOccluderBox(int i, Vector4* min, Vector4* max) = 0;
  virtual void SetOccluderAlpha(int i, float alpha) = 0;

  // The current golfer's box in its own space (two corners); false while there is none.
  virtual bool GetGolferBox(Vector4* /*min*/, Vector4* /*max*/) { return false; }
  // The golfer's hiding of itself and its club when a camera comes near: on or off.
  virtual void SetGolferNearHiding(bool /*on*/) {}
  // The round's effects (trail and flight lines); null while there are none.
  virtual CEffectMgr* GetEffects() { return nullptr; }
  // The distance from a flight camera to the ball, for the pass-by sound of the shot.
  virtual void TrackApproach(float /*distance*/) {}

  // The boundary walls against a sphere moving from -> to; false without a contact or a course.
  virtual bool HitWalls(const Vector4& /*from*/, const Vector4& /*to*/, float /*radius*/,
                        CameraWallHit* /*hit*/) {
    return false;
  }
  // The box of the course's collision; false while there is none.
  virtual bool GetCourseBox(Vector4* /*min*/, Vector4* /*max*/) { return false; }
  // The round is played on an edit course.
  virtual bool IsEditCourse() { return false; }
  // The player is changing equipment: the aiming views leave the aim alone.
  virtual bool IsEquipmentChanged() { return false; }
  // The lens flare shown or hidden, the overhead view's lighting on or off.
  virtual void SetLensFlareShown(bool /*shown*/) {}
  virtual void SetOverheadLighting(bool /*on*/) {}
  // The game camera the round's camera manager drives now; null while there is none.
  virtual CCamera* GetCurrentCamera() { return nullptr; }
};

ICameraRound* GetCameraRound();
void SetCameraRound(ICameraRound* round);
