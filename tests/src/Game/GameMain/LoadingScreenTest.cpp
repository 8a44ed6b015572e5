// The round's loading screen: the pulse of its text, the release of the hold at the first nearly
// opaque frame, the text's placement, and its pictures from the demo folder's files; and the picture
// loader, idle from its first construction.
#include "Game/GameMain/LoadingScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "FileDeviceScope.h"
#include "Game/GameMain/PictureLoader.h"
#include "Lib/Sprite/Texture.h"
#include "PacketTestEnv.h"
#include "PrimVertex.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/InpanePictures.h"

namespace {

class LoadingScreenTest : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    device_.emplace();
    Texture_CreateTable(8);
  }
  void TearDown() override {
    screen_.reset();
    Texture_CreateTable(0);
    device_.reset();
    PacketTestEnv::TearDown();
  }
  void WritePictures() {
    std::filesystem::create_directories(device_->Folder() / "inpane");
    fixtures::WriteBytes(device_->Folder() / "inpane/loading00.lza", fixtures::LoadingBackgroundLza());
    fixtures::WriteBytes(device_->Folder() / "inpane/logo00.lza", fixtures::LoadingLogoLza());
    fixtures::WriteBytes(device_->Folder() / "inpane/LargeAlphabet.lza", fixtures::LargeAlphabetLza());
  }
  // As the round makes it.
  CLoadingScreen& Make() {
    screen_.emplace();
    screen_->Load();
    screen_->m_nText = 1;
    screen_->Start();
    return *screen_;
  }
  // One frame of a loading step.
  void Frame() {
    HiDma_SwapBuffer();
    screen_->Step();
    screen_->Draw();
  }
  float Alpha() const { return screen_->m_Fader.GetColor().a; }

  std::optional<support::FileDeviceScope> device_;
  std::optional<CLoadingScreen> screen_;
};

}  // namespace

TEST_F(LoadingScreenTest, TheTextPulsesFromTransparentToOpaqueAndBack) {
  CLoadingScreen& screen = Make();
  EXPECT_EQ(Alpha(), 0.0f);
  for (int step = 1; step <= 120; ++step) {
    Frame();
    EXPECT_NEAR(Alpha(), std::sin(3.1415927f * static_cast<float>(step % 120) / 120.0f), 1e-6f) << step;
    if (step == 60) {
      EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    }
  }
  EXPECT_EQ(screen.m_Fader.m_nStep, 0);
  EXPECT_EQ(screen.m_bDone, 0);
}

TEST_F(LoadingScreenTest, ReleasedItIsDoneAtTheFirstAlphaAboveNinetySixHundredths) {
  const struct {
    int releaseAt;  // the fader's step drawn last while held; the hold is cleared after it
    int doneAt;     // the step drawn in the text's last frame
  } rows[] = {{0, 50}, {49, 50}, {50, 51}, {60, 61}, {69, 70}, {70, 170}};
  for (const auto& row : rows) {
    CLoadingScreen& screen = Make();
    while (screen.m_Fader.m_nStep != row.releaseAt) Frame();
    screen.m_bHold = 0;
    int total = row.releaseAt;
    while (!screen.m_bDone && total < 400) {
      Frame();
      ++total;
    }
    EXPECT_EQ(total, row.doneAt) << row.releaseAt;
    // Done: the fader stops and the text is no longer laid out or drawn.
    const int step = screen.m_Fader.m_nStep;
    Frame();
    EXPECT_EQ(screen.m_Fader.m_nStep, step);
  }
  EXPECT_GT(std::sin(3.1415927f * 50 / 120), 0.96f);
  EXPECT_LT(std::sin(3.1415927f * 49 / 120), 0.96f);
}

TEST_F(LoadingScreenTest, WithoutATextTheFaderStandsStill) {
  CLoadingScreen& screen = Make();
  screen.m_nText = 0;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(screen.m_Fader.m_nStep, 0);
  EXPECT_EQ(LoadingScreen_Text(0)->row, -1);
}

TEST_F(LoadingScreenTest, TheLettersLieAtHalfTheirCellsNearTheLowerRight) {
  WritePictures();
  CLoadingScreen& screen = Make();
  ASSERT_NE(screen.m_pTex[CLoadingScreen::PRIM_TEXT], nullptr);
  ASSERT_NE(screen.m_pTex[CLoadingScreen::PRIM_BACKGROUND], nullptr);
  ASSERT_NE(screen.m_pTex[CLoadingScreen::PRIM_LOGO], nullptr);
  for (int i = 0; i < 30; ++i) Frame();
  const CPrimitiveNode& text = screen.m_Prim[CLoadingScreen::PRIM_TEXT];
  // "N": the cell 48 x 44 at (102, 46), centred on (50, 180).
  const support::PrimVertexValue n0 = support::PrimVertex(text, 0), n1 = support::PrimVertex(text, 1);
  EXPECT_FLOAT_EQ(n0.x, 38.0f);
  EXPECT_FLOAT_EQ(n0.y, 169.0f);
  EXPECT_FLOAT_EQ(n1.x, 62.0f);
  EXPECT_FLOAT_EQ(n1.y, 191.0f);
  EXPECT_FLOAT_EQ(n0.s, 102.0f / 512.0f);
  EXPECT_FLOAT_EQ(n1.t, 90.0f / 256.0f);
  // The last "." (15 wide) at x 416 ends at 50 + 208 + 3.75.
  EXPECT_FLOAT_EQ(support::PrimVertex(text, 25).x, 261.75f);
  // The pulse's colour on the text, at half strength under the texture: alpha of step 30.
  EXPECT_EQ(support::PrimVertex(text, 3).a, static_cast<int>(std::sin(3.1415927f / 4) * 255.0f) >> 1);
  // Background over the whole screen, logo in the upper left.
  const CPrimitiveNode& logo = screen.m_Prim[CLoadingScreen::PRIM_LOGO];
  EXPECT_FLOAT_EQ(support::PrimVertex(logo, 0).x, -300.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(logo, 1).y, -66.0f);
  EXPECT_FLOAT_EQ(support::PrimVertex(screen.m_Prim[CLoadingScreen::PRIM_BACKGROUND], 1).x, 320.0f);
  EXPECT_EQ(screen.m_pTex[CLoadingScreen::PRIM_TEXT]->picture.width, 512);
  screen_.reset();
  // Unloaded: every picture let go.
  for (int i = 0; i < Texture_GetTableCount(); ++i) EXPECT_EQ(Texture_GetRecord(i)->inUse, 0);
}

TEST_F(LoadingScreenTest, WithoutItsPicturesItStillPulses) {
  CLoadingScreen& screen = Make();
  for (TexRecord* t : screen.m_pTex) EXPECT_EQ(t, nullptr);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(screen.m_Fader.m_nStep, 10);
}

TEST(PictureLoader, IsIdleFromItsFirstConstructionAndClearsTheJobThreadsJob) {
  struct Job : CJob {
    void Exec() override {}
  } job;
  g_JobThread.SetJob(&job);
  CPictureLoader* loader = GetPictureLoader();
  // The first call may have come earlier in this program; the loader stays idle either way.
  EXPECT_EQ(loader->m_bBusy, 0);
  EXPECT_EQ(GetPictureLoader(), loader);
  loader->SetActive(true);
  EXPECT_EQ(g_JobThread.GetJob(), loader);
  loader->Reset();
  EXPECT_EQ(loader->m_bBusy, 0);
  EXPECT_EQ(g_JobThread.GetJob(), nullptr);
}
