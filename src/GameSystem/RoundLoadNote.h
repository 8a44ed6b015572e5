#pragma once
// Word the round scene leaves for the club house when a hole of its round could not be loaded: the
// round has nothing on screen yet to say it with, so the club house's top menu says it when it opens.

// The round could not load a hole and leaves for the club house.
void NoteRoundNotLoaded();
// True once after a note (the note is taken).
bool TakeRoundNotLoaded();
