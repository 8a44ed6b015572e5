// Silent until the round's sound part provides these.
#include "Game/PlayMenu/StandIn/GameSound.h"

void GameSe_Play(int bank, int id, int extra) {
  (void)bank;
  (void)id;
  (void)extra;
}

void GameBgm_Play(int track) { (void)track; }

void GameBgm_Stop() {}
