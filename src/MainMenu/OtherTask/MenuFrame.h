#pragma once
// The frame bars: the dark bars across the top and the bottom of every club-house screen with the
// gold and the teal line under the top bar. A resident of the main-menu scene: screens ask for a
// movement through the request record (slide in from the sides, open like a shutter, or stay) and
// wait on the frames it writes back.
#include <cstdint>

#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "qmk/Thread/PriorityList.h"

class CMenuGuideState;

class CMenuFrame : public CPriorityNode {
 public:
  static constexpr int kSprites = 4;  // top bar, bottom bar, gold line, teal line

  CMenuFrame();
  ~CMenuFrame() override;
  void Update() override;

  // The record it serves (the scene's by default).
  CMenuGuideState* m_pState = nullptr;
  CMenuSprite m_aSprite[kSprites];
  float m_afPos[kSprites][2] = {};
  float m_afSize[kSprites][2] = {};
  std::int32_t m_nMode = 2;

 private:
  void MoveBars(CMenuGuideState& st);
  void MoveLines(const CMenuGuideState& st);
  void TakeRequest(CMenuGuideState& st);
  void Place();
};

extern const MenuLayoutEntry MenuFrameLayout[CMenuFrame::kSprites];
