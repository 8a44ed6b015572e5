#pragma once
// What later parts of the round plug into it: the round's sound banks and sound frame and the
// computer golfer's per-hole target list. Each is registered by its owner; with none registered the
// round loads no banks and builds no targets.
#include <cstdint>

class CBall;

class IRoundSound {
 public:
  virtual ~IRoundSound() = default;
  // The sound record back to a new round's values.
  virtual void Reset() = 0;
  // The round's sound set-up with its scene.
  virtual void Setup() = 0;
  // Once per play frame.
  virtual void Frame() = 0;
  // Bank n with a value (a voice set, a character) is to be loaded.
  virtual void RequestBank(int bank, int value) = 0;
  // Loads the requested banks' files.
  virtual void LoadRequestedBanks() = 0;
  // Loads what is still missing and binds the requested banks.
  virtual void BindRequestedBanks() = 0;
  // Forgets the requests and frees their loaded files.
  virtual void FreeRequestedBanks() = 0;
  virtual void StopBank(int bank) = 0;
  // Stops, unloads and frees bank n.
  virtual void ReleaseBank(int bank) = 0;
  // The shot's reaction voice into its bank (the load job's state 3).
  virtual void LoadReactionVoice() = 0;
  // The hole's weather class and wind speed.
  virtual void SetupHole(int weather, int windSpeed) = 0;
  // The wind and weather sounds of the current hole, started again.
  virtual void PlayWindSound() {}
  virtual void StopMusic() = 0;
  // The ball's sounds of one replayed state of its flight.
  virtual void BallState(CBall& ball) = 0;
  // The shot is committed and simulated (the hole-out comment is chosen).
  virtual void ShotCommitted() {}
  // The shot's outcome is known (the reaction voice is chosen before the load job reads it).
  virtual void ShotPredicted() {}
  // The golfer's shout at the impact of a swing or of its replay.
  virtual void PlaySwingShout() {}
  // The golfer's shout with the reaction to a penalty.
  virtual void PlayPenaltyShout() {}
  // The commentator on a flight that was not skipped, 45 ticks after the impact: on a power shot,
  // or on any other shot.
  virtual void PlayPowerShotComment() {}
  virtual void PlayFlightComment() {}
};

class IComTargets {
 public:
  virtual ~IComTargets() = default;
  // Clears the computer golfers' per-player last-shot flags.
  virtual void ClearComFlags() = 0;
  // Builds the computer golfer's target list for the loaded hole.
  virtual void BuildComTargets() = 0;
};

IRoundSound* GetRoundSound();
void SetRoundSound(IRoundSound* sound);
IComTargets* GetComTargets();
void SetComTargets(IComTargets* targets);
