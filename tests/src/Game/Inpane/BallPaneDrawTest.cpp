// The lie pane on the picture: while aiming its percentage frame holds the lie's range in the club
// font's black, after the shot the rate the lie let through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "CameraRoundStub.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMain.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpaneBall.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "ModelDrawEnv.h"
#include "fixtures/InpanePictures.h"

namespace {

// The font's black against the frame's dark blue (32, 63, 95, summing to 190): the letters'
// anti-aliased strokes, a pixel or two wide, take some of the blue, so ink is what stays far darker.
bool Dark(std::uint32_t p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 120; }

// The harness's camera node as the round's 2D pass.
class HudRound : public CameraRoundStub {
 public:
  explicit HudRound(CCameraNode* hud) : hud_(hud) {}
  CCameraNode* GetCameraNode(int i) override { return i == 1 ? hud_ : CameraRoundStub::GetCameraNode(i); }

 private:
  CCameraNode* hud_;
};

class BallPaneDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.Start()) << env.Failure();
    Texture_CreateTable(64);
    env.WriteFile("inpane/sub.lza", fixtures::InpaneArchiveLza(0));
    state = std::make_unique<CGameState>();
    g_pGameState = state.get();
    state->m_Round.m_ucPlayerCount = 1;
    state->m_Round.m_nGameMode = GAMEMODE_STROKE;
    state->m_aPlayer[0].m_nLie = 0;
    round = std::make_unique<HudRound>(&env.CameraNode());
    mgr = std::make_unique<CInpaneMgr>();
    mgr->Load();
    ball = static_cast<CInpaneBall*>(mgr->GetContainer()->m_pSub[CInpaneMain::SUB_BALL]);
    ASSERT_NE(ball, nullptr);
    ball->Show();
    for (int i = 0; i < 30; ++i) ball->Update();
  }
  void TearDown() override {
    mgr.reset();
    round.reset();
    g_TaskList.Clear();
    CInpaneCore::FreeArchives();
    Texture_CreateTable(0);
    g_pGameState = nullptr;
    env.Stop();
  }
  // The picture of two frames (the packets one frame builds are sent by the next).
  void Draw() {
    env.Clear(0);
    ball->Update();
    env.DrawFrame();
    ball->Update();
    env.DrawFrame();
  }
  // The club font's black inside the percentage frame (496, 408, 128 x 32 of the 448-line screen,
  // 16 rows lower in the picture): how many pixels and the columns they span.
  struct Ink {
    int count = 0, left = 640, right = -1;
  };
  Ink InkInFrame() {
    const std::vector<std::uint32_t> picture = env.Pixels();
    Ink ink;
    for (int y = 408 + 16 + 2; y < 440 + 16 - 2; ++y)
      for (int x = 498; x < 622; ++x)
        if (Dark(picture[static_cast<std::size_t>(y) * support::ModelDrawEnv::kWidth + x])) {
          ++ink.count;
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
        }
    return ink;
  }

  support::ModelDrawEnv env;
  std::unique_ptr<CGameState> state;
  std::unique_ptr<HudRound> round;
  std::unique_ptr<CInpaneMgr> mgr;
  CInpaneBall* ball = nullptr;
};

// The text draws over its frame, centred on it: the range "A~B%" while aiming, narrower "N%" once the
// shot has its rate.
TEST_F(BallPaneDraw, ThePercentageFrameHoldsTheRangeWhileAimingAndTheRateAfterTheShot) {
  Draw();
  const Ink range = InkInFrame();
  EXPECT_GT(range.count, 150);
  EXPECT_NEAR((range.left + range.right) / 2.0f, 560.0f, 6.0f);
  mgr->SetBallPercent(100);
  Draw();
  const Ink rate = InkInFrame();
  EXPECT_GT(rate.count, 80);
  EXPECT_NEAR((rate.left + rate.right) / 2.0f, 560.0f, 6.0f);
  EXPECT_GT(range.right - range.left, rate.right - rate.left + 20);
  if (HasFailure()) env.SaveBmp(std::filesystem::temp_directory_path() / "ball-pane.bmp");
}

}  // namespace
