#pragma once
// The round's sound: its banks and when they are loaded and bound, the music of each moment, the
// course's ambience and wind, the shot's swing, impact, bounce, cup and approach sounds, the two
// commentators, the golfers' shouts and reaction voices, the rivals' heckles and the tournament's
// message voices. Driven by the round's steps through its frame call.
#include <cstdint>

#include "Game/GameMain/RoundSeams.h"

class CGameMain;

constexpr int kSeBankSlots = 14;

struct BankRequest {
  std::uint8_t requested = 0;
  std::int32_t argument = 0;
};

struct RoundSoundState {
  std::int32_t currentTrack = -1;
  std::int32_t greenTrack = 41;
  std::uint8_t random[12] = {};
  std::uint8_t idleCounter = 0;
  std::int32_t holeOutComment = -1;
  float startDistance = 0.0f;
  float approachMin = 1000000.0f;
  std::int32_t lastSurface = 0;
  std::int32_t prevBallState = 4;
  std::int32_t lastContactCount = 0;
  std::int32_t ambientFrame = 0;
  std::int32_t ambientPeriod[3] = {};  // sounds 10, 11, 12
  std::int32_t windSpeed = -1;
  std::int32_t weather = -1;
  std::int32_t leafDelay = 0;
  std::int32_t leafReload = 0;
  std::int32_t reactionChoice = -1;
  std::int32_t oneShotCounter = 0;
  std::int32_t puttToPar = 0;
  std::int32_t strokes = 0;
  std::uint32_t flags = 0;  // bit 0 a hole has ended, bit 1 the greeting is done
};

// Once-per-shot effects.
enum ShotSeFlag : std::uint32_t {
  SHOTSE_CUP = 0x01,
  SHOTSE_WATER = 0x02,
  SHOTSE_SWING = 0x04,
  SHOTSE_IMPACT = 0x08,
  SHOTSE_APPROACH = 0x10,
  SHOTSE_PIN = 0x20,
};

class RoundSound : public IRoundSound {
 public:
  static RoundSound* Current();
  CGameMain* Round() const { return m_pRound; }
  void SetRound(CGameMain* round) { m_pRound = round; }

  void Reset() override;
  void Setup() override;
  void Frame() override;
  void RequestBank(int bank, int value) override;
  void LoadRequestedBanks() override;
  void BindRequestedBanks() override;
  void FreeRequestedBanks() override;
  void StopBank(int bank) override;
  void ReleaseBank(int bank) override;
  void LoadReactionVoice() override;
  void SetupHole(int weather, int windSpeed) override;
  void PlayWindSound() override;
  void StopMusic() override;
  void BallState(CBall& ball) override;
  void ShotCommitted() override;
  void ShotPredicted() override;
  void PlaySwingShout() override;
  void PlayPenaltyShout() override;
  void PlayPowerShotComment() override;
  void PlayFlightComment() override;

  void TrackApproach(float value);
  void ClearBankRequests();

  // Commentator k says event e (the once-flag of the table when given).
  void Comment(int k, int event, std::uint32_t onceFlag = 0);

  RoundSoundState m_State;
  BankRequest m_BankRequests[kSeBankSlots];
  std::uint32_t m_nShotSeFlags = 0;
  std::uint32_t m_nReactionFlags = 0;
  std::uint32_t m_anCommentFlags[2] = {0, 0};

 private:
  void ClearShotSound();
  void DrawShotRandoms();
  void ResetShotSound();
  void UpdateEquipCommentFlags();
  void PlayTournamentGreeting();
  void PlayHoleStartComment();
  void PlayIdleComment();
  void PlayEquipComment();
  void PlayRollComments();
  void PlayRestComment();
  void PlayPenaltyComment();
  void PlayHoleOutComment();
  void PlayRivalHeckles();
  void ChooseReactionVoice();
  void PlayReactionVoice();
  void PlaySwingSound();
  void PlayImpact();
  void PlayImpactItemSound();
  void SetAmbientPeriods();
  void UpdateMusic(bool entered);
  void UpdateStepSounds(bool entered);
  void StepEntered(int step);

  CGameMain* m_pRound = nullptr;
  std::int32_t m_nClub = -1, m_nClubKind = -1, m_nSubKind = -1;
  std::int32_t m_nFlightBallState = 0;
  std::uint8_t m_bTeedUpAtSwing = 0;
  std::uint8_t m_bPenaltyTold = 0;
};

// The round's sound while a round runs.
void GameMain_RegisterSound(CGameMain* round);
void GameMain_UnregisterSound(CGameMain* round);
