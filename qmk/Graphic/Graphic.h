#pragma once
// The static graphics class: the one Direct3D device, its settings and format choices, the
// lost-device protocol and the display gamma; the block texture table, palettes and snapshots;
// render targets, viewport and screen effect; the 2D queue and the vertex-unit draws; the texture
// manager and the vertex manager.
#include <d3d8.h>
#include <windows.h>

#include <cstdint>

#include "qmk/Thread/IndexPool.h"
#include "qmk/qmkBase/qmkSettings.h"
#include "qmk/qmkTexture/GraphicDevice.h"
#include "qmk/qmkTexture/TextureRecord.h"
#include "qmk/qmkVertex/Vertex.h"
#include "qmk/qmkVertex/VsVertex.h"
#include "qmk/qmkTexture/Texture.h"

// The device fields its managers read come from CGraphicDevice.
class CGraphic : public CGraphicDevice {
 public:
  struct Option {
    DWORD bWindowed;
    DWORD nGpu;
    DWORD nScrWidth;
    DWORD nScrHeight;
    DWORD nBackBufferCount;
    DWORD nScrFormat;
    DWORD nRefreshRate;
    DWORD nScrInterval;
    DWORD nMultiSample;
    DWORD nZFormat;
    DWORD nTexFormat;
    DWORD nTexModulate;
    DWORD bFog;
    DWORD nTexSize;
    DWORD nScreenEffect;
    DWORD bSnapshot;
    DWORD bAFail;
  };
  static constexpr Option kDefaultOption = {
      DefaultSetting("windowed"),  DefaultSetting("gpu"),         DefaultSetting("scrwidth"),
      DefaultSetting("scrheight"), DefaultSetting("bbcount"),     DefaultSetting("scrformat"),
      DefaultSetting("refrate"),   DefaultSetting("scrinterval"), DefaultSetting("multisample"),
      DefaultSetting("zformat"),   DefaultSetting("texformat"),   DefaultSetting("texmodulate"),
      DefaultSetting("fog"),       DefaultSetting("texsize"),     DefaultSetting("screffect"),
      DefaultSetting("snapshot"),  DefaultSetting("afail")};

  static bool ReadOption();
  static bool Init(HWND hWnd);
  static bool Reset();
  static void Term();
  static bool SetGamma(float gamma, bool store);

  static D3DFORMAT GetAdapterFormat(D3DFORMAT desktop);
  static D3DFORMAT GetDepthStencilFormat(D3DFORMAT adapter, D3DFORMAT backBuffer);
  static D3DFORMAT GetTextureFormat(D3DFORMAT adapter);
  static UINT GetRefreshRate(D3DFORMAT adapter);
  static UINT GetPresentationInterval();
  static D3DMULTISAMPLE_TYPE GetMultiSampleType(D3DFORMAT format);
  static D3DTEXTUREOP GetTextureModulate();
  static std::uint32_t GetMaxTextureWidth();
  static std::uint32_t GetMaxTextureHeight();
  static DWORD GetBehaviorFlags();

  // Block texture table and binding.
  struct FixedTexture {
    std::uint32_t nBlock;
    std::uint32_t w, h;
  };
  static bool UploadTexture(std::uint32_t block, const void* pixels, int x, int y, int width, int height,
                            int bits);
  static bool UploadPalette(std::uint32_t block, const void* entries, int count);
  static bool BindTexture(std::uint32_t tbp, std::uint32_t psm, std::uint32_t cbp, std::uint32_t cpsm);
  static const FixedTexture* FindFixedTexture(std::uint32_t block);
  static bool Snapshot();
  static bool SaveSurface(const char* path, IDirect3DSurface8* pD3DS);

  static constexpr std::uint32_t kBlockCount = 16384;
  static TextureRecord m_riTable[kBlockCount];
  static TextureRecord* m_pTex;
  static const std::uint32_t* m_pPal;
  static std::uint32_t m_nTexBlock;
  static std::uint32_t m_nPalBlock;

  static Option m_Option;
  static std::int32_t m_bScreenScaled;
  static IDirect3D8* m_pD3D;
  static D3DCAPS8 m_D3DC;
  static D3DDISPLAYMODE m_D3DDM;
  static D3DPRESENT_PARAMETERS m_D3DPP;
  static D3DTEXTUREOP m_nTextureModulate;
  static float m_fGamma;
  static CRITICAL_SECTION m_csTexture;
  static bool m_bTextureLock;
  // Render targets, viewport and screen effect.
  static constexpr int RTT_CURRENT = 0;                 // the screen-effect target drawn into
  static constexpr std::uint32_t kPsmTextureSlot = 15;  // names a texture-manager slot
  static bool CreateRenderTargets();
  static void ReleaseRenderTargets();
  static bool SetRenderTarget(TextureRecord* pTex);
  static bool SelectRenderTarget(std::uint32_t index, std::uint32_t psm);
  // Inclusive GS scissor bounds in pixels of the 640 x 224 field.
  static bool SetScissor(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1);
  static bool ClearBorders();
  static bool DrawScreenEffect();
  static IDirect3DVertexBuffer8* m_pD3DVBRT;
  static TextureRecord* m_pRenderTarget;
  static D3DVIEWPORT8 m_D3DVP;
  static std::uint32_t m_nViewportCount;
  static D3DRECT m_rcBorder[4];
  static bool m_bBorderComputed;

  // The 2D queue of pre-transformed vertices, drawn in one call; its data are kept below.
  // The next free slot, counted as queued (when the queue is full, a scratch slot that is not).
  static VSVERTEX2D& QueueVertex();
  // Counts n more slots as queued, left as they are (a sprite's two corners, which ExpandSprite fills).
  static void QueueSkip(int n);
  static int QueuedVertexCount();
  static const VSVERTEX2D& QueuedVertex(int i);
  // Empties the queue; with kept vertices, the queue then holds only them (at most 2).
  static void ClearQueue(const VSVERTEX2D* kept = nullptr, int nKept = 0);
  static void SetPrimitive(D3DPRIMITIVETYPE type);
  static D3DPRIMITIVETYPE GetPrimitive();
  // Draws the queue as it stands (it stays queued until ClearQueue: alpha passes draw it twice).
  static bool DrawQueue(bool bClearDepth);
  static void ExpandSprite();

  // Vertex-unit draws: positions, normals, texture coordinates and colours (any but the positions
  // may be null), the vertex count, the shader type and the cull switch.
  static bool DrawPoints(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                         const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawLines(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                        const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawLineStrip(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                            const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawTriangles(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                            const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawStrip(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                        const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  static bool DrawSprites(const VuPosition* pPos, const VuVector* pNormal, const VuVector* pTexCoord,
                          const VuVector* pColor, int nCount, std::uint32_t nType, int cull);
  // Coordinates {u, v, -, alpha}.
  static bool DrawStripAlpha(const VuPosition* pPos, const VuVector* pTexCoord, int nCount,
                             std::uint32_t nType, int cull);
  // matrix: 4 x 4 floats, rows of four, applied to (x, y, z, 1) as a row vector.
  static bool DrawStripProjected(const VuPosition* pPos, const float* matrix, int nCount, std::uint32_t nType,
                                 int cull);
  static VSVERTEX m_VB[kMaxVertices];

  static CTexture m_Texture;
  static CVertex m_Vertex;
  // The program's arguments, for the "-w" switch.
  static int m_argc;
  static char** m_argv;

 private:
  friend struct CGraphicQueueProbe;  // tests look at the queue's slots
  static VSVERTEX2D m_VB2D[kMaxVertices];
  static std::int32_t m_nVertexCount;
  static D3DPRIMITIVETYPE m_nPrimitiveType;
};

bool SetDisplayGamma(float gamma);
float GetDisplayGamma();
