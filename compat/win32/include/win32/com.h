#pragma once
// The COM base shared by the Direct3D, DirectInput, DirectSound and DirectShow substitutes.
#include "win32/wintypes.h"

// Base of every COM-style object: reference counting and interface queries.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppvObj) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

extern const IID IID_IUnknown;

// A palette entry of 8-bit pictures; palettized textures keep the entry's alpha in peFlags.
struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};
