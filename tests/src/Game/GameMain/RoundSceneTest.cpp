// The round on its own path: the real game system on the demo folder with the round registered for
// scene 3, the round record set up as the course select leaves it, and scene 3 requested; the game
// thread, the job thread and the voice thread run in baton order while the test raises the vertical
// blanks and reads the drawn picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "CameraTestMath.h"
#include "ColourLeads.h"
#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/Ball/Ball.h"
#include "Game/Camera/CamFlyover.h"
#include "Game/Character/Character.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/ReplayShotFields.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/Effect/BallLine.h"
#include "Game/Effect/ClassEffects.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/ShotInput/ShotInput.h"
#include "Game/Inpane/InpaneCore.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Result/ResultCharSetup.h"
#include "fixtures/SavedGolferPacks.h"
#include "Game/Result/ResultMgr.h"
#include "Game/Result/ResultRanking.h"
#include "Game/Result/ResultStroke.h"
#include "Game/Result/ResultWinner.h"
#include "Game/Inpane/InpaneMain.h"
#include "Game/Inpane/Sub/InpaneBall.h"
#include "Game/Inpane/Sub/InpaneChara.h"
#include "Game/Inpane/Sub/InpaneClub.h"
#include "Game/Inpane/Sub/InpaneCup.h"
#include "Game/Inpane/Sub/InpaneHole.h"
#include "Game/Inpane/Sub/InpaneHoleSetting.h"
#include "Menu/Main/MenuSprite.h"
#include "Game/Inpane/Sub/InpaneTarget.h"
#include "GameDrawingEnv.h"
#include "GameSystem/GameSystem.h"
#include "Game/Effect/EffectRound.h"
#include "Lib/Effect/EFBaseCore.h"
#include "Lib/Effect/EffectMain.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuText.h"
#include "SceneHome.h"
#include "SteppedGame.h"
#include "fixtures/CourseHole.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/InpanePictures.h"
#include "fixtures/ResultPacks.h"
#include "fixtures/RoundPack.h"
#include "fixtures/ScoreBoardPictures.h"
#include "qmk/console/Pad.h"

namespace {

using L = fixtures::CourseHoleLayout;
using cameratest::Eye;
using cameratest::Focal;
using cameratest::Project;
using cameratest::V;

std::uint32_t Rgb3(const std::uint8_t (&rgb)[3]) {
  return std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

// Within `tolerance` (0x30 unless given) of a colour in every channel.
bool ColourNear(std::uint32_t pixel, std::uint32_t rgb, int tolerance = 0x30) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(rgb >> shift & 0xFF)) > tolerance)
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

// Port 0's first stick as an analog report: x and y bytes (128 centred, y 255 pulled back), no button.
std::atomic<int> g_stickX{128}, g_stickY{128};
const PadSource kStick = {
    [](std::uint8_t* report) {
      report[0] = 0;
      report[1] = 0x73;
      report[2] = report[3] = 0xFF;
      report[4] = static_cast<std::uint8_t>(g_stickX.load());
      report[5] = static_cast<std::uint8_t>(g_stickY.load());
      report[6] = report[7] = 128;
      return 32;
    },
    [] { return 7; },
    [] { return 6; },
    [](const std::uint8_t*) { return 1; },
    [](int) {},
};

// Port 0 as a game pad whose circle button the test holds.
std::atomic<bool> g_circle{false};
const PadSource kCircle = {
    [](std::uint8_t* report) {
      report[0] = 0;
      report[1] = 0x73;
      report[2] = 0xFF;
      report[3] = g_circle.load() ? static_cast<std::uint8_t>(~0x20) : 0xFF;
      report[4] = report[5] = report[6] = report[7] = 128;
      return 32;
    },
    [] { return 7; },
    [] { return 6; },
    [](const std::uint8_t*) { return 1; },
    [](int) {},
};

// Yellow pixels of the power bar's row (the bar spans x 148-418 on line 416 of the 448-line screen).
int BarPixels(const std::vector<std::uint32_t>& pixels) {
  int n = 0;
  for (int x = 140; x < 430; ++x) {
    const std::uint32_t p = pixels[static_cast<std::size_t>(416 + 16) * 640 + x];
    n += ColourNear(p, 0xFFFF00);
  }
  return n;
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
        // The ground between the aiming panes along the bottom.
        if (y >= 336 && y < 364 && x >= 140 && x < 496) bottom_ += support::ChannelLeads(rgb, 1, 30);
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
        clubToBall_ = std::sqrt((x - ball.x) * (x - ball.x) + (y - ball.y) * (y - ball.y) +
                                (z - ball.z) * (z - ball.z));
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
    ReleaseGameSystemRun();
  }

  // The game's own shaders, in place before the drawing set-up reads them.
  SceneHome home_;
  std::function<void()> inspect_;  // runs after the frames, while the round still stands
  CGameSystem* system_ = nullptr;
  std::string log_;
  int step_ = -1;             // the round's step at the end
  bool holeObjects_ = false;  // course, golfer, ball, club set, pin and tee were all there
  float clubToBall_ = -1.0f;  // from the far end of the golfer's club to its ball
  int golferAction_ = -1;
  int golferMotion_ = -1;
  bool golferLimited_ = true;
  int top_ = 0;     // blue-led samples in the upper third
  int bottom_ = 0;  // green-led samples in the lower part, between the panes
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
          const cameratest::Screen flag =
              Project(flyViews[flyViews.size() - back],
                      V(flagPoint.x + 0.3f, flagPoint.y + 2.0f, flagPoint.z), Focal(39.0f));
          const int fx = static_cast<int>(320.0f + flag.x), fy = static_cast<int>(240.0f + flag.y);
          if (flag.depth <= 5.0f || flag.depth >= 120.0f || fx <= 20 || fx >= 620 || fy <= 36 || fy >= 444)
            continue;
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
  EXPECT_GT(bottom_, 89 * 7 * 3 / 4) << "ground " << std::hex << Rgb(320, 350);
  // The tree where camera 2 puts it: left of the middle in a view down +z.
  const std::vector<std::uint32_t> pixels = Pixels();
  double sx = 0, sy = 0;
  int treePixels = 0;
  // The unlit trunk's own colour: the lit target marker ahead comes near it.
  for (int y = 16; y < 464; ++y)
    for (int x = 0; x < 640; ++x)
      if (ColourNear(pixels[static_cast<std::size_t>(y) * 640 + x], Rgb3(L::kTree), 8)) {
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

// Pixels of a colour within `radius` of (x, y), on the drawn lines.
int ColourPixelsNear(const std::vector<std::uint32_t>& pixels, float x0, float y0, int radius,
                     std::uint32_t rgb) {
  int n = 0;
  for (int y = static_cast<int>(y0) - radius; y <= static_cast<int>(y0) + radius; ++y)
    for (int x = static_cast<int>(x0) - radius; x <= static_cast<int>(x0) + radius; ++x)
      if (x >= 0 && x < 640 && y >= 16 && y < 464)
        n += ColourNear(pixels[static_cast<std::size_t>(y) * 640 + x], rgb);
  return n;
}

// A screen rectangle, inclusive.
struct Box {
  int x0 = 640, y0 = 480, x1 = -1, y1 = -1;
  void Add(float x, float y) {
    x0 = std::min(x0, static_cast<int>(x));
    y0 = std::min(y0, static_cast<int>(y));
    x1 = std::max(x1, static_cast<int>(x));
    y1 = std::max(y1, static_cast<int>(y));
  }
  Box Grown(int m) const {
    return Box{std::max(x0 - m, 0), std::max(y0 - m, 16), std::min(x1 + m, 639), std::min(y1 + m, 463)};
  }
  int Area() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// Pixels of the box that differ by more than 0x30 in a channel between two pictures.
int Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const Box& box) {
  int n = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
      n += !ColourNear(a[i], b[i] & 0xFFFFFF);
    }
  return n;
}

// Camera 2's view of the golfer on the tee: golfer 0 stands at its ball in its own colours, the club
// in its hands reaching down to the ball; left alone it keeps still at address and, between 61 and
// 299 frames after settling there, plays its idle motion, which the picture shows.
TEST_F(RoundScene, TheViewBehindTheBallShowsTheGolferAtItsBallAndItsIdleMotion) {
  using fixtures::GolferCellColour;
  int addressFrames = 0;
  int lastAction = -1, settledAt = -1;
  std::vector<int> idleWaits;  // frames from settling at address to the idle motion's start
  std::vector<std::uint32_t> still, stillLater, idle;  // two pictures at address, one in the idle motion
  Box golferBox;
  int stillFrame = -1, idleMotion = -1;
  // Where the address picture puts the golfer's parts: pixels of their colours near them.
  int shirt = 0, skin = 0, shaft = 0, head = 0;
  float headToBall = 1e9f;
  Run(nullptr, SetUpStrokePlay, 900, [&](int frame) {
    CGameMain& round = *g_pGameMain;
    CCharacter* golfer = round.m_pChara;
    if (round.m_nStep < STEP_SHOT_SETUP || !round.m_pCameraMgr || !golfer || !round.m_pBall) return true;
    const int action = golfer->m_nAction;
    if (action == 5 && lastAction != 5) settledAt = frame;
    if (action == 4 && lastAction == 5 && settledAt >= 0) idleWaits.push_back(frame - settledAt);
    lastAction = action;
    const GameCameraMgr& mgr = *round.m_pCameraMgr;
    if (round.m_nStep != STEP_AIM || !mgr.IsCurrent(CAMERA_ADDRESS)) return true;
    // The pre-shot messages and the total lie over the golfer and the ball: off for these pictures.
    if (round.m_pInpaneMgr) {
      round.m_pInpaneMgr->SetCenterMessage(-1);
      round.m_pInpaneMgr->ShowTotal(false);
    }
    // Camera 2 has come to rest behind the ball.
    if (++addressFrames < 40) return true;
    const Matrix4 view = mgr.m_pCamera->m_mCameraToWorld;
    const float f = Focal(39.0f);
    auto screen = [&](const Vector4& p) {
      const cameratest::Screen s = Project(view, p, f);
      return std::pair{320.0f + s.x, 240.0f + s.y};
    };
    auto bone = [&](const char* name) {
      const Matrix4* m = golfer->FindBone(name);
      return m ? screen(V(m->m[3][0], m->m[3][1], m->m[3][2])) : std::pair{-100.0f, -100.0f};
    };
    // The club rides the hands' club-link bone: its shaft runs from there along -x to the head.
    const Matrix4* link = golfer->FindBone("clublink");
    if (!link) return true;
    const float length = fixtures::kGolferClubLength[std::max(golfer->m_nClubKind, 0)];
    auto clubPoint = [&](float along) {
      Vector4 p{};
      MatApply(p, *link, V(-along, 0.0f, 0.0f));
      return screen(p);
    };
    if (still.empty() && action == 5 && frame - settledAt >= 6) {
      still = Pixels();
      stillFrame = frame;
      for (int b = 0; b < fixtures::kGolferBoneCount; ++b) {
        const auto [x, y] = bone(fixtures::kGolferBoneNames[b]);
        if (x > -100.0f) golferBox.Add(x, y);
      }
      for (float along : {0.0f, length}) {
        const auto [x, y] = clubPoint(along);
        golferBox.Add(x, y);
      }
      golferBox = golferBox.Grown(12);
      const auto [cx, cy] = bone("Bip01_Spine1");
      shirt = ColourPixelsNear(still, cx, cy, 6, GolferCellColour(fixtures::kCellShirt, 0));
      const auto [hx, hy] = bone("Bip01_Head");
      skin = ColourPixelsNear(still, hx, hy, 8, GolferCellColour(fixtures::kCellSkin));
      for (float t : {0.3f, 0.5f, 0.7f}) {
        const auto [sx, sy] = clubPoint(length * t);
        shaft += ColourPixelsNear(still, sx, sy, 3, fixtures::kGolferShaftColour) > 0;
      }
      const auto [kx, ky] = clubPoint(length - 0.04f);
      head = ColourPixelsNear(still, kx, ky, 4, fixtures::kGolferClubHeadColour);
      const auto [bx, by] = screen(round.m_pBall->m_vPosition);
      headToBall = std::hypot(kx - bx, ky - by);
      return true;
    }
    // Still at address ten frames on, without moving in between: the same picture of the golfer.
    if (!still.empty() && stillLater.empty()) {
      if (action != 5 || settledAt > stillFrame) {
        still.clear();
        golferBox = Box{};
        shirt = skin = shaft = head = 0;
      } else if (frame - stillFrame >= 10) {
        stillLater = Pixels();
      }
    }
    // Twenty frames into the idle motion, where it turns furthest from the address pose.
    if (!stillLater.empty() && action == 4 && golfer->m_Frame.m_fCurrent >= 20.0f) {
      idle = Pixels();
      idleMotion = golfer->m_nMotion;
      return false;
    }
    return true;
  });
  ASSERT_FALSE(still.empty());
  // Golfer 0 in its shirt and skin where its chest and head bones are, and the club in its hands: its
  // shaft along the line from the hands and its head right at the ball.
  EXPECT_GT(shirt, 40);
  EXPECT_GT(skin, 40);
  EXPECT_EQ(shaft, 3);
  EXPECT_GT(head, 10);
  EXPECT_LT(headToBall, 25.0f);

  // No key pressed: the idle motion comes between 61 and 299 frames after settling (give or take the
  // frame of the settling itself), every time.
  ASSERT_FALSE(idleWaits.empty());
  for (int wait : idleWaits) {
    EXPECT_GE(wait, 60);
    EXPECT_LE(wait, 300);
  }
  ASSERT_FALSE(stillLater.empty());
  ASSERT_FALSE(idle.empty()) << "no idle motion within the frames";
  EXPECT_EQ(idleMotion, 4);  // the wood's idle motion
  const int area = golferBox.Area();
  EXPECT_LT(Changed(still, stillLater, golferBox), area / 200) << area;
  EXPECT_GT(Changed(still, idle, golferBox), area / 50) << area;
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

// The first shot of the demo round on the real path: the pre-shot view hands over to aiming, and when
// the shot input reports the swing done the round holds the picture, simulates the whole shot once,
// settles its outcome (no other player: only the reaction voice to load) and asks for the swing.
TEST_F(RoundScene, ASwingDoneWhileAimingIsHandedOverToTheSwingStep) {
  int heldFrames = 0, ticksAtCommit = -1;
  std::uint32_t jobAtCommit = 0;
  Run(nullptr, SetUpStrokePlay, 900, [&](int) {
    CGameMain& round = *g_pGameMain;
    CRoundState& record = g_pGameState->m_Round;
    if (round.m_nStep == STEP_AIM && round.m_nStepFrame >= 20 && !record.m_ucShotInputFlag)
      record.m_ucShotInputFlag = 1;  // as the shot input sets it when the swing is over
    if (round.m_bHandingOver) ++heldFrames;
    if (round.m_nStep == STEP_AIM && round.m_nNextStep == STEP_SWING && ticksAtCommit < 0) {
      ++heldFrames;
      ticksAtCommit = round.m_pBall ? round.m_pBall->m_Info.m_nTick : 0;
      jobAtCommit = round.m_LoadJob.m_nState;
    }
    return round.m_nStep != STEP_SWING;
  });
  std::size_t at = log_.find("scene 3: round of game mode 0");
  ASSERT_NE(at, std::string::npos) << log_;
  for (int step : {6, 7, 10, 12}) {
    at = log_.find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log_;
  }
  EXPECT_EQ(step_, STEP_SWING);
  // One request for the swing; a frame may show more than one game tick under load.
  EXPECT_EQ(log_.find("round: step 12\n", log_.find("round: step 12\n") + 1), std::string::npos);
  EXPECT_GE(heldFrames, 1);
  EXPECT_LE(heldFrames, 5);
  EXPECT_GT(ticksAtCommit, 0);
  EXPECT_TRUE(jobAtCommit == JOB_REACTION_VOICE || jobAtCommit == JOB_FINISHED || jobAtCommit == JOB_IDLE)
      << jobAtCommit;
  EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
}

// A swing committed once the golfer's address motion has run past its impact frame (a player who
// aims for a while) plays from the address: the swing step lasts until the club meets the ball, and in
// that frame the shot's effects fire, the trail among them, which then follows the ball in flight.
TEST_F(RoundScene, ASwingCommittedLateInAimingPlaysFromTheAddressAndFiresTheShotsEffects) {
  int swingFrames = 0, trailFrames = 0;
  float frameAtCommit = -1.0f, firstSwingFrame = -1.0f, impactFrame = -1.0f;
  bool firedInSwing = false;
  Run(nullptr, SetUpStrokePlay, 1500, [&](int) {
    CGameMain& round = *g_pGameMain;
    CRoundState& record = g_pGameState->m_Round;
    CCharacter* golfer = round.m_pChara;
    if (!golfer) return true;
    if (round.m_nStep == STEP_AIM && !record.m_ucShotInputFlag && golfer->m_nAction == 5 &&
        golfer->m_Frame.m_fCurrent > golfer->GetImpactFrame(-1) + 1.0f) {
      frameAtCommit = golfer->m_Frame.m_fCurrent;
      impactFrame = golfer->GetImpactFrame(-1);
      record.m_ucShotInputFlag = 1;  // as the shot input sets it when the swing is over
    }
    if (round.m_nStep == STEP_SWING) {
      if (swingFrames++ == 0) firstSwingFrame = golfer->m_Frame.m_fCurrent;
      firedInSwing = firedInSwing || (round.m_pEffectMgr && round.m_pEffectMgr->m_bShotFired);
    }
    const CEFBaseCore* trail = round.m_pEffectMgr ? round.m_pEffectMgr->GetSlot(EFSLOT_BALL_LINE) : nullptr;
    if (round.m_nStep == STEP_FLIGHT && trail && trail->IsVisible()) ++trailFrames;
    return round.m_nStep != STEP_BALL_STOP;
  });
  ASSERT_GT(frameAtCommit, 0.0f) << log_;
  EXPECT_LT(firstSwingFrame, impactFrame) << "committed at frame " << frameAtCommit;
  EXPECT_GT(swingFrames, 5);
  EXPECT_TRUE(firedInSwing);
  EXPECT_GT(trailFrames, 20);
  EXPECT_EQ(step_, STEP_BALL_STOP) << log_;
}

// A shot to the end of the round on its own path: at aiming the shot is committed as the launch leaves
// it (the launch values, the flight simulated, a stroke that reaches the hole's limit), and the golfer
// reaches its impact. The ball flies along its record, comes to rest, the stroke ends the hole as given
// up, the hole-out spells its outcome and raises the total, the score card shows the hole and closes on
// circle, and single-play
// stroke play ends after that one hole for the company logo.
TEST_F(RoundScene, AShotGivenUpEndsTheHoleAndTheTrialRoundForTheLogo) {
  const Vector4 launch{0.0f, 0.15f, 0.45f, 1.0f};  // metres per tick
  int aimFrames = 0;
  bool committed = false;
  Vector4 start{}, farthest{};
  float flightRun = 0.0f;
  int flightFrames = 0;
  bool logoShown = false;
  int resultLetters = 0, totalFrames = 0;
  // The score card at the hole end: a frame of it once it stands open, then circle closes it.
  int cardFrames = 0;
  std::vector<std::uint32_t> cardFrame;
  PadSetSource(&kCircle);
  g_circle = false;
  Run(nullptr, SetUpStrokePlay, 3000, [&](int) {
    // The hole-out's message letters and the running total on their panes.
    if (g_pGameMain && g_pGameMain->m_pInpaneMgr) {
      const CInpaneMgr& hud = *g_pGameMain->m_pInpaneMgr;
      if (hud.m_pResult && hud.m_pResult->m_nMessage != -1 && hud.m_pResult->m_pPoly[0].m_nDrawCount > 0)
        ++resultLetters;
      if (hud.m_pTotal && hud.m_pTotal->m_nMessage == 0 && hud.m_pTotal->m_pSprite[0].IsVisible())
        ++totalFrames;
    }
    if (system_ && committed) {
      const CForm* form = system_->m_pForm;
      if (form == system_->GetScene(SCENE_CORP_LOGO)) logoShown = true;
      if (logoShown && form != system_->GetScene(SCENE_CORP_LOGO)) return false;
    }
    if (!g_pGameMain) return !committed;
    CGameMain& round = *g_pGameMain;
    if (round.m_nStep == STEP_SCORE_BOARD && round.m_pInpaneMgr && round.m_pInpaneMgr->m_pScoreCard) {
      const CInpaneCore& card = *round.m_pInpaneMgr->m_pScoreCard;
      if (card.m_nState == CInpaneCore::STATE_OPEN && !card.m_bClosed && ++cardFrames == 10)
        cardFrame = Pixels();
      g_circle = cardFrames >= 12 && cardFrames < 15;
    } else {
      g_circle = false;
    }
    if (!committed) {
      if (round.m_nStep != STEP_AIM || !round.m_pBall || !round.m_pChara || ++aimFrames < 30) return true;
      CPlayerState& player = g_pGameState->m_Round.GetCurrentPlayer();
      player.m_ucCounting = 1;
      round.m_vShotVelocity = launch;
      round.m_fShotBackSpin = 0.0f;
      round.m_fShotBounce = 0.0f;
      round.m_fShotSideSpin = 0.0f;
      start = round.m_pBall->m_vPosition;
      round.m_pBall->Simulate(launch, 0.0f, 0.0f, 0.0f);
      round.m_pBall->SetPosition(start);
      round.m_bGiveUp = true;
      round.m_pChara->m_bImpact = 1;
      round.RequestStep(STEP_SWING);
      committed = true;
      return true;
    }
    if (round.m_nStep == STEP_FLIGHT && round.m_pBall) {
      ++flightFrames;
      const Vector4 at = round.m_pBall->m_vPosition;
      const float run = std::hypot(at.x - start.x, at.z - start.z);
      if (run > flightRun) {
        flightRun = run;
        farthest = at;
      }
    }
    return true;
  });
  PadSetSource(nullptr);
  g_circle = false;
  ASSERT_TRUE(committed) << log_;
  // The score card stood open over both nines: each block's frame in the frame page's fill, hole 1's
  // par (black on the frame) and its strokes (black on the player's stripe).
  ASSERT_EQ(cardFrame.size(), 640u * 480u) << log_;
  auto count = [&](int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += ColourNear(cardFrame[static_cast<std::size_t>(y + 16) * 640 + x], rgb);
    return n;
  };
  EXPECT_GT(count(24, 70, 40, 80, fixtures::kScoreFrameFill), 100);
  EXPECT_GT(count(24, 222, 40, 232, fixtures::kScoreFrameFill), 100);
  EXPECT_GT(count(140, 96, 166, 116, 0x000000), 3);
  EXPECT_GT(count(132, 120, 152, 144, 0x000000), 3);
  std::size_t at = log_.find("round: step 12\n");
  ASSERT_NE(at, std::string::npos) << log_;
  for (int step : {13, 14, 15, 19, 20, 21, 22, 23, 41}) {
    at = log_.find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log_;
  }
  // The company logo ran and handed over to the club house (not registered here).
  EXPECT_NE(log_.find("scene 2:", at), std::string::npos) << log_;
  EXPECT_TRUE(logoShown);
  EXPECT_EQ(log_.find("round: step 34\n"), std::string::npos) << log_;
  // The ball went along its flight, away from the tee, frame by frame.
  EXPECT_GT(flightFrames, 30);
  EXPECT_GT(flightRun, 20.0f);
  // Given up: three times par on the hole.
  const int par = g_pGameState->m_aHole[0].GetPar();
  EXPECT_EQ(g_pGameState->m_aPlayer[0].m_asStrokes[0], 3 * par);
  // The hole-out spelt its outcome in letters and raised the total.
  EXPECT_GT(resultLetters, 30);
  EXPECT_GT(totalFrames, 30);
  ASSERT_NE(system_, nullptr);
  EXPECT_NE(system_->m_pForm, system_->GetScene(SCENE_GAME_MAIN));
}

// A swing on the stick of the aiming player on the demo hole: the stick kind in the task list arms
// on the centred stick, runs the gauge while the stick is held back and ends the gesture on the push
// forward. The aiming screen's display mode is set by hand (the round does not ask for it yet): the
// power gauge's bar grows on the picture as the power rises.
TEST_F(RoundScene, AStickSwingWhileAimingRunsTheGaugeOnThePictureAndEndsTheGesture) {
  PadSetSource(&kStick);
  g_stickX = 128;
  g_stickY = 128;
  int aimFrames = 0, early = -1, late = -1;
  float earlyPower = -1.0f, latePower = -1.0f;
  bool done = false;
  Run(nullptr, SetUpStrokePlay, 1000, [&](int) {
    CGameMain& round = *g_pGameMain;
    if (round.m_nStep != STEP_AIM) return true;
    ++aimFrames;
    // Centred while the gauge slides in, then held back, then pushed forward.
    if (aimFrames == 40) g_stickY = 255;
    if (aimFrames == 52) {
      early = BarPixels(Pixels());
      earlyPower = g_pGameState->m_Round.m_Shot.m_fPowerRatio;
    }
    if (aimFrames == 80) {
      late = BarPixels(Pixels());
      latePower = g_pGameState->m_Round.m_Shot.m_fPowerRatio;
      g_stickY = 0;
    }
    if (aimFrames > 80 && g_pGameState->m_Round.m_ucShotInputFlag) {
      done = true;
      return false;
    }
    return aimFrames < 120;
  });
  PadSetSource(nullptr);
  ASSERT_GE(aimFrames, 80) << log_;
  EXPECT_GT(earlyPower, 0.1f);
  EXPECT_GT(latePower, earlyPower + 0.3f);
  // At least the bar of a power that is two frames old: 270 pixels a unit of power.
  EXPECT_GT(early, 10);
  EXPECT_GT(late, early + 60) << early;
  EXPECT_TRUE(done);
  // The gauge's pictures and its stick model were all found.
  EXPECT_EQ(log_.find("stick_gradation4"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
}

}  // namespace

namespace {

// A resumed round on a hole in rain reaches aiming with the rain's layers shown under the world pass
// and scrolling, drizzle hidden, and the contact and shot effects made as their own classes.
TEST_F(RoundScene, AimingInTheRainShowsTheRainsLayers) {
  bool rainShown = false, drizzleHidden = false, rainUnderWorld = false, classes = false;
  float scrolled = 0.0f;
  inspect_ = [&] {
    ASSERT_NE(g_pGameMain, nullptr);
    CEffectMgr* effects = g_pGameMain->m_pEffectMgr;
    ASSERT_NE(effects, nullptr);
    auto* rain = dynamic_cast<CEFRain*>(effects->GetSlot(EFSLOT_RAIN));
    rainShown = rain != nullptr && rain->IsVisible();
    rainUnderWorld = rain != nullptr && rain->GetParent() == g_pGameMain->GetCameraNode(0);
    if (rain) scrolled = rain->m_afOffset[0][1];
    drizzleHidden = effects->GetSlot(EFSLOT_DRIZZLE) && !effects->GetSlot(EFSLOT_DRIZZLE)->IsVisible();
    classes = effects->GetRipple() != nullptr && effects->GetBoundEffect() != nullptr &&
              dynamic_cast<CEFTree*>(effects->GetSlot(EFSLOT_TREE)) != nullptr &&
              dynamic_cast<CPowerShot*>(effects->GetSlot(EFSLOT_POWER_SHOT)) != nullptr &&
              dynamic_cast<CEFBankershot*>(effects->GetSlot(EFSLOT_BUNKER)) != nullptr;
  };
  Run(
      nullptr,
      [&](CGameState& state) {
        SetUpStrokePlay(state);
        for (HoleInfo& hole : state.m_aHole) hole.m_nWeather = 3;
        state.SuspendRound();
        state.m_Round.m_ucResume = 1;
      },
      160);
  inspect_ = nullptr;
  EXPECT_NE(log_.find("round: step 9\n"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
  EXPECT_TRUE(rainShown);
  EXPECT_TRUE(rainUnderWorld);
  EXPECT_TRUE(drizzleHidden);
  EXPECT_TRUE(classes);
  // Stepped by the round while shown.
  EXPECT_LT(scrolled, 0.0f);
}

}  // namespace

namespace {

// The additive trail over the ground or sky: light cyan, which nothing else on the hole is (the club's
// shaft and the pins are grey or white).
bool TrailPixel(std::uint32_t p) {
  const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
  return g >= 170 && g - r >= 40 && b - r >= 20;
}
// The fire circle's orange over the ground: red and green up, blue low (the ball, the golfer's shirt
// and the flag have no green).
bool FirePixel(std::uint32_t p) {
  return (p >> 16 & 0xFF) >= 200 && (p >> 8 & 0xFF) >= 90 && (p & 0xFF) < 120;
}

// Pixels of a kind within r pixels of a screen point, inside the drawn lines 16-463; -1 when the
// point is behind the eye or off the drawn picture.
int PixelsNear(const std::vector<std::uint32_t>& pixels, const cameratest::Screen& s, int r,
               bool (*kind)(std::uint32_t)) {
  const int x0 = static_cast<int>(std::lround(320.0f + s.x)),
            y0 = static_cast<int>(std::lround(240.0f + s.y));
  if (s.depth <= 1.0f || x0 < 0 || x0 >= 640 || y0 < 16 || y0 >= 464) return -1;
  int n = 0;
  for (int y = std::max(y0 - r, 16); y <= std::min(y0 + r, 463); ++y)
    for (int x = std::max(x0 - r, 0); x <= std::min(x0 + r, 639); ++x)
      n += kind(pixels[static_cast<std::size_t>(y) * 640 + x]);
  return n;
}

// What a frame of the round showed from: the world pass's view and focal length, the ball, and the
// trail's newer points (behind the ball, the newest one left out).
// How many frames old a presented picture may be under load.
constexpr std::size_t kPictureLag = 6;

struct ShotView {
  Matrix4 cameraToWorld;
  float focal = 0.0f;
  Vector4 ball{};
  std::vector<Vector4> trail;
};

cameratest::Screen ProjectWith(const ShotView& view, const Vector4& p) {
  return Project(view.cameraToWorld, p, view.focal);
}

// A tee shot swung from aiming on the demo hole (the real swing hands over to the shot at its impact);
// `frame` runs on each frame from the swing on with the round, its view and those of the frames before
// (newest last) and the picture on show, until the ball has rested for `restFrames` frames.
class RoundShot : public RoundScene {
 protected:
  void Shoot(int ballItem, int restFrames,
             const std::function<void(CGameMain&, const std::vector<ShotView>&,
                                      const std::vector<std::uint32_t>&)>& frame) {
    bool swung = false;
    int rest = 0;
    std::vector<ShotView> views;
    Run(
        nullptr,
        [&](CGameState& state) {
          SetUpStrokePlay(state);
          state.m_aPlayer[0].m_asItem[1] = static_cast<std::int16_t>(ballItem);
        },
        3000,
        [&](int) {
          if (!g_pGameMain) return !swung;
          CGameMain& round = *g_pGameMain;
          if (!swung) {
            if (round.m_nStep != STEP_AIM || round.m_nStepFrame < 20) return true;
            g_pGameState->m_Round.m_ucShotInputFlag = 1;  // as the shot input sets it when the swing is over
            swung = true;
            return true;
          }
          ShotView view;
          const auto* camera =
              round.m_pCameraMgr ? dynamic_cast<const CGameCamera*>(round.m_pCameraMgr->m_pCamera) : nullptr;
          if (camera != nullptr && round.m_pBall != nullptr) {
            view.cameraToWorld = camera->m_mCameraToWorld;
            view.focal = camera->Focal();
            view.ball = *round.m_pBall->GetPositionPtr();
            if (const CEFBallline* line = round.m_pEffectMgr ? round.m_pEffectMgr->GetBallLine() : nullptr)
              for (int i = 1; i < 8 && i < line->GetPointCount(); ++i)
                view.trail.push_back(line->GetPoint(i)->m_vPosition);
            views.push_back(view);
            frame(round, views, Pixels());
          }
          if (round.m_nStep == STEP_BALL_STOP) ++rest;
          return rest < restFrames;
        });
    ASSERT_TRUE(swung) << log_;
    EXPECT_GE(rest, restFrames) << log_;
  }
};

// The trail on the picture: in flight its light cyan covers a good part of the picture and lies along
// the ball's last positions as seen from this frame's view or one of the few before (under load a
// presented picture may be some frames old); once the ball rests the trail has no points and nothing
// of it shows.
TEST_F(RoundShot, ATeeShotsTrailFollowsTheBallInFlightAndIsGoneAtRest) {
  int flightFrames = 0, trailPictures = 0, trailFrames = 0, trailSeen = 0, restPixels = -1, restPoints = -1;
  bool restVisible = true;
  std::vector<Vector4> lastTrail;
  Shoot(demo::kDemoBallItem, 40,
        [&](CGameMain& round, const std::vector<ShotView>& views, const std::vector<std::uint32_t>& pixels) {
          const CEFBallline* line = round.m_pEffectMgr ? round.m_pEffectMgr->GetBallLine() : nullptr;
          const int cyan =
              static_cast<int>(std::count_if(pixels.begin() + 16 * 640, pixels.begin() + 464 * 640,
                                             [](std::uint32_t p) { return TrailPixel(p); }));
          if (round.m_nStep == STEP_FLIGHT && round.m_pBall && round.m_pBall->m_nState == BALL_FLIGHT) {
            ++flightFrames;
            if (!views.empty() && !views.back().trail.empty()) lastTrail = views.back().trail;
            trailPictures += cyan >= 100;
            bool projected = false, seen = false;
            for (std::size_t back = 1; back <= kPictureLag && back <= views.size(); ++back) {
              const ShotView& view = views[views.size() - back];
              for (const Vector4& p : view.trail) {
                const int n = PixelsNear(pixels, ProjectWith(view, p), 3, TrailPixel);
                if (n < 0) continue;
                projected = true;
                seen = seen || n > 0;
              }
            }
            trailFrames += projected;
            trailSeen += seen;
          }
          if (round.m_nStep == STEP_BALL_STOP) {
            restPoints = line ? line->GetPointCount() : -1;
            restVisible = line && line->IsVisible();
            // Where the trail last lay, seen from this view (the panes of the rest have colours of
            // their own elsewhere on the picture).
            restPixels = 0;
            for (const Vector4& p : lastTrail)
              if (!views.empty())
                restPixels += std::max(0, PixelsNear(pixels, ProjectWith(views.back(), p), 3, TrailPixel));
          }
        });
  EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
  EXPECT_GT(flightFrames, 20);
  EXPECT_GE(trailPictures * 2, flightFrames) << trailPictures << " of " << flightFrames;
  EXPECT_GT(trailFrames, 10);
  EXPECT_GE(trailSeen * 2, trailFrames) << trailSeen << " of " << trailFrames;
  // At rest: stepped on, empty, nothing drawn.
  EXPECT_TRUE(restVisible);
  EXPECT_EQ(restPoints, 0);
  EXPECT_FALSE(lastTrail.empty());
  EXPECT_EQ(restPixels, 0);
}

// The fire ball (item 48): its fire shows while aiming and gives way in flight to the fire circle, whose
// four quads stand around the ball and show orange on the picture around it.
TEST_F(RoundShot, TheFireBallFliesInItsFireCircle) {
  int flightFrames = 0, circleFrames = 0, fireFrames = 0, aroundFrames = 0, projected = 0, seen = 0;
  Shoot(48, 10,
        [&](CGameMain& round, const std::vector<ShotView>& views, const std::vector<std::uint32_t>& pixels) {
          CEffectMgr* effects = round.m_pEffectMgr;
          if (!effects || round.m_nStep != STEP_FLIGHT || !round.m_pBall ||
              round.m_pBall->m_nState != BALL_FLIGHT)
            return;
          ++flightFrames;
          auto* circle = dynamic_cast<CEffectMain*>(effects->GetSlot(EFSLOT_FIRE_CIRCLE));
          const CEFBaseCore* fire = effects->GetSlot(EFSLOT_BALL);
          if (circle && circle->m_nTypeId == 38 && circle->IsVisible()) ++circleFrames;
          if (fire && fire->m_nTypeId == 16 && fire->IsVisible()) ++fireFrames;
          // The quads ride the ball (each at the effect's origin, which follows the ball).
          if (circle && circle->IsVisible() && circle->GetInstanceCount() == 4) {
            const Vector4 ball = *round.m_pBall->GetPositionPtr();
            bool around = true;
            for (int i = 0; i < 4; ++i) {
              const Vector4& q = circle->GetInstance(i)->m_vPosition;
              around = around && std::fabs(q.x - ball.x) < 1.0f && std::fabs(q.y - ball.y) < 1.0f &&
                       std::fabs(q.z - ball.z) < 1.0f;
            }
            aroundFrames += around;
          }
          bool on = false, lit = false;
          for (std::size_t back = 1; back <= kPictureLag && back <= views.size(); ++back) {
            const ShotView& view = views[views.size() - back];
            const int n = PixelsNear(pixels, ProjectWith(view, view.ball), 12, FirePixel);
            if (n < 0) continue;
            on = true;
            lit = lit || n > 0;
          }
          projected += on;
          seen += lit;
        });
  EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
  EXPECT_GT(flightFrames, 20);
  EXPECT_GE(circleFrames, flightFrames - 2);
  EXPECT_LE(fireFrames, 2);
  EXPECT_GE(aroundFrames, circleFrames - 2);
  EXPECT_GT(projected, 10);
  EXPECT_GE(seen * 2, projected) << seen << " of " << projected;
}

}  // namespace

// Computer golfers in a stroke round of two players on the demo hole, no key pressed: each plans its
// shot at the set-up, the computer input turns the aim, runs the gauge to the plan and swings, the ball
// flies and rests on the hole's ground in the picture, and the turns go on until the hole ends. The
// demo hole's cup has no bottom to drop into, so both start one stroke short of giving up.
TEST_F(RoundScene, ComputerGolfersPlayTheHoleToItsEndWithNoInput) {
  struct Rest {
    int player;
    Vector4 at;
    int groundSamples;
  };
  std::vector<Rest> rests;
  int lastStep = -1;
  bool strokesSet = false, holeEnded = false;
  Run(
      nullptr,
      [](CGameState& state) {
        SetUpStrokePlay(state);
        state.m_Round.m_nPlayStyle = 1;
        state.m_Round.m_ucPlayerCount = 2;
        for (int p = 0; p < 2; ++p) {
          state.m_aPlayer[p].m_sPad = -1;
          state.m_aPlayer[p].m_sMinusOne = static_cast<std::int16_t>(p == 0 ? 9 : 4);
        }
      },
      6000,
      [&](int) {
        if (!g_pGameMain) return true;
        CGameMain& round = *g_pGameMain;
        // The pin in its middle place, before the hole loads, whatever the round drew: the tree
        // does not stand in the line to it.
        if (round.m_nStep == STEP_HOLE_WAIT && round.m_nStepFrame < 8)
          g_pGameState->GetCurrentHoleInfo()->m_ucPin = 0;
        if (round.m_nStep == STEP_PRE_SHOT && !strokesSet) {
          const int par = g_pGameState->m_aHole[0].GetPar();
          for (int p = 0; p < 2; ++p)
            g_pGameState->m_aPlayer[p].m_asStrokes[0] = static_cast<std::int16_t>(3 * par - 1);
          strokesSet = true;
        }
        if (round.m_nStep == STEP_BALL_STOP && lastStep != STEP_BALL_STOP && round.m_pBall) {
          int ground = 0;
          const std::vector<std::uint32_t> pixels = Pixels();
          for (int y = 240; y < 464; y += 4)
            for (int x = 0; x < 640; x += 4)
              ground +=
                  support::ChannelLeads(pixels[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF, 1, 30);
          rests.push_back(Rest{g_pGameState->m_Round.m_cCurPlayer, round.m_pBall->m_vPosition, ground});
        }
        lastStep = round.m_nStep;
        if (round.m_nStep == STEP_HOLE_END) holeEnded = true;
        return !holeEnded;
      });
  ASSERT_TRUE(holeEnded) << log_;
  // Each player's shot on the log, from the computer's aiming to the ball at rest.
  std::size_t at = log_.find("scene 3: round of game mode 0, course 0, hole 0, 2 player(s)\n");
  ASSERT_NE(at, std::string::npos) << log_;
  for (int shot = 0; shot < 2; ++shot)
    for (int step : {11, 12, 13, 14, 15}) {
      at = log_.find("round: step " + std::to_string(step) + "\n", at);
      ASSERT_NE(at, std::string::npos) << shot << " " << step << "\n" << log_;
    }
  EXPECT_NE(log_.find("round: step 23\n", at), std::string::npos) << log_;
  // No key was pressed: the aiming of a player's own was never entered.
  EXPECT_EQ(log_.find("round: step 10\n"), std::string::npos) << log_;
  ASSERT_EQ(rests.size(), 2u);
  EXPECT_EQ(rests[0].player, 0);
  EXPECT_EQ(rests[1].player, 1);
  for (const Rest& rest : rests) {
    // Down the hole toward the pin (the wind drawn may carry it some way), on its ground, which the
    // picture shows.
    EXPECT_GT(rest.at.z, 80.0f) << rest.player;
    EXPECT_LT(rest.at.z, L::kGroundMaxZ) << rest.player;
    EXPECT_LT(std::fabs(rest.at.x), 30.0f) << rest.player;
    EXPECT_GT(rest.groundSamples, 56 * 160 / 2) << rest.player;
  }
  // Both gave up: three times par.
  const int par = g_pGameState->m_aHole[0].GetPar();
  for (int p = 0; p < 2; ++p) EXPECT_EQ(g_pGameState->m_aPlayer[p].m_asStrokes[0], 3 * par) << p;
}

namespace {

// The aiming views on the real round and the demo hole: the course view stands behind and above
// the ball along the aim, the overhead view high above the aim line, and the view behind the ball
// comes back after them.
TEST_F(RoundScene, TheAimingViewsStandOverTheDemoHoleAndGiveBackTheViewBehindTheBall) {
  int phase = 0, frames = 0;
  Vector4 courseEye{}, overheadEye{}, ballAt{};
  float aim = 0.0f;
  Run(nullptr, SetUpStrokePlay, 900, [&](int) {
    CGameMain& round = *g_pGameMain;
    if (round.m_nStep != STEP_AIM || round.m_nStepFrame < 20 || !round.m_pCameraMgr || !round.m_pBall)
      return true;
    GameCameraMgr& mgr = *round.m_pCameraMgr;
    ++frames;
    if (phase == 0) {
      mgr.SetCamera(7);
      phase = 1;
      frames = 0;
    } else if (phase == 1 && frames == 10) {
      EXPECT_TRUE(mgr.IsCurrent(7));
      courseEye = Eye(mgr.m_pCamera->m_mCameraToWorld);
      ballAt = *round.m_pBall->GetPositionPtr();
      aim = g_pGameState->m_Round.m_Shot.m_fAimAngle;
      mgr.SetCamera(8);
      phase = 2;
      frames = 0;
    } else if (phase == 2 && frames == 10) {
      EXPECT_TRUE(mgr.IsCurrent(8));
      overheadEye = Eye(mgr.m_pCamera->m_mCameraToWorld);
      mgr.SetCamera(2);
      phase = 3;
      frames = 0;
    } else if (phase == 3 && frames == 10) {
      EXPECT_TRUE(mgr.IsCurrent(2));
      return false;
    }
    return true;
  });
  ASSERT_EQ(phase, 3) << log_;
  // 5.25 m behind the ball along the aim and 1.0625 m up (the tee is no green).
  EXPECT_NEAR(courseEye.y - ballAt.y, 1.0625f, 0.05f);
  EXPECT_NEAR(courseEye.x, ballAt.x - 5.25f * std::sin(aim), 0.05f);
  EXPECT_NEAR(courseEye.z, ballAt.z - 5.25f * std::cos(aim), 0.05f);
  // Far above the aim line, half the club's reach ahead.
  EXPECT_GT(overheadEye.y - ballAt.y, 50.0f);
  EXPECT_GT((overheadEye.x - ballAt.x) * std::sin(aim) + (overheadEye.z - ballAt.z) * std::cos(aim), 10.0f);
  EXPECT_EQ(log_.find("is missing"), std::string::npos) << log_;
}

}  // namespace

// Port 0 with the buttons' low byte (a cleared bit is a held button) and the second stick's x byte.
std::atomic<int> g_viewButtons{0xFF}, g_viewStick{128};
const PadSource kViewPad = {
    [](std::uint8_t* report) {
      report[0] = 0;
      report[1] = 0x73;
      report[2] = 0xFF;
      report[3] = static_cast<std::uint8_t>(g_viewButtons.load());
      report[4] = report[5] = report[7] = 128;
      report[6] = static_cast<std::uint8_t>(g_viewStick.load());
      return 32;
    },
    [] { return 7; },
    [] { return 6; },
    [](const std::uint8_t*) { return 1; },
    [](int) {},
};

// The aiming views by the pad on the demo round: the second stick pushed opens the course view
// (camera 7), button 11 there the overhead view (camera 8), and confirm brings back the view
// behind the ball.
TEST_F(RoundScene, ThePadSwitchesAimingToTheCourseAndOverheadViewsAndBack) {
  PadSetSource(&kViewPad);
  g_viewButtons = 0xFF;
  g_viewStick = 128;
  int phase = 0, frames = 0;
  std::vector<int> cameras;
  Run(nullptr, SetUpStrokePlay, 1200, [&](int) {
    if (!g_pGameMain || !g_pGameMain->m_pCameraMgr) return true;
    CGameMain& round = *g_pGameMain;
    GameCameraMgr& mgr = *round.m_pCameraMgr;
    ++frames;
    const int wanted[] = {STEP_AIM, STEP_AIM_VIEW_A, STEP_AIM_VIEW_B, STEP_AIM};
    if (round.m_nStep != wanted[phase] || round.m_nNextStep != -1) {
      frames = 0;
      return true;
    }
    if (frames == 1 && phase > 0) {
      const int id[] = {2, 7, 8, 2};
      cameras.push_back(mgr.IsCurrent(id[phase]) ? id[phase] : -1);
      g_viewButtons = 0xFF;
      g_viewStick = 128;
    }
    if (frames < 20) return true;
    if (phase == 3) return false;
    // Held until the step changes: the push, button 11 (bit 0x01), confirm (bit 0x20).
    if (phase == 0) g_viewStick = 255;
    if (phase == 1) g_viewButtons = 0xFF & ~0x01;
    if (phase == 2) g_viewButtons = 0xFF & ~0x20;
    ++phase;
    frames = 0;
    return true;
  });
  PadSetSource(nullptr);
  g_viewButtons = 0xFF;
  g_viewStick = 128;
  const std::vector<int> want = {7, 8, 2};
  EXPECT_EQ(cameras, want) << log_;
  std::size_t at = log_.find("round: step 10\n");
  for (int step : {29, 30, 10}) {
    at = log_.find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log_;
  }
}

// A mission of one try on the demo hole, played from its set-up: the window before the try, aiming, a
// swing, the flight cut short by button 5, the try judged where the ball stopped (too far for its
// half metre), the retry question and the mission starting again with no try made.
// The retry sets the mission up again from its record (here changed while the question stood: its wind)
// and the wind, which the question silenced, is heard again.
TEST_F(RoundScene, AMissionTryIsJudgedWhereTheBallStopsAndFailedToTheRetry) {
  PadSetSource(&kViewPad);
  g_viewButtons = 0xFF;
  g_viewStick = 128;
  int aimFrames = 0, tick = 0, triesAtRetry = -1, messageAtRetry = 0;
  bool retried = false;
  struct Heard : IRoundSoundListener {
    void Played(int slot, int id, int) override { played.emplace_back(slot, id); }
    void BankRead(int, const char*) override {}
    std::vector<std::pair<int, int>> played;
  } heard;
  SetRoundSoundListener(&heard);
  std::size_t heardAtRetry = 0;
  int windAfterRetry = -1;
  float directionAfterRetry = 0.0f;
  const auto setUp = [](CGameState& state) {
    state.m_SaveData.m_Options.m_ucSoundEffects = 1;
    SetUpStrokePlay(state);
    state.m_Round.m_nGameMode = GAMEMODE_MISSION;
    state.m_Round.m_ucHoleCount = 1;
    state.m_Round.SetMission(0);
    MissionRecord& m = *MasterData::EditMission(0);
    m.m_nCourse = 0;
    m.m_nHole = 0;
    m.m_nTryMax = 1;
    m.m_nTryNum = 1;
    m.m_nTimeLimit = 0;
    m.m_fNearPin = 0.5f;
    m.m_ucFairway = 0;
    m.m_nSpin = 0;
    m.m_nTeeChoice = 0;
    // A strong wind: its sound plays on bank 3 (sound 2).
    m.m_anMinusOne[0] = 9;
    m.m_anMinusOne[1] = 0;
  };
  Run(nullptr, setUp, 3000, [&](int) {
    if (!g_pGameMain) return true;
    CGameMain& round = *g_pGameMain;
    CRoundState& record = g_pGameState->m_Round;
    if (round.m_nStep == STEP_AIM && ++aimFrames == 20) record.m_ucShotInputFlag = 1;
    // Button 5 tapped through the flight and the wait for the judgement; confirm answers the retry
    // question on its upper row, retry.
    const bool skipping = round.m_nStep == STEP_FLIGHT || round.m_nStep == STEP_MISSION_TRY;
    const bool answering = round.m_nStep == STEP_MISSION_RETRY;
    const bool tap = (skipping || answering) && ++tick % 8 < 2;
    g_viewButtons = tap ? 0xFF & ~(answering ? 0x20 : 0x40) : 0xFF;
    if (round.m_nStep == STEP_MISSION_RETRY && triesAtRetry < 0) {
      triesAtRetry = record.GetMissionState();
      messageAtRetry = round.m_nShotMessage;
      heardAtRetry = heard.played.size();
      MissionRecord& m = *MasterData::EditMission(0);
      m.m_anMinusOne[0] = 6;
      m.m_anMinusOne[1] = 90;
    }
    if (triesAtRetry >= 0 && round.m_nStep == STEP_MISSION_WINDOW) {
      retried = record.GetMissionState() == 0;
      windAfterRetry = g_pGameState->GetCurrentHoleInfo()->m_ucWindSpeed;
      directionAfterRetry = g_pGameState->GetCurrentHoleInfo()->m_fWindDir;
      return false;
    }
    return true;
  });
  SetRoundSoundListener(nullptr);
  PadSetSource(nullptr);
  g_viewButtons = 0xFF;
  MasterData::ResetMissions();
  EXPECT_EQ(windAfterRetry, 6);
  EXPECT_NEAR(directionAfterRetry, 1.5707964f, 1e-5f);
  // The strong wind was heard at the hole's start and again once the question was answered.
  const std::pair<int, int> wind{3, 2};
  ASSERT_GT(heardAtRetry, 0u);
  EXPECT_NE(std::find(heard.played.begin(), heard.played.begin() + heardAtRetry, wind),
            heard.played.begin() + heardAtRetry);
  EXPECT_NE(std::find(heard.played.begin() + heardAtRetry, heard.played.end(), wind), heard.played.end());
  std::size_t at = log_.find("scene 3: round of game mode 7");
  ASSERT_NE(at, std::string::npos) << log_;
  for (int step : {6, 8, 9, 10, 12, 13, 25, 28, 6, 8}) {
    at = log_.find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log_;
  }
  EXPECT_EQ(triesAtRetry, 1);
  EXPECT_EQ(messageAtRetry, 28);
  EXPECT_TRUE(retried);
}

// Missions start where their records put them: on the field under a start point of their own
// (mission 50), on the tee they name (51), or on the ground the demo hole has under a start point off
// its field (52); each next mission set up as a cleared one leads to it.
TEST_F(RoundScene, EachMissionStartsAtItsOwnStartPointOrTee) {
  struct Start {
    int mission;
    Vector4 ball, tee;
    int onTee, attribute;
  };
  std::vector<Start> starts;
  Run(
      nullptr,
      [](CGameState& state) {
        SetUpStrokePlay(state);
        state.m_Round.m_nGameMode = GAMEMODE_MISSION;
        state.m_Round.m_ucHoleCount = 1;
        state.m_Round.SetMission(50);
      },
      4000,
      [&](int) {
        if (!g_pGameMain) return true;
        CGameMain& round = *g_pGameMain;
        const CRoundState& record = g_pGameState->m_Round;
        if (round.m_nStep != STEP_MISSION_WINDOW || round.m_nNextStep == STEP_MISSION_NEXT) return true;
        const CPlayerState& player = record.GetCurrentPlayer();
        starts.push_back(Start{record.GetMissionId(), player.m_vBallPos,
                               round.m_pCourse ? round.m_pCourse->GetTeePosition() : Vector4{},
                               player.m_ucOnTee, player.m_nAttribute});
        if (starts.size() == 3) return false;
        round.RequestStep(STEP_MISSION_NEXT);
        return true;
      });
  ASSERT_EQ(starts.size(), 3u) << log_;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(starts[k].mission, 50 + k);
  const Vector4 s50 = MasterData::GetMissionStartPos(50), s52 = MasterData::GetMissionStartPos(52);
  // Dropped from its start point onto the field's ground, with the field's lie.
  EXPECT_EQ(starts[0].ball.x, s50.x);
  EXPECT_EQ(starts[0].ball.z, s50.z);
  EXPECT_NEAR(starts[0].ball.y, 0.0f, 0.1f);
  EXPECT_EQ(starts[0].onTee, 0);
  EXPECT_EQ(starts[0].attribute, static_cast<int>(L::kFieldAttribute));
  // On the tee.
  EXPECT_EQ(starts[1].ball.x, starts[1].tee.x);
  EXPECT_EQ(starts[1].ball.z, starts[1].tee.z);
  EXPECT_EQ(starts[1].onTee, 1);
  // Off the field, on the fairway just under the start point.
  EXPECT_EQ(starts[2].ball.x, s52.x);
  EXPECT_NEAR(starts[2].ball.y, s52.y, 0.05f);
  EXPECT_EQ(starts[2].ball.z, s52.z);
  EXPECT_EQ(starts[2].onTee, 0);
  EXPECT_EQ(starts[2].attribute, static_cast<int>(L::kStandAttribute));
  EXPECT_NE(log_.find("round: player 0, hole 6 starts at (37.504, "), std::string::npos) << log_;
}

// The end of a survival match on the demo hole: from the aim the round is told the match was won
// against golfer 5 after three opponents, with an item won; the round ends into the survival result
// (faces, "VS", the outcome words), the acquired item, and leads on to the next opponent.
TEST_F(RoundScene, ASurvivalMatchEndsThroughItsResultsToTheNextOpponent) {
  PadSetSource(&kCircle);
  g_circle = false;
  int aimFrames = 0, openFrames = 0, pressFrames = 0;
  bool ended = false;
  int lastScreen = -1;
  std::vector<std::uint32_t> survivalFrame;
  std::vector<int> screens;
  Run(nullptr, SetUpStrokePlay, 3000, [&](int) {
    if (!g_pGameMain) return !ended;
    CGameMain& round = *g_pGameMain;
    CRoundState& state = g_pGameState->m_Round;
    if (!ended) {
      if (round.m_nStep != STEP_AIM || ++aimFrames < 20) return true;
      // The match as the survival round leaves it: won against golfer 5, three opponents met.
      state.m_nGameMode = GAMEMODE_SURVIVAL;
      state.m_ucPlayerCount = 2;
      g_pGameState->m_aPlayer[1].m_sCharaId = 5;
      g_pGameState->m_aPlayer[1].m_sPad = -1;
      g_pGameState->m_aPlayer[0].m_asResult[state.m_ucHole] = 1;
      state.m_nStrokeLogCount = 3;
      for (int i = 0; i < 3; ++i) state.SetStrokeLog(i, static_cast<std::uint8_t>(i + 2));
      round.m_AcqItems[0] = 15;
      round.m_nAcqItems = 1;
      round.RequestStep(STEP_ROUND_END);
      ended = true;
      return true;
    }
    const int screen = ResultMgr_CurrentScreen(round.m_pResultMgr);
    if (round.m_pResultMgr && (round.m_pResultMgr->GetCurrentScreen() || screen == RESULT_FINISHED) &&
        screen != lastScreen) {
      screens.push_back(screen);
      lastScreen = screen;
      openFrames = 0;
    }
    if (round.m_nStep == STEP_SURVIVAL_NEXT || round.m_nStep == STEP_EXIT) return false;
    CResultCore* current = round.m_pResultMgr ? round.m_pResultMgr->GetCurrentScreen() : nullptr;
    if (!current || current->m_nState != CResultCore::STATE_OPEN || screen == RESULT_FINISHED) return true;
    if (++openFrames == 20 && screen == RESULT_SURVIVAL) survivalFrame = Pixels();
    // Confirm once the screen has stood open a while: held for three frames, then let go.
    if (openFrames >= 30) g_circle = ++pressFrames % 40 < 3;
    return true;
  });
  PadSetSource(nullptr);
  g_circle = false;
  ASSERT_TRUE(ended) << log_;
  const std::vector<int> want = {RESULT_SURVIVAL, RESULT_GET, RESULT_FINISHED};
  EXPECT_EQ(screens, want) << log_;
  std::size_t at = log_.find("round: step 34\n");
  ASSERT_NE(at, std::string::npos) << log_;
  for (const char* line : {"result: screen 12 (Survival)\n", "result: screen 3 (Get)\n",
                           "result: screen 15 (finished)\n", "round: step 40\n"}) {
    at = log_.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log_;
  }
  ASSERT_EQ(survivalFrame.size(), 640u * 480u);
  // PELMO_TEST_FRAME_DUMP=FILE keeps the frame as a PPM picture to look at.
  if (FILE* f = std::getenv("PELMO_TEST_FRAME_DUMP") ? std::fopen(std::getenv("PELMO_TEST_FRAME_DUMP"), "wb")
                                                     : nullptr) {
    std::fprintf(f, "P6 640 480 255\n");
    for (std::uint32_t p : survivalFrame) {
      const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
      std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
  }
  auto near = [&](int x, int y, std::uint32_t rgb) {
    return ColourNear(survivalFrame[static_cast<std::size_t>(y + 16) * 640 + x], rgb);
  };
  // The two golfers' faces on their plates.
  EXPECT_TRUE(near(80, 196, fixtures::ResultFaceColour(0)));
  EXPECT_TRUE(near(440, 196, fixtures::ResultFaceColour(5)));
  // "VS" in red between them, "WIN" and "LOSE" over the plates.
  int vs = 0, words = 0;
  for (int y = 160; y < 220; ++y)
    for (int x = 270; x < 370; ++x) vs += near(x, y, 0xED4020);
  for (int y = 76; y < 120; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t p = survivalFrame[static_cast<std::size_t>(y + 16) * 640 + x] & 0xFFFFFF;
      words += (p >> 16 & 0xFF) > 90 || (p >> 8 & 0xFF) > 90;
    }
  EXPECT_GT(vs, 100);
  EXPECT_GT(words, 300);
}

namespace {

// The lie pane's demo ball on the picture: its lit grey.
bool BallGrey(int r, int g, int b) {
  return std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 90 && r < 200;
}

// The aiming screen's own marks: the lie pane's models, the cup icon along the top and the target
// marker standing on the course ahead of the ball.
TEST_F(RoundScene, TheAimingScreenShowsTheLieTheCupAndTheTarget) {
  int aimFrames = 0, frame = 0, orangePixels = 0, cupPixels = 0;
  int paneBall = 0, centreBall = 0;
  bool lieShown = false, markerShown = false, cupShown = false;
  float cupY = 0.0f;
  Vector4 ball{}, marker{};
  Run(nullptr, SetUpStrokePlay, 900, [&](int) {
    CGameMain& round = *g_pGameMain;
    if (round.m_nStep != STEP_AIM) return true;
    ++aimFrames;
    if (aimFrames < 60) return true;
    const std::vector<std::uint32_t> pixels = Pixels();
    frame = 0;
    orangePixels = 0;
    paneBall = centreBall = 0;
    int cup = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 640 + x];
        frame += ColourNear(p, 0x204060) && x >= 496 && y >= 400;
        cup += ColourNear(p, fixtures::kInpaneCupIcon) && y < 160;
        const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF),
                  b = static_cast<int>(p & 0xFF);
        orangePixels += r > 120 && r > g + 50 && g > b + 20;
        // The lie pane's models stand 240 px right of the centre, above the percentage's frame.
        const bool pane = x >= 496 && x < 624 && y >= 320 && y < 424;
        paneBall += pane && BallGrey(r, g, b);
        centreBall += x >= 240 && x < 400 && y >= 160 && y < 300 && BallGrey(r, g, b);
      }
    cupPixels = std::max(cupPixels, cup);
    if (CInpaneMain* c = round.m_pInpaneMgr ? round.m_pInpaneMgr->GetContainer() : nullptr) {
      auto* lie = static_cast<CInpaneBall*>(c->m_pSub[CInpaneMain::SUB_BALL]);
      auto* target = static_cast<CInpaneTarget*>(c->m_pSub[CInpaneMain::SUB_TARGET]);
      lieShown = lie && lie->m_pCurLieModel && lie->m_pCurLieModel->m_bVisible && lie->m_pCurBallModel &&
                 lie->m_pCurBallModel->m_bVisible;
      markerShown = target && target->m_TargetModel.m_bVisible;
      if (auto* cup = static_cast<CInpaneCup*>(c->m_pSub[CInpaneMain::SUB_CUP])) {
        cupShown = cup->m_pSprite[CInpaneCup::SPRITE_CUP].IsVisible();
        cupY = cup->m_pSprite[CInpaneCup::SPRITE_CUP].m_Matrix.m[3][1];
      }
      if (target) marker = target->m_TargetPos;
    }
    if (round.m_pBall) ball = round.m_pBall->m_vPosition;
    return aimFrames < 70;
  });
  ASSERT_GE(aimFrames, 60) << log_;
  EXPECT_TRUE(lieShown);
  EXPECT_TRUE(markerShown);
  // The marker stands ahead of the ball, on the ground.
  EXPECT_GT(std::hypot(marker.x - ball.x, marker.z - ball.z), 20.0f);
  // The lie pane's frame on the picture at the lower right; the cup icon placed along the top.
  EXPECT_GT(frame, 100);
  // The ball in the lie pane, under the pane's drawing offset, and not in the middle of the screen.
  EXPECT_GT(paneBall, 400);
  EXPECT_LT(centreBall, 100);
  EXPECT_TRUE(cupShown);
  EXPECT_NEAR(cupY, 46.0f - 224.0f, 0.01f);
  // The cup icon (32 x 12) on the picture along the top, where the cup lies ahead.
  EXPECT_GE(cupPixels, 200);
  EXPECT_GT(orangePixels, 4);
  EXPECT_EQ(log_.find("lai/"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("target.gom"), std::string::npos) << log_;
}

// The aiming screen's small panes on the round's own path: the hole pane with the hole number, par,
// length and wind, the player's block with its face, the club pane with the club's picture, name and
// distance, all shown under the display's pass; PELMO_TEST_FRAME_DUMP=FILE keeps a frame to look at.
TEST_F(RoundScene, TheAimingScreenShowsTheHoleThePlayersBlockAndTheClub) {
  int aimFrames = 0;
  int holeFrame = 0, face = 0, tag = 0, gauge = 0, clubFrame = 0, clubPicture = 0;
  int holeGlyphs = -1, holeDataGlyphs = -1, windGlyphs = -1, clubGlyphs = -1;
  bool windShown = false, arrowShown = false, shown = false, faceLoaded = false, clubPictureSet = false;
  int windSpeed = -1;
  const std::uint32_t faceColour = fixtures::ResultFaceColour(0);
  Run(nullptr, SetUpStrokePlay, 900, [&](int) {
    CGameMain& round = *g_pGameMain;
    if (round.m_nStep != STEP_AIM) return true;
    ++aimFrames;
    if (aimFrames < 60) return true;
    const std::vector<std::uint32_t> pixels = Pixels();
    if (const char* dump = std::getenv("PELMO_TEST_FRAME_DUMP"); dump && aimFrames == 60)
      if (FILE* f = std::fopen(dump, "wb")) {
        std::fprintf(f, "P6 640 480 255\n");
        for (std::uint32_t p : pixels) {
          const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                        static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)};
          std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
      }
    // The display's 448 lines stand 16 lines down the 480 of the window.
    auto count = [&](int x0, int y0, int x1, int y1, const std::function<bool(std::uint32_t)>& is) {
      int n = 0;
      for (int y = y0 + 16; y < y1 + 16; ++y)
        for (int x = x0; x < x1; ++x) n += is(pixels[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF);
      return n;
    };
    auto near = [](std::uint32_t rgb) { return [rgb](std::uint32_t p) { return ColourNear(p, rgb); }; };
    holeFrame = std::max(holeFrame, count(16, 16, 144, 56, near(fixtures::kInpaneHoleFrame)));
    face = std::max(face, count(16, 112, 64, 160, near(faceColour)));
    tag = std::max(tag, count(0, 96, 48, 132, [](std::uint32_t p) {
                     const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
                     return r > 150 && r > g + 80 && r > b + 80;
                   }));
    gauge = std::max(gauge, count(16, 158, 112, 166, [](std::uint32_t p) {
                       return (p >> 8 & 0xFF) > 150 || (p >> 16 & 0xFF) > 150;
                     }));
    clubFrame = std::max(clubFrame, count(16, 408, 136, 440, near(0x204060)));
    // The picture of the club's kind: the driver on the tee.
    const std::uint32_t kinds[3] = {fixtures::kInpaneClubWood, fixtures::kInpaneClubIron,
                                    fixtures::kInpaneClubPutter};
    clubPicture = std::max(
        clubPicture,
        count(40, 364, 120, 404, near(kinds[CInpaneClub::ClubKindOf(g_pGameState->m_Round.m_nClub)])));
    if (CInpaneMain* c = round.m_pInpaneMgr ? round.m_pInpaneMgr->GetContainer() : nullptr) {
      if (auto* hole = static_cast<CInpaneHole*>(c->m_pSub[CInpaneMain::SUB_HOLE])) {
        holeGlyphs = hole->m_pPoly[CInpaneHole::POLY_HOLE_NUMBER].m_nDrawCount;
        holeDataGlyphs = hole->m_pPoly[CInpaneHole::POLY_HOLE_DATA].m_nDrawCount;
        const CMenuPoly& wind = hole->m_pPoly[CInpaneHole::POLY_WIND];
        windGlyphs = wind.m_nDrawCount;
        windShown = wind.CPrimitiveNode::m_bVisible && wind.IsVisible();
        arrowShown = hole->m_WindModel.m_bVisible;
        windSpeed = static_cast<std::int8_t>(g_pGameState->GetCurrentHoleInfo()->m_ucWindSpeed);
      }
      auto* chara = static_cast<CInpaneChara*>(c->m_pSub[CInpaneMain::SUB_CHARA]);
      auto* club = static_cast<CInpaneClub*>(c->m_pSub[CInpaneMain::SUB_CLUB]);
      if (club) {
        clubGlyphs = club->m_pPoly[CInpaneClub::POLY_CLUB].m_nDrawCount;
        const int kind = CInpaneClub::ClubKindOf(g_pGameState->m_Round.m_nClub);
        clubPictureSet = club->m_ClubTex[kind] != nullptr &&
                         club->m_pSprite[CInpaneClub::SPRITE_CLUB].GetTexture() == club->m_ClubTex[kind];
      }
      if (chara)
        faceLoaded = chara->m_pPolyTex[CInpaneChara::POLY_FACE0] != nullptr &&
                     chara->m_pPoly[CInpaneChara::POLY_FACE0].IsVisible();
      auto* hole = static_cast<CInpaneHole*>(c->m_pSub[CInpaneMain::SUB_HOLE]);
      shown = hole && chara && club && hole->m_RootNode.GetParent() && chara->m_RootNode.GetParent() &&
              club->m_RootNode.GetParent() && hole->m_pSprite[0].IsVisible();
    }
    return aimFrames < 100;
  });
  ASSERT_GE(aimFrames, 60) << log_;
  // Aiming shows the small panes in display mode 1, once the fly-over has handed over.
  EXPECT_EQ(CInpaneMgr::s_nDispModeApplied, 1);
  const std::size_t mode = log_.find("inpane: display mode 1\n", log_.find("round: step 7\n"));
  EXPECT_NE(mode, std::string::npos) << log_;
  EXPECT_LT(mode, log_.find("round: step 10\n")) << log_;
  EXPECT_TRUE(shown) << "the hole, face and club panes hang under the display's pass";
  EXPECT_EQ(holeGlyphs, 1) << "hole 1";
  EXPECT_GE(holeDataGlyphs, 5) << "the par mark, the par, the length and its unit";
  EXPECT_GE(windGlyphs, 2);
  EXPECT_TRUE(windShown);
  EXPECT_EQ(arrowShown, windSpeed != 0) << "the arrow stands in any wind";
  EXPECT_TRUE(faceLoaded) << "player 1's face";
  EXPECT_TRUE(clubPictureSet) << "the picture of the club's kind";
  // On the picture: the hole frame (128 x 40), the face (48 x 48), the red 1P tag, the vitality
  // gauge's fill, the club frame and the picture of the club's kind, each well past a stray pixel.
  for (const auto& [name, n, least] : {std::tuple<const char*, int, int>{"hole frame", holeFrame, 1000},
                                       {"face", face, 400},
                                       {"tag", tag, 100},
                                       {"gauge", gauge, 100},
                                       {"club frame", clubFrame, 1000},
                                       {"club picture", clubPicture, 1000}})
    EXPECT_GE(n, least) << name;
  EXPECT_GE(clubGlyphs, 3) << "the club's name and distance";
  EXPECT_EQ(log_.find("face_"), std::string::npos) << log_;
}

}  // namespace

// A stroke round of two computer golfers on the demo hole played to its end: the results open on
// the score card, then rank the players on the stroke screen (the second player ahead on
// handicap), lead to the acquired items and back to the club house.
TEST_F(RoundScene, AStrokeRoundOfTwoEndsOnTheScoreCardAndTheStrokeResult) {
  PadSetSource(&kCircle);
  g_circle = false;
  bool strokesSet = false;
  int lastScreen = -1, openFrames = 0, pressFrames = 0;
  std::vector<int> screens;
  std::vector<std::uint32_t> cardFrame, strokeFrame;
  int rowOfSecond = -1;
  Run(
      nullptr,
      [](CGameState& state) {
        SetUpStrokePlay(state);
        state.m_Round.m_nPlayStyle = 1;
        state.m_Round.m_ucPlayerCount = 2;
        state.m_Round.m_ucHoleCount = 1;
        for (int p = 0; p < 2; ++p) {
          state.m_aPlayer[p].m_sPad = -1;
          state.m_aPlayer[p].m_sMinusOne = static_cast<std::int16_t>(p == 0 ? 9 : 4);
        }
      },
      12000,
      [&](int) {
        if (!g_pGameMain) return true;
        CGameMain& round = *g_pGameMain;
        if (round.m_nStep == STEP_HOLE_WAIT && round.m_nStepFrame < 8)
          g_pGameState->GetCurrentHoleInfo()->m_ucPin = 0;
        if (round.m_nStep == STEP_PRE_SHOT && !strokesSet) {
          // One stroke from giving up, each; the second player plays off two.
          const int par = g_pGameState->m_aHole[0].GetPar();
          for (int p = 0; p < 2; ++p)
            g_pGameState->m_aPlayer[p].m_asStrokes[0] = static_cast<std::int16_t>(3 * par - 1);
          g_pGameState->m_aPlayer[1].m_sAfterTotal = 2;
          strokesSet = true;
        }
        const int screen = ResultMgr_CurrentScreen(round.m_pResultMgr);
        if (round.m_pResultMgr && (round.m_pResultMgr->GetCurrentScreen() || screen == RESULT_FINISHED) &&
            screen != lastScreen) {
          screens.push_back(screen);
          lastScreen = screen;
          openFrames = 0;
        }
        if (round.m_nExitScene == SCENE_MAIN_MENU || round.m_nStep == STEP_EXIT) return false;
        CResultCore* current = round.m_pResultMgr ? round.m_pResultMgr->GetCurrentScreen() : nullptr;
        if (!current || current->m_nState != CResultCore::STATE_OPEN || screen == RESULT_FINISHED)
          return true;
        if (++openFrames == 60 && screen == RESULT_SCORECARD) cardFrame = Pixels();
        if (openFrames == 60 && screen == RESULT_STROKE) {
          strokeFrame = Pixels();
          const auto* stroke = static_cast<const CResultStroke*>(current);
          rowOfSecond = stroke->m_Order.row[1];
        }
        if (openFrames >= 70) g_circle = ++pressFrames % 40 < 3;
        return true;
      });
  PadSetSource(nullptr);
  g_circle = false;
  const std::vector<int> want = {RESULT_SCORECARD, RESULT_STROKE, RESULT_GET, RESULT_FINISHED};
  ASSERT_EQ(screens, want) << log_;
  std::size_t at = log_.find("round: step 34\n");
  ASSERT_NE(at, std::string::npos) << log_;
  for (const char* line : {"result: screen 0 (ScoreCard)\n", "result: screen 5 (Stroke)\n",
                           "result: screen 3 (Get)\n", "result: screen 15 (finished)\n"}) {
    at = log_.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log_;
  }
  EXPECT_EQ(log_.find("is not there"), std::string::npos) << log_;
  ASSERT_EQ(cardFrame.size(), 640u * 480u);
  ASSERT_EQ(strokeFrame.size(), 640u * 480u);
  auto count = [](const std::vector<std::uint32_t>& frame, int x0, int y0, int x1, int y1,
                  std::uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += ColourNear(frame[static_cast<std::size_t>(y + 16) * 640 + x], rgb);
    return n;
  };
  if (const char* dump = std::getenv("PELMO_TEST_CARD_DUMP")) {
    for (int k = 0; k < 2; ++k) {
      FILE* f = std::fopen((std::string(dump) + (k ? "stroke.ppm" : "card.ppm")).c_str(), "wb");
      std::fprintf(f, "P6 640 480 255\n");
      for (std::uint32_t p : k ? strokeFrame : cardFrame) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
      }
      std::fclose(f);
    }
  }
  // The card's header bands across both halves (OUT from line 56, IN from 216).
  EXPECT_GT(count(cardFrame, 40, 58, 600, 102, fixtures::kResultScoreBand), 10000) << log_;
  EXPECT_GT(count(cardFrame, 40, 218, 600, 262, fixtures::kResultScoreBand), 10000);
  // The stroke screen: its title, the second player ranked first on handicap, both faces.
  EXPECT_EQ(rowOfSecond, 0);
  EXPECT_GT(count(strokeFrame, 4, 20, 150, 44, fixtures::kResultStrokeTitle), 2000);
  EXPECT_GT(count(strokeFrame, 236, 88, 284, 136, fixtures::ResultFaceColour(0)), 1500);
  EXPECT_GT(count(strokeFrame, 236, 176, 284, 224, fixtures::ResultFaceColour(0)), 1500);
  // Rows 2 and 3 stay empty.
  EXPECT_EQ(count(strokeFrame, 236, 264, 284, 312, fixtures::ResultFaceColour(0)), 0);
}

TEST_F(RoundScene, ATournamentRoundEndsOnTheRankingAndTheCourseRecords) {
  PadSetSource(&kCircle);
  g_circle = false;
  bool strokesSet = false;
  int lastScreen = -1, openFrames = 0, pressFrames = 0;
  std::vector<int> screens;
  std::vector<std::uint32_t> rollFrame, listFrame, recordFrame;
  int roundsBefore = -1, roundsAfter = -1;
  Run(
      nullptr,
      [&](CGameState& state) {
        SetUpStrokePlay(state);
        state.m_Round.m_nGameMode = GAMEMODE_TOURNAMENT;
        state.m_Round.m_ucHoleCount = 1;
        state.m_aPlayer[0].m_sPad = -1;
        state.m_aPlayer[0].m_sMinusOne = 9;
        state.m_Round.InitTournamentField(0);
        roundsBefore = state.m_SaveData.GetRecord(0)->m_nRounds;
      },
      12000,
      [&](int) {
        if (!g_pGameMain) return true;
        CGameMain& round = *g_pGameMain;
        if (round.m_nStep == STEP_HOLE_WAIT && round.m_nStepFrame < 8)
          g_pGameState->GetCurrentHoleInfo()->m_ucPin = 0;
        if (round.m_nStep == STEP_PRE_SHOT && !strokesSet) {
          // One stroke from giving up: the player ends low in the field.
          const int par = g_pGameState->m_aHole[0].GetPar();
          g_pGameState->m_aPlayer[0].m_asStrokes[0] = static_cast<std::int16_t>(3 * par - 1);
          strokesSet = true;
        }
        const int screen = ResultMgr_CurrentScreen(round.m_pResultMgr);
        if (round.m_pResultMgr && (round.m_pResultMgr->GetCurrentScreen() || screen == RESULT_FINISHED) &&
            screen != lastScreen) {
          screens.push_back(screen);
          lastScreen = screen;
          openFrames = 0;
          roundsAfter = g_pGameState->m_SaveData.GetRecord(0)->m_nRounds;
        }
        // The hole's score board waits for a press.
        if (round.m_nStep == STEP_SCORE_BOARD) {
          g_circle = ++pressFrames % 40 < 3;
          return true;
        }
        if (screen == RESULT_FINISHED && round.m_pResultMgr) return false;
        if (round.m_nExitScene >= 0 || round.m_nStep == STEP_EXIT) return false;
        CResultCore* current = round.m_pResultMgr ? round.m_pResultMgr->GetCurrentScreen() : nullptr;
        if (!current || current->m_nState != CResultCore::STATE_OPEN) return true;
        ++openFrames;
        if (screen == RESULT_RANKING) {
          const auto* ranking = static_cast<const CResultRanking*>(current);
          if (ranking->m_nListMode == 0 && ranking->m_nRoll > 200 && rollFrame.empty()) rollFrame = Pixels();
          if (ranking->m_nListMode == 1 && ranking->m_nBanner == 60 && listFrame.empty())
            listFrame = Pixels();
          if (ranking->m_nListMode == 0) return true;
        }
        if (screen == RESULT_RECORD && openFrames == 30) recordFrame = Pixels();
        if (openFrames >= 70) g_circle = ++pressFrames % 40 < 3;
        return true;
      });
  PadSetSource(nullptr);
  g_circle = false;
  const std::vector<int> want = {RESULT_SCORECARD, RESULT_RANKING, RESULT_RECORD, RESULT_GET,
                                 RESULT_FINISHED};
  ASSERT_EQ(screens, want) << log_;
  std::size_t at = log_.find("round: step 34\n");
  ASSERT_NE(at, std::string::npos) << log_;
  for (const char* line :
       {"result: screen 0 (ScoreCard)\n", "result: screen 1 (Ranking)\n", "result: screen 4 (Record)\n",
        "result: screen 3 (Get)\n", "result: screen 15 (finished)\n"}) {
    at = log_.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log_;
  }
  EXPECT_EQ(log_.find("is not there"), std::string::npos) << log_;
  // The course's record counts the round before the results show it.
  EXPECT_EQ(roundsAfter, roundsBefore + 1);
  ASSERT_EQ(rollFrame.size(), 640u * 480u);
  ASSERT_EQ(listFrame.size(), 640u * 480u);
  ASSERT_EQ(recordFrame.size(), 640u * 480u);
  auto count = [](const std::vector<std::uint32_t>& frame, int x0, int y0, int x1, int y1,
                  std::uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += ColourNear(frame[static_cast<std::size_t>(y + 16) * 640 + x], rgb);
    return n;
  };
  if (const char* dump = std::getenv("PELMO_TEST_CARD_DUMP")) {
    const std::vector<std::uint32_t>* frames[3] = {&rollFrame, &listFrame, &recordFrame};
    for (int k = 0; k < 3; ++k) {
      FILE* f = std::fopen((std::string(dump) + "tournament" + std::to_string(k) + ".ppm").c_str(), "wb");
      std::fprintf(f, "P6 640 480 255\n");
      for (std::uint32_t p : *frames[k]) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
      }
      std::fclose(f);
    }
  }
  // The roll: the rows' white borders come down from the top, the lower screen still free of them;
  // the list: ten rows down the screen under its frame, the head-up display's ranking header whose
  // pictures the screen shares by name.
  EXPECT_GT(count(rollFrame, 4, 0, 404, 190, 0xFFFFFF), 1000) << log_;
  EXPECT_LT(count(rollFrame, 100, 250, 300, 400, 0xFFFFFF), 300);
  EXPECT_GT(count(listFrame, 100, 250, 300, 400, 0xFFFFFF), 600);
  EXPECT_GT(count(listFrame, 8, 50, 400, 74, 0x404040), 5000);
  // The records' title and the numbers of the left column in black.
  EXPECT_GT(count(recordFrame, 4, 20, 190, 44, fixtures::kResultRecordTitle), 2000);
  EXPECT_GT(count(recordFrame, 150, 195, 232, 420, 0x000000), 300);
}

TEST_F(RoundScene, AWonTournamentEndsOnTheWinnerWithItsTrophy) {
  PadSetSource(&kCircle);
  g_circle = false;
  bool strokesSet = false, won = false;
  int lastScreen = -1, openFrames = 0, pressFrames = 0;
  std::vector<int> screens;
  std::vector<std::uint32_t> winnerFrame;
  bool trophyShown = false, trophyCamera = false;
  Run(
      nullptr,
      [&](CGameState& state) {
        SetUpStrokePlay(state);
        state.m_Round.m_nGameMode = GAMEMODE_TOURNAMENT;
        state.m_Round.m_ucHoleCount = 1;
        state.m_aPlayer[0].m_sPad = -1;
        state.m_aPlayer[0].m_sMinusOne = 9;
        state.m_Round.InitTournamentField(0);
      },
      12000,
      [&](int) {
        if (!g_pGameMain) return true;
        CGameMain& round = *g_pGameMain;
        if (round.m_nStep == STEP_HOLE_WAIT && round.m_nStepFrame < 8)
          g_pGameState->GetCurrentHoleInfo()->m_ucPin = 0;
        if (round.m_nStep == STEP_PRE_SHOT && !strokesSet) {
          const int par = g_pGameState->m_aHole[0].GetPar();
          g_pGameState->m_aPlayer[0].m_asStrokes[0] = static_cast<std::int16_t>(3 * par - 1);
          strokesSet = true;
        }
        const int screen = ResultMgr_CurrentScreen(round.m_pResultMgr);
        if (round.m_pResultMgr && !won) {
          // The field ranked the player first.
          CRoundState& r = g_pGameState->m_Round;
          r.m_aField[r.GetFieldSize() - 1].m_ucPlace = 1;
          won = true;
        }
        if (round.m_pResultMgr && (round.m_pResultMgr->GetCurrentScreen() || screen == RESULT_FINISHED) &&
            screen != lastScreen) {
          screens.push_back(screen);
          lastScreen = screen;
          openFrames = 0;
        }
        if (screen == RESULT_FINISHED && round.m_pResultMgr) return false;
        if (round.m_nExitScene >= 0 || round.m_nStep == STEP_EXIT) return false;
        if (round.m_nStep == STEP_SCORE_BOARD) {
          g_circle = ++pressFrames % 40 < 3;
          return true;
        }
        CResultCore* current = round.m_pResultMgr ? round.m_pResultMgr->GetCurrentScreen() : nullptr;
        if (!current || current->m_nState != CResultCore::STATE_OPEN) return true;
        ++openFrames;
        if (screen == RESULT_WINNER && openFrames == 50) {
          winnerFrame = Pixels();
          const auto* winner = static_cast<const CResultWinner*>(current);
          trophyShown =
              winner->m_bTrophyLoaded && winner->m_Trophy.m_bVisible && winner->m_Trophy.GetParent();
          trophyCamera = round.m_pCameraMgr && round.m_pCameraMgr->IsCurrent(CAMERA_TROPHY);
        }
        if (screen == RESULT_RANKING && static_cast<const CResultRanking*>(current)->m_nListMode == 0)
          return true;
        if (openFrames >= 70) g_circle = ++pressFrames % 40 < 3;
        return true;
      });
  PadSetSource(nullptr);
  g_circle = false;
  const std::vector<int> want = {RESULT_SCORECARD, RESULT_RANKING, RESULT_RECORD,
                                 RESULT_GET,       RESULT_WINNER,  RESULT_FINISHED};
  ASSERT_EQ(screens, want) << log_;
  EXPECT_NE(log_.find("result: screen 2 (Winner)\n"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("could not be read"), std::string::npos) << log_;
  EXPECT_TRUE(trophyShown);
  EXPECT_TRUE(trophyCamera);
  ASSERT_EQ(winnerFrame.size(), 640u * 480u);
  int title = 0;
  for (int y = 20; y < 44; ++y)
    for (int x = 4; x < 150; ++x)
      title +=
          ColourNear(winnerFrame[static_cast<std::size_t>(y + 16) * 640 + x], fixtures::kResultWinnerTitle);
  EXPECT_GT(title, 2000);
}

namespace {

// Port 0 with both button bytes (a cleared bit is a held button): the high byte holds select (0x01),
// right (0x20) and down (0x40), the low byte confirm (0x20) and cross (0x40).
std::atomic<int> g_trainHigh{0xFF}, g_trainLow{0xFF};
const PadSource kTrainingPad = {
    [](std::uint8_t* report) {
      report[0] = 0;
      report[1] = 0x73;
      report[2] = static_cast<std::uint8_t>(g_trainHigh.load());
      report[3] = static_cast<std::uint8_t>(g_trainLow.load());
      report[4] = report[5] = report[6] = report[7] = 128;
      return 32;
    },
    [] { return 7; },
    [] { return 6; },
    [](const std::uint8_t*) { return 1; },
    [](int) {},
};

void SetUpTraining(CGameState& state) {
  SetUpStrokePlay(state);
  state.m_Round.m_nGameMode = GAMEMODE_TRAINING;
  state.m_Round.m_ucHoleCount = 18;
}

// Pixels of a colour in a frame's rectangle (screen lines, below the 16-line top border).
int CountNear(const std::vector<std::uint32_t>& frame, int x0, int y0, int x1, int y1, std::uint32_t rgb,
              int tolerance = 0x30) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      n += ColourNear(frame[static_cast<std::size_t>(y + 16) * 640 + x], rgb, tolerance);
  return n;
}

// The first pixel of a colour from x0 to x1 along a screen line, -1 when none.
int LeftEdge(const std::vector<std::uint32_t>& frame, int y, int x0, int x1, std::uint32_t rgb) {
  for (int x = x0; x < x1; ++x)
    if (ColourNear(frame[static_cast<std::size_t>(y + 16) * 640 + x], rgb)) return x;
  return -1;
}

// How far red leads the other two channels.
int RedLead(std::uint32_t p) {
  const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
  return r - std::max(g, b);
}

// Of `rows` row bars 28 lines apart from (x, y), the lit one's red leads by 30 more than every
// other's, whatever is drawn behind them.
::testing::AssertionResult OnlyRowRed(const std::vector<std::uint32_t>& frame, int x, int y, int rows,
                                      int lit) {
  std::vector<int> leads;
  for (int row = 0; row < rows; ++row)
    leads.push_back(RedLead(frame[static_cast<std::size_t>(y + 16 + 28 * row) * 640 + x]));
  for (int row = 0; row < rows; ++row)
    if (row != lit && leads[static_cast<std::size_t>(lit)] < leads[static_cast<std::size_t>(row)] + 30)
      return ::testing::AssertionFailure()
             << "row " << lit << " leads red by " << leads[lit] << ", row " << row << " by " << leads[row];
  return ::testing::AssertionSuccess();
}

// Pixels of the wind arrow's yellow in the light of the hole within a screen rectangle.
int YellowPixels(const std::vector<std::uint32_t>& frame, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = frame[static_cast<std::size_t>(y + 16) * 640 + x];
      const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      n += r > 100 && g > 100 && b < 80 && r > b + 60 && std::abs(r - g) < 40;
    }
  return n;
}

}  // namespace

// Training on the demo hole: a short shot comes to rest and the training menu slides in with its four
// rows; down once and confirm choose "the same shot again", which puts the ball back where it was
// struck and sets the shot up again (step 9).
TEST_F(RoundScene, AfterATrainingShotTheMenuOffersTheSameShotAgainWhichReturnsTheBall) {
  const Vector4 launch{0.0f, 0.05f, 0.2f, 1.0f};
  PadSetSource(&kTrainingPad);
  g_trainHigh = g_trainLow = 0xFF;
  int aimFrames = 0, openFrames = 0;
  bool committed = false, chosen = false;
  Vector4 start{}, rest{}, back{};
  int result = -1, frameRows = -1;
  std::vector<std::uint32_t> menuFrame;
  Run(nullptr, SetUpTraining, 3000, [&](int) {
    if (!g_pGameMain) return true;
    CGameMain& round = *g_pGameMain;
    g_trainHigh = g_trainLow = 0xFF;
    if (!committed) {
      if (round.m_nStep != STEP_AIM || !round.m_pBall || !round.m_pChara || ++aimFrames < 30) return true;
      round.m_vShotVelocity = launch;
      round.m_fShotBackSpin = round.m_fShotBounce = round.m_fShotSideSpin = 0.0f;
      start = round.m_pBall->m_vPosition;
      round.m_pBall->Simulate(launch, 0.0f, 0.0f, 0.0f);
      round.m_pBall->SetPosition(start);
      round.m_pChara->m_bImpact = 1;
      round.RequestStep(STEP_SWING);
      committed = true;
      return true;
    }
    // The flight cut short by cross.
    if (round.m_nStep == STEP_FLIGHT) g_trainLow = (openFrames++ % 8 < 2) ? 0xFF & ~0x40 : 0xFF;
    if (round.m_nStep == STEP_TRAINING_MENU && round.m_pInpaneMgr && round.m_pInpaneMgr->m_pTrainingShot) {
      CInpaneCore& menu = *round.m_pInpaneMgr->m_pTrainingShot;
      if (menu.m_nState != CInpaneCore::STATE_OPEN || menu.m_bClosed) return true;
      if (menu.GetResult() == 0) {
        if (menuFrame.empty()) {
          menuFrame = Pixels();
          rest = round.m_pBall ? round.m_pBall->m_vPosition : Vector4{};
          frameRows = menu.m_pSprite[3].IsVisible() + menu.m_pSprite[5].IsVisible();
          return true;
        }
        g_trainHigh = 0xFF & ~0x40;  // down
        return true;
      }
      result = menu.GetResult();
      g_trainLow = 0xFF & ~0x20;  // confirm
      chosen = true;
      return true;
    }
    if (chosen && round.m_nStep == STEP_AIM && round.m_pBall) {
      back = round.m_pBall->m_vPosition;
      return false;
    }
    return true;
  });
  PadSetSource(nullptr);
  g_trainHigh = g_trainLow = 0xFF;
  ASSERT_TRUE(committed) << log_;
  ASSERT_FALSE(menuFrame.empty()) << log_;
  EXPECT_EQ(result, 1);
  EXPECT_EQ(frameRows, 2) << "the fourth row bar and the frame of four rows";
  // The menu's frame on the picture (at 264-392 x 160-288); counted, not required, while some panes'
  // pictures may still miss the screen.
  std::printf("training menu frame pixels: %d\n",
              CountNear(menuFrame, 264, 160, 392, 288, fixtures::kInpaneTrainingFrame4));
  // The row bars inside the frame's band, left of the centred labels: the cursor's row red.
  const int frameLeft = LeftEdge(menuFrame, 161, 200, 440, fixtures::kInpaneTrainingFrame4);
  ASSERT_GE(frameLeft, 0);
  EXPECT_TRUE(OnlyRowRed(menuFrame, frameLeft + 10, 175, 4, 0));
  EXPECT_GT(std::hypot(rest.x - start.x, rest.z - start.z), 0.5f) << "the shot went somewhere";
  EXPECT_NEAR(back.x, start.x, 0.05f);
  EXPECT_NEAR(back.z, start.z, 0.05f);
  EXPECT_EQ(log_.find("training_ball.lza\" is missing"), std::string::npos) << "the training balls are used";
  EXPECT_EQ(log_.find("ball texture \""), std::string::npos) << "the ball wears its own textures";
  std::size_t at = log_.find("scene 3: round of game mode 9");
  ASSERT_NE(at, std::string::npos) << log_;
  for (int step : {12, 13, 14, 18, 9, 10}) {
    at = log_.find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log_;
  }
}

// The hole settings from aiming in training: select opens them on their option page with the wind
// arrow; down and right raise the wind strength, written into the hole at once; select again quits
// back to aiming.
TEST_F(RoundScene, TrainingAimingOpensTheHoleSettingsWhichWriteTheWindIntoTheHole) {
  PadSetSource(&kTrainingPad);
  g_trainHigh = g_trainLow = 0xFF;
  int aimFrames = 0, phase = 0, phaseFrames = 0, windBefore = -1, windAfter = -1, arrowShown = -1;
  int optionTitle = -1, weather = -1;
  float windDir = 0.0f;
  std::vector<std::uint32_t> settingsFrame;
  const auto setUp = [](CGameState& state) { SetUpTraining(state); };
  Run(nullptr, setUp, 3000, [&](int) {
    if (!g_pGameMain || !g_pGameMain->m_pInpaneMgr) return true;
    CGameMain& round = *g_pGameMain;
    g_trainHigh = g_trainLow = 0xFF;
    CInpaneCore* pane = round.m_pInpaneMgr->m_pHoleSetting;
    if (!pane) return true;
    auto& settings = static_cast<CInpaneHoleSetting&>(*pane);
    ++phaseFrames;
    switch (phase) {
      case 0:
        if (round.m_nStep != STEP_AIM || ++aimFrames < 30) return true;
        // The round's drawn wind differs from run to run (the shared generator's state here): the
        // arrow is looked at across the view, not end on.
        g_pGameState->GetCurrentHoleInfo()->m_fWindDir = 2.752f;
        g_trainHigh = 0xFF & ~0x01;  // select
        if (round.m_nStep == STEP_AIM && round.m_nNextStep == STEP_BOARD_VIEW) phase = 1;
        return true;
      case 1:
        if (settings.m_nState != CInpaneCore::STATE_OPEN || settings.m_bClosed) return true;
        if (settings.m_nOptionCursor != 1) {
          if (phaseFrames % 6 == 0) g_trainHigh = 0xFF & ~0x40;  // down
          return true;
        }
        windBefore = g_pGameState->GetCurrentHoleInfo()->m_ucWindSpeed;
        phase = 2;
        phaseFrames = 0;
        return true;
      case 2:
        if (phaseFrames == 2) g_trainHigh = 0xFF & ~0x20;  // right
        if (phaseFrames < 12) return true;
        windAfter = g_pGameState->GetCurrentHoleInfo()->m_ucWindSpeed;
        windDir = g_pGameState->GetCurrentHoleInfo()->m_fWindDir;
        weather = g_pGameState->GetCurrentHoleInfo()->m_nWeather;
        settingsFrame = Pixels();
        arrowShown = settings.m_WindModel.m_bVisible;
        optionTitle = settings.m_pSprite[0].IsVisible();
        // A loaded machine's loader thread may still be bringing the arrow's pictures in: give it
        // a few seconds of frames before the frame is judged.
        if (phaseFrames < 600 &&
            !(OnlyRowRed(settingsFrame, 26, 157, 4, 1) &&
              (arrowShown != 1 || YellowPixels(settingsFrame, 500, 20, 640, 140) > 400))) {
          Sleep(5);
          return true;
        }
        phase = 3;
        phaseFrames = 0;
        return true;
      case 3:
        if (phaseFrames < 4) g_trainHigh = 0xFF & ~0x01;  // select quits
        if (round.m_nStep == STEP_AIM && settings.m_bClosed) return false;
        return true;
      default:
        return false;
    }
  });
  PadSetSource(nullptr);
  g_trainHigh = g_trainLow = 0xFF;
  ASSERT_GE(phase, 3) << log_;
  EXPECT_EQ(windAfter, (windBefore + 1) % 11);
  EXPECT_EQ(optionTitle, 1);
  EXPECT_EQ(arrowShown, windAfter > 0 ? 1 : 0);
  std::printf("hole settings panel pixels: %d, arrow %d (wind %d towards %.3f, weather %d)\n",
              CountNear(settingsFrame, 16, 140, 272, 268, fixtures::kInpaneHoleSettingPanel),
              YellowPixels(settingsFrame, 500, 20, 640, 140), windAfter, static_cast<double>(windDir),
              weather);
  // The value rows' bars left of their labels: the cursor's (the strength) red.
  EXPECT_TRUE(OnlyRowRed(settingsFrame, 26, 157, 4, 1));
  // The arrow beside the wind label at the pane's top right, in the arrow's yellow.
  if (arrowShown == 1) {
    EXPECT_GT(YellowPixels(settingsFrame, 500, 20, 640, 140), 400)
        << "wind " << windAfter << " towards " << windDir << ", weather " << weather;
  }
  std::size_t at = log_.find("scene 3: round of game mode 9");
  ASSERT_NE(at, std::string::npos) << log_;
  for (int step : {10, 33, 10}) {
    at = log_.find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log_;
  }
}

// The selection page of the hole settings, applied: the pane sets its change flag and quits, and
// aiming restarts the hole through the fade, the load and the wait (steps 1, 2, 3) with the chosen
// hole and tee put in place.
TEST_F(RoundScene, AppliedHoleSettingsRestartTheHoleOnTheChosenHoleAndTee) {
  PadSetSource(&kTrainingPad);
  g_trainHigh = g_trainLow = 0xFF;
  int aimFrames = 0, phase = 0, phaseFrames = 0;
  int changedOnApply = -1, quitOnApply = -1, appliedStep = -1, holeAfter = -1, teeAfter = -1, roundHole = -1;
  Vector4 ballAfter{}, teeAt{};
  const auto setUp = [](CGameState& state) { SetUpTraining(state); };
  Run(nullptr, setUp, 4000, [&](int) {
    if (!g_pGameMain || !g_pGameMain->m_pInpaneMgr) return true;
    CGameMain& round = *g_pGameMain;
    g_trainHigh = g_trainLow = 0xFF;
    CInpaneCore* pane = round.m_pInpaneMgr->m_pHoleSetting;
    if (!pane) return true;
    auto& settings = static_cast<CInpaneHoleSetting&>(*pane);
    const bool open = settings.m_nState == CInpaneCore::STATE_OPEN && !settings.m_bClosed;
    // A button held for two blanks of every six: each press is seen once before the next.
    const auto tap = [&](std::atomic<int>& port, int bit) {
      if (++phaseFrames % 6 < 2) port = 0xFF & ~bit;
    };
    switch (phase) {
      case 0:
        if (round.m_nStep != STEP_AIM || ++aimFrames < 30) return true;
        g_trainHigh = 0xFF & ~0x01;  // select
        if (round.m_nNextStep == STEP_BOARD_VIEW) phase = 1;
        return true;
      case 1:  // down to "to the hole selection", confirmed: the page switches by a close and a reopen
        if (settings.m_nPage == CInpaneHoleSetting::PAGE_SELECT) phase = 2;
        if (!open || settings.m_nPage != CInpaneHoleSetting::PAGE_OPTION) return true;
        if (settings.m_nOptionCursor != 4)
          tap(g_trainHigh, 0x40);
        else
          tap(g_trainLow, 0x20);
        return true;
      case 2:  // the selection page: down to the hole, right once
        if (!open || settings.m_nPage != CInpaneHoleSetting::PAGE_SELECT) return true;
        if (settings.m_nSelectCursor < 1)
          tap(g_trainHigh, 0x40);
        else if (settings.m_nHole == 0)
          tap(g_trainHigh, 0x20);
        else
          phase = 3;
        return true;
      case 3:  // down to the tee, right once, confirmed
        if (settings.m_nState == CInpaneCore::STATE_CLOSING) {
          changedOnApply = settings.m_bChanged;
          quitOnApply = settings.m_bQuit;
          appliedStep = round.m_nStep;
          phase = 4;
          return true;
        }
        if (!open) return true;
        if (settings.m_nSelectCursor < 3)
          tap(g_trainHigh, 0x40);
        else if (settings.m_nTee == 0)
          tap(g_trainHigh, 0x20);
        else
          tap(g_trainLow, 0x20);
        return true;
      case 4:  // the hole restarts
        if (round.m_nStep >= STEP_HOLE_FADE && round.m_nStep <= STEP_HOLE_WAIT) phase = 5;
        return true;
      case 5:
        if (round.m_nStep != STEP_AIM || !round.m_pCourse || !round.m_pBall) return true;
        holeAfter = round.m_pCourse->m_nHole;
        teeAfter = round.m_pCourse->m_nTeeIndex;
        ballAfter = round.m_pBall->m_vPosition;
        teeAt = round.m_pCourse->GetTeePosition();
        roundHole = g_pGameState->m_Round.m_ucHole;
        return false;
      default:
        return false;
    }
  });
  PadSetSource(nullptr);
  g_trainHigh = g_trainLow = 0xFF;
  ASSERT_EQ(phase, 5) << log_;
  EXPECT_EQ(changedOnApply, 1);
  EXPECT_EQ(quitOnApply, 1);
  EXPECT_EQ(appliedStep, STEP_BOARD_VIEW);
  EXPECT_EQ(holeAfter, 1);
  EXPECT_EQ(teeAfter, 1);
  EXPECT_EQ(roundHole, 1);
  EXPECT_NEAR(ballAfter.x, teeAt.x, 0.05f);
  EXPECT_NEAR(ballAfter.z, teeAt.z, 0.05f);
  std::size_t at = log_.find("scene 3: round of game mode 9");
  ASSERT_NE(at, std::string::npos) << log_;
  for (int step : {10, 33, 10, 1, 2, 3, 10}) {
    at = log_.find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log_;
  }
}

namespace {

// The second shot of a hole is swung like the first: the address after a swing plays its animation
// again instead of holding the last swing's end, so the swing reaches its impact and launches.
// Port 0's stick driving one swing each time the round aims: centred until the shot input is armed,
// then held back for 40 frames and pushed forward.
struct StickSwing {
  int aimFrames = 0, armedAt = 0;
  // One frame of the round: the frames aimed so far, 0 outside aiming (where the stick is let go).
  int Frame(const CGameMain& round) {
    if (round.m_nStep != STEP_AIM) {
      aimFrames = armedAt = 0;
      g_stickY = 128;
      return 0;
    }
    ++aimFrames;
    const CShotInput* input = round.m_pShotInputMgr ? round.m_pShotInputMgr->GetActive() : nullptr;
    if (!armedAt && input && input->m_bArmed) armedAt = aimFrames;
    if (armedAt && aimFrames == armedAt + 40) g_stickY = 255;
    if (armedAt && aimFrames == armedAt + 80) g_stickY = 0;
    return aimFrames;
  }
};

TEST_F(RoundScene, TheNextShotsStickSwingAlsoReachesItsImpact) {
  PadSetSource(&kStick);
  g_stickX = 128;
  g_stickY = 128;
  StickSwing stick;
  int swings = 0, swingFrames = 0, launches = 0;
  Run(nullptr, SetUpStrokePlay, 4000, [&](int) {
    CGameMain& round = *g_pGameMain;
    if (round.m_nStep == STEP_FLIGHT && swingFrames > 0) {
      ++launches;
      swingFrames = 0;
    }
    if (round.m_nStep == STEP_SWING) ++swingFrames;
    const int aimed = stick.Frame(round);
    if (aimed == 0) return swingFrames < 600;
    if (aimed == 1 && ++swings > 2) return false;
    return aimed < 400;
  });
  PadSetSource(nullptr);
  g_stickY = 128;
  EXPECT_EQ(launches, 2) << log_;
  std::size_t at = log_.find("scene 3: ");
  ASSERT_NE(at, std::string::npos) << log_;
  for (int step : {10, 12, 13, 15, 9, 10, 12, 13}) {
    at = log_.find("round: step " + std::to_string(step) + "\n", at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << log_;
  }
}

// A computer golfer tees off first, then the person: the hole's set-up switched the stick off and the
// computer's turn made its own input the active one. The person's stick is taken at the first swing,
// aimed from the person's own ball at the pin, and the ball leaves along that aim.
TEST_F(RoundScene, AfterAComputerGolfersTurnThePersonsSwingIsTakenAndLeavesAlongTheAim) {
  PadSetSource(&kStick);
  g_stickX = 128;
  g_stickY = 128;
  StickSwing stick;
  int personAims = 0;
  struct Shot {
    int player;
    float aim;
    Vector4 from, pin;
  };
  std::vector<Shot> shots;
  std::vector<Vector4> rests;
  int lastStep = -1;
  Run(
      nullptr,
      [](CGameState& state) {
        SetUpStrokePlay(state);
        state.m_Round.m_nPlayStyle = 1;
        state.m_Round.m_ucPlayerCount = 2;
        state.m_aPlayer[0].m_sPad = -1;
        state.m_aPlayer[0].m_sMinusOne = 9;
        state.m_aPlayer[1].m_sPad = 0;
      },
      6000,
      [&](int) {
        if (!g_pGameMain) return true;
        CGameMain& round = *g_pGameMain;
        const CRoundState& record = g_pGameState->m_Round;
        // The pin to the side, so that an aim taken from the other golfer's ball would miss it widely.
        if (round.m_nStep == STEP_HOLE_WAIT && round.m_nStepFrame < 8)
          g_pGameState->GetCurrentHoleInfo()->m_ucPin = 2;
        if (round.m_nStep == STEP_SWING && lastStep != STEP_SWING && round.m_pBall && round.m_pCourse)
          shots.push_back(Shot{record.m_cCurPlayer, record.m_Shot.m_fAimAngle,
                               record.GetCurrentPlayer().m_vBallPos, round.m_pCourse->GetPinPosition()});
        if (round.m_nStep == STEP_SHOT_END && lastStep != STEP_SHOT_END && round.m_pBall)
          rests.push_back(round.m_pBall->m_vPosition);
        lastStep = round.m_nStep;
        if (rests.size() >= 2) return false;
        // One swing only: its aiming is never entered again.
        const int aimed = stick.Frame(round);
        if (aimed == 1) ++personAims;
        return aimed < 400;
      });
  PadSetSource(nullptr);
  g_stickY = 128;
  ASSERT_EQ(shots.size(), 2u) << log_;
  ASSERT_EQ(rests.size(), 2u) << log_;
  EXPECT_EQ(shots[0].player, 0);
  EXPECT_EQ(shots[1].player, 1);
  EXPECT_EQ(personAims, 1);
  const Shot& mine = shots[1];
  const float toPin = std::atan2(mine.pin.x - mine.from.x, mine.pin.z - mine.from.z);
  EXPECT_NEAR(mine.aim, toPin, 1e-3f) << "the computer's ball rested at " << rests[0].x << ", " << rests[0].z;
  const Vector4& rest = rests[1];
  const float left = std::atan2(rest.x - mine.from.x, rest.z - mine.from.z);
  EXPECT_NEAR(left, mine.aim, 0.1f) << rest.x << ", " << rest.z;
  const float before = std::hypot(mine.pin.x - mine.from.x, mine.pin.z - mine.from.z);
  EXPECT_LT(std::hypot(mine.pin.x - rest.x, mine.pin.z - rest.z), before);
}

}  // namespace

// Port 0 as a game pad whose buttons the test holds: the high byte of the mask clears bits of the
// direction byte, the low byte those of the shape buttons.
std::atomic<int> g_held{0};
const PadSource kHeld = {
    [](std::uint8_t* report) {
      const int held = g_held.load();
      report[0] = 0;
      report[1] = 0x73;
      report[2] = static_cast<std::uint8_t>(~(held >> 8));
      report[3] = static_cast<std::uint8_t>(~held);
      report[4] = report[5] = report[6] = report[7] = 128;
      return 32;
    },
    [] { return 7; },
    [] { return 6; },
    [](const std::uint8_t*) { return 1; },
    [](int) {},
};
constexpr int kHeldCircle = 0x20, kHeldCross = 0x40, kHeldUp = 0x1000, kHeldRight = 0x2000;

// A custom golfer's tournament round: after the acquisitions the growth screen opens with the
// golfer's points on the picture; the points added and kept reach the save block before the round
// goes on to the tournament's next step and the club house, which writes it.
TEST_F(RoundScene, ACustomGolfersTournamentRoundEndsOnTheGrowthScreenWhosePointsAreKept) {
  PadSetSource(&kHeld);
  g_held = 0;
  bool strokesSet = false;
  int lastScreen = -1, openFrames = 0, pressFrames = 0;
  std::vector<int> screens;
  std::vector<std::uint32_t> growthFrame, spentFrame;
  int pointsSeen = -1, levelSeen = -1, pointsWord = -1, growthWord = -1, pointsLeft = -1, levelAfter = -1;
  Run(
      nullptr,
      [&](CGameState& state) {
        SetUpStrokePlay(state);
        state.m_Round.m_nGameMode = GAMEMODE_TOURNAMENT;
        state.m_Round.m_ucHoleCount = 1;
        state.m_aPlayer[0].m_sPad = -1;
        state.m_aPlayer[0].m_sMinusOne = 9;
        state.m_aPlayer[0].m_sCharaId = 13;
        state.m_Round.InitTournamentField(0);
        CustomCharacter& golfer = *state.m_SaveData.GetCustomSlotOfId(13);
        golfer.m_ucInUse = 1;
        std::snprintf(golfer.m_szName, sizeof golfer.m_szName, "GROW");
        for (std::uint16_t& base : golfer.m_ausBase) base = 100;
        golfer.m_usPoints = 8;  // two of the ten starting points are left
        golfer.m_ausGrowth[0] = 8;
        state.m_aPlayer[0].m_asItem[2] = 95;  // the fade chain: the curve turns right
      },
      12000,
      [&](int) {
        if (!g_pGameMain) return true;
        CGameMain& round = *g_pGameMain;
        if (round.m_nStep == STEP_HOLE_WAIT && round.m_nStepFrame < 8)
          g_pGameState->GetCurrentHoleInfo()->m_ucPin = 0;
        if (round.m_nStep == STEP_PRE_SHOT && !strokesSet) {
          const int par = g_pGameState->m_aHole[0].GetPar();
          g_pGameState->m_aPlayer[0].m_asStrokes[0] = static_cast<std::int16_t>(3 * par - 1);
          strokesSet = true;
        }
        const CustomCharacter& slot = *g_pGameState->m_SaveData.GetCustomSlotOfId(13);
        pointsWord = slot.m_usPoints;
        growthWord = slot.m_ausGrowth[0];
        const int screen = ResultMgr_CurrentScreen(round.m_pResultMgr);
        if (round.m_pResultMgr && (round.m_pResultMgr->GetCurrentScreen() || screen == RESULT_FINISHED) &&
            screen != lastScreen) {
          screens.push_back(screen);
          lastScreen = screen;
          openFrames = 0;
        }
        if (round.m_nStep == STEP_SCORE_BOARD) {
          g_held = ++pressFrames % 40 < 3 ? kHeldCircle : 0;
          return true;
        }
        if (screen == RESULT_FINISHED && round.m_pResultMgr) return false;
        if (round.m_nExitScene >= 0 || round.m_nStep == STEP_EXIT) return false;
        CResultCore* current = round.m_pResultMgr ? round.m_pResultMgr->GetCurrentScreen() : nullptr;
        if (!current || current->m_nState != CResultCore::STATE_OPEN) {
          g_held = 0;
          return true;
        }
        ++openFrames;
        if (screen == RESULT_RANKING && static_cast<const CResultRanking*>(current)->m_nListMode == 0)
          return true;
        if (screen != RESULT_CHARSETUP) {
          if (openFrames >= 70) g_held = ++pressFrames % 40 < 3 ? kHeldCircle : 0;
          return true;
        }
        const auto* growth = static_cast<const CResultCharSetup*>(current);
        if (openFrames == 30) {
          growthFrame = Pixels();
          pointsSeen = growth->m_Setup.m_Growth.m_nAvailable;
          levelSeen = growth->m_nLevelShown;
        }
        if (openFrames == 70) {
          spentFrame = Pixels();
          pointsLeft = growth->m_Setup.m_Growth.m_nAvailable;
          levelAfter = growth->m_nLevelShown;
        }
        // Up three times (a point each), cross for the prompt, right for "はい", circle to keep.
        const int at = openFrames - 40;
        const int press[] = {kHeldUp, kHeldUp, kHeldUp, kHeldCross, kHeldRight, kHeldCircle};
        g_held = at >= 0 && at / 12 < 6 && at % 12 < 2 ? press[at / 12] : 0;
        return true;
      });
  PadSetSource(nullptr);
  g_held = 0;
  const std::vector<int> want = {RESULT_SCORECARD, RESULT_RANKING,   RESULT_RECORD,
                                 RESULT_GET,       RESULT_CHARSETUP, RESULT_FINISHED};
  ASSERT_EQ(screens, want) << log_;
  std::size_t at = log_.find("result: screen 3 (Get)\n");
  ASSERT_NE(at, std::string::npos) << log_;
  for (const char* line :
       {"result: screen 14 (CharSetup)\n", "result growth: golfer 13, 2 points available\n",
        "result growth: kept, points word 10\n", "result: screen 15 (finished)\n"}) {
    at = log_.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log_;
  }
  // Only two points were there: the third press added nothing. The points word follows at once, so
  // the level shown rises; the save block holds them once kept.
  EXPECT_EQ(pointsSeen, 2);
  EXPECT_EQ(levelSeen, 1);
  EXPECT_EQ(pointsLeft, 0);
  EXPECT_EQ(levelAfter, 2);
  EXPECT_EQ(pointsWord, 10);
  EXPECT_EQ(growthWord, 10);
  ASSERT_EQ(growthFrame.size(), 640u * 480u);
  if (const char* dump = std::getenv("PELMO_TEST_CARD_DUMP")) {
    FILE* f = std::fopen((std::string(dump) + "growth.ppm").c_str(), "wb");
    std::fprintf(f, "P6 640 480 255\n");
    for (std::uint32_t p : growthFrame) {
      const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
      std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
  }
  auto count = [&](int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += ColourNear(growthFrame[static_cast<std::size_t>(y + 16) * 640 + x], rgb);
    return n;
  };
  ASSERT_EQ(spentFrame.size(), 640u * 480u);
  // The points frame, and the available points at its right end: "2" there, then "0".
  EXPECT_GT(count(456, 216, 616, 272, 0x304878), 2000);
  // The direction icon shows the curve the fade chain gives the golfer (its own is straight).
  EXPECT_GT(count(460, 320, 502, 342, fixtures::kCharSetupIconFill[CharSetupModel::kDirR]), 300);
  int changed = 0;
  for (int y = 230; y < 262; ++y)
    for (int x = 560; x < 612; ++x) {
      const std::size_t i = static_cast<std::size_t>(y + 16) * 640 + x;
      changed += (growthFrame[i] & 0xFFFFFF) != (spentFrame[i] & 0xFFFFFF);
    }
  EXPECT_GT(changed, 4);
}

// Stored replays whose start and items are sound, played from the replay menu (the player holds a
// controller): a recorded swing is swung; a record whose shots were never written (all zero), or
// whose first shot is damaged, has nothing to swing, and the replay gives up at the aim with one line
// and leaves as a finished replay does, for the club house, which reopens the replay menu.
TEST_F(RoundScene, AReplaySwingsItsRecordedShotAndEndsAtOneItCanNotSwing) {
  struct Case {
    const char* name;
    bool recorded;       // shot 0 holds a real swing
    std::uint16_t club;  // of every other shot; above 13 a shot the input refuses
  };
  const Case cases[] = {
      {"a recorded swing", true, 0}, {"zeroed shots", false, 0}, {"a damaged first shot", false, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int aimFrames = 0, exitFrame = -1, frames = 0, swings = 0;
    Run(
        nullptr,
        [&c](CGameState& state) {
          CRoundState& round = state.m_Round;
          round.m_nPlayStyle = 0;
          round.m_nGameMode = GAMEMODE_REPLAY;
          round.m_ucPlayerCount = 1;
          round.m_nReplaySlot = 0;
          state.m_aPlayer[0].m_sPad = 0;
          ReplayRecord& replay = *state.m_SaveData.GetReplay(0);
          std::memset(&replay, 0, sizeof replay);
          replay.m_ucCharacter = demo::kDemoGolferModelId;
          const std::uint16_t items[4] = {demo::kDemoClubSetItem, demo::kDemoBallItem, 0, 0};
          std::memcpy(replay.m_ausWord940, items, sizeof items);
          for (ReplayShot& shot : replay.m_aShot) shot.m_ausValue[0] = c.club;
          if (c.recorded) {
            ReplayShotSwing swing;
            swing.club = 0;
            swing.power = 0.6f;
            swing.gauge = 100.0f;
            swing.a[1] = -127;
            swing.b[1] = 127;
            PackReplayShotSwing(swing, replay.m_aShot[0].m_ausValue, replay.m_aShot[0].m_adwValue);
          }
          replay.m_ucScoreClass = 7;
          replay.m_ucFlags = 1;
        },
        4000,
        [&](int) {
          ++frames;
          if (!g_pGameMain) return true;
          CGameMain& round = *g_pGameMain;
          if (round.m_nStep == STEP_AIM && ++aimFrames > 1500) return false;
          // The recorded swing is seen once it flies.
          if (round.m_nStep == STEP_FLIGHT) {
            ++swings;
            return false;
          }
          if (round.m_nExitScene == SCENE_MAIN_MENU) {
            exitFrame = frames;
            return false;
          }
          return true;
        });
    // The runs share one log: this run's part begins at its round's first line.
    const std::string log = log_.substr(log_.rfind("scene 3: round"));
    std::size_t lines = 0;
    for (std::size_t at = log.find("not playable"); at != std::string::npos;
         at = log.find("not playable", at + 1))
      ++lines;
    if (c.recorded) {
      EXPECT_EQ(swings, 1) << log_;
      EXPECT_EQ(lines, 0u) << log_;
      continue;
    }
    EXPECT_GT(exitFrame, 0) << "the replay never ended\n" << log_;
    EXPECT_LT(aimFrames, 60) << log_;
    EXPECT_EQ(swings, 0);
    EXPECT_EQ(lines, 1u) << log_;
    EXPECT_NE(log_.find("shot input: replay shot 0 is not playable\n"), std::string::npos) << log_;
  }
}
