#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/GameSystem.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Sprite/Texture.h"
#include "ScratchHome.h"
#include "GameDrawingEnv.h"
#include "SteppedGame.h"
#include "fixtures/DiskArchive.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// The game system's own start-up on the game thread, in a scratch data folder: the MAINGAME1 mount
// decides course-data bit 0, the play data get their defaults, and the scene machine runs from the
// logo's slot on: without its pack the logo scene notes that once and runs its fade on black, then
// the main menu's slot (its stand-in, which logs its id and starts the start-up load).
class GameSystemStart : public GameDrawingEnv {};

TEST_F(GameSystemStart, MountResultStartDefaultsAndFirstScenes) {
  for (bool present : {false, true}) {
    SCOPED_TRACE(present);
    ScratchHome home;
    AppLogRestartForTest();
    if (present)
      fixtures::WriteDiskArchive(home.root() + "/work", "DIMG0/MAINGAME1",
                                 fixtures::PackDirBuilder().File("hep/a.hep", std::string("x")));
    MasterData::SetCourseDataPresent(0, !present);
    CGameSystem* system = nullptr;
    {
      SteppedGame game([&] {
        EnsureGameHeap();
        // As the game's main sets up the file device: host files, plain host paths.
        g_FileDevice.SetDefaultFlags(16);
        g_FileDevice.m_bHostMode = 1;
        system = GAME_NEW CGameSystem;
        g_pGameSystem = system;
        system->Init();
        system->Run();
      });
      EXPECT_EQ(MasterData::IsCourseDataPresent(0), present);
      ASSERT_NE(g_pGameState, nullptr);
      CSaveData& save = g_pGameState->m_SaveData;
      for (int t = 0; t < 3; ++t) EXPECT_TRUE(save.TestBit(570 + t)) << t;
      EXPECT_EQ(save.GetCounter(), 0);
      EXPECT_EQ(save.GetRecord(0)->m_nBestTotal, 10000);
      EXPECT_EQ(g_nFrameStep, 1);
      // The texture table of the start-up: 256 free records.
      EXPECT_EQ(Texture_GetTableCount(), 256);
      EXPECT_EQ(Texture_FindFree(), Texture_GetRecord(0));
      game.VBlank(380);
      EXPECT_EQ(system->m_pForm, system->GetScene(SCENE_CORP_LOGO));
      game.VBlank(40);
      EXPECT_EQ(system->m_pForm, system->GetScene(SCENE_MAIN_MENU));
    }
    const std::string log = home.Read(home.LogPath());
    const auto logo = log.find("logo: \"corplogo/logo.lza\" is missing or damaged\n");
    EXPECT_NE(logo, std::string::npos) << log;
    EXPECT_NE(log.find("scene 2: none in this program, next scene -1"), std::string::npos) << log;
    EXPECT_LT(logo, log.find("scene 2:"));
    g_pGameSystem = nullptr;
  }
}

// Start-up defaults: the first tournaments open, the round's system value and flag cleared, the
// counter cleared, and the current course's record reset except its kept fields.
TEST(GameSystemInit, ResetPlayDataSetsTheStartDefaults) {
  auto state = std::make_unique<CGameState>();
  CGameState* saved = g_pGameState;
  g_pGameState = state.get();
  state->m_Round.m_ucCourse = 2;
  state->m_Round.m_nSystemValue = 7;
  state->m_Round.m_ucDriverFlag2 = 1;
  state->m_SaveData.SetCounter(99);
  CourseRecord* record = state->m_SaveData.GetRecord(2);
  std::memset(record, 0x11, sizeof *record);
  const CourseRecord before = *record;
  const CourseRecord otherBefore = *state->m_SaveData.GetRecord(0);

  ResetPlayData();

  for (int t = 0; t < 3; ++t) EXPECT_TRUE(state->m_SaveData.TestBit(570 + t));
  EXPECT_FALSE(state->m_SaveData.TestBit(573));
  EXPECT_EQ(state->m_Round.m_nSystemValue, 0);
  EXPECT_EQ(state->m_Round.m_ucDriverFlag2, 0);
  EXPECT_EQ(state->m_SaveData.GetCounter(), 0);
  EXPECT_EQ(record->m_nRounds, 0);
  EXPECT_EQ(record->m_nHoles, before.m_nHoles);
  EXPECT_EQ(record->m_nStrokes, before.m_nStrokes);
  EXPECT_EQ(record->m_nPutts, 0);
  EXPECT_EQ(record->m_nCount4, before.m_nCount4);
  EXPECT_EQ(record->m_nBestTotal, 10000);
  EXPECT_EQ(record->m_nTotalSum, before.m_nTotalSum);
  EXPECT_EQ(std::memcmp(&record->m_fAverageTotal, &before.m_fAverageTotal, 8), 0);
  EXPECT_EQ(record->m_afStat[0], 0.0f);
  EXPECT_EQ(record->m_afStat[1], 10000.0f);
  EXPECT_EQ(record->m_afStat[2], 0.0f);
  EXPECT_EQ(record->m_afStat[3], 0.0f);
  for (int v : record->m_anStatSum) EXPECT_EQ(v, 0);
  EXPECT_EQ(std::memcmp(state->m_SaveData.GetRecord(0), &otherBefore, sizeof otherBefore), 0);
  g_pGameState = saved;
}

}  // namespace
