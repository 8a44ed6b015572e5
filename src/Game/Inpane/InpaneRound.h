#pragma once
// What the hole settings need of the round driver, registered by the round with its head-up display:
// rebuilding the golfer and the view for a new weather, the cup caps and the pin distance for a new
// cup, the players' balls for a new hole, and the picture loader's busy flag. With none registered
// the changes only reach the game state.
#include "qmk/console/VuMath.h"

class IInpaneRound {
 public:
  virtual ~IInpaneRound() = default;
  virtual void ChangePlayer() = 0;
  // The lighting of the current hole's weather (the second aiming view's set when on).
  virtual void SetupLighting(bool on) = 0;
  virtual void SetupCupCaps() = 0;
  // Distance across the ground from a point to the pin.
  virtual float DistXZ(const Vector4& point) = 0;
  virtual void ResetPlayerBalls() = 0;
  virtual bool IsPictureLoaderBusy() = 0;
};

IInpaneRound* Inpane_GetRound();
void Inpane_SetRound(IInpaneRound* round);
