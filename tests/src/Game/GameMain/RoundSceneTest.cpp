// The round on its own path: the real game system on the demo folder with the round registered for
// scene 3, the round record set up as the course select leaves it, and scene 3 requested; the game
// thread, the job thread and the voice thread run in baton order while the test raises the vertical
// blanks and reads the drawn picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CameraTestMath.h"
#include "ColourLeads.h"
#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/Ball/Ball.h"
#include "Game/Camera/CamFlyover.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameMain/GameMain.h"
#include "GameDrawingEnv.h"
#include "GameSystem/GameSystem.h"
#include "Lib/Effect/EFBaseCore.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "ScratchHome.h"
#include "SteppedGame.h"
#include "fixtures/CourseHole.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/RoundPack.h"

namespace {

using L = fixtures::CourseHoleLayout;
using cameratest::Eye;
using cameratest::Focal;
using cameratest::Project;
using cameratest::V;

std::uint32_t Rgb3(const std::uint8_t (&rgb)[3]) {
  return std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

// Within 0x30 of a colour in every channel.
bool ColourNear(std::uint32_t pixel, std::uint32_t rgb) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(rgb >> shift & 0xFF)) > 0x30)
      return false;
  return true;
}

// Pixels of the pin's flag colour within 8 pixels of (x, y).
int FlagPixelsNear(const std::vector<std::uint32_t>& pixels, int x0, int y0) {
  int n = 0;
  for (int y = y0 - 8; y <= y0 + 8; ++y)
    for (int x = x0 - 8; x <= x0 + 8; ++x)
      n += ColourNear(pixels[static_cast<std::size_t>(y) * 640 + x], Rgb3(fixtures::RoundPackColours::kFlag));
  return n;
}

// The sum of the channels of every fourth pixel of the picture's drawn lines.
long Brightness(const std::vector<std::uint32_t>& pixels) {
  long sum = 0;
  for (int y = 16; y < 464; y += 4)
    for (int x = 0; x < 640; x += 4) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 640 + x];
      sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
    }
  return sum;
}

// Stroke play, one player, course 0, hole 0: the round record as the course select leaves it.
void SetUpStrokePlay(CGameState& state) {
  CRoundState& round = state.m_Round;
  round.m_nPlayStyle = 0;
  round.m_nGameMode = GAMEMODE_STROKE;
  round.m_ucPlayerCount = 1;
  round.m_ucCourse = 0;
  round.m_ucHole = 0;
  round.m_ucCourseVariant = 0;
  round.SetFirstHole(0);
  round.m_ucHoleCount = 3;
}

class RoundScene : public GameDrawingEnv {
 protected:
  void SetUp() override {
    // The game's own vertex shaders, which the drawing set-up reads from the working folder.
    demo::DemoFolder shaders;
    demo::AddVertexShaders(shaders);
    shaders.Write(home_.root() + "/work");
    GameDrawingEnv::SetUp();
    // The adapter's modes are read once a process, here on the test thread: the display library
    // keeps data per thread, and the emulated threads end without handing theirs back.
    D3DDISPLAYMODE mode;
    device->GetDisplayMode(&mode);
  }
  void TearDown() override {
    SetSceneMaker(SCENE_GAME_MAIN, nullptr);
    g_pGameSystem = nullptr;
    GameDrawingEnv::TearDown();
  }

  // Writes the demo folder (changed by `edit`) into the working folder and runs the game system from
  // scene 3 for up to `frames` vertical blanks; `setUp` runs on the game thread after the system's
  // start, `watch` on the test thread after each frame (with the game thread waiting for the next
  // one) until it answers false.
  void Run(const std::function<void(demo::DemoFolder&)>& edit, const std::function<void(CGameState&)>& setUp,
           int frames, const std::function<bool(int)>& watch = nullptr) {
    demo::DemoFolder folder = demo::BuildDemoFolder();
    if (edit) edit(folder);
    folder.Write(home_.root() + "/work");
    {
      SteppedGame game([&] {
        EnsureGameHeap();
        g_FileDevice.SetDefaultFlags(16);
        g_FileDevice.m_bHostMode = 1;
        SetSceneMaker(SCENE_GAME_MAIN, MakeGameMain);
        auto* system = GAME_NEW CGameSystem;
        g_pGameSystem = system;
        system->Init();
        setUp(*g_pGameState);
        system->SetNextScene(SCENE_GAME_MAIN);
        system_ = system;
        system->Run();
      });
      for (int frame = 0; frame < frames; ++frame) {
        game.VBlank();
        if (watch && !watch(frame)) break;
      }
    }
    log_ = home_.Read(home_.LogPath());
    const std::vector<std::uint32_t> pixels = Pixels();
    for (int y = 0; y < 480; y += 4)
      for (int x = 0; x < 640; x += 4) {
        const std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF;
        if (y < 160) top_ += support::ChannelLeads(rgb, 2, 30);
        if (y >= 340) bottom_ += support::ChannelLeads(rgb, 1, 30);
      }
    if (g_pGameMain && g_pGameMain->m_pChara && g_pGameMain->m_pBall) {
      // Where the golfer's club reaches: its far end carried by the hands' club-link bone.
      CCharacter* golfer = g_pGameMain->m_pChara;
      const Vector4 ball = g_pGameMain->m_pBall->m_vPosition;
      if (const Matrix4* link = golfer->FindBone("clublink")) {
        const Vector4& g = golfer->m_vGrip;
        const float x = g.x * link->m[0][0] + g.y * link->m[1][0] + g.z * link->m[2][0] + link->m[3][0];
        const float y = g.x * link->m[0][1] + g.y * link->m[1][1] + g.z * link->m[2][1] + link->m[3][1];
        const float z = g.x * link->m[0][2] + g.y * link->m[1][2] + g.z * link->m[2][2] + link->m[3][2];
        clubToBall_ = std::sqrt((x - ball.x) * (x - ball.x) + (y - ball.y) * (y - ball.y) + (z - ball.z) * (z - ball.z));
      }
      golferAction_ = golfer->m_nAction;
      golferMotion_ = golfer->m_nMotion;
      golferLimited_ = golfer->IsTiltLimited();
    }
    if (g_pGameMain) {
      step_ = g_pGameMain->m_nStep;
      holeObjects_ = g_pGameMain->m_pCourse && g_pGameMain->m_pChara && g_pGameMain->m_pBall &&
                     g_pGameMain->m_pClub && g_pGameMain->m_pPin && g_pGameMain->m_pTee;
    }
    if (inspect_) inspect_();
    // The next run starts from nothing: the round still current leaves, the archives are let go.
    if (system_ && system_->m_pForm == system_->GetScene(SCENE_GAME_MAIN)) system_->m_pForm->Term(nullptr);
    g_TaskList.Clear();
    CScene::GetInstance()->Clear();
    g_JobThread.SetJob(nullptr);
    for (auto& arc : g_FileDevice.m_pArc) {
      delete arc;
      arc = nullptr;
    }
    g_FileDevice.m_pCurPack = nullptr;
  }

  ScratchHome home_;
  std::function<void()> inspect_;  // runs after the frames, while the round still stands
  CGameSystem* system_ = nullptr;
  std::string log_;
  int step_ = -1;             // the round's step at the end
  bool holeObjects_ = false;  // course, golfer, ball, club set, pin and tee were all there
  float clubToBall_ = -1.0f;  // from the far end of the golfer's club to its ball
  int golferAction_ = -1;
  int golferMotion_ = -1;
  bool golferLimited_ = true;
  int top_ = 0;               // blue-led samples in the upper third
  int bottom_ = 0;            // green-led samples in the lower part
};

// The hole's first view on its own path: the round fades the loaded hole in while the fly-over comes
// down along it from high above, showing the pin's flag where its geometry puts it, then hands over to
// the view behind the ball on the tee, with the tree where its geometry puts it.
TEST_F(RoundScene, FadesTheHoleInFliesOverItAndHandsOverToTheViewBehindTheBall) {
  std::vector<float> heights;  // camera 11's eye, frame by frame
  int flyFrames = 0, addressFrames = 0;
  long dark = -1, light = -1;
  Matrix4 view{};
  std::vector<Matrix4> flyViews;  // camera 11's views of the frames before, newest last
  Vector4 ball{}, pin{};
  bool flying = false;
  int flagFrames = 0, flagSeen = 0;  // fly-over pictures with the flag near enough, and with it found
  Run(nullptr, SetUpStrokePlay, 800, [&](int) {
    CGameMain& round = *g_pGameMain;
    // The pin in its middle place, before the hole loads, whatever the round drew.
    if (round.m_nStep == STEP_HOLE_WAIT && round.m_nStepFrame < 8)
      g_pGameState->GetCurrentHoleInfo()->m_ucPin = 0;
    if (round.m_nStep < STEP_SHOT_SETUP || !round.m_pCameraMgr) return true;
    // The flag turned to face the tee, whatever wind the round drew.
    g_pGameState->GetCurrentHoleInfo()->m_fWindDir = 0.0f;
    const GameCameraMgr& mgr = *round.m_pCameraMgr;
    if (mgr.IsCurrent(CAMERA_FLYOVER)) {
      flyFrames = static_cast<const CCamFlyover&>(*mgr.GetCamera(CAMERA_FLYOVER)).m_nFrames;
      heights.push_back(Eye(mgr.m_pCamera->m_mCameraToWorld).y);
      // The first pictures may still be the held one of the hole's set-up.
      if (heights.size() == 10) dark = Brightness(Pixels());
      if (heights.size() == 70) light = Brightness(Pixels());
      // The picture on show was drawn from the camera of the frame before, or of one before that when
      // the pacing skipped a drawing: where one of those puts the flag, once the fade is over, while
      // the flag is near enough to be more than a few pixels.
      const Vector4 flagPoint = round.m_pCourse->GetPinPosition();
      if (flying && heights.size() > 70) {
        bool near = false, seen = false;
        for (std::size_t back = 1; back <= 2 && back <= flyViews.size(); ++back) {
          const cameratest::Screen flag = Project(flyViews[flyViews.size() - back],
                                                  V(flagPoint.x + 0.3f, flagPoint.y + 2.0f, flagPoint.z), Focal(39.0f));
          const int fx = static_cast<int>(320.0f + flag.x), fy = static_cast<int>(240.0f + flag.y);
          if (flag.depth <= 5.0f || flag.depth >= 120.0f || fx <= 20 || fx >= 620 || fy <= 36 || fy >= 444) continue;
          near = true;
          seen = seen || FlagPixelsNear(Pixels(), fx, fy) >= 3;
        }
        flagFrames += near;
        flagSeen += seen;
      }
      flyViews.push_back(mgr.m_pCamera->m_mCameraToWorld);
      flying = true;
    }
    if (round.m_nStep != STEP_AIM || !mgr.IsCurrent(CAMERA_ADDRESS) || ++addressFrames < 40) return true;
    view = mgr.m_pCamera->m_mCameraToWorld;
    ball = *round.m_pBall->GetPositionPtr();
    pin = round.m_pCourse->GetPinPosition();
    return false;
  });
  const auto scene = log_.find("scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n");
  ASSERT_NE(scene, std::string::npos) << log_;
  std::size_t at = scene;
  for (int step : {0, 3, 6, 7, 10}) {
    at = log_.find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log_;
  }
  // Nothing was missing on the way.
  EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("is damaged"), std::string::npos) << log_;
  EXPECT_EQ(step_, STEP_AIM);
  EXPECT_TRUE(holeObjects_);
  ASSERT_EQ(addressFrames, 40);

  // The fade-in: an early picture of the fly-over much darker than the one a second later.
  EXPECT_GT(dark, 0);
  EXPECT_LT(dark * 3, light) << dark << " " << light;
  // The fly-over starts 130 m up, comes down along the hole and reports done 30 frames after its
  // route, when the round hands over.
  ASSERT_FALSE(heights.empty());
  EXPECT_GT(heights.front(), 100.0f);
  for (std::size_t i = 1; i < heights.size() && static_cast<int>(i) < flyFrames; ++i)
    EXPECT_LE(heights[i], heights[i - 1] + 0.5f) << i;
  EXPECT_LT(heights.back(), 20.0f);
  EXPECT_GE(flyFrames, 240);
  EXPECT_NEAR(static_cast<int>(heights.size()), flyFrames + 30, 2);

  // Camera 2 stands 1.0625 m up and 5.25 m back from the ball on the tee.
  const Vector4 eye = Eye(view);
  EXPECT_NEAR(ball.z, L::kTeeZ, 1e-3f);
  EXPECT_NEAR(pin.x, L::kPinX[0], 1e-3f);
  EXPECT_NEAR(eye.y, ball.y + 1.0625f, 1e-3f);
  EXPECT_NEAR(std::hypot(eye.x - ball.x, eye.z - ball.z), 5.25f, 1e-3f);
  // The golfer stands at its ball on the tee, the club in its hands reaching the ball, at address
  // with the wood or (its random wait over) in the wood's idle motion.
  EXPECT_FALSE(golferLimited_);
  EXPECT_GE(clubToBall_, 0.0f);
  // At address the club's end rests at the ball; the idle motion waggles it a little away.
  EXPECT_LT(clubToBall_, golferAction_ == 5 ? 0.05f : 0.5f) << golferAction_;
  EXPECT_TRUE((golferAction_ == 5 && golferMotion_ == 0) || (golferAction_ == 4 && golferMotion_ == 4))
      << golferAction_ << " " << golferMotion_;
  // The hole's sky over its ground.
  const int samples = 160 * 30;
  EXPECT_GT(top_, samples * 3 / 4) << "sky " << std::hex << Rgb(320, 60);
  EXPECT_GT(bottom_, samples * 3 / 4) << "ground " << std::hex << Rgb(320, 450);
  // The tree where camera 2 puts it: left of the middle in a view down +z.
  const std::vector<std::uint32_t> pixels = Pixels();
  double sx = 0, sy = 0;
  int treePixels = 0;
  for (int y = 16; y < 464; ++y)
    for (int x = 0; x < 640; ++x)
      if (ColourNear(pixels[static_cast<std::size_t>(y) * 640 + x], Rgb3(L::kTree))) {
        sx += x;
        sy += y;
        ++treePixels;
      }
  ASSERT_GT(treePixels, 200);
  const cameratest::Screen tree = Project(view, V(L::kTreeX, L::kTreeHeight / 2, L::kTreeZ), Focal(39.0f));
  EXPECT_LT(sx / treePixels, 320.0);
  EXPECT_NEAR(sx / treePixels, 320.0 + tree.x, 8.0);
  EXPECT_NEAR(sy / treePixels, 240.0 + tree.y, 20.0);
  // The flag on the pin where the fly-over's views put it.
  EXPECT_GT(flagFrames, 10);
  EXPECT_GE(flagSeen, 5) << flagFrames;
}

TEST_F(RoundScene, WithoutTheGolfersPackItSaysSoOnceAndLeavesForTheMainMenu) {
  Run(
      [](demo::DemoFolder& folder) {
        fixtures::PackDirBuilder chara;
        for (auto& [path, bytes] : fixtures::GolferFiles(demo::kDemoGolferModelId))
          if (path != "maingame/chara/c01.lza") chara.File(path, std::move(bytes));
        folder.Archive("DIMG0/CHARA") = std::move(chara);
      },
      SetUpStrokePlay, 220);
  const std::string missing = "round: \"maingame/chara/c01.lza\" is missing\n";
  const auto line = log_.find(missing);
  ASSERT_NE(line, std::string::npos) << log_;
  EXPECT_EQ(log_.find("c01.lza", line + missing.size()), std::string::npos) << log_;
  const auto leave = log_.find("round: step 41\n", line);
  EXPECT_NE(leave, std::string::npos) << log_;
  EXPECT_EQ(log_.find("round: step 6\n"), std::string::npos) << log_;
  EXPECT_NE(log_.find("scene 2:", leave), std::string::npos) << log_;
  ASSERT_NE(system_, nullptr);
  EXPECT_NE(system_->m_pForm, system_->GetScene(SCENE_GAME_MAIN));
}

// A suspended stroke-play round resumes at aiming with the pins and winds it was saved with.
TEST_F(RoundScene, AResumedRoundGoesFromTheHolesWaitToAimingKeepingPinsAndWinds) {
  HoleInfo saved[18];
  Run(
      nullptr,
      [&](CGameState& state) {
        SetUpStrokePlay(state);
        for (int h = 0; h < 18; ++h) {
          state.m_aHole[h].m_ucPin = static_cast<std::uint8_t>(h % 3);
          state.m_aHole[h].m_ucWindSpeed = static_cast<std::uint8_t>(h % 11);
          state.m_aHole[h].m_fWindDir = 0.1f * static_cast<float>(h);
          state.m_aHole[h].m_nWeather = h % 4;
        }
        state.SuspendRound();
        for (int h = 0; h < 18; ++h) saved[h] = state.m_aHole[h];
        // Other values in the live record, which the resume replaces.
        for (HoleInfo& hole : state.m_aHole) {
          hole.m_ucPin = 2;
          hole.m_ucWindSpeed = 9;
        }
        state.m_Round.m_ucResume = 1;
      },
      160);
  const auto step3 = log_.find("round: step 3\n");
  const auto step9 = log_.find("round: step 9\n", step3);
  EXPECT_NE(step3, std::string::npos) << log_;
  EXPECT_NE(step9, std::string::npos) << log_;
  EXPECT_EQ(log_.find("round: step 6\n"), std::string::npos) << log_;
  for (int h = 0; h < 18; ++h) {
    const HoleInfo& hole = g_pGameState->m_aHole[h];
    EXPECT_EQ(hole.m_ucPin, saved[h].m_ucPin) << h;
    EXPECT_EQ(hole.m_ucWindSpeed, saved[h].m_ucWindSpeed) << h;
    EXPECT_EQ(hole.m_fWindDir, saved[h].m_fWindDir) << h;
    EXPECT_EQ(hole.m_nWeather, saved[h].m_nWeather) << h;
  }
  EXPECT_FALSE(g_pGameState->HasSuspendedRound(0, GAMEMODE_STROKE));
}

// A resumed round that reaches aiming with the fire ball (item 48): the load list made the round's
// effects, and the aim set-up started the ball's fire; the stock ball has none, both have the trail.
TEST_F(RoundScene, AimingWithTheFireBallStartsItsFire) {
  for (int run = 0; run < 2; ++run) {
    const int ballItem = run == 0 ? 48 : demo::kDemoBallItem;
    bool fireShown = false, trailMade = false;
    inspect_ = [&] {
      ASSERT_NE(g_pGameMain, nullptr);
      CEffectMgr* effects = g_pGameMain->m_pEffectMgr;
      ASSERT_NE(effects, nullptr);
      const CEFBaseCore* fire = effects->GetSlot(EFSLOT_BALL);
      fireShown = fire != nullptr && fire->m_nTypeId == 16 && fire->IsVisible();
      trailMade = effects->GetBallLine() != nullptr;
    };
    Run(
        nullptr,
        [&](CGameState& state) {
          SetUpStrokePlay(state);
          state.m_aPlayer[0].m_asItem[1] = static_cast<std::int16_t>(ballItem);
          state.SuspendRound();
          state.m_aPlayer[0].m_asItem[1] = static_cast<std::int16_t>(ballItem);
          state.m_Round.m_ucResume = 1;
        },
        160);
    inspect_ = nullptr;
    EXPECT_NE(log_.find("round: step 9\n"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
    EXPECT_EQ(fireShown, run == 0) << ballItem;
    EXPECT_TRUE(trailMade) << ballItem;
  }
}

}  // namespace
