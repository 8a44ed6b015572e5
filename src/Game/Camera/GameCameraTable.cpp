// The class of each game camera id.
#include "Game/Camera/GameCameraTable.h"

#include "Game/Camera/CamAddress.h"
#include "Game/Camera/CamBallRest.h"
#include "Game/Camera/CamChase.h"
#include "Game/Camera/CamCourseIntro.h"
#include "Game/Camera/CamCupHigh.h"
#include "Game/Camera/CamFinish.h"
#include "Game/Camera/CamFlyover.h"
#include "Game/Camera/CamFree.h"
#include "Game/Camera/CamGroundChase.h"
#include "Game/Camera/CamHold.h"
#include "Game/Camera/CamLaunchOrbit.h"
#include "Game/Camera/CamLook.h"
#include "Game/Camera/CamMotion.h"
#include "Game/Camera/CamPassBy.h"
#include "Game/Camera/CamTrophy.h"
#include "Game/Camera/CamTurn.h"
#include "Lib/Memory/GameNew.h"

CGameCamera* CreateGameCamera(int id) {
  switch (id) {
    case 1:
      return GAME_NEW CCamFree;
    case 2:
      return GAME_NEW CCamAddress;
    case 4:
      return GAME_NEW CCamChase;
    case 11:
      return GAME_NEW CCamFlyover;
    case 12:
      return GAME_NEW CCamCourseIntro;
    case 14:
      return GAME_NEW CCamTurn;
    case 15:
      return GAME_NEW CCamLaunchOrbit;
    case 16:
      return GAME_NEW CCamCupHigh;
    case 18:
      return GAME_NEW CCamGroundChase;
    case 19:
      return GAME_NEW CCamFinish;
    case 20:
      return GAME_NEW CCamBallRest;
    case 22:
      return GAME_NEW CCamPassBy;
    case 34:
      return GAME_NEW CCamMotion;
    case 35:
      return GAME_NEW CCamTrophy;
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
