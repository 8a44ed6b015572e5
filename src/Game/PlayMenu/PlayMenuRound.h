#pragma once
// What the in-play menu needs of the round driver, registered by the round with its menu: the
// screen fade, the picture loader's busy flag and the scene the round leaves for.
class ScreenFade;

class IPlayMenuRound {
 public:
  virtual ~IPlayMenuRound() = default;
  virtual ScreenFade* GetFade() = 0;
  virtual bool IsPictureLoaderBusy() = 0;
  virtual void SetExitScene(int scene) = 0;
};

IPlayMenuRound* PlayMenu_GetRound();
void PlayMenu_SetRound(IPlayMenuRound* round);
