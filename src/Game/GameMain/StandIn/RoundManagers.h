#pragma once
// The round's manager whose library is not built yet: the in-play menu.
// The round never makes them until those land; it keeps the pointers null and every call it makes is
// behind the "when it exists" checks the round has for each. The declarations name what the round calls.
#include <cstdint>

#include "qmk/Thread/PriorityList.h"

class CPlayMenuMgr : public CPriorityNode {
 public:
  ~CPlayMenuMgr() override { CPriorityList::Unlink(this); }
  void LoadAll() {}
  void Draw() {}
  void Open(int page) { (void)page; }
};
