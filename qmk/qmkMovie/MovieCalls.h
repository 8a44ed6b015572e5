#pragma once
// The movie calls of the game thread: requests to the window thread, and control and polling of
// the open movie.
#include "qmk/qmkTexture/Texture.h"

// Posts the open request; the window thread sets *done to 1 once it has tried.
void MovieOpen(const char* file, int* done);
void MovieClose();
// The open movie's texture descriptor, or null when the open failed.
GsTexDesc* MovieIsOpen();
// Volume on the console's scale (16383 = full), then run.
bool MoviePlay(int volume);
bool MovieStop();
bool MovieIsBusy();
// Position in frames of 1/30 s.
int MovieGetPosition();
// 1 when a new frame was copied into the texture within 66 ms, else 0.
int MovieWaitEvent();
