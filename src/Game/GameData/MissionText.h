#pragma once
// The task text of a mission, composed from its master record and the putt-unit option.

#include "Game/GameData/MasterRecords.h"

// Builds the text of mission m (0-99) into the one shared 320-byte buffer and returns it; the next
// call overwrites it. Other ids give an empty text.
const char* Mission_BuildText(int m);
// The same for any mission record and putt unit (1 metres, 2 feet).
const char* Mission_BuildTextForRecord(const MissionRecord* rec, int puttUnit);
