// The static members of the graphics class. The texture manager and then the vertex manager are
// built here, with the program's static objects.
#include "qmk/Graphic/Graphic.h"

// Gives the graphics class its storage and its state before any device exists: the Direct3D
// pointers are null and both bound block numbers are kNoBlock. Objects in one source file are
// constructed in the order of their definitions, so the order of these lines matters.
CGraphic::Option CGraphic::m_Option = CGraphic::kDefaultOption;
std::int32_t CGraphic::m_bScreenScaled = 0;
IDirect3D8* CGraphic::m_pD3D = nullptr;
D3DCAPS8 CGraphic::m_D3DC{};
D3DDISPLAYMODE CGraphic::m_D3DDM{};
D3DPRESENT_PARAMETERS CGraphic::m_D3DPP{};
D3DTEXTUREOP CGraphic::m_nTextureModulate = D3DTOP_MODULATE2X;
float CGraphic::m_fGamma = 1.0f;
// Zeroed storage only; InitializeCriticalSection has to run before the first EnterCriticalSection.
CRITICAL_SECTION CGraphic::m_csTexture{};
bool CGraphic::m_bTextureLock = false;
TextureRecord CGraphic::m_riTable[CGraphic::kBlockCount];
TextureRecord* CGraphic::m_pTex = nullptr;
const std::uint32_t* CGraphic::m_pPal = nullptr;
std::uint32_t CGraphic::m_nTexBlock = kNoBlock;
std::uint32_t CGraphic::m_nPalBlock = kNoBlock;
IDirect3DVertexBuffer8* CGraphic::m_pD3DVBRT = nullptr;
TextureRecord* CGraphic::m_pRenderTarget = nullptr;
D3DVIEWPORT8 CGraphic::m_D3DVP = {0, 0, 640, 480, 0.0f, 1.0f};
std::uint32_t CGraphic::m_nViewportCount = 0;
D3DRECT CGraphic::m_rcBorder[4] = {};
bool CGraphic::m_bBorderComputed = false;
VSVERTEX2D CGraphic::m_VB2D[kMaxVertices];
std::int32_t CGraphic::m_nVertexCount = 0;
D3DPRIMITIVETYPE CGraphic::m_nPrimitiveType = D3DPT_TRIANGLESTRIP;
VSVERTEX CGraphic::m_VB[kMaxVertices];
CTexture CGraphic::m_Texture;
// Takes the m_VB array, which is defined above and so is already constructed here.
CVertex CGraphic::m_Vertex(CGraphic::m_VB);
int CGraphic::m_argc = 0;
char** CGraphic::m_argv = nullptr;
