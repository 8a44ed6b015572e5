#pragma once
// A 640 x 480 software device with a lockable back buffer behind the graphics class, a console
// memory region registered as packet memory, and every piece of the GS emulation reset: the frame
// of the GS, DMA and VIF1 tests.
#include <d3d8.h>
#include <d3d8seam.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "LogTail.h"
#include "ScratchHome.h"
#include "fixtures/GsPacket.h"
#include "fixtures/VshFile.h"
#include "qmk/FrameSkip.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Gs/GsInterpreter.h"
#include "qmk/Gs/VifWalker.h"
#include "qmk/Gs/Vu1Micro.h"
#include "Addr32.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/console/PacketMemory.h"
#include "qmk/qmkDebug.h"

class GsTestEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d8seam::ResetAdapter();
    AppLogRestartForTest();
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x1234), 0x44, &pp, &device),
              D3D_OK);
    CGraphic::m_pD3DD = device;
    CGraphic::m_Option = CGraphic::kDefaultOption;
    CGraphic::m_Option.bSnapshot = 0;
    CGraphic::m_nTextureFormat = D3DFMT_A8R8G8B8;
    CGraphic::m_nTextureModulate = D3DTOP_MODULATE2X;
    CGraphic::m_bScreenScaled = 0;
    CGraphic::m_pTex = nullptr;
    for (auto& r : CGraphic::m_riTable) r = TextureRecord{nullptr, 0, 0, D3DFMT_UNKNOWN, 0, 0, kNoPalette};
    CGraphic::m_nTexBlock = CGraphic::m_nPalBlock = kNoBlock;
    InitializeCriticalSection(&CGraphic::m_csTexture);
    ASSERT_TRUE(ConsoleSetPacketMemory(memory.Base(), memory.Size()));
    ConsoleDmaResetForTest();
    GsResetForTest();
    GsSwapResetForTest();
    Vu1ResetForTest();
    ConsoleIntcReset();
    ResetFramePacingForTest();
    // The game's shader set (pass-through shaders) for the vertex-unit draws.
    fixtures::WriteGameShaderSet(std::filesystem::current_path());
    CVertex::m_nResident[0] = CVertex::m_nResident[1] = 0;
    ASSERT_TRUE(CGraphic::m_Vertex.Create());
    d3d8seam::EnableCallLog(device, true);
  }
  void TearDown() override {
    CGraphic::m_Vertex.Term();
    ConsoleSetPacketMemory(nullptr, 0);
    for (auto& r : CGraphic::m_riTable)
      if (r.pD3DT) r.pD3DT->Release(), r.pD3DT = nullptr;
    DeleteCriticalSection(&CGraphic::m_csTexture);
    CGraphic::m_pD3DD = nullptr;
    if (device) device->Release();
    if (d3d) d3d->Release();
  }

  std::vector<std::string> Calls() { return d3d8seam::TakeCallLog(device); }
  static int Count(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  DWORD Rs(D3DRENDERSTATETYPE s) {
    DWORD v = 0;
    device->GetRenderState(s, &v);
    return v;
  }
  DWORD Tss(D3DTEXTURESTAGESTATETYPE s) {
    DWORD v = 0;
    device->GetTextureStageState(0, s, &v);
    return v;
  }
  // The back buffer's pixel (X8R8G8B8, alpha byte dropped).
  std::uint32_t Pixel(int x, int y) {
    IDirect3DSurface8* bb = nullptr;
    device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb);
    D3DLOCKED_RECT lr{};
    std::uint32_t v = 0;
    if (bb && bb->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      v = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(lr.pBits) + y * lr.Pitch)[x];
      bb->UnlockRect();
    }
    if (bb) bb->Release();
    return v & 0xFFFFFF;
  }
  // Writes one register as the GIF walker would for an A+D write in a one-register tag.
  void Write(int reg, std::uint64_t value) {
    const GifTag tag{MakeGifTagLo(1, true, false, 0, GIF_PACKED, 1), GIF_REG_AD};
    ConsoleGifRegisters().CNT = 0;
    GsWriteRegister(&tag, reg, &value, GS_FORM_REGISTER);
  }

  // Sends one cnt packet of GIF data (and an end tag) on channel 2.
  template <class F>
  void SendGif(F body) {
    fixtures::GsPacket p(memory);
    p.Open(DMA_CNT);
    body(p);
    p.Close();
    p.Dma(DMA_END, 0);
    ConsoleDmaSend(ConsoleDmaGetChannel(2), p.Start());
  }
  // Sends one cnt packet of VIF codes (and an end tag) on channel 1.
  template <class F>
  void SendVif(F body) {
    fixtures::GsPacket p(memory);
    p.Open(DMA_CNT);
    body(p);
    p.Close();
    p.Dma(DMA_END, 0);
    ConsoleDmaSend(ConsoleDmaGetChannel(1), p.Start());
  }

  // The call that selects shader `type` of the vertex manager.
  static std::string ShaderCall(int type) {
    char text[64];
    std::snprintf(text, sizeof text, "SetVertexShader(0x%X)", static_cast<unsigned>(CGraphic::m_Vertex.m_dwShaderTable[type]));
    return text;
  }

  ScratchHome home;
  LogTail log{home.LogPath()};
  fixtures::ConsoleMemory memory;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
};
