// The club house on its own path: the real game system on the demo folder with scene 2 registered,
// entered straight after start-up; the game thread, the job thread and the voice thread run in
// baton order while the test raises the vertical blanks and, between them (the game thread waits),
// reads the scene and writes menu ids as screens would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DataSets.h"
#include "DemoFolder.h"
#include "Game/GameData/GameState.h"
#include "GameDrawingEnv.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/MovieForm.h"
#include "GameSystem/PlaySe.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Main/MenuSound.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "ScratchHome.h"
#include "SteppedGame.h"

namespace {

// The movie scene without a window to play into: it goes straight on to the scene it was given.
class MovieWithoutWindow : public CMovieForm {
 public:
  void Update() override { ChangeScene(m_nNextScene); }
};

class ClubHouse : public GameDrawingEnv {
 protected:
  void SetUp() override {
    demo::DemoFolder shaders;
    demo::AddVertexShaders(shaders);
    shaders.Write(home_.root() + "/work");
    GameDrawingEnv::SetUp();
    D3DDISPLAYMODE mode;
    device->GetDisplayMode(&mode);
    demo::BuildDemoFolder().Write(home_.root() + "/work");
    MenuReturnPoint = MenuReturnPointRecord{};
  }
  void TearDown() override {
    SetSceneMaker(SCENE_MAIN_MENU, nullptr);
    SetSceneMaker(SCENE_MOVIE, nullptr);
    g_pGameSystem = nullptr;
    MenuReturnPoint = MenuReturnPointRecord{};
    GameDrawingEnv::TearDown();
  }

  // Starts the game system in scene 2 (`setUp` runs on the game thread after the system's start)
  // and hands the stepping to `steps`.
  void Run(const std::function<void(CGameState&)>& setUp, const std::function<void(SteppedGame&)>& steps) {
    {
      SteppedGame game([&] {
        EnsureGameHeap();
        g_FileDevice.SetDefaultFlags(16);
        g_FileDevice.m_bHostMode = 1;
        SetSceneMaker(SCENE_MAIN_MENU, MakeMainMenu);
        SetSceneMaker(SCENE_MOVIE, [] { return static_cast<CForm*>(GAME_NEW MovieWithoutWindow); });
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
    // The next run starts from nothing: the scene still current leaves, the archives are let go.
    if (system_ && system_->m_pForm) system_->m_pForm->Term(nullptr);
    g_TaskList.Clear();
    CScene::GetInstance()->Clear();
    g_JobThread.SetJob(nullptr);
    for (auto& arc : g_FileDevice.m_pArc) {
      delete arc;
      arc = nullptr;
    }
    g_FileDevice.m_pCurPack = nullptr;
  }

  CForm* Current() const { return system_ ? system_->m_pForm : nullptr; }
  // Vertical blanks until the condition holds (false after the limit); the count through frames.
  static bool Until(SteppedGame& game, const std::function<bool()>& done, int limit, int* frames = nullptr) {
    for (int n = 0; n < limit; ++n) {
      if (done()) {
        if (frames) *frames = n;
        return true;
      }
      game.VBlank();
    }
    return false;
  }
  static bool Applied(std::int32_t id) {
    CMainMenu* menu = CMainMenu::GetInstance();
    return menu && menu->AppliedId() == id && menu->CurrentScreen();
  }
  std::string Log() const { return home_.Read(home_.LogPath()); }

  ScratchHome home_;
  CGameSystem* system_ = nullptr;
};

TEST_F(ClubHouse, LoadsThenTitleThenLeavesAndComesBackByTheReturnPoint) {
  Run(
      [](CGameState& state) {
        for (CPlayerState& p : state.m_aPlayer) p.m_asItem[0] = 7;
        state.m_SaveData.m_Options.m_ucAutoSave = 1;
      },
      [&](SteppedGame& game) {
        // Start-up: the memory-card screen's load (which creates the save file), then the title.
        ASSERT_TRUE(Until(game, [] { return Applied(MENU_TITLE); }, 900)) << Log();
        game.VBlank(10);
        EXPECT_EQ(TitleScreenFlag, 1);
        // Nothing was loaded, so the players keep their equipment.
        EXPECT_EQ(g_pGameState->m_aPlayer[0].m_asItem[0], 7);
        EXPECT_NE(MenuScreenSlots[MENU_MEMORY_CARD], nullptr);  // kept in the ring
        EXPECT_NE(MenuScreenSlots[MENU_TOP], nullptr);  // the title loads the next screen at once
        // The memory-card screen lent the job thread to its panel and gave it back to the loader.
        EXPECT_EQ(g_JobThread.GetJob(), MenuLoader);
        // Id 41 is dropped: the title stays.
        MenuCurrentId = MENU_NO_SCENE;
        game.VBlank(2);
        EXPECT_TRUE(Applied(MENU_TITLE));
        EXPECT_EQ(MenuCurrentId, MENU_TITLE);

        // The resume screen (its stand-in goes back to the title) is deleted once a screen not in the
        // ring of recent ones is current: here the quit confirmation, answered "no" through the
        // request record, which leads to the top menu (its stand-in again) and the title.
        CMainMenu::CreateScreen(MENU_RESUME);
        MenuCurrentId = MENU_RESUME;
        ASSERT_TRUE(Until(game, [] { return CMainMenu::GetInstance()->AppliedId() == MENU_RESUME; }, 10));
        ASSERT_TRUE(Until(game, [] { return Applied(MENU_TITLE); }, 60)) << Log();
        EXPECT_NE(MenuScreenSlots[MENU_RESUME], nullptr);  // back to a recent screen: kept
        MenuCurrentId = MENU_QUIT_CONFIRM;
        ASSERT_TRUE(Until(game, [] { return g_pMenuGuideState && g_pMenuGuideState->m_bWarningRequest; }, 60));
        EXPECT_TRUE(Applied(MENU_QUIT_CONFIRM));
        EXPECT_EQ(MenuScreenSlots[MENU_RESUME], nullptr);
        g_pMenuGuideState->m_bWarningAnswer = 0;
        g_pMenuGuideState->m_bWarningRequest = 0;
        ASSERT_TRUE(Until(game, [] { return Applied(MENU_TITLE); }, 200)) << Log();

        // While the scene runs it holds the message bank and its (idle) lens flare; a bank a screen
        // loaded goes with the scene.
        CSeq& seq = system_->m_Seq;
        EXPECT_EQ(seq.m_Bank[kMenuMessageSeBank].nState, 1);
        EXPECT_NE(CMainMenu::GetInstance()->LensFlare(), nullptr);
        seq.LoadBank(5, kMenuMessageSeFile);
        seq.SetBank(5);
        EXPECT_EQ(seq.m_Bank[5].nState, 1);
        // Effects sound only while the save data's option is on.
        auto playing = [&](int number) {
          int n = 0;
          for (const SeqPlaySlot& slot : seq.m_Play)
            n += slot.nState != 0 && slot.nBank == 1 && slot.nNumber == number;
          return n;
        };
        g_pGameState->m_SaveData.m_Options.m_ucSoundEffects = 0;
        PlaySe(1, 3);
        EXPECT_EQ(playing(3), 0);
        g_pGameState->m_SaveData.m_Options.m_ucSoundEffects = 1;
        PlaySe(1, 3);
        EXPECT_EQ(playing(3), 1);

        // The movie (whose next scene the menu sets to itself), then the menu again with the title.
        static_cast<CMovieForm*>(system_->GetScene(SCENE_MOVIE))->m_nNextScene = -1;
        MenuCurrentId = MENU_MOVIE;
        ASSERT_TRUE(Until(game, [&] { return Current() == system_->GetScene(SCENE_MOVIE); }, 120));
        for (int n : {kMenuMessageSeBank, 5}) {
          EXPECT_EQ(seq.m_Bank[n].nState, 0) << n;
          EXPECT_EQ(seq.m_Data[n].pSq, nullptr) << n;
        }
        EXPECT_EQ(CMainMenu::GetInstance()->LensFlare(), nullptr);
        EXPECT_EQ(MenuReturnPoint.m_nResumeKind, MENU_RESUME_MOVIE);
        EXPECT_EQ(static_cast<CMovieForm*>(system_->GetScene(SCENE_MOVIE))->m_nNextScene, SCENE_MAIN_MENU);
        ASSERT_TRUE(Until(game, [] { return Applied(MENU_TITLE); }, 900)) << Log();
        EXPECT_EQ(seq.m_Bank[kMenuMessageSeBank].nState, 1);

        // A round in stroke play: scene 3 on the 70th frame of the fade, the return point noted.
        g_pGameState->m_Round.m_nGameMode = 0;
        MenuCurrentId = MENU_ROUND;
        int frames = 0;
        ASSERT_TRUE(
            Until(game, [&] { return Current() == system_->GetScene(SCENE_GAME_MAIN); }, 200, &frames));
        EXPECT_GE(frames, 70);
        EXPECT_LE(frames, 73);
        EXPECT_EQ(MenuReturnPoint.m_nResumeKind, MENU_RESUME_ROUND);
        EXPECT_EQ(MenuReturnPoint.m_nGameMode, 0);
        // The round's slot sends the game back: the automatic save, then the top menu's stand-in,
        // which goes back to the title.
        ASSERT_TRUE(Until(game, [] { return Applied(MENU_TITLE); }, 900)) << Log();
      });
  const std::string log = Log();
  const auto first = log.find("menu: memory card, mask 20, then menu id 1\n");
  const auto title = log.find("menu: id 1\n", first);
  const auto movie = log.find("menu: leaving for scene 8\n", title);
  const auto again = log.find("menu: id 1\n", movie);
  const auto round = log.find("menu: leaving for scene 3\n", again);
  const auto save = log.find("menu: memory card, mask 8, then menu id 2\n", round);
  const auto standIn = log.find("menu id 2: this screen is not built yet (stand-in); back to the title\n", save);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_NE(title, std::string::npos) << log;
  EXPECT_NE(movie, std::string::npos) << log;
  EXPECT_NE(again, std::string::npos) << log;
  EXPECT_NE(round, std::string::npos) << log;
  EXPECT_NE(save, std::string::npos) << log;
  EXPECT_NE(standIn, std::string::npos) << log;
  EXPECT_NE(log.find("menu: memory card done (loaded 0, written 1)\n"), std::string::npos) << log;
  const auto quit = log.find("menu: id 33\nmenu: id 2\n");
  EXPECT_LT(quit, movie) << log;
  // The top menu's archive is not in the demo folder yet: its stand-in was built without it, once
  // in each of the three visits; nothing else was missing.
  EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
  EXPECT_EQ(log.find("no packed archive"), std::string::npos) << log;
  auto count = [&](const std::string& text) {
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("cannot be opened"), 3) << log;
  EXPECT_EQ(count("menu loader: \"Menu/MenuTop.lza\" cannot be opened"), 3) << log;
}

TEST_F(ClubHouse, ASuccessfulLoadGivesEveryPlayerTheStandardEquipment) {
  auto run = [&] {
    Run([](CGameState& state) {
          for (CPlayerState& p : state.m_aPlayer) p.m_asItem[0] = p.m_asItem[1] = p.m_asItem[2] = 7;
        },
        [&](SteppedGame& game) {
          ASSERT_TRUE(Until(game, [] { return Applied(MENU_TITLE); }, 900)) << Log();
        });
  };
  run();  // creates the save file
  ASSERT_NE(g_pGameState, nullptr);
  EXPECT_EQ(g_pGameState->m_aPlayer[3].m_asItem[0], 7);
  MenuReturnPoint = MenuReturnPointRecord{};
  run();  // loads it
  for (const CPlayerState& p : g_pGameState->m_aPlayer) {
    EXPECT_EQ(p.m_asItem[0], 1);
    EXPECT_EQ(p.m_asItem[1], 40);
    EXPECT_EQ(p.m_asItem[2], 0);
    EXPECT_EQ(p.m_asItem[3], 0);
  }
  EXPECT_NE(Log().find("menu: memory card done (loaded 1, written 0)\n"), std::string::npos) << Log();
}

}  // namespace
