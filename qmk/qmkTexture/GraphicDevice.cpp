// The device fields the graphics class shares with its managers.
#include "qmk/qmkTexture/GraphicDevice.h"

IDirect3DDevice8* CGraphicDevice::m_pD3DD = nullptr;
D3DFORMAT CGraphicDevice::m_nTextureFormat = D3DFMT_P8;
std::uint32_t CGraphicDevice::m_nMaxTextureWidth = 256;
std::uint32_t CGraphicDevice::m_nMaxTextureHeight = 256;
