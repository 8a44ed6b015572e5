// The screens the result manager can make so far; the others come with their own screens.
#include "Game/Result/ResultGet.h"
#include "Game/Result/ResultMgr.h"
#include "Game/Result/ResultMission.h"
#include "Game/Result/ResultSurvival.h"

CResultCore* ResultMgr_CreateScreen(int id) {
  switch (id) {
    case RESULT_GET:
      return new CResultGet;
    case RESULT_SURVIVAL:
      return new CResultSurvival;
    case RESULT_MISSION:
      return new CResultMission;
    default:
      return nullptr;
  }
}
