#pragma once
// The round's sound effects and music as the in-play menu calls them. The round's sound part is not
// in this library's reach yet: these log nothing and play nothing until it lands.
void GameSe_Play(int bank, int id, int extra);
// Track n; -1 resumes the round's current track.
void GameBgm_Play(int track);
void GameBgm_Stop();
