#pragma once
// The round's in-play menu: the frame and the six pages, opened on the round's request, switched when
// a closing page asks for another, and closed as a whole once the frame has gone.
#include <cstdint>

#include "qmk/Thread/PriorityList.h"

class CPlayMenuCore;
class CPlayMenuFrame;

class CPlayMenuMgr : public CPriorityNode {
 public:
  static constexpr int kPages = 7;

  CPlayMenuMgr();
  ~CPlayMenuMgr() override;
  CPlayMenuMgr(const CPlayMenuMgr&) = delete;
  CPlayMenuMgr& operator=(const CPlayMenuMgr&) = delete;

  void Init();
  // Every page, then the frame; the common pack is freed afterwards.
  void LoadAll();
  // Refused while the menu is open.
  void Open(int page);
  void ApplyPage();
  // From the round's draw hook after the vertical wait.
  void Draw();
  void SetFrameGuideMode(int mode);
  void ResetSelections();
  void Release();

  std::int32_t m_nCurrentPage = 6;
  CPlayMenuCore* m_pCurrent = nullptr;
  CPlayMenuCore* m_apPage[kPages] = {};
  CPlayMenuFrame* m_pFrame = nullptr;
};

// The manager of the running round (the last one made); null when there is none.
CPlayMenuMgr* PlayMenu_GetMgr();
