// The versus introduction: its golfers' file names and pose records, the sequence frame by frame
// (flash, slides, emblem, names, the wait, the white-out and the request of the round), and the
// background's bolts and clouds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <GameRand.h>

#include "Game/GameData/RandSlot.h"
#include "SteppedGame.h"
#include "GameSystem/VsBack.h"
#include "GameSystem/VsForm.h"
#include "GameSystem/VsPose.h"
#include "GameSystem/VsThunder.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Utillty/PadManager.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "PrimVertex.h"

namespace {

std::string Path(void (*make)(int, char*, int), int n) {
  char out[128];
  make(n, out, sizeof out);
  return out;
}

TEST(VsPose, StockAndCustomGolfersFileNames) {
  char out[128];
  // Character 0 in appearance 2, its texture entry "body.tm2".
  EXPECT_EQ(VsPose_FileNo(0, nullptr), 1);
  EXPECT_EQ(Path(VsPose_ModelPath, 1), "chara/c01/gom/c01.gom");
  VsPose_AnimPath(1, VsPose_Record(0 + 2 * VsPose_Kind(0, nullptr)).suffix, out, sizeof out);
  EXPECT_STREQ(out, "chara/c01/anm/c01_500_0.anm");
  VsPose_TexturePath(1, 2, "body.tm2", out, sizeof out);
  EXPECT_STREQ(out, "chara/c01/gom/02/body.tm2");
  // Golfer 12's files are number 20, its voice bank is not.
  EXPECT_EQ(VsPose_FileNo(12, nullptr), 20);
  EXPECT_EQ(Path(VsPose_ModelPath, VsPose_FileNo(12, nullptr)), "chara/c20/gom/c20.gom");
  EXPECT_EQ(VsPose_Kind(12, nullptr), 12);
  struct Row {
    int character;
    const char* bank;
  } banks[] = {{3, "SE/menu/se_c04_menu/se_c04_menu"}, {12, "SE/menu/se_c13_menu/se_c13_menu"}};
  for (const Row& r : banks)
    EXPECT_EQ(Path(VsPose_VoiceBankPath, VsPose_VoiceBankNo(r.character, nullptr)), r.bank) << r.character;
  // A custom golfer by its first two look words (the third, the editor's voice, plays no part).
  const std::uint8_t woman1[6] = {1, 0, 1, 0, 1, 0}, man0[6] = {0, 0, 0, 0, 1, 0};
  EXPECT_EQ(VsPose_Kind(13, woman1), 16);
  EXPECT_EQ(VsPose_FileNo(13, woman1), 17);
  EXPECT_EQ(VsPose_VoiceBankNo(14, woman1), 17);
  EXPECT_EQ(VsPose_FileNo(15, man0), 14);
  EXPECT_EQ(VsPose_VoiceBankNo(15, man0), 14);
}

TEST(VsPose, RecordsBySuffixOffsetAndTurn) {
  for (int i = 0; i < kVsPoseRecords; ++i) {
    EXPECT_STREQ(VsPose_Record(i).suffix, i % 2 == 0 ? "500_0" : "501_0") << i;
    EXPECT_EQ(VsPose_Record(i).voiceFrame, 1) << i;
  }
  EXPECT_FLOAT_EQ(VsPose_Record(7).position[2], -0.35f);
  EXPECT_FLOAT_EQ(VsPose_Record(25).position[1], 0.2f);
  EXPECT_FLOAT_EQ(VsPose_Record(25).rotation[1], -0.2f);
  EXPECT_FLOAT_EQ(VsPose_Record(24).rotation[1], 0.0f);
  EXPECT_FLOAT_EQ(VsPose_Record(33).position[1], 0.1f);
  EXPECT_FLOAT_EQ(VsPose_Record(0).position[2], 0.0f);
}

int g_sameDraw = 0;

TEST(VsForm, TheSameGolferTwiceTakesTheOtherPose) {
  struct Row {
    int c0, c1, draw;
    int pose0, pose1;
  } rows[] = {{0, 0, 0, 0, 1}, {0, 0, 1, 1, 0}, {0, 3, 1, 1, 1}, {5, 6, 0, 0, 0}};
  for (const Row& r : rows) {
    g_sameDraw = r.draw;
    const GameRandSource previous = GameRandSetSource([] { return g_sameDraw; });
    int pose[2] = {-1, -1};
    CVsForm::ChoosePoses(r.c0, r.c1, pose);
    GameRandSetSource(previous);
    EXPECT_EQ(pose[0], r.pose0) << r.c0 << " " << r.c1;
    EXPECT_EQ(pose[1], r.pose1) << r.c0 << " " << r.c1;
  }
  for (int mode = 0; mode < 13; ++mode)
    EXPECT_EQ(CVsForm::OpensWithVoice(mode), mode == 1 || mode == 8) << mode;
}

// Records the scenes asked for.
class RequestLog : public CFormSwitcher {
 public:
  int Init() override { return 0; }
  int Run() override { return 0; }
  int Term() override { return 0; }
  int SetNextScene(int id) override {
    requests.push_back(id);
    return id;
  }
  CForm* GetScene(int) override { return nullptr; }
  std::vector<int> requests;
};

// A form without models, background or layers: the sequence alone, with its flash and emblem.
class VsSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGameHeap();
    flash_.Setup(1, 6);
    emblem_.Setup(1, 6);
    form_.m_pFlash = &flash_;
    form_.m_pEmblem = &emblem_;
  }
  void TearDown() override {
    form_.m_pFlash = nullptr;
    form_.m_pEmblem = nullptr;
    g_PadManager.pads[0].state = 0;
    g_PadManager.pads[0].buttons[7] = 0;
  }
  // Steps until the step of frame `frame` of `state` has run (a state's last frame already shows the
  // next state at frame 0).
  void RunTo(int state, int frame) {
    for (int guard = 0; guard < 2000; ++guard) {
      const int ranState = form_.m_nState, ranFrame = form_.m_nFrame + 1;
      form_.Step();
      if (ranState == state && ranFrame == frame) return;
    }
    FAIL() << "state " << state << " frame " << frame << " never ran";
  }
  int FlashAlpha() { return support::PrimVertex(flash_, 0).a; }
  support::PrimVertexValue EmblemCorner(int v) {
    return support::PrimVertex(emblem_, static_cast<std::uint32_t>(v));
  }

  CPrimitiveNode flash_, emblem_;
  CVsForm form_;
  RequestLog log_;
};

TEST_F(VsSequence, FlashSlideEmblemAndWhiteOutByFrame) {
  const int flash[][2] = {{1, 246}, {2, 238}, {29, 8}};
  for (const auto& r : flash) {
    RunTo(CVsForm::kStateFlash, r[0]);
    EXPECT_EQ(FlashAlpha(), r[1]) << r[0];
  }
  const float slide[][2] = {{1, -2.851875f}, {20, -0.75f}, {40, 0.0f}};
  for (const auto& r : slide) {
    RunTo(CVsForm::kStateFirst, static_cast<int>(r[0]));
    EXPECT_NEAR(form_.m_vSlide[0].x, r[1], 1e-5f) << r[0];
  }
  RunTo(CVsForm::kStateEmblem, 1);
  EXPECT_NEAR(EmblemCorner(0).x, -499.2f, 0.1f);
  EXPECT_NEAR(EmblemCorner(1).x, 499.2f, 0.1f);
  EXPECT_NEAR(EmblemCorner(1).y, 124.8f, 0.2f);
  EXPECT_NEAR(EmblemCorner(0).y, -124.8f, 0.2f);
  RunTo(CVsForm::kStateEmblem, 30);
  EXPECT_NEAR(EmblemCorner(0).x, -128.0f, 0.1f);
  EXPECT_NEAR(EmblemCorner(1).y, 32.0f, 0.2f);
  RunTo(CVsForm::kStateSecond, 1);
  EXPECT_NEAR(form_.m_vSlide[1].x, 2.851875f, 1e-5f);
  const int white[][2] = {{1, 4}, {59, 250}, {60, 255}};
  for (const auto& r : white) {
    RunTo(CVsForm::kStateWhiteOut, r[0]);
    EXPECT_EQ(FlashAlpha(), r[1]) << r[0];
  }
}

// Golfer k's voice sounds on the first frame its entrance counter counts; its name shows 28 frames on.
TEST_F(VsSequence, NamesFollowTheVoicesAndTheRoundIsAskedForAfter563Frames) {
  int frames = 0, nameOne = -1, nameTwo = -1, voiceOne = -1, voiceTwo = -1;
  while (log_.requests.empty() && frames < 1000) {
    form_.Step();
    ++frames;
    if (voiceOne < 0 && form_.m_nEntrance[0] == 2) voiceOne = frames;  // counted 1 on the voice's frame
    if (voiceTwo < 0 && form_.m_nEntrance[1] == 2) voiceTwo = frames;
    if (nameOne < 0 && form_.m_nNames == 1) nameOne = frames;
    if (nameTwo < 0 && form_.m_nNames == 2) nameTwo = frames;
  }
  EXPECT_EQ(frames, 263 + 300);
  ASSERT_EQ(log_.requests.front(), 3);
  EXPECT_EQ(voiceOne, 30 + 70 + 1);  // state 2's first frame
  EXPECT_EQ(voiceTwo, 30 + 70 + 30 + 70 + 1);
  EXPECT_EQ(nameOne - voiceOne, 28);
  EXPECT_EQ(nameTwo - voiceTwo, 28);
}

TEST_F(VsSequence, ConfirmEndsTheWaitAndGolfer1sNameStillFollows) {
  RunTo(CVsForm::kStateBoth, 4);
  g_PadManager.pads[0].state = 64;
  g_PadManager.pads[0].buttons[7] = 1;
  form_.Step();
  g_PadManager.pads[0].buttons[7] = 0;
  EXPECT_EQ(form_.m_nState, CVsForm::kStateWhiteOut);
  EXPECT_EQ(form_.m_nNames, 1);
  int frames = 0;
  while (form_.m_nNames < 2 && frames < 100) form_.Step(), ++frames;
  EXPECT_EQ(form_.m_nState, CVsForm::kStateWhiteOut);
  EXPECT_EQ(form_.m_nFrame, 24);  // state 4's frames 1-5, then 24 of the white-out: 29 since the voice
}

TEST_F(VsSequence, WithoutAPressTheWaitLasts300Frames) {
  RunTo(CVsForm::kStateBoth, 1);
  int frames = 1;
  while (form_.m_nState == CVsForm::kStateBoth) form_.Step(), ++frames;
  EXPECT_EQ(frames, 300);  // frames 1-300 of the wait, the last one already leaving it
}

TEST(VsThunder, WidthFromSlot7AndJitterOnlyDownward) {
  EnsureGameHeap();
  EXPECT_FLOAT_EQ(CVsThunder::HalfWidth(0), 0.38f);
  EXPECT_NEAR(CVsThunder::HalfWidth(32767), 0.60f, 1e-5f);
  const Vector4 view{0.0f, 0.0f, 50.0f, 1.0f};
  CVsThunder bolt(16, nullptr, view);
  EXPECT_EQ(bolt.m_bDead, 1);  // from the origin to itself
  EXPECT_EQ(bolt.m_nAge, bolt.m_nLife);

  g_RandomSeedSlots[CVsThunder::kRandSlot] = 12345;
  std::uint32_t seeds[kRandomSeedSlotCount];
  for (int i = 0; i < kRandomSeedSlotCount; ++i) seeds[i] = g_RandomSeedSlots[i];
  const int first = RandSlot(seeds, CVsThunder::kRandSlot);
  const std::uint32_t otherSlot = g_RandomSeedSlots[3];
  bolt.m_fJitter = 3.0f;
  bolt.m_fJitterGrowth = 0.5f;
  bolt.m_vStart = {10.0f, 100.0f, -400.0f, 1.0f};
  bolt.m_vEnd = {-20.0f, -50.0f, -350.0f, 1.0f};
  bolt.m_nLife = 60;
  bolt.Generate();
  EXPECT_EQ(bolt.m_bDead, 0);
  EXPECT_FLOAT_EQ(bolt.m_fHalfWidth, CVsThunder::HalfWidth(first));
  EXPECT_EQ(g_RandomSeedSlots[3], otherSlot);
  // Each point lies no higher than the straight way plus the drops before it; sideways both ways.
  const float stepY = (-50.0f - 100.0f) / 15.0f;
  float drop = 0.0f, left = 0.0f, right = 0.0f;
  float j = 3.0f;
  for (int i = 0; i < 16; ++i) {
    const float straight = 100.0f + stepY * static_cast<float>(i + 1);
    EXPECT_LE(bolt.m_aPoint[static_cast<std::size_t>(i)].y, straight + 1e-3f) << i;
    drop += j;
    j += 0.5f;
    EXPECT_GE(bolt.m_aPoint[static_cast<std::size_t>(i)].y, straight - drop - 1e-3f) << i;
    const float straightX = 10.0f - 2.0f * static_cast<float>(i + 1);
    left += bolt.m_aPoint[static_cast<std::size_t>(i)].x < straightX;
    right += bolt.m_aPoint[static_cast<std::size_t>(i)].x > straightX;
  }
  EXPECT_GT(left, 0.0f);
  EXPECT_GT(right, 0.0f);

  // The inner pairs fade as the square of the life left: alpha 32 of 128 after 30 of 60 frames.
  EXPECT_EQ(CVsThunder::FadeAlpha(128, 30, 60), 32);
  EXPECT_EQ(CVsThunder::FadeAlpha(128, 0, 60), 128);
  for (int f = 0; f < 60; ++f) bolt.Step();
  EXPECT_EQ(bolt.m_bDead, 0);
  bolt.Step();
  EXPECT_EQ(bolt.m_bDead, 1);
}

TEST(VsBack, CloudLayersDriftAtTheirSpeedsAndWrapAt1) {
  EXPECT_NEAR(CVsBack::NextCloudOffset(0, 0.0f), 0.002f, 1e-7f);
  EXPECT_NEAR(CVsBack::NextCloudOffset(1, 0.0f), 0.007f, 1e-7f);
  EXPECT_NEAR(CVsBack::NextCloudOffset(1, 0.995f), 0.002f, 1e-6f);
  EXPECT_NEAR(CVsBack::NextCloudOffset(0, 0.997f), 0.999f, 1e-6f);
}

}  // namespace
