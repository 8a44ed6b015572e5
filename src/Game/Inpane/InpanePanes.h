#pragma once
// The creation table of the head-up display's panes: for each kind of pane the function that makes
// one, null while that pane is not built. The manager and the container make their panes through it
// and leave a slot empty where it has no maker; each pane, when it lands, puts its maker here.
class CInpaneCore;

enum InpanePaneId {
  // The manager's thirteen panes, in the order of its list.
  PANE_REMAIN,
  PANE_PLAYER_LIST,
  PANE_CENTER,
  PANE_RESULT,
  PANE_TOTAL,
  PANE_SCORE_CARD,
  PANE_RANKING,
  PANE_SKINS_SCORE,
  PANE_SPARE,
  PANE_TRAINING_SHOT,
  PANE_HOLE_SETTING,
  PANE_MISSION_WIN,
  PANE_EASY_DISP,
  // The container's small panes.
  PANE_HOLE,
  PANE_CHARA,
  PANE_CLUB,
  PANE_POWER_GAUGE,
  PANE_BALL,
  PANE_ITEM,
  PANE_CUP,
  PANE_TARGET,
  PANE_MISSION,
  PANE_KINDS
};

using InpaneMaker = CInpaneCore* (*)();

// Null for an unknown id or a pane without a maker.
InpaneMaker InpaneMakers_Get(int id);
// Replaces a kind's maker (a test's own pane); returns the one it replaced.
InpaneMaker InpaneMakers_Set(int id, InpaneMaker maker);
// A new pane of the kind, or null.
CInpaneCore* InpaneMakers_Make(int id);
