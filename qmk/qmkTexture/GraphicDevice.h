#pragma once
// The one Direct3D device and the choices made for it that the texture and vertex managers read.
// They sit below the managers so that these need not see the graphics class, which derives from
// this holder: the fields stay its own static members (CGraphic::m_pD3DD, ...).
#include <d3d8.h>

#include <cstdint>

class CGraphicDevice {
 public:
  static IDirect3DDevice8* m_pD3DD;
  static D3DFORMAT m_nTextureFormat;
  static std::uint32_t m_nMaxTextureWidth;
  static std::uint32_t m_nMaxTextureHeight;

  // Enumerator names for the log lines.
  static const char* GetFormatName(D3DFORMAT format);
  static const char* GetIntervalName(UINT interval);
};
