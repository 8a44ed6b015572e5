#pragma once
// A 640 x 480 software device (the d3d8 tests' pixel fixture) with a lockable back buffer behind the graphics
// class, a console memory region registered as packet memory, and every piece of the GS emulation reset: the
// frame of the GS, DMA and VIF1 tests.
#include <d3d8.h>
#include <d3d8seam.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DeviceFixture.h"
#include "LogTail.h"
#include "ScratchHome.h"
#include "fixtures/GsPacket.h"
#include "qmk/qmkApp/FrameSkip.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Gs/GsInterpreter.h"
#include "qmk/Gs/VifWalker.h"
#include "qmk/Gs/Vu1Micro.h"
#include "Addr32.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/ConsoleThread.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/console/PacketMemory.h"
#include "qmk/qmkBase/qmkDebug.h"

class GsTestEnv : public DeviceFixture {
 protected:
  void SetUp() override {
    AppLogRestartForTest();
    Create(640, 480, D3DFMT_X8R8G8B8);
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
    InstallFramePacingHooks();
    CVertex::m_nResident[0] = CVertex::m_nResident[1] = 0;
    ASSERT_TRUE(CGraphic::m_Vertex.Create());
    d3d8seam::EnableCallLog(device, true);
    ready = true;
  }
  void TearDown() override {
    // DeviceFixture::Create tears down first: nothing of this class is set up yet then.
    if (!std::exchange(ready, false)) return DeviceFixture::TearDown();
    CGraphic::m_Vertex.Term();
    ConsoleSetPacketMemory(nullptr, 0);
    for (auto& r : CGraphic::m_riTable)
      if (r.pD3DT) r.pD3DT->Release(), r.pD3DT = nullptr;
    DeleteCriticalSection(&CGraphic::m_csTexture);
    CGraphic::m_pD3DD = nullptr;
    DeviceFixture::TearDown();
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
  // The back buffer's colour, 0x00RRGGBB.
  std::uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFF; }
  // Writes one register as the GIF walker would for an A+D write in a one-register tag.
  void Write(int reg, std::uint64_t value) {
    const GifTag tag{MakeGifTagLo(1, true, false, 0, GIF_PACKED, 1), GIF_REG_AD};
    ConsoleGifRegisters().CNT = 0;
    GsWriteRegister(&tag, reg, &value, GS_FORM_REGISTER);
  }

  // Sends one cnt packet (and an end tag) on a channel: GIF data on channel 2, VIF codes on 1.
  template <class F>
  void SendPacket(int channel, F body) {
    fixtures::GsPacket p(memory);
    p.Open(DMA_CNT);
    body(p);
    p.Close();
    p.Dma(DMA_END, 0);
    ConsoleDmaSend(ConsoleDmaGetChannel(channel), p.Start());
  }
  template <class F>
  void SendGif(F body) {
    SendPacket(2, body);
  }
  template <class F>
  void SendVif(F body) {
    SendPacket(1, body);
  }

  // The call that selects shader `type` of the vertex manager.
  static std::string ShaderCall(int type) {
    char text[64];
    std::snprintf(text, sizeof text, "SetVertexShader(0x%X)",
                  static_cast<unsigned>(CGraphic::m_Vertex.m_dwShaderTable[type]));
    return text;
  }

  ScratchHome home;
  LogTail log{home.LogPath()};
  fixtures::ConsoleMemory memory;
  bool ready = false;
};
