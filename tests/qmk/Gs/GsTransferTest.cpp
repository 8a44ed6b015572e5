/*
 * Sends short packets on the GIF and VIF1 channels and checks what a finished transfer does to the
 * frame: the screen effect draw, the Present, the snapshot and the viewport. Order is judged from
 * the device's call log, which is emptied whenever it is taken. The settings changed here are
 * static, so they outlive a test unless they are reset.
 */
#include <filesystem>

#include "GsTestEnv.h"
#include "qmk/Input/Input.h"

namespace {

using fixtures::GsPacket;

class GsTransfer : public GsTestEnv {
 protected:
  // The key state and the render targets are static and would reach the next test. The targets go
  // first, because the base class clears the device pointer.
  void TearDown() override {
    CInput::m_KeyState[VK_F1] = 0;
    if (CGraphic::m_pD3DVBRT) CGraphic::ReleaseRenderTargets();
    GsTestEnv::TearDown();
  }
  // An absent call yields calls.size(), so a found index must be checked against the size before
  // two positions are compared.
  static std::size_t Index(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }
};

TEST_F(GsTransfer, ScreenEffectRunsBeforeEndSceneAndPresent) {
  CGraphic::m_Option.nScreenEffect = 1;
  CGraphic::m_D3DPP.BackBufferFormat = D3DFMT_X8R8G8B8;
  ASSERT_TRUE(CGraphic::CreateRenderTargets());
  for (int channel : {2, 1}) {
    Calls();
    if (channel == 2) {
      SendGif([](GsPacket& p) { p.AdPacket({{GS_LABEL, 1}}); });
    } else {
      SendVif([](GsPacket& p) { p.Vif(VIF_NOP, 0, 0); });
    }
    const auto calls = Calls();
    const std::size_t effect = Index(calls, "DrawPrimitive(5, 0, 2)");
    const std::size_t end = Index(calls, "EndScene()");
    ASSERT_LT(effect, calls.size()) << channel;
    EXPECT_LT(effect, end);
    // Channel 2 presents (mode 1); channel 1 without a pending swap draws with mode 2, no Present.
    EXPECT_EQ(Count(calls, "Present()"), channel == 2 ? 1 : 0);
    if (channel == 2) {
      EXPECT_LT(end, Index(calls, "Present()"));
    }
  }
  CGraphic::m_Option.nScreenEffect = 0;
  Calls();
  SendGif([](GsPacket& p) { p.AdPacket({{GS_LABEL, 1}}); });
  EXPECT_EQ(Count(Calls(), "DrawPrimitive("), 0);
}

TEST_F(GsTransfer, SnapshotWhileF1IsDownOnPresentedFramesOnly) {
  CGraphic::m_Option.bSnapshot = 1;
  const std::filesystem::path folder = home.root() + "/data/QUELLMARK/Pelmo21t";
  auto bmpCount = [&] {
    int n = 0;
    std::error_code ec;
    // With an error code the iterator over a folder that does not exist yet is simply empty, so
    // the count is 0 instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().extension() == ".bmp") ++n;
    return n;
  };
  SendGif([](GsPacket& p) { p.AdPacket({{GS_LABEL, 1}}); });
  EXPECT_EQ(bmpCount(), 0);
  CInput::m_KeyState[VK_F1] = 0x80;
  SendVif([](GsPacket& p) { p.Vif(VIF_NOP, 0, 0); });  // mode 2: not presented
  EXPECT_EQ(bmpCount(), 0);
  SendGif([](GsPacket& p) { p.AdPacket({{GS_LABEL, 1}}); });
  EXPECT_EQ(bmpCount(), 1);
}

TEST_F(GsTransfer, FrameAndScissorSelectTargetAndViewport) {
  GsSetDrawingMode(2);
  Write(GS_FRAME_1, 0x46ull << 24);
  EXPECT_EQ(CGraphic::m_pRenderTarget, nullptr);
  // Scissor bounds are inclusive: 0-639 by 0-223 is 640 x 224. The lines are doubled to 448 and
  // centred in 480 rows, which gives Y = (480 - 448) / 2 = 16.
  Write(GS_SCISSOR_1, fixtures::GsTrxreg(0, 0) | 639ull << 16 | 223ull << 48);
  D3DVIEWPORT8 vp{};
  device->GetViewport(&vp);
  EXPECT_EQ(vp.X, 0u);
  EXPECT_EQ(vp.Y, 16u);
  EXPECT_EQ(vp.Width, 640u);
  EXPECT_EQ(vp.Height, 448u);
  EXPECT_EQ(CGraphic::m_nViewportCount, 1u);
  SendGif([](GsPacket& p) { p.AdPacket({{GS_LABEL, 1}}); });
  EXPECT_EQ(CGraphic::m_nViewportCount, 0u);  // a drawing transfer starts a new scene
}

}  // namespace
