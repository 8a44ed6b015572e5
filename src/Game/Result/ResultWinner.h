#pragma once
// The winner of a regular tournament: the winner's banner fades in over plates that name the
// tournament, the course, the golfer, the total and the prize with its icon, while the trophy
// stands in the 3D scene under the round's trophy camera. Confirming ends the results.
#include <cstdint>

#include "Game/Result/ResultCore.h"
#include "Lib/Scene/ModelNode.h"

// "result/platform/t_NN/t_NN.gom" of a trophy number.
void ResultWinner_TrophyPath(char* out, int size, int trophy);
// The course plate's texture by byte 5 of the tournament record: "Winner_CourseR" or "Winner_CourseB".
void ResultWinner_CoursePlate(char* out, int size, int byte5);

class CResultWinner : public CResultCore {
 public:
  static constexpr int kSpriteCount = 10;
  static constexpr int kTextCount = 6;

  CResultWinner();
  ~CResultWinner() override;

  void Load() override;
  void Show() override;
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override;
  void Animate(int direction) override { StandardAnimate(direction); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;

  // The banner's alpha byte now.
  std::uint8_t BannerAlpha() const;

  std::int32_t m_nBanner = 0;
  std::int32_t m_nPrize = 0;
  CModelNodeEx m_Trophy;
  bool m_bTrophyLoaded = false;
};
