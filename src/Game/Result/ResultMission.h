#pragma once
// The mission result: a title plate and two lines of big letters over the stage's number, popping
// once and glowing in a cycling colour. Confirming leads to the acquired items.
#include <cstdint>

#include "Game/Result/ResultCore.h"

// The stage shown for a mission id (ten missions a stage): id / 10 + 1, the id kept within 0..99.
int ResultMission_Stage(int missionId);
// The big-letter cells of the stage's digits (1 or 2), -1 after the last.
void ResultMission_StageCells(int stage, int cells[3]);

class CResultMission : public CResultCore {
 public:
  static constexpr int kPolyCount = 3;

  CResultMission();
  ~CResultMission() override;

  void Load() override;
  void Show() override { StandardShow(); }
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpeningStep() override;
  void OpenTick() override;
  void Close() override;
  void ClosingStep() override;
  void Animate(int direction) override { StandardAnimate(direction); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;

  // The banner's scale and alpha byte now.
  float BannerScale() const;
  std::uint8_t BannerAlpha() const;

  std::int32_t m_nPulse = 0;

 private:
  void SetGlyphUVs();
};
