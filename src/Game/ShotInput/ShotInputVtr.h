#pragma once
// The replay of a recorded shot: the recorded club, kind and aim, the gauge run up to the recorded
// power and the recorded gesture points, so the swing evaluates as it did.
#include "Game/GameData/ReplayShotFields.h"
#include "Game/ShotInput/ShotInputCpu.h"

class CShotInputVtr : public CShotInputCpu {
 public:
  // The reset, then the shot of the player's stroke count on this hole from the watched replay.
  void ResetState() override;
  void ClearTarget() override {}
  void SetTarget(const float spin[2], float power, float aim, std::uint32_t word) override {
    CShotInput::SetTarget(spin, power, aim, word);
  }
  int GetKind() const override { return KIND_VTR; }
  void UpdateClub() override;
  void UpdatePower() override;
  void UpdateAim() override;
  void UpdateShotKind() override;

  // Gauge steps from the current power to the recorded one, advancing the power as it counts.
  int GetGaugeSteps();
  // One-degree turns from the round's aim to the recorded one.
  int GetTurnSteps() const;

  ReplayShotSwing m_Shot;
  // A recorded shot was read and accepted; without one the input never swings.
  std::uint8_t m_bHaveShot = 0;
  std::uint8_t m_bReached = 0;
};
