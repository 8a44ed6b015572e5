#pragma once
// How every part of a round plays its sounds: the bank calls on the game system's sequencer, effects
// and music that obey the save block's options, and the voices other screens ask for.

// Reads the slot's file (the argument: the voice set for slots 4 and 5, the character for 6-10).
void GameSe_LoadBank(int slot, int argument);
void GameSe_SetBank(int slot);
void GameSe_UnsetBank(int slot);
void GameSe_FreeBank(int slot);
void GameSe_StopBank(int slot);
// Nothing while the sound-effect option is off. Mode 1 for the wind sounds, 0 for every other.
void GameSe_Play(int slot, int id, int mode);
// -1 replays the remembered track; with the music option off the track is only remembered.
void GameBgm_Play(int track);
void GameBgm_Stop();
// The track GameBgm_Play last remembered (-1 none).
int GameBgm_GetRemembered();
void GameBgm_Forget();
// A track that does not repeat is playing.
bool VoiceStreamIsOneShotPlaying();
void VoiceStreamSetLoop(int flag);

void GameSe_ItemPane();
void GameVoice_Random();
void GameVoice_TournamentResult(int tournament, int place);
// A following camera's distance to the ball's goal; 0.0 forces the approach sound.
void GameSe_TrackApproach(float value);
// Who takes those distances: the round's sound while it runs, none otherwise.
void SetTrackApproachHandler(void (*handler)(float));

// What reaches the sequencer, told to a listener (the round's tests hear the round through it).
class IRoundSoundListener {
 public:
  virtual ~IRoundSoundListener() = default;
  virtual void Played(int slot, int id, int mode) = 0;
  virtual void BankRead(int slot, const char* path) = 0;
};
void SetRoundSoundListener(IRoundSoundListener* listener);
