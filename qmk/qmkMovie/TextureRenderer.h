#pragma once
// The video renderer filter of the movie: each decoded frame is copied into a texture of the
// texture manager, which the game draws like any other texture-manager texture.
#include <streams.h>

#include <cstdint>

#include "qmk/qmkTexture/Texture.h"

class CTextureRenderer : public CBaseVideoRenderer {
 public:
  CTextureRenderer(LPUNKNOWN pUnk, HRESULT* phr);
  ~CTextureRenderer() override;

  HRESULT CheckMediaType(const CMediaType* pmt) override;
  HRESULT SetMediaType(const CMediaType* pmt) override;
  HRESULT DoRenderSample(IMediaSample* pSample) override;
  void OnReceiveFirstSample(IMediaSample* pSample) override;

  std::int32_t m_nVideoWidth = 0;
  std::int32_t m_nVideoHeight = 0;
  std::int32_t m_nVideoPitch = 0;
  GsTexDesc m_Tex;
};

// The texture of the open movie and its format, set when the renderer makes its texture.
extern IDirect3DTexture8* g_pMovieTexture;
extern D3DFORMAT g_nMovieFormat;
// Signalled after every frame copied into the texture (auto-reset); null while no movie is open.
extern HANDLE g_hMovieEvent;
