/*
 * Plays one movie at a time through a DirectShow filter graph whose video ends in a custom texture
 * renderer. Opening builds the graph and publishes the renderer's texture descriptor; the playback
 * calls then work through interfaces of that graph, held in globals, and do nothing while these
 * are null. The posting methods hand opening and closing to the window given at initialisation,
 * which must therefore be set first.
 */
#include "qmk/qmkMovie/Movie.h"

#include <cmath>

#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/qmkMovie/TextureRenderer.h"

CComPtr<IGraphBuilder> g_pGB;
CComPtr<IMediaControl> g_pMC;
CComPtr<IMediaEvent> g_pME;
CComPtr<IMediaPosition> g_pMP;
CComPtr<IBasicAudio> g_pBA;
GsTexDesc* g_pMovieTex = nullptr;
HWND g_hMovieWnd = nullptr;

namespace {

constexpr std::uint32_t kTexturePsm = 15;  // TEX0 names a texture-manager slot

// The graph is built in the slots above; the renderer's descriptor goes to *ppTex on success.
bool InitDShowTextureRenderer(const char* file, GsTexDesc** ppTex) {
  if (!DXCHECK(g_pGB.CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC))) return false;
  HRESULT hr = S_OK;
  CTextureRenderer* pFTR = new CTextureRenderer(NULL, &hr);
  // This reference keeps the renderer alive while the graph is built; each way out of the function
  // gives it back.
  pFTR->AddRef();
  if (!DxCheck(g_pGB->AddFilter(pFTR, u"TEXTURERENDERER"), __FILE__, __LINE__,
               "g_pGB->AddFilter(pFTR, L\"TEXTURERENDERER\")")) {
    pFTR->Release();
    return false;
  }
  // A name that does not fit the buffer would reach the graph unterminated: refuse it.
  WCHAR wFileName[MAX_PATH];
  if (MultiByteToWideChar(CP_ACP, 0, file, -1, wFileName, MAX_PATH) == 0) {
    AppLog("InitDShowTextureRenderer: file name does not fit: \"%s\"\n", file);
    pFTR->Release();
    return false;
  }
  if (!DXCHECK(g_pGB->RenderFile(wFileName, NULL))) {
    pFTR->Release();
    return false;
  }
  // Bits 20 to 25 of the TEX0 value must hold 15. They are read only after RenderFile has
  // connected the graph.
  if (((*pFTR->m_Tex.pTex0 >> 20) & 0x3F) != kTexturePsm) {
    AppLog("InitDShowTextureRenderer: file = \"%s\", tw = %d, th = %d\n", file, pFTR->m_Tex.nWidth,
           pFTR->m_Tex.nHeight);
    pFTR->Release();
    return false;
  }
  // These results are not tested here; the methods that use the interfaces check them for null.
  g_pGB->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&g_pMC));
  g_pGB->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&g_pMP));
  g_pGB->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&g_pME));
  g_pGB->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&g_pBA));
  *ppTex = &pFTR->m_Tex;
  pFTR->Release();  // the graph keeps it
  return true;
}

}  // namespace

bool CMovie::Init(HWND hWnd) {
  g_hMovieWnd = hWnd;
  return true;
}

void CMovie::Term() { Close(); }

bool CMovie::Open(const char* file) {
  if (!InitDShowTextureRenderer(file, &g_pMovieTex)) {
    // Releases whatever part of the graph was built before the failure.
    Close();
    return false;
  }
  // Auto-reset and initially unsignalled: each signal releases one wait.
  g_hMovieEvent = CreateEventA(NULL, FALSE, FALSE, NULL);
  return true;
}

// The graph stops first: its streaming thread signals the frame event until then.
void CMovie::Close() {
  // The descriptor lies inside the renderer, which may die with the graph, so the pointer goes
  // first.
  g_pMovieTex = nullptr;
  if (g_pMC) {
    g_pMC->Stop();
    g_pMC.Release();
  }
  if (g_hMovieEvent) {
    CloseHandle(g_hMovieEvent);
    g_hMovieEvent = nullptr;
  }
  g_pME.Release();
  g_pMP.Release();
  g_pBA.Release();
  g_pGB.Release();
}

bool CMovie::Run() {
  if (!g_pMC) return false;
  return DXCHECK(g_pMC->Run());
}

bool CMovie::Pause() {
  if (!g_pMC) return false;
  return DXCHECK(g_pMC->Pause());
}

bool CMovie::SetVolume(int volume) {
  if (!g_pBA) return false;
  LONG lVolume;
  if (volume <= 0) {
    // Zero has no logarithm; -10000, or -100 dB, is DirectShow's silence, and 0 is full volume.
    lVolume = -10000;
  } else if (volume >= 16383) {
    lVolume = 0;
  } else {
    // Decibels × 100 of the console's 0..16383 scale.
    lVolume = static_cast<LONG>(std::log10(static_cast<float>(volume) * 0.000061038882f) * 20 * 100);
    // Volume 8192 gives about 0.5 and so -602; volume 1 gives -8428, still inside the range.
    if (lVolume < -10000) lVolume = -10000;
    if (lVolume > 0) lVolume = 0;
  }
  return DXCHECK(g_pBA->put_Volume(lVolume));
}

bool CMovie::IsBusy() {
  if (!g_pME) return false;
  LONG lEventCode = 0;
  // A timeout of 0 polls without waiting. While the movie plays the call returns a timeout error,
  // which is mapped to S_OK so that it is not logged; the event code then stays 0 and the default
  // case reports busy.
  if (!DXCHECK((g_pME->WaitForCompletion(0, &lEventCode) == VFW_E_WRONG_STATE) ? VFW_E_WRONG_STATE : S_OK))
    return false;
  switch (lEventCode) {
    case EC_COMPLETE:
      return false;
    case EC_USERABORT:
    case EC_ERRORABORT:
      AppLog("CMovie::IsBusy: lEventCode = %X\n", static_cast<unsigned>(lEventCode));
      return false;
    default:
      return true;
  }
}

int CMovie::GetPosition() {
  if (!g_pMP) return 0;
  REFTIME llTime = 0;
  if (!DXCHECK(g_pMP->get_CurrentPosition(&llTime))) return 0;
  // Seconds become frames at 30 per second: 2.5 s is 75.
  return static_cast<int>(llTime * 30.0);
}

void CMovie::PostOpen(const char* file, int* done) {
  // Only queued: both pointers travel as they are, so the name and the flag must stay valid until
  // the window has handled the message.
  PostMessageA(g_hMovieWnd, WM_USER, reinterpret_cast<WPARAM>(file), reinterpret_cast<LPARAM>(done));
}

// Returns before the movie is closed.
void CMovie::PostClose() { PostMessageA(g_hMovieWnd, WM_USER + 1, 0, 0); }
