// The note of a round that could not load a hole. Both scenes run on the game thread.
#include "GameSystem/RoundLoadNote.h"

namespace {
bool s_bNotLoaded = false;
}  // namespace

void NoteRoundNotLoaded() { s_bNotLoaded = true; }

bool TakeRoundNotLoaded() {
  const bool noted = s_bNotLoaded;
  s_bNotLoaded = false;
  return noted;
}
