#pragma once
// The task list: the one list of per-frame objects (scenes' screens, cameras, the ball, the shot
// input, panes). Each scene that uses it calls CallAll once per frame.
#include "qmk/Thread/PriorityList.h"

extern CPriorityList g_TaskList;
