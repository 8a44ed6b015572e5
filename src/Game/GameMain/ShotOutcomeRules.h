#pragma once
// The rules a committed shot's outcome is settled by, kept apart so that each can be checked alone.
#include "qmk/console/VuMath.h"

// A dry drop lie: tee ground, green, collar, the fairways or rough 1 and 2, nearly level.
bool Outcome_DropSurfaceTaken(int surface, float normalY);
// The drop lies clearly nearer the cup than where the shot was played from (squared, in 3D).
bool Outcome_DropNearer(const Vector4& cup, const Vector4& start, const Vector4& drop);
// The stop surface alone decides: the cup bottom is playable, trees, cacti and the other hazards
// are not; *decided is false when the golfer must try the spot.
bool Outcome_UnplayableSurface(int surface, bool* decided);
// Give up at three times par: strokes so far, one more for this shot, two with a penalty.
bool Outcome_GiveUp(int strokes, int par, bool counted, bool penalty, bool stopFlagged);
// A holed putt from this distance or more is a long putt.
bool Outcome_LongPutt(float distance);
