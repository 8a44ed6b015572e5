// The creation table: the panes built so far; the manager and the container run with the others
// absent.
#include "Game/Inpane/InpanePanes.h"

#include "Game/Inpane/Ex/InpaneMissionWin.h"
#include "Game/Inpane/Ex/InpanePlayerList.h"
#include "Game/Inpane/Ex/InpaneRanking.h"
#include "Game/Inpane/Ex/InpaneScoreCard.h"
#include "Game/Inpane/Ex/InpaneSkinsScore.h"
#include "Game/Inpane/Sub/InpaneCenter.h"
#include "Game/Inpane/Sub/InpaneEasyDisp.h"
#include "Game/Inpane/Sub/InpanePowerGauge.h"
#include "Game/Inpane/Sub/InpaneRemain.h"
#include "Game/Inpane/Sub/InpaneResult.h"
#include "Game/Inpane/Sub/InpaneTotal.h"
#include "Game/Inpane/Sub/InpaneBall.h"
#include "Game/Inpane/Sub/InpaneChara.h"
#include "Game/Inpane/Sub/InpaneClub.h"
#include "Game/Inpane/Sub/InpaneCup.h"
#include "Game/Inpane/Sub/InpaneHole.h"
#include "Game/Inpane/Sub/InpaneItem.h"
#include "Game/Inpane/Sub/InpaneMission.h"
#include "Game/Inpane/Sub/InpaneTarget.h"
#include "Game/Inpane/Sub/InpaneHoleSetting.h"
#include "Game/Inpane/Sub/InpaneTrainingShot.h"

namespace {

// Makers are matched to InpanePaneId by position alone, so a kind inserted in the enum needs its
// entry at the same place here, or the kinds after it would be made by a neighbour's function. The
// null at index 8 is PANE_SPARE, which therefore yields no pane.
InpaneMaker g_Makers[PANE_KINDS] = {
    /* the manager's thirteen */ InpaneRemain_Make,
    InpanePlayerList_Make,
    InpaneCenter_Make,
    InpaneResult_Make,
    InpaneTotal_Make,
    InpaneScoreCard_Make,
    InpaneRanking_Make,
    InpaneSkinsScore_Make,
    nullptr,
    InpaneTrainingShot_Make,
    InpaneHoleSetting_Make,
    InpaneMissionWin_Make,
    InpaneEasyDisp_Make,
    /* hole */ InpaneHole_Make,
    /* golfer faces */ InpaneChara_Make,
    /* club */ InpaneClub_Make,
    /* power gauge */ InpanePowerGauge_Make,
    /* ball */ InpaneBall_Make,
    /* items */ InpaneItem_Make,
    /* cup */ InpaneCup_Make,
    /* target marker */ InpaneTarget_Make,
    /* mission */ InpaneMission_Make,
};

}  // namespace

// Both ends are checked: PANE_KINDS (22) is the count and not a pane, and gives null just as -1
// does.
InpaneMaker InpaneMakers_Get(int id) { return id >= 0 && id < PANE_KINDS ? g_Makers[id] : nullptr; }

// A null maker empties the slot, after which InpaneMakers_Make returns null for that kind. A null
// result means either an unknown id or a slot that was already empty.
InpaneMaker InpaneMakers_Set(int id, InpaneMaker maker) {
  if (id < 0 || id >= PANE_KINDS) return nullptr;
  InpaneMaker previous = g_Makers[id];
  g_Makers[id] = maker;
  return previous;
}

CInpaneCore* InpaneMakers_Make(int id) {
  InpaneMaker maker = InpaneMakers_Get(id);
  return maker ? maker() : nullptr;
}
