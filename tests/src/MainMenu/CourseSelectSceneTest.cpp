// The course select on the game's own path: the real game system on the demo folder with scene 2,
// the course select made current by its id as the golfer select leaves it, and a keyboard-like pad
// source pressing its keys between the vertical blanks; the picture is read from the device.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/GameData/GameState.h"
#include "GameDrawingEnv.h"
#include "GameSystem/GameSystem.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "MainMenu/Main/CourseSelect.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MemoryCardEx/SaveImage.h"
#include "SceneHome.h"
#include "SteppedGame.h"
#include "fixtures/CourseSelectPack.h"
#include "qmk/console/Pad.h"

namespace {

// Buttons held on port 0, as a keyboard report (pressed bits cleared).
std::atomic<std::uint32_t> g_held{0};
constexpr std::uint32_t kRight = 0x2000, kConfirm = 0x20;

const PadSource kKeys = {
    [](std::uint8_t* report) {
      const std::uint32_t bits = g_held.load();
      report[0] = 0;
      report[1] = 0x41;
      report[2] = static_cast<std::uint8_t>(~(bits >> 8));
      report[3] = static_cast<std::uint8_t>(~bits);
      return 32;
    },
    [] { return 4; },
    [] { return 6; },
    [](const std::uint8_t*) { return 1; },
    [](int) {},
};

bool Near(std::uint32_t pixel, std::uint32_t rgb, int tolerance = 0x30) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(rgb >> shift & 0xFF)) > tolerance)
      return false;
  return true;
}

long Brightness(const std::vector<std::uint32_t>& pixels) {
  long sum = 0;
  for (int y = 16; y < 464; y += 4)
    for (int x = 0; x < 640; x += 4) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 640 + x];
      sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
    }
  return sum;
}

class CourseSelectScene : public GameDrawingEnv {
 protected:
  void SetUp() override {
    GameDrawingEnv::SetUp();
    D3DDISPLAYMODE mode;
    device->GetDisplayMode(&mode);
    demo::BuildDemoFolder().Write(home_.root() + "/work");
    MenuReturnPoint = MenuReturnPointRecord{};
    g_held = 0;
    PadSetSource(&kKeys);
  }
  void TearDown() override {
    PadSetSource(nullptr);
    SetSceneMaker(SCENE_MAIN_MENU, nullptr);
    g_pGameSystem = nullptr;
    MenuReturnPoint = MenuReturnPointRecord{};
    GameDrawingEnv::TearDown();
  }

  void Run(const std::function<void(CGameState&)>& setUp, const std::function<void(SteppedGame&)>& steps) {
    {
      SteppedGame game([&] {
        EnsureGameHeap();
        g_FileDevice.SetDefaultFlags(16);
        g_FileDevice.m_bHostMode = 1;
        SetSceneMaker(SCENE_MAIN_MENU, MakeMainMenu);
        auto* system = GAME_NEW CGameSystem;
        g_pGameSystem = system;
        system->Init();
        if (setUp) setUp(*g_pGameState);
        system->SetNextScene(SCENE_MAIN_MENU);
        system_ = system;
        system->Run();
      });
      steps(game);
    }
    if (system_ && system_->m_pForm) system_->m_pForm->Term(nullptr);
    ReleaseGameSystemRun();
  }

  static bool Until(SteppedGame& game, const std::function<bool()>& done, int limit) {
    for (int n = 0; n < limit; ++n) {
      if (done()) return true;
      game.VBlank();
    }
    return false;
  }
  static bool Applied(std::int32_t id) {
    CMainMenu* menu = CMainMenu::GetInstance();
    return menu && menu->AppliedId() == id && menu->CurrentScreen();
  }
  // A key held for three frames, then let go for three.
  static void Press(SteppedGame& game, std::uint32_t key) {
    g_held = key;
    game.VBlank(3);
    g_held = 0;
    game.VBlank(3);
  }
  std::string Log() const { return home_.Read(home_.LogPath()); }
  std::string SaveFile() const {
    for (const auto& e : std::filesystem::recursive_directory_iterator(home_.root()))
      if (e.is_regular_file() && e.path().filename() == "DOZIDI-61094") return e.path().string();
    return {};
  }

  // The game's own shaders, in place before the drawing set-up reads them.
  SceneHome home_;
  CGameSystem* system_ = nullptr;
};

TEST_F(CourseSelectScene, ShowsTheCourseThenThreeHolesLeaveForTheRoundAndTheAutomaticSave) {
  CRoundState seen{};
  std::uintmax_t saveSize = 0;
  std::vector<char> saved;
  long before = 0, during = 0;
  bool picture = false, nameBar = false, mark = false;
  Run(
      [](CGameState& state) {
        state.m_Round.m_nGameMode = GAMEMODE_STROKE;
        state.m_Round.m_nPlayStyle = 0;
        state.m_Round.m_ucPlayerCount = 1;
        state.m_SaveData.m_Options.m_ucAutoSave = 1;
      },
      [&](SteppedGame& game) {
        // Start-up creates the save file and shows the title.
        ASSERT_TRUE(Until(
            game, [] { return Applied(MENU_TITLE); }, 900))
            << Log();
        const std::string save = SaveFile();
        ASSERT_FALSE(save.empty());
        ::truncate(save.c_str(), 0);
        // The golfer select leaves for id 21 with its screen loaded.
        CMainMenu::GetInstance()->LoadScreenSync(MENU_COURSE_SELECT);
        ASSERT_TRUE(Until(
            game, [] { return Applied(MENU_COURSE_SELECT); }, 30))
            << Log();
        auto* screen = static_cast<CCourseSelect*>(CMainMenu::GetInstance()->CurrentScreen());
        ASSERT_TRUE(Until(
            game, [&] { return screen->m_nPhase == 1; }, 200))
            << Log();
        // A frame shows course 0's picture, its name bar and its flag mark behind the panels.
        ASSERT_TRUE(Until(
            game,
            [&] {
              const std::vector<std::uint32_t> px = Pixels();
              picture = Near(px[(280 + 16) * 640 + 60], fixtures::CoursePictureColour(0));
              nameBar = Near(px[(140 + 16) * 640 + 200], fixtures::kCourseNameBar);
              mark = Near(px[(200 + 16) * 640 + 322], fixtures::kCourseMarkPennant, 0x40);
              return picture && nameBar && mark;
            },
            60))
            << picture << nameBar << mark;
        // Course 0, its variant, then 3 holes (18 wraps to 3) and the decision.
        Press(game, kConfirm);
        EXPECT_EQ(screen->m_nStep, COURSE_STEP_VARIANT);
        Press(game, kConfirm);
        EXPECT_EQ(screen->m_nStep, COURSE_STEP_OPTIONS);
        Press(game, kRight);
        EXPECT_EQ(screen->m_nHoleChoice, 0u);
        Press(game, kConfirm);
        EXPECT_EQ(screen->m_nStep, COURSE_STEP_DECIDED);
        ASSERT_TRUE(Until(
            game, [] { return MenuCurrentId == MENU_FADE_OUT; }, 200))
            << Log();
        seen = g_pGameState->m_Round;
        before = Brightness(Pixels());
        game.VBlank(50);
        during = Brightness(Pixels());
        // The round's scene, then the club house again with the automatic save and the top menu.
        ASSERT_TRUE(Until(
            game, [] { return Applied(MENU_TOP) || Applied(MENU_TITLE); }, 1500))
            << Log();
        struct stat st {};
        if (::stat(save.c_str(), &st) == 0) saveSize = static_cast<std::uintmax_t>(st.st_size);
        std::ifstream in(save, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      });
  EXPECT_EQ(seen.m_ucCourse, 0);
  EXPECT_EQ(seen.m_ucHoleCount, 3);
  EXPECT_EQ(seen.m_ucFirstHole, 0);
  EXPECT_EQ(seen.m_ucHole, 0);
  EXPECT_EQ(seen.m_nPlayStyle, 0);
  EXPECT_EQ(seen.m_nGameMode, 0);
  EXPECT_EQ(seen.m_ucPlayerCount, 1);
  EXPECT_EQ(MenuReturnPoint.m_nCourse, 0);
  EXPECT_LT(during, before);
  // The memory-card screen wrote the save file again, whole.
  EXPECT_EQ(saveSize, 197944u);
  ASSERT_EQ(saved.size(), SYSTEM_SAVE_SIZE);
  EXPECT_EQ(ReadSaveCheckValue(saved.data()), ComputeSaveCheckValue(saved.data() + 8, SYSTEM_SAVE_SIZE - 8));
  const std::string log = Log();
  const auto choice = log.find("course select: course 0, variant 0, 3 holes from 0; menu id 27\n");
  const auto round = log.find("menu: leaving for scene 3\n", choice);
  const auto back = log.find("scene 2: the club house\n", round);
  const auto card = log.find("menu: memory card, mask 8, then menu id 2\n", back);
  EXPECT_NE(choice, std::string::npos) << log;
  EXPECT_NE(round, std::string::npos) << log;
  EXPECT_NE(back, std::string::npos) << log;
  EXPECT_NE(card, std::string::npos) << log;
}

}  // namespace
