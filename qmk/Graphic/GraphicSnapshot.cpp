// Snapshots: the back buffer saved as a 24-bit bottom-up BMP in the per-user folder.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "qmk/qmkBase/qmkDebug.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkBase/HostFile.h"
#include "qmk/qmkBase/qmkAppData.h"

namespace {
// Turns the back buffer into a BMP image in memory and writes it out in one piece. Snapshot names
// the file and borrows the surface; SaveSurface locks it, copies the pixels and fills the header
// through the two Put helpers, which store values low byte first.
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
}  // namespace

bool CGraphic::Snapshot() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  // The last field counts sixtieths of a second: 500 ms gives 30 and 999 ms gives 59, so it stays
  // within two digits.
  const char* name = FormatStatic("/%02d%02d%02d%02d%02d%02d%02d.bmp", st.wYear % 100, st.wMonth, st.wDay,
                                  st.wHour, st.wMinute, st.wSecond, st.wMilliseconds * 60 / 1000);
  char path[MAX_PATH];
  if (!m_pD3DD || qmkMakeAppDataPath(path, name) != 0) {
    MessageBeep(MB_ICONHAND);
    return false;
  }
  IDirect3DSurface8* pD3DS = nullptr;
  if (!DXCHECK(m_pD3DD->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pD3DS))) return false;
  bool ok = SaveSurface(path, pD3DS);
  // GetBackBuffer added a reference; if it were kept after a failed save, a later device Reset
  // would fail.
  pD3DS->Release();
  MessageBeep(ok ? 0 : MB_ICONHAND);
  return ok;
}

bool CGraphic::SaveSurface(const char* pszFile, IDirect3DSurface8* pD3DS) {
  D3DSURFACE_DESC sd;
  if (!DXCHECK(pD3DS->GetDesc(&sd))) return false;
  const std::uint32_t width = sd.Width, height = sd.Height;
  // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes and gets 4 * (151 / 32) =
  // 16.
  const std::uint32_t stride = 4 * ((24 * width + 31) / 32);
  const std::uint32_t length = 54 + height * stride;
  D3DLOCKED_RECT lrSrc;
  if (!DXCHECK(pD3DS->LockRect(&lrSrc, NULL, D3DLOCK_NOSYSLOCK | D3DLOCK_READONLY))) return false;
  if (sd.Format != D3DFMT_A8R8G8B8 && sd.Format != D3DFMT_X8R8G8B8) {
    AppLog("CGraphic::SaveSurface: Format = %s\n", GetFormatName(sd.Format));
    DXCHECK(pD3DS->UnlockRect());
    return false;
  }
  // The zero fill supplies the row padding and the header fields not set below, such as
  // compression.
  std::vector<std::uint8_t> image(length, 0);
  for (std::uint32_t r = 0; r < height; ++r) {
    const auto* src =
        static_cast<const std::uint8_t*>(lrSrc.pBits) + static_cast<std::size_t>(r) * lrSrc.Pitch;
    std::uint8_t* dst = image.data() + 54 + static_cast<std::size_t>(height - 1 - r) * stride;
    // Both accepted formats lie in memory as blue, green, red and a fourth byte, so the first
    // three are already in BMP order.
    for (std::uint32_t x = 0; x < width; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
  if (!DXCHECK(pD3DS->UnlockRect())) return false;
  std::uint8_t* h = image.data();
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, length);
  Put32(h + 10, 54);
  Put32(h + 14, 40);
  Put32(h + 18, width);
  Put32(h + 22, height);
  Put16(h + 26, 1);
  Put16(h + 28, 24);
  Put32(h + 38, 2834);
  Put32(h + 42, 2834);
  int fp = sceOpen(pszFile, 0x301);
  if (fp < 0) {
    AppLog("CGraphic::SaveSurface: pszFile = '%s', fp = %d\n", pszFile, fp);
    return false;
  }
  sceWrite(fp, image.data(), static_cast<int>(length));
  HostFileClose(fp);
  return true;
}
