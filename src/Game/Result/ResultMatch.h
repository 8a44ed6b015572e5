#pragma once
// The match play result: the two players face to face with "VS", each one's standing ("3UP",
// "EVEN", "2DOWN"; not in the match-play tournament) and "WIN", "LOSE" or "DRAW".
#include <cstdint>

#include "Game/Result/ResultCore.h"

// Player 1's holes won minus lost from the first hole to the current one.
int ResultMatch_Status();

class CResultMatch : public CResultCore {
 public:
  static constexpr int kSpriteCount = 5;
  static constexpr int kGlyphSlots = 32;

  CResultMatch();
  ~CResultMatch() override;

  void Load() override;
  void Show() override { StandardShow(); }
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpenTick() override;
  void Close() override { StandardClose(); }
  void Animate(int direction) override { StandardAnimate(direction); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;

  std::int32_t m_nStatus = 0;
  TexRecord* m_pFace[2] = {};
};
