// The class of each game camera id.
#include "Game/Camera/GameCameraTable.h"

#include "Game/Camera/CamAddress.h"
#include "Game/Camera/CamApexSide.h"
#include "Game/Camera/CamBallRest.h"
#include "Game/Camera/CamChase.h"
#include "Game/Camera/CamCourseView.h"
#include "Game/Camera/CamCup.h"
#include "Game/Camera/CamCupOrbit.h"
#include "Game/Camera/CamCourseIntro.h"
#include "Game/Camera/CamCupHigh.h"
#include "Game/Camera/CamFinish.h"
#include "Game/Camera/CamFlightOrbit.h"
#include "Game/Camera/CamFlyover.h"
#include "Game/Camera/CamFree.h"
#include "Game/Camera/CamGroundChase.h"
#include "Game/Camera/CamHold.h"
#include "Game/Camera/CamLaunchOrbit.h"
#include "Game/Camera/CamLook.h"
#include "Game/Camera/CamMotion.h"
#include "Game/Camera/CamOverhead.h"
#include "Game/Camera/CamPassBy.h"
#include "Game/Camera/CamPutt.h"
#include "Game/Camera/CamTrophy.h"
#include "Game/Camera/CamTurn.h"
#include "Game/Camera/CamUnselected.h"
#include "Lib/Memory/GameNew.h"

// Maps a slot id to a newly allocated camera object, which the caller owns; GameCameraMgr fills
// its slots from here and deletes the objects in its destructor. The numbers must agree with
// GameCameraId, whose names do not always match the classes: CAMERA_FOLLOW (19) is a CCamFinish
// and CAMERA_LANDING (22) a CCamPassBy. Some ids built here, such as 3 and 33, have no name in
// that enum.
CGameCamera* CreateGameCamera(int id) {
  switch (id) {
    case 1:
      return GAME_NEW CCamFree;
    case 2:
      return GAME_NEW CCamAddress;
    case 3:
      return GAME_NEW CCamHalfOrbit;
    case 4:
      return GAME_NEW CCamChase;
    case 5:
      return GAME_NEW CCamLevelView;
    case 6:
      return GAME_NEW CCamBallClose;
    case 7:
      return GAME_NEW CCamCourseView;
    case 8:
      return GAME_NEW CCamOverhead;
    case 9:
      return GAME_NEW CCamHoleOverview;
    case 10:
      return GAME_NEW CCamRestView;
    case 11:
      return GAME_NEW CCamFlyover;
    case 12:
      return GAME_NEW CCamCourseIntro;
    case 13:
      return GAME_NEW CCamPointKeep;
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
    case 21:
      return GAME_NEW CCamApexSide;
    case 22:
      return GAME_NEW CCamPassBy;
    case 23:
      return GAME_NEW CCamOrbitRise;
    case 24:
      return GAME_NEW CCamOrbitSwing;
    case 25:
      return GAME_NEW CCamPuttSide;
    case 26:
      return GAME_NEW CCamCup;
    case 27:
      return GAME_NEW CCamPuttLine;
    case 28:
      // Slots 28 and 30 share one class and differ only in the constructor's flag, so a change to
      // CCamPuttRide affects both putt cameras.
      return GAME_NEW CCamPuttRide(true);
    case 29:
      return GAME_NEW CCamCupBack;
    case 30:
      return GAME_NEW CCamPuttRide(false);
    case 33:
      return GAME_NEW CCamDrift;
    case 34:
      return GAME_NEW CCamMotion;
    case 35:
      return GAME_NEW CCamTrophy;
    case 36:
      return GAME_NEW CCamCupOrbit;
    case 37:
      return GAME_NEW CCamLook;
    // Listed on their own so that they do not fall into the default, which would fill them with a
    // CCamHold. Users of the slots must be ready for null.
    case 17:
    case 31:
    case 32:
      return nullptr;
    default:
      return GAME_NEW CCamHold;
  }
}
