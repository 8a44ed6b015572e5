#pragma once
// Stand-in for the result screens' progress until the result manager lands: the round makes no
// result manager yet, and a missing one counts as all screens done, so a round's end goes straight on
// to what follows its results.
class CResultMgr;

constexpr int kResultScreenPlatform = 2;  // the golfer on the trophy platform
constexpr int kResultScreensDone = 15;

inline int StandIn_ResultScreen(const CResultMgr* mgr) {
  (void)mgr;
  return kResultScreensDone;
}
