// Stand-in screen fade: the frame count of a fade.
#include "Game/GameMain/StandIn/ScreenFade.h"

void ScreenFade::Start(int direction, int frames, int a, int b) {
  (void)a;
  (void)b;
  m_nDirection = direction;
  m_nLeft = frames;
}
