// The screens the result manager makes by id.
#include "Game/Result/ResultCharSetup.h"
#include "Game/Result/ResultGet.h"
#include "Game/Result/ResultMgr.h"
#include "Game/Result/ResultMission.h"
#include "Game/Result/ResultMatch.h"
#include "Game/Result/ResultRanking.h"
#include "Game/Result/ResultRecord.h"
#include "Game/Result/ResultScoreCard.h"
#include "Game/Result/ResultSides.h"
#include "Game/Result/ResultSkinsScore.h"
#include "Game/Result/ResultSkins.h"
#include "Game/Result/ResultStroke.h"
#include "Game/Result/ResultSuddenDeath.h"
#include "Game/Result/ResultSurvival.h"
#include "Game/Result/ResultWinner.h"

// Turns a screen id into a newly allocated screen, one class per id, handed back through the
// common CResultCore base. The object comes straight from new, so it belongs to the caller, who
// has to delete it. A new kind of screen needs its case here as well as its class, or its id falls
// through to the default.
CResultCore* ResultMgr_CreateScreen(int id) {
  switch (id) {
    case RESULT_GET:
      return new CResultGet;
    case RESULT_SURVIVAL:
      return new CResultSurvival;
    case RESULT_MISSION:
      return new CResultMission;
    case RESULT_SCORECARD:
      return new CResultScoreCard;
    case RESULT_STROKE:
      return new CResultStroke;
    case RESULT_SKINS:
      return new CResultSkins;
    case RESULT_SUDDENDEATH:
      return new CResultSuddenDeath;
    case RESULT_MATCH:
      return new CResultMatch;
    case RESULT_BESTBALL:
      return new CResultBestBall;
    case RESULT_FORESOME:
      return new CResultForeSome;
    case RESULT_SKINSSCORE:
      return new CResultSkinsScore;
    case RESULT_RANKING:
      return new CResultRanking;
    case RESULT_WINNER:
      return new CResultWinner;
    case RESULT_RECORD:
      return new CResultRecord;
    case RESULT_CHARSETUP:
      return new CResultCharSetup;
    // RESULT_FINISHED, which screens may name as their successor, has no case and ends here, so
    // the caller must expect null.
    default:
      return nullptr;
  }
}
