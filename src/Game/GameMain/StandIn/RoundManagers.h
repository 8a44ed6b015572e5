#pragma once
// The round's managers whose libraries are not built yet: the result screens. The round never makes
// them until those land; it keeps the pointers null and every call it makes is behind the "when it
// exists" checks the round has for each. The declarations name what the round calls. The in-play
// menu's manager comes from its own library.
#include <cstdint>

#include "Game/PlayMenu/PlayMenuMgr.h"
#include "qmk/Thread/PriorityList.h"

class CResultMgr {
 public:
  void Init() {}
  void Draw() {}
};
