/*
 * Thin forwarding layer over the movie class, the movie's texture descriptor, its frame event and
 * the sound class's silence buffer.
 */
#include "qmk/qmkMovie/MovieCalls.h"

#include "qmk/qmkMovie/Movie.h"
#include "qmk/qmkMovie/TextureRenderer.h"
#include "qmk/qmkSound/Sound.h"

void MovieOpen(const char* file, int* done) { CMovie::PostOpen(file, done); }

void MovieClose() { CMovie::PostClose(); }

GsTexDesc* MovieIsOpen() { return g_pMovieTex; }

bool MoviePlay(int volume) {
  CMovie::SetVolume(volume);
  return CMovie::Run();
}

bool MovieStop() {
  if (CSound::m_pDSB) CSound::m_pDSB->Play(0, 0, 0);
  return CMovie::Pause();
}

bool MovieIsBusy() { return CMovie::IsBusy(); }

int MovieGetPosition() { return CMovie::GetPosition(); }

int MovieWaitEvent() {
  // The event is auto-reset, so a successful wait consumes the signal and one frame answers 1
  // once.
  if (!g_hMovieEvent) return 0;
  return WaitForSingleObject(g_hMovieEvent, 66) == WAIT_OBJECT_0 ? 1 : 0;
}
