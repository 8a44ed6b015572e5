#pragma once
// The result manager: made when a round ends, it creates the game mode's result screens, loads
// their archives in the round's load job and runs them one after another until one asks for
// "finished" (screen 15). The round reads its current screen every frame.
#include <cstdint>

#include "Game/Result/ResultCore.h"
#include "qmk/Thread/PriorityList.h"

// The screens a game mode creates, in order, and the first one shown; `course` and `style` are the
// round's course id (7 the edit course) and play style (0 single).
struct ResultScreenSet {
  std::int32_t ids[RESULT_SCREEN_COUNT];
  int count = 0;
  std::int32_t first = RESULT_FINISHED;
};
ResultScreenSet ResultMgr_ScreensForMode(int mode, int course, int style);
// "ScoreCard" ... "CharSetup" by id; null for 15 and ids outside the table.
const char* ResultMgr_ScreenName(int id);
// Where the growth screen leads: the winner after a won regular tournament, else finished.
int ResultMgr_AfterGrowth();
// The screen of an id, or null where that screen is not made yet.
CResultCore* ResultMgr_CreateScreen(int id);

class CResultMgr : public CPriorityNode {
 public:
  CResultMgr();
  ~CResultMgr() override;
  CResultMgr(const CResultMgr&) = delete;
  CResultMgr& operator=(const CResultMgr&) = delete;
  void Update() override {}

  // On the load job: the mode's screens, their archives and the first screen shown.
  void Init();
  // Once a frame after the vertical wait: the requested screen applied, the current one's hook.
  void Draw();
  void ApplyScreen();
  void LoadArchive();
  void Release();

  int GetCurrentIndex() const { return m_nCurrent; }
  CResultCore* GetCurrentScreen() const { return m_pCurrent; }
  CResultCore* GetScreen(int id) const;

  std::int32_t m_nCurrent = RESULT_SCORECARD;
  CResultCore* m_pCurrent = nullptr;
  CResultCore* m_pScreens[RESULT_SCREEN_COUNT] = {};

 private:
  // The screen of `id` made current and linked; a screen the mode did not create ends the results.
  void MakeCurrent(int id);
};

// The current screen of a manager; a round without one has no results to wait for (15).
inline int ResultMgr_CurrentScreen(const CResultMgr* mgr) {
  return mgr ? mgr->GetCurrentIndex() : RESULT_FINISHED;
}
