#pragma once
// The computer golfer's input: it turns the round's aim to its target in half-degree steps, then
// drives the same gauge with synthetic stick points until the target power, and swings.
#include "Game/ShotInput/ShotInput.h"

// The sideways value of the computer's planned swing, which bends its forward stick point. The
// computer golfer's planner provides it when it lands; until then the swing goes straight (0).
using ComSwingErrorSource = float (*)();
void ShotInputCpu_SetSwingErrorSource(ComSwingErrorSource source);
float ShotInputCpu_GetSwingError();

class CShotInputCpu : public CShotInput {
 public:
  void Update() override;
  void ClearTarget() override;
  void SetTarget(const float spin[2], float power, float aim, std::uint32_t word) override;
  int GetKind() const override { return KIND_CPU; }
  void UpdateClub() override {}
  void UpdatePower() override;
  void UpdateAim() override;
  void UpdateSpin() override;
  void UpdateShotKind() override {}

  // The round's aim angle equals the target angle.
  bool IsAimAtTarget() const;

  float m_fTargetPower = 0.0f;
  float m_afTargetSpin[2] = {0.0f, 0.0f};
  float m_fTargetAim = 0.0f;
  std::uint32_t m_dwTargetWord = 0;

 protected:
  // Turns the round's aim toward `target` by `step`, the short way round, snapping when closer.
  static void TurnAim(float target, float step);
  // One gauge frame with the synthetic stick at (vx, vy): the computer's variant of the stick gauge.
  void SyntheticGauge(float vx, float vy, float step);
};
