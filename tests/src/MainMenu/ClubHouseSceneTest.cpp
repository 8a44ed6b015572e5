// The club house on its own path: the real game system on the demo folder with scene 2 registered,
// entered straight after start-up; the game thread, the job thread and the voice thread run in
// baton order while the test raises the vertical blanks and, between them (the game thread waits),
// reads the scene and writes menu ids as screens would.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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
#include "MainMenu/Other/CharPreview.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/OtherTask/MenuWarning.h"
#include "SceneHome.h"
#include "fixtures/CourseSelectPack.h"
#include "fixtures/GolferSelectPacks.h"
#include "MainMenu/Main/CourseSelect.h"
#include "MainMenu/Main/TopMenu.h"
#include "qmk/console/Pad.h"
#include "MainMenu/OtherTask/CharStatus.h"
#include "MainMenu/Main/CharSelect.h"
#include "MainMenu/CharEdit/CharSetup.h"
#include "fixtures/SavedGolferPacks.h"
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
    // The next run starts from nothing: the scene still current leaves, the archives are let go. The
    // stepped game's threads are gone: a loader still at work (a run cut short by a failed check, a
    // preview the test made itself) is run here, without its job thread, until it rests; a preview left
    // over goes first, so that the loader leaves its mode.
    CharPreview_Destroy();
    if (MenuLoader && g_JobThread.GetJob() == MenuLoader) g_JobThread.SetJob(nullptr);
    if (system_ && system_->m_pForm) system_->m_pForm->Term(nullptr);
    ReleaseGameSystemRun();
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

  // The game's own shaders, in place before the drawing set-up reads them.
  SceneHome home_;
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
        ASSERT_TRUE(Until(
            game, [] { return Applied(MENU_TITLE); }, 900))
            << Log();
        game.VBlank(10);
        EXPECT_EQ(TitleScreenFlag, 1);
        // Nothing was loaded, so the players keep their equipment.
        EXPECT_EQ(g_pGameState->m_aPlayer[0].m_asItem[0], 7);
        EXPECT_NE(MenuScreenSlots[MENU_MEMORY_CARD], nullptr);  // kept in the ring
        EXPECT_NE(MenuScreenSlots[MENU_TOP], nullptr);          // the title loads the next screen at once
        // The memory-card screen lent the job thread to its panel and gave it back to the loader.
        EXPECT_EQ(g_JobThread.GetJob(), MenuLoader);
        // Id 41 is dropped: the title stays.
        MenuCurrentId = MENU_NO_SCENE;
        game.VBlank(2);
        EXPECT_TRUE(Applied(MENU_TITLE));
        EXPECT_EQ(MenuCurrentId, MENU_TITLE);

        // The resume screen is deleted once a screen not in the ring of recent ones is current: here
        // the quit confirmation, answered "no" in the warning box, which leads to the top menu.
        CMainMenu::CreateScreen(MENU_RESUME);
        MenuCurrentId = MENU_RESUME;
        ASSERT_TRUE(Until(
            game, [] { return CMainMenu::GetInstance()->AppliedId() == MENU_RESUME; }, 10));
        ASSERT_TRUE(Until(
            game, [] { return MenuScreenSlots[MENU_RESUME] && MenuScreenSlots[MENU_RESUME]->m_nPhase == 1; },
            120))
            << Log();
        MenuCurrentId = MENU_QUIT_CONFIRM;
        ASSERT_TRUE(Until(
            game, [] { return g_pMenuGuideState && g_pMenuGuideState->m_bWarningRequest; }, 60));
        EXPECT_TRUE(Applied(MENU_QUIT_CONFIRM));
        EXPECT_EQ(MenuScreenSlots[MENU_RESUME], nullptr);
        MenuWarning* box = CMainMenu::GetInstance()->Warning();
        ASSERT_TRUE(Until(
            game, [&] { return box->m_nState == MenuWarning::kShown; }, 60));
        EXPECT_EQ(box->m_nKind, 5);
        box->m_bChoice = 0;
        box->Close();
        ASSERT_TRUE(Until(
            game, [] { return Applied(MENU_TOP); }, 200))
            << Log();
        EXPECT_EQ(g_pMenuGuideState->m_bWarningAnswer, 0);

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
        ASSERT_TRUE(Until(
            game, [&] { return Current() == system_->GetScene(SCENE_MOVIE); }, 120));
        for (int n : {kMenuMessageSeBank, 5}) {
          EXPECT_EQ(seq.m_Bank[n].nState, 0) << n;
          EXPECT_EQ(seq.m_Data[n].pSq, nullptr) << n;
        }
        EXPECT_EQ(CMainMenu::GetInstance()->LensFlare(), nullptr);
        EXPECT_EQ(MenuReturnPoint.m_nResumeKind, MENU_RESUME_MOVIE);
        EXPECT_EQ(static_cast<CMovieForm*>(system_->GetScene(SCENE_MOVIE))->m_nNextScene, SCENE_MAIN_MENU);
        ASSERT_TRUE(Until(
            game, [] { return Applied(MENU_TITLE); }, 900))
            << Log();
        EXPECT_EQ(seq.m_Bank[kMenuMessageSeBank].nState, 1);

        // A round in stroke play: scene 3 on the 70th frame of the fade, the return point noted.
        g_pGameState->m_Round.m_nGameMode = 0;
        MenuCurrentId = MENU_ROUND;
        int frames = 0;
        ASSERT_TRUE(Until(
            game, [&] { return Current() == system_->GetScene(SCENE_GAME_MAIN); }, 200, &frames));
        EXPECT_GE(frames, 70);
        EXPECT_LE(frames, 73);
        EXPECT_EQ(MenuReturnPoint.m_nResumeKind, MENU_RESUME_ROUND);
        EXPECT_EQ(MenuReturnPoint.m_nGameMode, 0);
        // The round's slot sends the game back: the automatic save, then the top menu.
        ASSERT_TRUE(Until(
            game, [] { return Applied(MENU_TOP); }, 900))
            << Log();
        ASSERT_TRUE(Until(
            game, [] { return CMainMenu::GetInstance()->CurrentScreen()->m_nPhase == 1; }, 120));
      });
  const std::string log = Log();
  const auto first = log.find("menu: memory card, mask 20, then menu id 1\n");
  const auto title = log.find("menu: id 1\n", first);
  const auto movie = log.find("menu: leaving for scene 8\n", title);
  const auto again = log.find("menu: id 1\n", movie);
  const auto round = log.find("menu: leaving for scene 3\n", again);
  const auto save = log.find("menu: memory card, mask 8, then menu id 2\n", round);
  const auto top = log.find("menu: id 2\ntop menu: ready\n", save);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_NE(title, std::string::npos) << log;
  EXPECT_NE(movie, std::string::npos) << log;
  EXPECT_NE(again, std::string::npos) << log;
  EXPECT_NE(round, std::string::npos) << log;
  EXPECT_NE(save, std::string::npos) << log;
  EXPECT_NE(top, std::string::npos) << log;
  EXPECT_NE(log.find("menu: memory card done (loaded 0, written 1)\n"), std::string::npos) << log;
  const auto quit = log.find("menu: id 33\nmenu: id 2\n");
  EXPECT_LT(quit, movie) << log;
  // Nothing of the demo folder was missing.
  EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
  EXPECT_EQ(log.find("no packed archive"), std::string::npos) << log;
  EXPECT_EQ(log.find("cannot be opened"), std::string::npos) << log;
}

TEST_F(ClubHouse, ASuccessfulLoadGivesEveryPlayerTheStandardEquipment) {
  auto run = [&] {
    Run(
        [](CGameState& state) {
          for (CPlayerState& p : state.m_aPlayer) p.m_asItem[0] = p.m_asItem[1] = p.m_asItem[2] = 7;
        },
        [&](SteppedGame& game) {
          ASSERT_TRUE(Until(
              game, [] { return Applied(MENU_TITLE); }, 900))
              << Log();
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

// Port 0 answers as a keyboard whose held buttons are the mask (bits of the pad report).
std::atomic<std::uint32_t> g_heldButtons{0};
int KeyRead(std::uint8_t* report) {
  const std::uint32_t released = ~g_heldButtons.load() & 0xFFFF;
  report[0] = 0;
  report[1] = 0x41;
  report[2] = static_cast<std::uint8_t>(released >> 8);
  report[3] = static_cast<std::uint8_t>(released);
  return 32;
}
const PadSource kKeys = {KeyRead, [] { return 4; }, [] { return 6; }, [](const std::uint8_t*) { return 1; },
                         [](int) {}};

bool Near(std::uint32_t got, std::uint32_t want, int tolerance = 24) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

TEST_F(ClubHouse, GolferSelectShowsTheGridAndThePanelAndTwoConfirmsLeadToTheCourseSelect) {
  PadSetSource(&kKeys);
  g_heldButtons = 0;
  Run(
      [](CGameState& state) {
        state.m_Round.m_nGameMode = 0;
        state.m_Round.m_nPlayStyle = 0;
        for (CPlayerState& p : state.m_aPlayer) {
          p.m_asItem[0] = 1;
          p.m_asItem[1] = 40;
          p.m_asItem[2] = p.m_asItem[3] = 0;
        }
      },
      [&](SteppedGame& game) {
        ASSERT_TRUE(Until(
            game, [] { return Applied(MENU_TITLE); }, 900))
            << Log();
        game.VBlank(10);
        // Straight to the golfer select, as the top menu will lead there.
        CMainMenu::GetInstance()->LoadScreenSync(13);
        ASSERT_TRUE(Until(
            game, [] { return Applied(13); }, 10));
        auto* screen = static_cast<CCharSelect*>(MenuScreenSlots[13]);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(Until(
            game, [&] { return screen->m_nPhase == 1; }, 200))
            << Log();
        // Golfers 7 and 0, the first two stock golfers, are open in a fresh save: their faces (pictures
        // "08" and "01") in the grid, beside their numbers; the panel's parameter board at its left edge.
        const int y0 = 16 + 150;
        auto shown = [&] {
          return Near(Rgb(236 + 4, y0 + 4), fixtures::SelectFaceColour(8)) &&
                 Near(Rgb(20, 16 + 380), fixtures::kSelectBoard) &&
                 Near(Rgb(286 + 4, y0 + 4), fixtures::SelectFaceColour(1));
        };
        ASSERT_TRUE(Until(game, shown, 30))
            << std::hex << Rgb(240, y0 + 4) << " " << Rgb(20, 396) << " " << Rgb(290, y0 + 4);
        // The cursor starts on player 1's golfer, 0; the panel shows it: its first gold bar (power with
        // the equipment) has grown from the left end.
        EXPECT_EQ(screen->GetSelectedChara(), 0);
        EXPECT_EQ(g_pMenuGuideState->m_nShownChara, 0);
        EXPECT_TRUE(Until(
            game, [&] { return Near(Rgb(62, 16 + 251), 0xD9B23E); }, 30))
            << std::hex << Rgb(62, 16 + 251);
        // Confirm: golfer 0, equipment; confirm again: decided, the course select follows.
        for (int press = 0; press < 2; ++press) {
          g_heldButtons = 0x20;
          game.VBlank(2);
          g_heldButtons = 0;
          game.VBlank(2);
          if (press == 0) {
            EXPECT_EQ(screen->Mode(), CCharSelect::kEquipment) << Log();
            EXPECT_EQ(g_pMenuGuideState->m_nEquipCursorRow, 0);
          }
        }
        ASSERT_TRUE(Until(
            game, [] { return CMainMenu::GetInstance()->AppliedId() == 21; }, 300))
            << Log();
        EXPECT_EQ(g_pGameState->m_aPlayer[0].m_sCharaId, 0);
      });
  PadSetSource(nullptr);
  const std::string log = Log();
  const auto select = log.find("menu: id 13\n");
  const auto ready = log.find("golfer select: ready\n", select);
  const auto decided = log.find("golfer select: mode 2, next menu id 21\n", ready);
  const auto course = log.find("menu: id 21\n", decided);
  EXPECT_NE(select, std::string::npos) << log;
  EXPECT_NE(ready, std::string::npos) << log;
  EXPECT_NE(decided, std::string::npos) << log;
  EXPECT_NE(course, std::string::npos) << log;
  EXPECT_EQ(log.find("status panel: \"Menu/CharState.lza\" is missing"), std::string::npos) << log;
  EXPECT_EQ(log.find("glyph table"), std::string::npos) << log;
}

// The set-up screen of a custom golfer: its curve and height icons show what the equipped items
// make of them, and a draw and a high accessory put on while it stands turn both icons.
TEST_F(ClubHouse, TheSetUpScreensIconsTurnWithTheCurveAndHeightAccessories) {
  // Pixels of an icon's own fill inside its box (the direction icon above where the height icon
  // covers it): the screen's 2D picture starts 16 rows down.
  auto fill = [&](int icon, int y0, int y1) {
    const std::vector<std::uint32_t> pixels = Pixels();
    int n = 0;
    for (int y = 16 + y0; y < 16 + y1; ++y)
      for (int x = 460; x < 502; ++x)
        n += Near(pixels[static_cast<std::size_t>(y) * 640 + x], fixtures::kCharSetupIconFill[icon], 12);
    return n;
  };
  int dirSeen = 0, heightSeen = 0;
  auto shows = [&](int dir, int height) {
    dirSeen = fill(dir, 324, 346);
    heightSeen = fill(height, 351, 366);
    return dirSeen > 300 && heightSeen > 200;
  };
  bool plain = false, chains = false;
  Run(nullptr, [&](SteppedGame& game) {
    ASSERT_TRUE(Until(
        game, [] { return Applied(MENU_TITLE); }, 900))
        << Log();
    game.VBlank(10);
    CGameState& state = *g_pGameState;
    CustomCharacter& golfer = *state.m_SaveData.GetCustomCharacter(0);
    golfer.m_ucInUse = 1;
    std::snprintf(golfer.m_szName, sizeof golfer.m_szName, "CHAIN");
    state.m_Round.m_cCurPlayer = 0;
    CPlayerState& player = state.m_aPlayer[0];
    player.m_sCharaId = 13;
    player.m_asItem[2] = player.m_asItem[3] = 0;
    CMainMenu::GetInstance()->LoadScreenSync(6);
    ASSERT_TRUE(Until(
        game, [] { return Applied(6); }, 10));
    auto* screen = static_cast<CCharSetup*>(MenuScreenSlots[6]);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until(
        game, [&] { return screen->m_nPhase == 1; }, 200))
        << Log();
    // A golfer of its own: straight, and mid height.
    plain = Until(
        game, [&] { return shows(CharSetupModel::kDirS, CharSetupModel::kMid); }, 30);
    EXPECT_TRUE(plain) << "straight " << dirSeen << ", mid " << heightSeen;
    // The draw chain and the upper chain replace both.
    player.m_asItem[2] = 94;
    player.m_asItem[3] = 97;
    chains = Until(
        game, [&] { return shows(CharSetupModel::kDirL, CharSetupModel::kLow); }, 30);
    EXPECT_TRUE(chains) << "left " << dirSeen << ", low " << heightSeen;
    // The items' names stand in the item frame in light text (0xD9D9D9, whose anti-aliased strokes, a
    // pixel or two wide, take some of the ground's green or blue; neither ground is light).
    int names = 0;
    EXPECT_TRUE(Until(
        game,
        [&] {
          const std::vector<std::uint32_t> pixels = Pixels();
          names = 0;
          for (int y = 16 + 258; y < 16 + 380; ++y)
            for (int x = 228; x < 400; ++x) {
              const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 640 + x];
              names += (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) > 150 && (p & 0xFF) > 150;
            }
          return names > 100;
        },
        30))
        << "light ink in the item frame " << names;
  });
  EXPECT_TRUE(plain && chains);
}

// The golfer preview on the club house, driven as a select screen drives it: golfer 0 of the demo
// folder is loaded on the job thread and stands in the picture; its colour change slides it out
// and back in another colour.
TEST_F(ClubHouse, TheGolferPreviewStandsInThePictureAndChangesColour) {
  // Pixels of a shirt's hue: red for colour 0, blue for colour 1, at any light.
  auto count = [&](bool red) {
    int n = 0;
    for (const std::uint32_t c : Pixels()) {
      const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      n += red ? (r > 40 && r > 3 * g && r > 3 * b) : (b > 40 && b > 3 * r && b > g + g / 3);
    }
    return n;
  };
  int redBefore = 0, blueBefore = 0, red = 0, blueAfter = 0, redAfter = 0;
  Run(nullptr, [&](SteppedGame& game) {
    ASSERT_TRUE(Until(
        game, [] { return Applied(MENU_TITLE); }, 900))
        << Log();
    // The title's full-frame pictures would cover the club house: their layers are taken out.
    CMainMenu* menu = CMainMenu::GetInstance();
    for (int layer : {1, 3}) menu->GetLayer(layer)->Detach();
    game.VBlank(4);
    redBefore = count(true);
    blueBefore = count(false);
    CharPreview_Create();
    CharPreview_Setup();
    auto shown = [] {
      CharPreview& p = *g_pCharPreview;
      return p.m_bIdle && !p.m_bSwapPending && p.m_apSlot[p.m_nCurrentSlot]->m_nCharacter == 0 &&
             p.m_apSlot[p.m_nCurrentSlot]->GetParent() != nullptr;
    };
    ASSERT_TRUE(Until(
        game,
        [&] {
          CharPreview_Update(0, 0, true);
          return shown();
        },
        120))
        << Log();
    // Under load a presented frame may show an older drawing: each count waits for a frame that has
    // caught up, within a limit.
    Until(
        game,
        [&] {
          CharPreview_Update(0, 0, true);
          red = count(true);
          return red > redBefore + 300;
        },
        120);
    // Colour 1: 13 frames of slide; then the picture catching up.
    for (int i = 0; i < 13; ++i) CharPreview_Update(0, 1, true), game.VBlank();
    Until(
        game,
        [&] {
          CharPreview_Update(0, 1, true);
          blueAfter = count(false);
          redAfter = count(true);
          return blueAfter > blueBefore + 300 && redAfter < redBefore + 100;
        },
        120);
    EXPECT_EQ(g_pCharPreview->m_nSlideState, 0);
    // Leaving: the job stops, the loader leaves its mode, the preview goes.
    CharPreview_Reset();
    ASSERT_TRUE(Until(
        game, [] { return MenuLoader->Mode() != MENU_LOAD_CHARA_PREVIEW; }, 10));
    CharPreview_Destroy();
    game.VBlank(2);
  });
  EXPECT_GT(red, redBefore + 300) << redBefore << " " << red;
  EXPECT_GT(blueAfter, blueBefore + 300) << blueBefore << " " << blueAfter;
  EXPECT_LT(redAfter, redBefore + 100) << redBefore << " " << redAfter;
  EXPECT_EQ(Log().find("chara preview:"), std::string::npos) << Log();
}

// The whole way a player takes to a round with the pad alone: the title, the top menu (single, then
// stroke play), the golfer select (golfer 0 and its equipment), the course select (course 0, its
// variant, 3 holes) and the round's scene.
TEST_F(ClubHouse, FromTheTitleThePadAloneLeadsThroughTheMenusToAStrokeRoundOfThreeHoles) {
  constexpr std::uint32_t kConfirm = 0x20, kDown = 0x4000, kRight = 0x2000;
  // Shirt-red pixels of the golfer preview (colour 0, at any light), counted only in the preview's part
  // of the screen, right of the grid and below the equipment label: the screens' own red lies outside.
  auto red = [&] {
    const std::vector<std::uint32_t> pixels = Pixels();
    int n = 0;
    for (int y = 16 + 124; y < 16 + 324; ++y)
      for (int x = 480; x < 640; ++x) {
        const std::uint32_t c = pixels[static_cast<std::size_t>(y) * 640 + x];
        const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        n += r > 40 && r > 3 * g && r > 3 * b;
      }
    return n;
  };
  CRoundState seen{};
  int redOnSelect = 0;
  PadSetSource(&kKeys);
  g_heldButtons = 0;
  Run(nullptr, [&](SteppedGame& game) {
    // A key held for three frames, then let go for three.
    auto press = [&](std::uint32_t key) {
      g_heldButtons = key;
      game.VBlank(3);
      g_heldButtons = 0;
      game.VBlank(3);
    };
    ASSERT_TRUE(Until(
        game, [] { return Applied(MENU_TITLE); }, 900))
        << Log();
    // The title takes the confirm key once its pictures stand; then the top menu comes.
    ASSERT_TRUE(Until(
        game,
        [&] {
          if (Log().find("title: start\n") != std::string::npos) return true;
          press(kConfirm);
          return false;
        },
        60))
        << Log();
    ASSERT_TRUE(Until(
        game, [] { return Applied(MENU_TOP); }, 300))
        << Log();
    auto* top = static_cast<CMenuTop*>(CMainMenu::GetInstance()->CurrentScreen());
    auto settled = [&] { return top->m_nPhase == 1 && !top->m_bBusy; };
    ASSERT_TRUE(Until(game, settled, 200)) << Log();
    // Single play; stroke play, one below the tournament.
    press(kConfirm);
    ASSERT_TRUE(Until(game, settled, 120)) << Log();
    press(kDown);
    ASSERT_TRUE(Until(game, settled, 120)) << Log();
    press(kConfirm);

    ASSERT_TRUE(Until(
        game, [] { return Applied(13); }, 300))
        << Log();
    auto* select = static_cast<CCharSelect*>(CMainMenu::GetInstance()->CurrentScreen());
    ASSERT_TRUE(Until(
        game, [&] { return select->m_nPhase == 1; }, 200))
        << Log();
    EXPECT_EQ(g_pGameState->m_Round.m_nGameMode, 0);
    EXPECT_EQ(g_pGameState->m_Round.m_ucPlayerCount, 1);
    // A frame shows the grid's first faces (beside their numbers) and the panel's board; golfer 0's
    // preview comes to stand.
    const int y0 = 16 + 150;
    auto shown = [&] {
      return Near(Rgb(236 + 4, y0 + 4), fixtures::SelectFaceColour(8)) &&
             Near(Rgb(20, 16 + 380), fixtures::kSelectBoard) &&
             Near(Rgb(286 + 4, y0 + 4), fixtures::SelectFaceColour(1));
    };
    ASSERT_TRUE(Until(game, shown, 60))
        << std::hex << Rgb(240, y0 + 4) << " " << Rgb(20, 396) << " " << Rgb(290, y0 + 4);
    ASSERT_TRUE(Until(
        game,
        [&] {
          return g_pCharPreview && g_pCharPreview->m_bIdle &&
                 g_pCharPreview->m_apSlot[g_pCharPreview->m_nCurrentSlot]->m_nCharacter == 0;
        },
        120))
        << Log();
    // The golfer stands in its red shirt.
    ASSERT_TRUE(Until(
        game, [&] { return (redOnSelect = red()) > 1500; }, 60))
        << redOnSelect;
    EXPECT_EQ(select->GetSelectedChara(), 0);

    // Golfer 0, its equipment: the course select follows.
    press(kConfirm);
    ASSERT_TRUE(Until(
        game, [&] { return select->Mode() == CCharSelect::kEquipment; }, 60))
        << Log();
    press(kConfirm);
    ASSERT_TRUE(Until(
        game, [] { return Applied(MENU_COURSE_SELECT); }, 300))
        << Log();
    EXPECT_EQ(g_pGameState->m_aPlayer[0].m_sCharaId, 0);
    auto* course = static_cast<CCourseSelect*>(CMainMenu::GetInstance()->CurrentScreen());
    ASSERT_TRUE(Until(
        game, [&] { return course->m_nPhase == 1; }, 200))
        << Log();
    ASSERT_TRUE(Until(
        game, [&] { return Near(Rgb(60, 280 + 16), fixtures::CoursePictureColour(0), 0x30); }, 60))
        << std::hex << Rgb(60, 296);
    // The red was the golfer's: the course select, without the preview, shows none there.
    EXPECT_LT(red(), 100) << redOnSelect;

    // Course 0, its variant, holes round to 3, decided.
    press(kConfirm);
    ASSERT_TRUE(Until(
        game, [&] { return course->m_nStep == COURSE_STEP_VARIANT; }, 60));
    press(kConfirm);
    ASSERT_TRUE(Until(
        game, [&] { return course->m_nStep == COURSE_STEP_OPTIONS; }, 60));
    for (int n = 0; n < 6 && course->m_nHoleChoice != 0; ++n) press(kRight);
    ASSERT_EQ(course->m_nHoleChoice, 0u);
    press(kConfirm);
    ASSERT_TRUE(Until(
        game, [] { return MenuCurrentId == MENU_FADE_OUT; }, 200))
        << Log();
    seen = g_pGameState->m_Round;
    ASSERT_TRUE(Until(
        game, [&] { return Current() == system_->GetScene(SCENE_GAME_MAIN); }, 200))
        << Log();
    // The round's slot sends the game back to the club house.
    ASSERT_TRUE(Until(
        game, [] { return Applied(MENU_TOP) || Applied(MENU_TITLE); }, 900))
        << Log();
  });
  PadSetSource(nullptr);
  EXPECT_EQ(seen.m_ucCourse, 0);
  EXPECT_EQ(seen.m_ucHoleCount, 3);
  EXPECT_EQ(seen.m_ucFirstHole, 0);
  EXPECT_EQ(seen.m_nPlayStyle, 0);
  EXPECT_EQ(seen.m_nGameMode, 0);
  EXPECT_EQ(seen.m_ucPlayerCount, 1);
  const std::string log = Log();
  std::string::size_type at = 0;
  for (const char* line :
       {"menu: id 1\n", "title: start\n", "menu: id 2\n", "top menu: ready\n", "menu: id 13\n",
        "golfer select: ready\n", "golfer select: mode 2, next menu id 21\n", "menu: id 21\n",
        "course select: course 0, variant 0, 3 holes from 0; menu id 27\n", "menu: leaving for scene 3\n"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << log;
  }
  EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
}

}  // namespace
