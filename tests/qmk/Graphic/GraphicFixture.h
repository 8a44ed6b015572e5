#pragma once
// The graphics class started on the software device for the drawing tests: a scratch per-user and
// data folder with the game's shader set (pass-through shaders: positions are in clip space), a
// lockable back buffer, and readers for its pixels, the device's call log and the application log.
#include <d3d8seam.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GraphicQueueProbe.h"
#include "LogTail.h"
#include "ScratchHome.h"
#include "fixtures/VshFile.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/qmkBase/qmkDebug.h"

class GraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d8seam::ResetAdapter();
    AppLogRestartForTest();
    g_hrDxFatal = S_OK;
    CGraphic::m_Option = CGraphic::kDefaultOption;
    CGraphic::m_bScreenScaled = 0;
    CGraphic::m_fGamma = 1.0f;
    CGraphic::m_argc = 0;
    CGraphic::m_argv = nullptr;
    CGraphic::m_bBorderComputed = false;
    CGraphic::m_nViewportCount = 0;
    CGraphic::m_pRenderTarget = nullptr;
    CGraphic::m_nTexBlock = kNoBlock;
    CGraphicQueueProbe::Count() = 0;
    CVertex::m_nD3DPOOL = D3DPOOL_DEFAULT;
    CVertex::m_nOptionPool = 0;
    CVertex::m_nResident[0] = 50;
    CVertex::m_nResident[1] = 0;
  }
  void TearDown() override { CGraphic::Term(); }

  // Starts the class full screen at W x H with a readable back buffer; the call log is on.
  void Start(std::uint32_t W = 640, std::uint32_t H = 480, DWORD screenEffect = 0) {
    d3d8seam::SetDisplayModes({{W, H, 60, D3DFMT_X8R8G8B8}}, {W, H, 60, D3DFMT_X8R8G8B8});
    CGraphic::m_Option.nScrWidth = W;
    CGraphic::m_Option.nScrHeight = H;
    CGraphic::m_bScreenScaled = (W == 640 && H == 480) ? 0 : 1;
    CGraphic::m_Option.nScreenEffect = screenEffect;
    CGraphic::m_Option.bSnapshot = 1;
    ASSERT_TRUE(CGraphic::Init(window));
    ASSERT_EQ(CGraphic::m_pD3DD->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    d3d8seam::EnableCallLog(CGraphic::m_pD3DD, true);
    TakeCalls();
    TakeLog();
  }
  static void WriteSetting(const char* name, DWORD value) {
    ASSERT_TRUE(ScratchHome::WriteSetting(name, value));
  }
  void ClearTo(D3DCOLOR color) {
    ASSERT_EQ(CGraphic::m_pD3DD->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0),
              D3D_OK);
  }
  // A pixel of the back buffer (or of the given surface), 0x00RRGGBB.
  std::uint32_t Pixel(int x, int y, IDirect3DSurface8* surface = nullptr) {
    IDirect3DSurface8* s = surface;
    if (!s && CGraphic::m_pD3DD->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &s) != D3D_OK) return 0xDEADBEEF;
    D3DLOCKED_RECT lr{};
    std::uint32_t value = 0xDEADBEEF;
    if (s->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      value = static_cast<const std::uint32_t*>(lr.pBits)[y * (lr.Pitch / 4) + x] & 0xFFFFFF;
      s->UnlockRect();
    }
    if (!surface) s->Release();
    return value;
  }
  std::vector<std::string> TakeCalls() { return d3d8seam::TakeCallLog(CGraphic::m_pD3DD); }
  // The calls whose text starts with `prefix`, in order.
  std::vector<std::string> TakeCalls(const std::string& prefix) {
    std::vector<std::string> out;
    for (std::string& call : TakeCalls())
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
  }
  std::vector<std::string> TakeLog() { return log.Take(); }

  HWND window = reinterpret_cast<HWND>(0x1234);
  ScratchHome home;
  LogTail log{home.LogPath()};
};
