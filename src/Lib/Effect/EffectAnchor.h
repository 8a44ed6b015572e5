#pragma once
// The points the scripted effects follow: the ball and the golfer's club head. The round registers
// who answers them while it runs; with none registered the effects keep their origin.
#include "qmk/console/VuMath.h"

class IEffectAnchor {
 public:
  virtual ~IEffectAnchor() = default;
  // The ball's drawn position; false while there is no ball.
  virtual bool GetBallPosition(Vector4* position) = 0;
  // The ball flies (its state 0).
  virtual bool IsBallInFlight() = 0;
  // The golfer's club-link position; false while there is no golfer.
  virtual bool GetClubLinkPosition(Vector4* position) = 0;
};

IEffectAnchor* GetEffectAnchor();
void SetEffectAnchor(IEffectAnchor* anchor);
