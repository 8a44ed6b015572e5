#pragma once
// What the round's effects ask of the round that owns them: the 3D world pass's camera node, the
// round's step, the ball in play, the current golfer's swing and club head, and the current game
// camera's viewing axis. The round registers itself while it runs; the registration also answers the
// scripted effects' anchor points (ball and club head). The round record, the current player and the
// hole's weather come from the game state.
#include "qmk/console/VuMath.h"

class CBall;
class CSceneNode;

// Golfer action states the effects switch on.
enum EffectGolferAction { GOLFER_ACTION_DOWNSWING = 6, GOLFER_ACTION_AFTER_IMPACT = 7 };

class IEffectRound {
 public:
  virtual ~IEffectRound() = default;
  // Render-pass camera node i; 0 is the 3D world pass, the parent of every effect while it shows.
  virtual CSceneNode* GetEffectParent() = 0;
  // The round driver's step id (0-42).
  virtual int GetStep() = 0;
  // The ball in play; null while there is none.
  virtual CBall* GetBall() = 0;
  // The current golfer's action state; -1 while there is no golfer.
  virtual int GetGolferAction() = 0;
  // The current golfer's swing has reached the impact.
  virtual bool IsGolferPastImpact() = 0;
  // The golfer's club-link position; false while there is no golfer.
  virtual bool GetClubLinkPosition(Vector4* position) = 0;
  // The golfer's club-link bone position (the grip end of the shaft); false while there is no golfer.
  virtual bool GetClubLinkPoint(Vector4* position) = 0;
  // The current game camera's world-to-view matrix and the focal length in pixels of its projection;
  // false while there is none.
  virtual bool GetCameraView(Matrix4* worldView, float* focal) = 0;
  // The course's ground height at (x, z); false where there is no ground.
  virtual bool GetGroundHeight(float x, float z, float* height) = 0;
  // The current game camera's viewing axis (the third row of its inverse view matrix); false
  // while there is none.
  virtual bool GetViewAxis(Vector4* axis) = 0;
};

IEffectRound* GetEffectRound();
// Also answers the scripted effects' anchors from this round (none for null).
void SetEffectRound(IEffectRound* round);
