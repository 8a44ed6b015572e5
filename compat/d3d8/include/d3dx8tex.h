#pragma once
// The D3DX texture check: sizes and format adjusted to what the device accepts.
#include "d3d8.h"

#define D3DX_DEFAULT ((UINT)-1)
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* pDevice, UINT* pWidth, UINT* pHeight,
                                     UINT* pNumMipLevels, DWORD Usage, D3DFORMAT* pFormat, D3DPOOL Pool);
