/*
 * Checks how the graphics class picks its display mode, formats and limits, how it starts, and how
 * it gets a lost device back. Tests of a single choice open only the Direct3D object, edit the
 * options or the copied capabilities, and compare the result with the log line. The others run
 * Init on an adapter whose modes, capabilities or failures were arranged first. Options,
 * capabilities and device are static members of the class, so arrangements must come before the
 * call that reads them, and the log is emptied before a list of lines is compared whole.
 */
#include <gtest/gtest.h>
#include <d3d8seam.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GraphicFixture.h"

namespace {

// Compares whole lines, including the newline and an "[ERROR] " prefix, so a message logged as an
// error does not match its plain form.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class GraphicDevice : public GraphicTest {
 protected:
  // The Direct3D object alone, for the choice functions.
  void OpenD3D() {
    // Kept in the class's own static member because the choice functions are handed no Direct3D
    // object.
    CGraphic::m_pD3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(CGraphic::m_pD3D, nullptr);
    // The capabilities are copied here, so a test that calls this first changes them in m_D3DC and
    // not in the adapter.
    ASSERT_EQ(CGraphic::m_pD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &CGraphic::m_D3DC), D3D_OK);
  }
};

TEST_F(GraphicDevice, NoSettingsAskForFullScreen640x480At60) {
  ASSERT_TRUE(CGraphic::ReadOption());
  EXPECT_EQ(CGraphic::m_bScreenScaled, 0);
  // 75 Hz is offered as well, so ending at 60 shows that the rate was asked for and not just the
  // highest taken.
  d3d8seam::SetDisplayModes({{640, 480, 60, D3DFMT_X8R8G8B8}, {640, 480, 75, D3DFMT_X8R8G8B8}},
                            {1024, 768, 60, D3DFMT_X8R8G8B8});
  ASSERT_TRUE(CGraphic::Init(window));
  EXPECT_EQ(CGraphic::m_D3DPP.Windowed, FALSE);
  EXPECT_EQ(CGraphic::m_D3DPP.BackBufferWidth, 640u);
  EXPECT_EQ(CGraphic::m_D3DPP.BackBufferHeight, 480u);
  EXPECT_EQ(CGraphic::m_D3DPP.FullScreen_RefreshRateInHz, 60u);
  EXPECT_EQ(CGraphic::m_D3DPP.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(CGraphic::m_nTextureFormat, D3DFMT_A8R8G8B8);
  // SetUp left the gamma at 1.0, so this value was set by ReadOption or Init.
  EXPECT_EQ(CGraphic::m_fGamma, 1.4f);
  auto lines = TakeLog();
  EXPECT_TRUE(Has(lines, "CGraphic::Init: BackBufferSize = {640, 480}\n"));
  EXPECT_TRUE(Has(lines, "CGraphic::GetRefreshRate: nRefreshRate = 60\n"));
  EXPECT_TRUE(Has(lines, "CGraphic::Init: BackBufferCount = 0\n"));
  EXPECT_TRUE(Has(lines, "CGraphic::GetAdapterFormat: d3df = D3DFMT_X8R8G8B8\n"));
}

TEST_F(GraphicDevice, WindowSwitchAndScaledFlag) {
  char prog[] = "Pelmo21t", w1[] = "-w", win[] = "Window", other[] = "-x", w2[] = "w";
  struct Row {
    // "-w" or "Window" right after the program name asks for a window, while a bare "w" behind
    // another switch does not.
    std::vector<char*> args;
    DWORD windowed;
  } rows[] = {{{prog, w1}, 1}, {{prog, win}, 1}, {{prog, other, w2}, 0}, {{prog}, 0}};
  for (auto& row : rows) {
    // Without this the window flag set by one row could still be on in the next.
    CGraphic::m_Option = CGraphic::kDefaultOption;
    CGraphic::m_argc = static_cast<int>(row.args.size());
    CGraphic::m_argv = row.args.data();
    CGraphic::ReadOption();
    EXPECT_EQ(CGraphic::m_Option.bWindowed, row.windowed) << row.args.back();
  }
  // With no arguments left, the reads below depend on the written settings alone.
  CGraphic::m_argc = 0;
  // Any difference from 640 x 480 shows in the scaled flag: 800 x 600 sets it, and writing 640 x
  // 480 back clears it again.
  WriteSetting("scrwidth", 800);
  WriteSetting("scrheight", 600);
  CGraphic::ReadOption();
  EXPECT_EQ(CGraphic::m_bScreenScaled, 1);
  WriteSetting("scrwidth", 640);
  WriteSetting("scrheight", 480);
  CGraphic::ReadOption();
  EXPECT_EQ(CGraphic::m_bScreenScaled, 0);
}

TEST_F(GraphicDevice, RefreshRateRows) {
  OpenD3D();
  struct Row {
    std::vector<UINT> rates;
    // A rate that is offered is kept without an arrow, and 0 takes the highest, here 85. With 50
    // not offered the choice moves to 60 as an ordinary line, but 60 falling to 56 is logged as an
    // error.
    DWORD refrate;
    UINT best;
    const char* line;
  } rows[] = {{{60, 75, 85}, 75, 75, "CGraphic::GetRefreshRate: nRefreshRate = 75\n"},
              {{60, 75, 85}, 0, 85, "CGraphic::GetRefreshRate: nRefreshRate = 0 -> 85\n"},
              {{60, 75, 85}, 50, 60, "CGraphic::GetRefreshRate: nRefreshRate = 50 -> 60\n"},
              {{56}, 60, 56, "[ERROR] CGraphic::GetRefreshRate: nRefreshRate = 60 -> 56\n"}};
  for (const Row& row : rows) {
    // A mode of another size that must not count. In the last row it is the only one with 60 Hz,
    // and the answer is still 56.
    std::vector<D3DDISPLAYMODE> modes{{800, 600, 60, D3DFMT_X8R8G8B8}};
    for (UINT r : row.rates) modes.push_back({640, 480, r, D3DFMT_X8R8G8B8});
    d3d8seam::SetDisplayModes(modes, {640, 480, 60, D3DFMT_X8R8G8B8});
    CGraphic::m_Option.nRefreshRate = row.refrate;
    TakeLog();
    EXPECT_EQ(CGraphic::GetRefreshRate(D3DFMT_X8R8G8B8), row.best);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{row.line});
  }
}

TEST_F(GraphicDevice, DepthFallsBackToD16WithTheArrow) {
  OpenD3D();
  for (D3DFORMAT f : {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D24X8})
    d3d8seam::SetFormatAnswer(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, f, D3DERR_NOTAVAILABLE);
  TakeLog();
  // The line names the format wanted first and the one chosen; the two others refused on the way
  // down do not appear.
  EXPECT_EQ(CGraphic::GetDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8), D3DFMT_D16);
  EXPECT_EQ(TakeLog(),
            std::vector<std::string>{"CGraphic::GetDepthStencilFormat: d3df = D3DFMT_D24S8 -> D3DFMT_D16\n"});
}

TEST_F(GraphicDevice, MultisampleModulateAndTextureSizeFallBack) {
  OpenD3D();
  // Each setting below asks for more than is available: 4 samples against 2, MODULATE4X against
  // MODULATE2X, and 1024 texels against 512.
  d3d8seam::SetMaxMultiSample(static_cast<D3DMULTISAMPLE_TYPE>(2));
  CGraphic::m_Option.nMultiSample = 4;
  CGraphic::m_Option.nTexModulate = 2;
  CGraphic::m_Option.nTexSize = 2;
  CGraphic::m_D3DC.TextureOpCaps &= ~D3DTEXOPCAPS_MODULATE4X;
  CGraphic::m_D3DC.TextureOpCaps |= D3DTEXOPCAPS_MODULATE2X;
  CGraphic::m_D3DC.MaxTextureWidth = CGraphic::m_D3DC.MaxTextureHeight = 512;
  TakeLog();
  // The log is compared as an ordered list, so these four calls must stay in the order of the
  // expected lines.
  EXPECT_EQ(CGraphic::GetMultiSampleType(D3DFMT_X8R8G8B8), 2);
  EXPECT_EQ(CGraphic::GetTextureModulate(), D3DTOP_MODULATE2X);
  EXPECT_EQ(CGraphic::GetMaxTextureWidth(), 512u);
  EXPECT_EQ(CGraphic::GetMaxTextureHeight(), 512u);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                           "CGraphic::GetMultiSampleType: d3dmst = 4 -> 2\n",
                           "CGraphic::GetTextureModulate: d3dtop = D3DTOP_MODULATE4X -> D3DTOP_MODULATE2X\n",
                           "CGraphic::GetMaxTextureWidth: width = 1024 -> 512\n",
                           "CGraphic::GetMaxTextureHeight: height = 1024 -> 512\n"}));
}

TEST_F(GraphicDevice, GammaRampValues) {
  CGraphic::m_Option.bWindowed = 1;
  ASSERT_TRUE(CGraphic::Init(window));
  D3DGAMMARAMP ramp;
  // At gamma 1.0 the ramp is a straight line of 257 per step: 64 * 257 = 16448, and 255 * 257 =
  // 65535 fills the 16-bit range.
  ASSERT_TRUE(CGraphic::SetGamma(1.0f, true));
  CGraphic::m_pD3DD->GetGammaRamp(&ramp);
  EXPECT_EQ(ramp.red[0], 0);
  EXPECT_EQ(ramp.red[1], 257);
  EXPECT_EQ(ramp.green[64], 16448);
  EXPECT_EQ(ramp.blue[128], 32896);
  EXPECT_EQ(ramp.red[255], 65535);
  ASSERT_TRUE(SetDisplayGamma(1.4f));
  CGraphic::m_pD3DD->GetGammaRamp(&ramp);
  // The values fit 65535 * (i / 255) ^ (1 / 1.4) with the fraction dropped: i = 64 gives about
  // 24414.3 and i = 128 about 40055.9, stored as 40055.
  EXPECT_EQ(ramp.red[64], 24414);
  EXPECT_EQ(ramp.red[128], 40055);
  // Zero and negative values are not reported as failures, but they leave both the stored gamma
  // and the ramp of 1.4 in place.
  for (float g : {0.0f, -1.0f}) {
    ASSERT_TRUE(CGraphic::SetGamma(g, true));
    EXPECT_EQ(GetDisplayGamma(), 1.4f);
    CGraphic::m_pD3DD->GetGammaRamp(&ramp);
    EXPECT_EQ(ramp.red[64], 24414);
  }
  // Once the class is ended there is no device to take a ramp, so the call that worked above
  // returns false.
  CGraphic::Term();
  EXPECT_FALSE(CGraphic::SetGamma(1.0f, true));
}

TEST_F(GraphicDevice, SecondCreateDeviceAfterTooManyBackBuffers) {
  CGraphic::m_Option.nBackBufferCount = 3;
  // Direct3D refuses a count it cannot make and writes back the one it can, so a second attempt
  // with the same parameters succeeds with 2.
  d3d8seam::SetMaxBackBufferCount(2);
  ASSERT_TRUE(CGraphic::Init(window));
  EXPECT_TRUE(Has(TakeLog(), "CGraphic::Init: BackBufferCount = 3 -> 2\n"));
  EXPECT_EQ(CGraphic::m_D3DPP.BackBufferCount, 2u);
}

TEST_F(GraphicDevice, FailedDeviceCreationIsReportedWithItsCallText) {
  CGraphic::m_Option.bWindowed = 1;
  // Fails both attempts; a single failure would leave the second one free to succeed, as in the
  // test before.
  d3d8seam::FailCall("CreateDevice", D3DERR_NOTAVAILABLE, 0, 2);
  TakeLog();
  EXPECT_FALSE(CGraphic::Init(window));
  const char* text =
      "m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hWnd, GetBehaviorFlags(), &m_D3DPP, "
      "&m_pD3DD)";
  EXPECT_STREQ(g_szDxFunc, text);
  EXPECT_EQ(g_hrDxResult, D3DERR_NOTAVAILABLE);
  // Only the second call is checked: one DXLOG block, naming this source file and the call's text.
  auto lines = TakeLog();
  auto block = std::find(lines.begin(), lines.end(),
                         "//////////////////////////////////// DXLOG ////////////////////////////////////\n");
  ASSERT_NE(block, lines.end());
  // Makes sure the block is long enough before its lines are read by index.
  ASSERT_GE(lines.end() - block, 6);
  // Only the start of the line is compared, so the line number in the brackets may change.
  EXPECT_EQ(block[1].rfind("file = qmk/Graphic/Graphic.cpp(", 0), 0u) << block[1];
  EXPECT_EQ(block[2].rfind("code = D3DERR_NOTAVAILABLE(0x", 0), 0u) << block[2];
  EXPECT_EQ(block[3], std::string("func = ") + text + "\n");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), *block), 1);
  // The arrow marks the second attempt and not a different number, so it appears although the
  // count stayed at 0.
  EXPECT_TRUE(Has(lines, "CGraphic::Init: BackBufferCount = 0 -> 0\n"));
}

TEST_F(GraphicDevice, LostThenNotResetThenRestored) {
  CGraphic::m_Option.bWindowed = 1;
  CGraphic::m_Option.nScreenEffect = 1;
  ASSERT_TRUE(CGraphic::Init(window));
  // The texture manager's two, the two screen targets and their quad, the 50 resident vertex buffers.
  const int resources = d3d8seam::DefaultPoolCount(CGraphic::m_pD3DD);
  EXPECT_EQ(resources, 2 + 2 + 1 + 50);
  // With 1 the device is not ready to be reset at first, so one Reset returns false and the next
  // one restores it. The tests that pass 0 reach the restore on their first Reset.
  d3d8seam::LoseDevice(CGraphic::m_pD3DD, 1);
  EXPECT_FALSE(CGraphic::Reset());
  EXPECT_TRUE(CGraphic::Reset());
  // Direct3D cannot reset a device while default pool resources are still held, so they are all
  // released and made again. An equal count shows that none was lost or made twice.
  EXPECT_EQ(d3d8seam::DefaultPoolCount(CGraphic::m_pD3DD), resources);
  EXPECT_NE(CGraphic::m_riTable[0].pD3DT, nullptr);
  EXPECT_NE(CGraphic::m_riTable[1].pD3DT, nullptr);
  EXPECT_NE(CGraphic::m_pD3DVBRT, nullptr);
  for (DWORD handle : CGraphic::m_Vertex.m_dwShaderTable) EXPECT_NE(handle, 0u);
  // With nothing lost, Reset simply returns true.
  EXPECT_TRUE(CGraphic::Reset());
  // A device that is still lost makes Reset return false but is not a fatal error.
  EXPECT_FALSE(FAILED(g_hrDxFatal));
}

TEST_F(GraphicDevice, FailedRestoreTakesTheFatalPath) {
  CGraphic::m_Option.bWindowed = 1;
  ASSERT_TRUE(CGraphic::Init(window));
  // Done after Init, which needs the shader file that is removed next. The device is then ready at
  // once, so Reset gets as far as assembling the shaders.
  d3d8seam::LoseDevice(CGraphic::m_pD3DD, 0);
  // The shaders cannot be assembled again.
  std::filesystem::remove(std::filesystem::current_path() / "vsh/base.vsh");
  EXPECT_FALSE(CGraphic::Reset());
  // The recorded text is the step inside Reset that failed, not a call further down.
  EXPECT_STREQ(g_szDxFatalFunc, "m_Vertex.Reset()");
  EXPECT_LT(g_hrDxFatal, 0);
  EXPECT_TRUE(FAILED(g_hrDxFatal));
}

TEST_F(GraphicDevice, ScreenEffectIsDroppedWhenTargetsFail) {
  CGraphic::m_Option.bWindowed = 1;
  CGraphic::m_Option.nScreenEffect = 4;
  // Only one texture creation fails, so the later ones work and Init can still return true without
  // the effect.
  d3d8seam::FailCall("CreateTexture", D3DERR_OUTOFVIDEOMEMORY, 0, 1);
  ASSERT_TRUE(CGraphic::Init(window));
  // The option itself is cleared, so later code that reads it sees no screen effect.
  EXPECT_EQ(CGraphic::m_Option.nScreenEffect, 0u);
  EXPECT_TRUE(Has(TakeLog(), "CGraphic::Init: nScreenEffect = 00000004 -> SE_NONE\n"));
  EXPECT_EQ(CGraphic::m_riTable[0].pD3DT, nullptr);
  EXPECT_EQ(CGraphic::m_pD3DVBRT, nullptr);
}

TEST_F(GraphicDevice, ChoicesFallBackInTheirCandidateOrder) {
  OpenD3D();
  // The wanted format is refused, and X8R8G8B8 is taken ahead of the R5G6B5 passed in below.
  CGraphic::m_Option.nScrFormat = D3DFMT_A8R8G8B8;
  d3d8seam::SetFormatAnswer(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE);
  CGraphic::m_Option.nTexFormat = 0;
  // Setting 0 asks for the P8 texture format. No format answer refuses it here; the missing
  // palette alpha capability alone moves the choice to A8R8G8B8.
  CGraphic::m_D3DC.TextureCaps &= ~D3DPTEXTURECAPS_ALPHAPALETTE;
  TakeLog();
  EXPECT_EQ(CGraphic::GetAdapterFormat(D3DFMT_R5G6B5), D3DFMT_X8R8G8B8);
  EXPECT_EQ(CGraphic::GetTextureFormat(D3DFMT_X8R8G8B8), D3DFMT_A8R8G8B8);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                           "CGraphic::GetAdapterFormat: d3df = D3DFMT_A8R8G8B8 -> D3DFMT_X8R8G8B8\n",
                           "CGraphic::GetTextureFormat: d3df = D3DFMT_P8 -> D3DFMT_A8R8G8B8\n"}));

  // Setting 5 asks for INTERVAL_FOUR, which is not available and falls back with an arrow. Setting
  // 9 gives the default directly, so its line has none.
  struct Interval {
    DWORD setting;
    UINT chosen;
    const char* line;
  } intervals[] = {{1, D3DPRESENT_INTERVAL_IMMEDIATE,
                    "CGraphic::GetPresentationInterval: interval = D3DPRESENT_INTERVAL_IMMEDIATE\n"},
                   {5, D3DPRESENT_INTERVAL_DEFAULT,
                    "CGraphic::GetPresentationInterval: interval = D3DPRESENT_INTERVAL_FOUR -> "
                    "D3DPRESENT_INTERVAL_DEFAULT\n"},
                   {9, D3DPRESENT_INTERVAL_DEFAULT,
                    "CGraphic::GetPresentationInterval: interval = D3DPRESENT_INTERVAL_DEFAULT\n"}};
  for (const Interval& row : intervals) {
    CGraphic::m_Option.nScrInterval = row.setting;
    EXPECT_EQ(CGraphic::GetPresentationInterval(), row.chosen);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{row.line});
  }

  // A format of the first group never has the arrow, even when it is not the group's first.
  struct Depth {
    DWORD zformat;
    std::vector<D3DFORMAT> refused;
    D3DFORMAT chosen;
    const char* line;
  } depths[] = {
      {0, {}, D3DFMT_D16, "CGraphic::GetDepthStencilFormat: d3df = D3DFMT_D16\n"},
      {1, {D3DFMT_D24S8}, D3DFMT_D24X4S4, "CGraphic::GetDepthStencilFormat: d3df = D3DFMT_D24X4S4\n"},
      {2,
       {D3DFMT_D32},
       D3DFMT_D24S8,
       "CGraphic::GetDepthStencilFormat: d3df = D3DFMT_D32 -> D3DFMT_D24S8\n"}};
  for (const Depth& row : depths) {
    // Clears the refusals of the row before, which would otherwise narrow the choice in this one.
    d3d8seam::ResetAdapter();
    // Refuses the pairing of depth and target format rather than the format itself, so this covers
    // a different check from the earlier D16 test.
    for (D3DFORMAT f : row.refused) d3d8seam::SetDepthStencilMatch(f, D3DERR_NOTAVAILABLE);
    CGraphic::m_Option.nZFormat = row.zformat;
    EXPECT_EQ(CGraphic::GetDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8), row.chosen);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{row.line});
  }
}

TEST_F(GraphicDevice, ChoicesWithNothingAcceptedLogAnError) {
  OpenD3D();
  // These are refused both as render targets and as textures; the two refused separately below
  // matter only as textures.
  for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5}) {
    d3d8seam::SetFormatAnswer(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, f, D3DERR_NOTAVAILABLE);
    d3d8seam::SetFormatAnswer(0, D3DRTYPE_TEXTURE, f, D3DERR_NOTAVAILABLE);
  }
  d3d8seam::SetFormatAnswer(0, D3DRTYPE_TEXTURE, D3DFMT_P8, D3DERR_NOTAVAILABLE);
  d3d8seam::SetFormatAnswer(0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4, D3DERR_NOTAVAILABLE);
  for (D3DFORMAT f : {D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D24X8, D3DFMT_D32})
    d3d8seam::SetFormatAnswer(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, f, D3DERR_NOTAVAILABLE);
  // All bits set is printed as a signed number, hence the -1 in the expected line.
  CGraphic::m_Option.nMultiSample = 0xFFFFFFFF;
  CGraphic::m_D3DC.TextureOpCaps &=
      ~(D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X);
  // Width and height differ so that a mix-up of the two would show.
  CGraphic::m_D3DC.MaxTextureWidth = 128;
  CGraphic::m_D3DC.MaxTextureHeight = 200;
  TakeLog();
  EXPECT_EQ(CGraphic::GetAdapterFormat(D3DFMT_X8R8G8B8), D3DFMT_UNKNOWN);
  EXPECT_EQ(CGraphic::GetDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8), D3DFMT_UNKNOWN);
  EXPECT_EQ(CGraphic::GetTextureFormat(D3DFMT_X8R8G8B8), D3DFMT_UNKNOWN);
  EXPECT_EQ(CGraphic::GetMultiSampleType(D3DFMT_X8R8G8B8), 0);
  // The returned operation stays MODULATE2X even though the log line ends in D3DTOP_UNKNOWN.
  EXPECT_EQ(CGraphic::GetTextureModulate(), D3DTOP_MODULATE2X);
  EXPECT_EQ(CGraphic::GetMaxTextureWidth(), 128u);
  EXPECT_EQ(CGraphic::GetMaxTextureHeight(), 200u);
  EXPECT_EQ(TakeLog(),
            (std::vector<std::string>{
                "[ERROR] CGraphic::GetAdapterFormat: d3df = D3DFMT_X8R8G8B8 -> D3DFMT_UNKNOWN\n",
                "[ERROR] CGraphic::GetDepthStencilFormat: d3df = D3DFMT_D24S8 -> D3DFMT_UNKNOWN\n",
                "[ERROR] CGraphic::GetTextureFormat: d3df = D3DFMT_A8R8G8B8 -> D3DFMT_UNKNOWN\n",
                "[ERROR] CGraphic::GetMultiSampleType: d3dmst = -1 -> D3DMULTISAMPLE_NONE\n",
                "[ERROR] CGraphic::GetTextureModulate: d3dtop = D3DTOP_MODULATE2X -> D3DTOP_UNKNOWN\n",
                "[ERROR] CGraphic::GetMaxTextureWidth: width = 1024 -> 128\n",
                "[ERROR] CGraphic::GetMaxTextureHeight: height = 1024 -> 200\n"}));
}

TEST_F(GraphicDevice, BehaviorFlags) {
  OpenD3D();
  const DWORD full = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
  struct Row {
    DWORD gpu;
    DWORD devCaps;
    DWORD vs;
    DWORD flags;
  } rows[] = {{1, full, D3DVS_VERSION(1, 1), 0x54},
              {1, D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVS_VERSION(1, 0), 0x44},
              {0, full, D3DVS_VERSION(1, 1), 0x24},
              {1, D3DDEVCAPS_PUREDEVICE, D3DVS_VERSION(1, 1), 0x24},
              {1, full, D3DVS_VERSION(0, 0), 0x24}};
  for (const Row& row : rows) {
    CGraphic::m_Option.nGpu = row.gpu;
    CGraphic::m_D3DC.DevCaps = row.devCaps;
    CGraphic::m_D3DC.VertexShaderVersion = row.vs;
    EXPECT_EQ(CGraphic::GetBehaviorFlags(), row.flags) << row.gpu << " " << row.devCaps << " " << row.vs;
  }
}

TEST_F(GraphicDevice, MissingCapabilitiesAreOnlyWarnedAbout) {
  // A reference to the adapter's own capabilities, so the changes must be made before Init reads
  // them.
  D3DCAPS8& caps = d3d8seam::Caps();
  caps.MaxTextureWidth = 512;
  caps.DevCaps &= ~(D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE);
  caps.TextureCaps &= ~D3DPTEXTURECAPS_ALPHAPALETTE;
  // This is vertex shader version 0.0, below the 1.0 named in the warning.
  caps.VertexShaderVersion = 0xFFFE0000;
  caps.Caps2 &= ~D3DCAPS2_FULLSCREENGAMMA;
  caps.TextureOpCaps &= ~D3DTEXOPCAPS_MODULATE2X;
  caps.PrimitiveMiscCaps &= ~D3DPMISCCAPS_COLORWRITEENABLE;
  CGraphic::m_Option.bWindowed = 1;
  ASSERT_TRUE(CGraphic::Init(window));
  auto lines = TakeLog();
  // Init logs more after its warnings, so only the first seven lines are kept. The minimum stops
  // resize from padding a shorter log with empty strings.
  lines.resize(std::min<std::size_t>(lines.size(), 7));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "ビデオデバイスは、1024x1024 のテクスチャサイズをサポートしていません。(512x1024)\n",
                       "ビデオデバイスは、HWTRANSFORMANDLIGHT をサポートしていません。\n",
                       "ビデオデバイスは、ALPHAPALETTE をサポートしていません。\n",
                       "ビデオデバイスは、VertexShader 1.0 をサポートしていません。(FFFE0000)\n",
                       "ビデオデバイスは、FULLSCREENGAMMA をサポートしていません。\n",
                       "ビデオデバイスは、MODULATE2X をサポートしていません。\n",
                       "ビデオデバイスは、COLORWRITEENABLE をサポートしていません。\n"}));
  // With the hardware transform bit cleared the flags are those of the last three rows in the test
  // above.
  EXPECT_EQ(CGraphic::GetBehaviorFlags(), 0x24u);
}

TEST_F(GraphicDevice, WindowOnA16BitDesktopDithers) {
  // The desktop mode is what counts here, because a window has to share its format.
  d3d8seam::SetDisplayModes({{640, 480, 60, D3DFMT_R5G6B5}}, {1024, 768, 60, D3DFMT_R5G6B5});
  CGraphic::m_Option.bWindowed = 1;
  ASSERT_TRUE(CGraphic::Init(window));
  EXPECT_EQ(CGraphic::m_D3DPP.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(CGraphic::m_D3DPP.Windowed, TRUE);
  // In a window a size of 0 lets Direct3D take the size of the window's client area.
  EXPECT_EQ(CGraphic::m_D3DPP.BackBufferWidth, 0u);
  DWORD dither = 0;
  ASSERT_EQ(CGraphic::m_pD3DD->GetRenderState(D3DRS_DITHERENABLE, &dither), D3D_OK);
  EXPECT_EQ(dither, static_cast<DWORD>(TRUE));
  auto lines = TakeLog();
  EXPECT_TRUE(Has(lines, "CGraphic::Init: DefaultFormat = D3DFMT_R5G6B5\n"));
  EXPECT_TRUE(Has(lines, "CGraphic::GetAdapterFormat: d3df = D3DFMT_R5G6B5\n"));
}

TEST_F(GraphicDevice, NoDirect3DFailsWithoutTouchingTheCallRecord) {
  // Puts a known text in the record so that it can be seen to survive. Creating the Direct3D
  // object is reported with a plain log line and no DXLOG block.
  std::snprintf(g_szDxFunc, sizeof g_szDxFunc, "%s", "earlier call");
  d3d8seam::FailCall("Direct3DCreate8", E_FAIL);
  EXPECT_FALSE(CGraphic::Init(window));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"CGraphic::Init: m_pD3D = 00000000\n"});
  EXPECT_STREQ(g_szDxFunc, "earlier call");
}

TEST_F(GraphicDevice, EveryFailedRestoreStepIsFatal) {
  struct Row {
    const char* method;
    HRESULT hr;
    // Whether the device is lost first. The cooperative level row needs no loss, because the
    // failing query itself is what ends Reset.
    bool lose;
    // The cooperative level query is repeated once after an unexpected answer, so it has to fail
    // twice to become fatal.
    int times;
    const char* text;
  } rows[] = {
      {"Reset", D3DERR_DRIVERINTERNALERROR, true, 1, "m_pD3DD->Reset(&m_D3DPP)"},
      {"CreateTexture", E_OUTOFMEMORY, true, 1, "m_Texture.Reset()"},
      {"SetRenderState", E_FAIL, true, 1, "m_pD3DD->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA)"},
      {"TestCooperativeLevel", E_FAIL, false, 2, "m_pD3DD->TestCooperativeLevel()"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    CGraphic::m_Option.bWindowed = 1;
    ASSERT_TRUE(CGraphic::Init(window));
    g_hrDxFatal = S_OK;
    if (row.lose) d3d8seam::LoseDevice(CGraphic::m_pD3DD, 0);
    // Set after Init, which would otherwise use up the failure in its own calls.
    d3d8seam::FailCall(row.method, row.hr, 0, row.times);
    TakeLog();
    EXPECT_FALSE(CGraphic::Reset());
    EXPECT_STREQ(g_szDxFatalFunc, row.text);
    EXPECT_TRUE(FAILED(g_hrDxFatal));
    EXPECT_TRUE(Has(TakeLog(), std::string("func = ") + row.text + "\n"));
    CGraphic::Term();
    // Drops this row's arranged state so that the next Init starts from a working adapter.
    d3d8seam::ResetAdapter();
  }
  // A single odd answer of the test is asked again and passes.
  ASSERT_TRUE(CGraphic::Init(window));
  g_hrDxFatal = S_OK;
  // A single failure is used up by the first query. The repeated one succeeds, so nothing fatal is
  // recorded.
  d3d8seam::FailCall("TestCooperativeLevel", E_FAIL, 0, 1);
  EXPECT_TRUE(CGraphic::Reset());
  EXPECT_EQ(g_hrDxFatal, S_OK);
}

TEST(GraphicNames, FormatsAndIntervals) {
  EXPECT_STREQ(CGraphic::GetFormatName(D3DFMT_R5G6B5), "D3DFMT_R5G6B5");
  // The code is the four letters DXT1 stored lowest byte first: 44 58 54 31.
  EXPECT_STREQ(CGraphic::GetFormatName(static_cast<D3DFORMAT>(0x31545844)), "D3DFMT_DXT1");
  EXPECT_STREQ(CGraphic::GetFormatName(static_cast<D3DFORMAT>(999)), "D3DFMT_UNKNOWN_OTHER");
  // Both names are fetched before either is compared, which shows that the second call does not
  // overwrite the first result.
  const char* a = CGraphic::GetIntervalName(0x80000000u);
  const char* b = CGraphic::GetIntervalName(3);
  EXPECT_STREQ(a, "D3DPRESENT_INTERVAL_IMMEDIATE");
  // The value 3 combines the bits of intervals one and two and is no single interval, so it gets
  // the placeholder name.
  EXPECT_STREQ(b, "D3DPRESENT_INTERVAL_????????");
}

}  // namespace
