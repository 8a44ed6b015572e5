// The scenes that open a round on their own path: the real game system on the demo folder, asked for
// scene 6 (the versus introduction before a survival match of golfer 0 against itself) or scene 5
// (the set-up text menu); the test raises the vertical blanks, reads the drawn pictures and the log.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/GameState.h"
#include "GameSystemScene.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/ResultForm.h"
#include "GameSystem/VsForm.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/console/Pad.h"

namespace {

using scene_picture::At;
using scene_picture::Near;
using scene_picture::Picture;

// Samples (every fourth pixel) of a box that differ from the other picture by more than 24 in a channel.
int Changed(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y += 4)
    for (int x = x0; x < x1; x += 4) n += !Near(At(a, x, y), At(b, x, y), 24);
  return n;
}

int CountNear(const Picture& p, int x0, int y0, int x1, int y1, std::uint32_t rgb, int within) {
  int n = 0;
  for (int y = y0; y < y1; y += 4)
    for (int x = x0; x < x1; x += 4) n += Near(At(p, x, y), rgb, within);
  return n;
}

// Port 0 as a game pad whose start and circle buttons the test holds.
std::atomic<bool> g_start{false}, g_circle{false};
const PadSource kStartPad = {
    [](std::uint8_t* report) {
      report[0] = 0;
      report[1] = 0x73;
      report[2] = g_start.load() ? static_cast<std::uint8_t>(~0x08) : 0xFF;
      report[3] = g_circle.load() ? static_cast<std::uint8_t>(~0x20) : 0xFF;
      report[4] = report[5] = report[6] = report[7] = 128;
      return 32;
    },
    [] { return 7; },
    [] { return 6; },
    [](const std::uint8_t*) { return 1; },
    [](int) {},
};

class OpeningScenes : public GameSystemScene {
 protected:
  OpeningScenes() : GameSystemScene(&kStartPad) {}
  void SetUp() override {
    GameSystemScene::SetUp();
    g_start = false;
    g_circle = false;
  }
};

// The versus introduction before a survival match of golfer 0 against itself.
int SurvivalOfGolfer0(CGameState& state) {
  state.m_Round.m_nGameMode = GAMEMODE_SURVIVAL;
  state.m_Round.m_ucPlayerCount = 2;
  for (int p = 0; p < 2; ++p) {
    state.m_aPlayer[p].m_sCharaId = 0;
    state.m_aPlayer[p].m_sVariant = 0;
  }
  return SCENE_VS;
}

// The introduction's pictures, by state and frame: the golfers slide in on their halves, the emblem
// zooms in between them, circle ends the wait, the white-out covers all; then the round is asked for.
TEST_F(OpeningScenes, TheVersusIntroductionShowsBothGolfersTheEmblemAndWhitesOutIntoTheRound) {
  Picture empty, first, emblem, both, white;
  int poses[2] = {-1, -1};
  int bothFrom = -1, waited = -1;
  Run(SurvivalOfGolfer0, 800, [&](int frame) {
    if (system_ && system_->m_pForm != system_->GetScene(SCENE_VS)) return !log_.empty() || !g_pVsForm;
    const CVsForm* vs = g_pVsForm;
    if (!vs) return true;
    poses[0] = vs->m_nPose[0], poses[1] = vs->m_nPose[1];
    // A picture on show may be a frame older: each is taken a few frames into its moment.
    if (vs->m_nState == CVsForm::kStateFirst && vs->m_nFrame == 5) empty = Pixels();
    if (vs->m_nState == CVsForm::kStateFirst && vs->m_nFrame == 60) first = Pixels();
    if (vs->m_nState == CVsForm::kStateSecond && vs->m_nFrame == 2) emblem = Pixels();
    if (vs->m_nState == CVsForm::kStateBoth && vs->m_nFrame == 60) both = Pixels();
    // Circle cuts the wait short.
    g_circle = vs->m_nState == CVsForm::kStateBoth && vs->m_nFrame >= 64;
    if (vs->m_nState == CVsForm::kStateWhiteOut && vs->m_nFrame == 1) waited = frame - bothFrom;
    if (vs->m_nState == CVsForm::kStateBoth && bothFrom < 0) bothFrom = frame;
    if (vs->m_nState == CVsForm::kStateWhiteOut && vs->m_nFrame == 58) white = Pixels();
    return vs->m_nState != CVsForm::kStateLeave || vs->m_nFrame < 10;
  });
  const auto six = log_.find("scene 6: versus introduction\n");
  ASSERT_NE(six, std::string::npos) << log_;
  const auto three = log_.find("scene 3:", six);
  EXPECT_NE(three, std::string::npos) << log_;
  EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
  // The wait ended on the press, long before its 300 frames.
  EXPECT_GT(waited, 60);
  EXPECT_LT(waited, 80);
  // The same golfer twice: the two poses differ.
  EXPECT_NE(poses[0], poses[1]);
  ASSERT_FALSE(empty.empty());
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(emblem.empty());
  ASSERT_FALSE(both.empty());
  ASSERT_FALSE(white.empty());
  // Golfer 0 stands on the left half, golfer 1 not yet on the right.
  const int left = Changed(first, empty, 80, 60, 240, 400), right = Changed(first, empty, 400, 60, 560, 400);
  EXPECT_GT(left, 200) << left << " " << right;
  EXPECT_LT(right * 4, left) << left << " " << right;
  // The emblem in the middle, between the golfers.
  EXPECT_GT(CountNear(emblem, 280, 216, 360, 232, demo::kVersusEmblemColour, 0x30), 10);
  EXPECT_EQ(CountNear(empty, 280, 216, 360, 232, demo::kVersusEmblemColour, 0x30), 0);
  // Both golfers.
  EXPECT_GT(Changed(both, empty, 400, 60, 560, 400), 200);
  EXPECT_GT(Changed(both, empty, 80, 60, 240, 400), 200);
  // The white-out all but covers the picture.
  EXPECT_GT(CountNear(white, 0, 0, 640, 448, 0xFFFFFF, 0x30), 160 * 112 * 9 / 10);
}

// The set-up menu draws its texts over its panels and starts a round with start.
TEST_F(OpeningScenes, TheSetUpMenuDrawsItsTextsAndStartsTheRound) {
  Picture menu;
  int frames = 0;
  Run([](CGameState&) { return SCENE_RESULT; }, 200,
      [&](int) {
        if (!system_ || system_->m_pForm != system_->GetScene(SCENE_RESULT)) return menu.empty() || !g_start;
        if (++frames == 20) menu = Pixels();
        if (frames == 30) g_start = true;
        return true;
      });
  const auto five = log_.find("scene 5: set-up menu\n");
  ASSERT_NE(five, std::string::npos) << log_;
  EXPECT_NE(log_.find("scene 3:", five), std::string::npos) << log_;
  ASSERT_FALSE(menu.empty());
  // "[MODE]" on the first row from x 48, "[PLAYER]" below: light glyph pixels on the dark picture.
  int ink = 0;
  for (int y = 32; y < 92; ++y)
    for (int x = 48; x < 140; ++x) ink += (At(menu, x, y) >> 8 & 0xFF) > 0x80;
  EXPECT_GT(ink, 60);
  // The values of the first level under [MODE] at x 380.
  int values = 0;
  for (int y = 32; y < 52; ++y)
    for (int x = 380; x < 500; ++x) values += (At(menu, x, y) >> 8 & 0xFF) > 0x80;
  EXPECT_GT(values, 10);
}

}  // namespace
