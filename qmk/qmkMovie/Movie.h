#pragma once
// The movie class: builds, controls and tears down the filter graph on the window thread, which the
// game thread asks for by posting requests to the window (WM_USER open, WM_USER + 1 close).
#include <atlbase.h>
#include <windows.h>

#include "qmk/qmkTexture/Texture.h"

class CMovie {
 public:
  static bool Init(HWND hWnd);
  static void Term();
  static bool Open(const char* file);
  static void Close();
  static bool Run();
  static bool Pause();
  static bool SetVolume(int volume);
  static bool IsBusy();
  static int GetPosition();
  static void PostOpen(const char* file, int* done);
  static void PostClose();
};

// The one movie's graph and its interfaces; null while no movie is open.
extern CComPtr<IGraphBuilder> g_pGB;
extern CComPtr<IMediaControl> g_pMC;
extern CComPtr<IMediaEvent> g_pME;
extern CComPtr<IMediaPosition> g_pMP;
extern CComPtr<IBasicAudio> g_pBA;
// The open movie's texture descriptor, or null.
extern GsTexDesc* g_pMovieTex;
// The window that receives the movie requests.
extern HWND g_hMovieWnd;
