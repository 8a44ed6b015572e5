// The class of each game camera id.
#include "Game/Camera/GameCameraTable.h"

#include "Game/Camera/CamAddress.h"
#include "Game/Camera/CamCourseIntro.h"
#include "Game/Camera/CamCupHigh.h"
#include "Game/Camera/CamFlyover.h"
#include "Game/Camera/CamFree.h"
#include "Game/Camera/CamGroundChase.h"
#include "Game/Camera/CamHold.h"
#include "Game/Camera/CamLook.h"
#include "Lib/Memory/GameNew.h"

CGameCamera* CreateGameCamera(int id) {
  switch (id) {
    case 1:
      return GAME_NEW CCamFree;
    case 2:
      return GAME_NEW CCamAddress;
    case 11:
      return GAME_NEW CCamFlyover;
    case 12:
      return GAME_NEW CCamCourseIntro;
    case 16:
      return GAME_NEW CCamCupHigh;
    case 18:
      return GAME_NEW CCamGroundChase;
    case 37:
      return GAME_NEW CCamLook;
    case 17:
    case 31:
    case 32:
      return nullptr;
    default:
      return GAME_NEW CCamHold;
  }
}
