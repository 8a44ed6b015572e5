// The round's load list and load job: file names, the list's limit, the queues of a first hole and of
// a player change, the background read's room, and golfers built from their packs or refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Game/CharaModel/CharaModel.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Course/Course.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/RoundLoadNote.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/Memory/MemoryArena.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/RandomSeeds.h"
#include "RoundTestEnv.h"
#include "fixtures/CourseHole.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/PackDir.h"
#include "fixtures/RoundPack.h"
#include "fixtures/ShadowData.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/Slz.h"
#include "qmk/console/PacketMemory.h"

namespace {

std::vector<int> Queue(const CGameMain& round) {
  std::vector<int> ids;
  for (int i = 0; i < round.m_LoadList.m_nCount; ++i) ids.push_back(round.m_LoadList.m_aEntry[i].m_sId);
  return ids;
}

TEST(RoundFiles, NamesOfGolferShadowAndPinFiles) {
  char out[96];
  GameMain_CharaModelPath(out, sizeof out, 5);
  EXPECT_STREQ(out, "maingame/chara/c05.lza");
  GameMain_CharaTexturePath(out, sizeof out, 5, 2);
  EXPECT_STREQ(out, "maingame/chara/c05_tm2_2.lza");
  GameMain_CharaAnimePath(out, sizeof out, 5);
  EXPECT_STREQ(out, "maingame/chara/c05_anm_0.arl");
  GameMain_ShadowDataPath(out, sizeof out, 2, 5, 1);
  EXPECT_STREQ(out, "maingame/course/c03_h06_b/c03_h06_b.swd");
  const struct {
    int courseNo;
    const char* pin;
  } pins[] = {{1, "pin01.gom"}, {3, "pin03.gom"}, {7, "pin07.gom"}, {8, "pin01.gom"}};
  for (const auto& p : pins) {
    GameMain_PinModelName(out, sizeof out, p.courseNo);
    EXPECT_STREQ(out, p.pin) << p.courseNo;
  }
}

TEST(RoundFiles, ABackgroundReadNeedsMoreThanItsReserveFree) {
  const struct {
    bool background;
    std::uint32_t maxFree, size;
    bool fits;
  } cases[] = {
      {true, 1572864, 16, false},      {true, 1572865, 16, true},
      {true, 1572865, 4000000, true},  // the reserve, not the file, decides in the background
      {false, 100, 100, false},        {false, 101, 100, true},
      {false, 4000000, 1572864, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LoadFileFits(c.background, c.maxFree, c.size), c.fits) << c.background << " " << c.maxFree;
}

class RoundLoad : public RoundTestEnv {
 protected:
  void SetUp() override {
    RoundTestEnv::SetUp();
    HiP_RegisterPlugins();
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    // The graphics memory a model's textures are placed in, as the game system's start-up sets it up.
    g_GsMemoryMgr.~CGsMemoryMgr();
    new (&g_GsMemoryMgr) CGsMemoryMgr();
    g_GsMemoryMgr.Init();
    g_HiG.Init();
  }
  void TearDown() override {
    // The device fixture tears down once before anything is set up.
    if (!round_) return RoundTestEnv::TearDown();
    for (int p = 0; p < CGameMain::kPlayers; ++p) delete round_->m_pCharas[p];
    if (round_->m_pCharaModelBuf) MemFree(round_->m_pCharaModelBuf);
    for (int slot = 0; slot < CGameMain::PACK_COUNT; ++slot) round_->FreePack(slot);
    round_->FreePrefetch();
    delete round_->m_pCameraNodes[0];
    RoundTestEnv::TearDown();
  }
  // What a golfer load needs of the scene: the world pass and the model buffer.
  void MakeGolferRoom() {
    round_->m_pCameraNodes[0] = GAME_NEW CCameraNode;
    round_->m_pCharaModelBuf =
        static_cast<std::uint8_t*>(MemAlloc(kCharaModelBufSize, __FILE__, __LINE__, 64));
  }
  void WriteFile(const std::string& path, const fixtures::Bytes& bytes) {
    fixtures::WriteBytes(home_.root() + "/work/" + path, bytes);
  }
  void RunList(std::initializer_list<int> ids) {
    round_->ClearLoadList();
    for (int id : ids) round_->AddLoad(static_cast<std::int16_t>(id));
    round_->AddLoad(LOAD_END);
    round_->m_LoadJob.m_nState = JOB_RUN_LIST;
    round_->JobExec();
  }
};

TEST_F(RoundLoad, TheListTakes38EntriesAndRefusesMore) {
  for (int i = 0; i < kLoadListSize; ++i) EXPECT_TRUE(round_->AddLoad(LOAD_HOLE)) << i;
  EXPECT_FALSE(round_->AddLoad(LOAD_HUD));
  EXPECT_EQ(round_->m_LoadList.m_nCount, kLoadListSize);
  EXPECT_EQ(CountLines("round: load list full, load 19 refused\n"), 1);
  round_->ClearLoadList();
  EXPECT_EQ(round_->m_LoadList.m_nCount, 0);
  EXPECT_EQ(round_->m_LoadList.m_nRead, 0);
  for (const LoadEntry& e : round_->m_LoadList.m_aEntry) EXPECT_EQ(e.m_sId, LOAD_END);
}

TEST_F(RoundLoad, AnEmptyListFinishesAtOnceAndMakesNothing) {
  RunList({});
  EXPECT_EQ(round_->m_LoadJob.m_nState, JOB_FINISHED);
  EXPECT_EQ(round_->m_LoadList.m_nRead, 0);
  EXPECT_EQ(round_->m_pCourse, nullptr);
  EXPECT_EQ(round_->m_pCharas[0], nullptr);
  EXPECT_FALSE(round_->m_bLoadFailed);
}

TEST_F(RoundLoad, TheFirstHoleQueuesEquipmentAndGolferAroundTheHole) {
  state_->m_Round.m_ucPlayerCount = 1;
  round_->StepRoundStart();
  EXPECT_EQ(Queue(*round_), (std::vector<int>{19, 32, 27, 23, 33, 1, 5, 17, -1}));
  EXPECT_EQ(round_->m_nNextStep, STEP_HOLE_WAIT);

  // Four players of a resumed round, player 2 to play: every ball, the hole, then player 2's golfer.
  round_->ClearLoadList();
  state_->m_Round.m_ucPlayerCount = 4;
  state_->m_Round.m_nPlayStyle = 1;
  state_->m_Round.m_cCurPlayer = 2;
  round_->m_bResumed = true;
  round_->StepRoundStart();
  EXPECT_EQ(round_->m_nActivePlayer, 2);
  EXPECT_EQ(Queue(*round_), (std::vector<int>{19, 32, 27, 28, 29, 30, 17, 3, 7, 25, 35, -1}));
}

// The survival and match-play-tournament rival plays with its own club set and ball from the master
// data and no accessories, whatever player slot 2 held before (a multi-player golfer's items here).
TEST_F(RoundLoad, TheRivalTakesItsOwnClubSetAndBallWhateverSlotTwoHeld) {
  CRoundState& round = state_->m_Round;
  round.m_nPlayStyle = 0;
  round.m_ucPlayerCount = 2;
  const struct {
    int mode, rival, club, ball;
  } cases[] = {
      {GAMEMODE_SURVIVAL, 7, 18, 45}, {GAMEMODE_SURVIVAL, 8, 8, 45}, {GAMEMODE_FINAL_TOURNAMENT, 12, 30, 65}};
  for (const auto& c : cases) {
    round.m_nGameMode = c.mode;
    CPlayerState& rival = state_->m_aPlayer[1];
    rival.m_sCharaId = static_cast<std::int16_t>(c.rival);
    const std::int16_t leftover[4] = {1, 40, 72, 73};
    std::copy(leftover, leftover + 4, rival.m_asItem);
    round_->ClearLoadList();
    round_->StepRoundStart();
    EXPECT_EQ(rival.m_asItem[0], c.club) << c.rival;
    EXPECT_EQ(rival.m_asItem[1], c.ball) << c.rival;
    EXPECT_EQ(rival.m_asItem[2], 0);
    EXPECT_EQ(rival.m_asItem[3], 0);
  }
  // Anywhere else slot 2 keeps its own.
  round.m_nGameMode = GAMEMODE_STROKE;
  state_->m_aPlayer[1].m_asItem[0] = 1;
  round_->ClearLoadList();
  round_->StepRoundStart();
  EXPECT_EQ(state_->m_aPlayer[1].m_asItem[0], 1);
}

// A player change queues the next player's golfer, club set, animations and effects, unless his files
// were prefetched; without another player the same player plays on.
TEST_F(RoundLoad, APlayerChangeQueuesTheNextPlayersObjects) {
  // Player 3 is the one still on the tee.
  CRoundState& round = state_->m_Round;
  round.m_ucPlayerCount = 4;
  round.SetTurnOrder(-1);
  for (int p = 0; p < 3; ++p) state_->m_aPlayer[p].m_ucOnTee = 0;
  round_->m_nStepFrame = 4;
  round_->StepPlayerChange();
  EXPECT_EQ(round_->m_nNextPlayer, 3);
  EXPECT_EQ(Queue(*round_), (std::vector<int>{4, 26, 8, 36, -1}));
  EXPECT_EQ(round_->m_nNextStep, STEP_PLAYER_LOAD);

  round_->ClearLoadList();
  round_->AddLoad(LOAD_CHARA + 3);
  round_->m_nPrefetchPlayer = 3;
  round_->m_nNextStep = -1;
  round_->StepPlayerChange();
  EXPECT_EQ(Queue(*round_), (std::vector<int>{4}));
  EXPECT_EQ(round_->m_nNextStep, STEP_PLAYER_LOAD);

  // Nobody on the tee and nobody away from the cup: the active player again.
  state_->m_aPlayer[3].m_ucOnTee = 0;
  round_->m_nNextStep = -1;
  round_->StepPlayerChange();
  EXPECT_EQ(round_->m_nNextPlayer, -1);
  EXPECT_EQ(round_->m_nNextStep, STEP_AIM_SETUP);

  // Nothing happens before the fourth frame tick or while the job is busy.
  round_->m_nNextStep = -1;
  round_->m_nStepFrame = 3;
  round_->StepPlayerChange();
  round_->m_nStepFrame = 4;
  round_->m_LoadJob.m_nState = JOB_PREFETCH;
  round_->StepPlayerChange();
  EXPECT_EQ(round_->m_nNextStep, -1);
}

TEST_F(RoundLoad, AStockGolferIsBuiltFromItsPacks) {
  MakeGolferRoom();
  for (auto& [path, bytes] : fixtures::GolferFiles(0)) WriteFile(path, bytes);
  RunList({LOAD_CHARA, LOAD_ANIME});
  EXPECT_FALSE(round_->m_bLoadFailed) << Log();
  CCharacter* chara = round_->m_pCharas[0];
  ASSERT_NE(chara, nullptr);
  EXPECT_EQ(chara->m_nCharaId, 0);
  EXPECT_EQ(chara->m_nModelId, 0);
  EXPECT_NE(chara->m_Model.GetKindList(PLUG_SHAPE), nullptr);
  EXPECT_EQ(chara->m_Model.GetFailedPlugCount(), 0);
  EXPECT_EQ(chara->GetParent(), round_->m_pCameraNodes[0]);
  EXPECT_EQ(chara->GetHeightMap(), &round_->m_LegRecords[0][0]);
  EXPECT_EQ(chara->GetModelId(), 0);
  ASSERT_NE(chara->GetSolver(), nullptr);
  EXPECT_TRUE(chara->GetSolver()->IsBound()) << "every bone of the golfer found";
  EXPECT_EQ(chara->m_nFrame, 1);
  // The next golfer takes the same buffer, read and parsed afresh.
  RunList({LOAD_CHARA});
  chara = round_->m_pCharas[0];
  EXPECT_NE(chara->m_Model.GetKindList(PLUG_SHAPE), nullptr);
  EXPECT_EQ(chara->m_Model.GetFailedPlugCount(), 0);
  // The golfer's textures were needed only while its model loaded; its motions stay.
  EXPECT_EQ(round_->m_pPackDir[CGameMain::PACK_CHARA_TEXTURES], nullptr);
  ASSERT_NE(round_->m_pPackDir[CGameMain::PACK_CHARA_ANIME], nullptr);
  EXPECT_NE(round_->m_pPackDir[CGameMain::PACK_CHARA_ANIME]->GetData("c01_000_0.anl"), nullptr);
}

// A custom golfer is assembled from the look in its save slot: the body core of its sex and build
// read into the golfer model buffer with the shirt texture its look names.
TEST_F(RoundLoad, ACustomGolferIsAssembledFromTheLookInItsSave) {
  MakeGolferRoom();
  CustomCharacter& slot = g_pGameState->m_SaveData.m_aCustom[1];
  slot.m_ucInUse = 1;
  CharaLook look;
  std::memset(&look, 0xFF, sizeof look);
  look.sex = 1;
  look.build = 0;
  look.voice = 0;
  look.texture[CHARA_TEX_SHIRT] = 0;
  std::memcpy(slot.m_aucLook, &look, sizeof look);
  const fixtures::Bytes core = fixtures::GolferModelFile(fixtures::HumanGolfer(), "shirt.tm2");
  WriteFile("charaedit/woman/small/core/core.gom", core);
  WriteFile("charaedit/woman/texture/01_00_00_00/000/shirt.tm2", fixtures::GolferTexture(1));
  g_pGameState->m_aPlayer[0].m_sCharaId = SAVE_CUSTOM_FIRST_ID + 1;
  RunList({LOAD_CHARA});
  EXPECT_FALSE(round_->m_bLoadFailed) << Log();
  CCharacter* chara = round_->m_pCharas[0];
  ASSERT_NE(chara, nullptr);
  EXPECT_EQ(chara->m_nCharaId, SAVE_CUSTOM_FIRST_ID + 1);
  EXPECT_NE(chara->m_Model.GetKindList(PLUG_SHAPE), nullptr) << "a figure, not an empty golfer";
  EXPECT_EQ(chara->m_Model.GetFailedPlugCount(), 0);
  EXPECT_EQ(chara->GetParent(), round_->m_pCameraNodes[0]);
  EXPECT_EQ(CountLines("round:"), 0) << Log();

  // Without its core file the golfer stands without a model, and the round goes on.
  std::filesystem::remove(home_.root() + "/work/charaedit/woman/small/core/core.gom");
  RunList({LOAD_CHARA});
  ASSERT_NE(round_->m_pCharas[0], nullptr);
  EXPECT_EQ(round_->m_pCharas[0]->m_Model.GetKindList(PLUG_SHAPE), nullptr);
}

TEST_F(RoundLoad, AMissingOrOversizedGolferPackIsNamedOnceAndFailsTheLoad) {
  MakeGolferRoom();
  RunList({LOAD_CHARA});
  EXPECT_TRUE(round_->m_bLoadFailed);
  EXPECT_EQ(CountLines("c01.lza"), 1) << Log();
  EXPECT_EQ(CountLines("round: \"maingame/chara/c01.lza\" is missing\n"), 1);
  EXPECT_NE(round_->m_pCharas[0], nullptr);  // a golfer without a model

  // One byte beyond the golfer model buffer: refused before anything is unpacked.
  AppLogRestartForTest();
  round_->m_bLoadFailed = false;
  for (auto& [path, bytes] : fixtures::GolferFiles(0)) WriteFile(path, bytes);
  WriteFile("maingame/chara/c01.lza", fixtures::SlzChain({fixtures::Bytes(kCharaModelBufSize + 1, 7)}, 0));
  round_->m_pCharaModelBuf[0] = 0x55;
  RunList({LOAD_CHARA});
  EXPECT_TRUE(round_->m_bLoadFailed);
  EXPECT_EQ(
      CountLines("round: \"maingame/chara/c01.lza\" unpacks to 1441793 bytes, more than the golfer model "
                 "buffer's 1441792\n"),
      1)
      << Log();
  EXPECT_EQ(round_->m_pCharaModelBuf[0], 0x55);
  // Exactly the buffer's size is unpacked; bytes that are no model image are refused as damaged.
  AppLogRestartForTest();
  round_->m_bLoadFailed = false;
  WriteFile("maingame/chara/c01.lza", fixtures::SlzChain({fixtures::Bytes(kCharaModelBufSize, 7)}, 0));
  RunList({LOAD_CHARA});
  EXPECT_EQ(CountLines("unpacks to"), 0) << Log();
  EXPECT_EQ(round_->m_pCharaModelBuf[kCharaModelBufSize - 1], 7);
  EXPECT_EQ(CountLines("round: \"maingame/chara/c01.lza\" is damaged\n"), 1) << Log();
  EXPECT_TRUE(round_->m_bLoadFailed);
  EXPECT_EQ(round_->m_pCharas[0]->m_Model.GetKindList(PLUG_SHAPE), nullptr);
}

TEST_F(RoundLoad, AGolferIdNoGolferHasIsRefused) {
  MakeGolferRoom();
  state_->m_aPlayer[0].m_sCharaId = 17;
  RunList({LOAD_CHARA});
  EXPECT_TRUE(round_->m_bLoadFailed);
  EXPECT_EQ(round_->m_pCharas[0], nullptr);
  EXPECT_EQ(CountLines("round: player 0's golfer 17 is not a golfer\n"), 1);
}

TEST_F(RoundLoad, WithoutTheTrainingBallsTheOrdinaryBallsAreUsed) {
  EXPECT_FALSE(round_->LoadTrainingBallPack());
  EXPECT_EQ(round_->m_pPackDir[CGameMain::PACK_TRAINING_BALL], nullptr);
  EXPECT_EQ(
      CountLines("round: \"maingame/item/training_ball.lza\" is missing; the ordinary balls are used\n"), 1);
  EXPECT_FALSE(round_->m_bLoadFailed);
  WriteFile(kTrainingBallPackPath,
            fixtures::BuildPackFile(fixtures::PackDirBuilder().File("101_3000.gom", "x"), 1));
  EXPECT_TRUE(round_->LoadTrainingBallPack());
  ASSERT_NE(round_->m_pPackDir[CGameMain::PACK_TRAINING_BALL], nullptr);
  EXPECT_NE(round_->m_pPackDir[CGameMain::PACK_TRAINING_BALL]->GetData("101_3000.gom"), nullptr);
}

// The hole: its course, its shadow data read whole and checked, and the pin from the common pack;
// a description, shadow data or pin that is missing or damaged is named once and fails the load, which
// says once that the hole cannot be played and leaves word for the club house to say so.
TEST_F(RoundLoad, TheHoleLoadsWithItsShadowDataAndPin) {
  const fixtures::CourseHoleDesc generated{0, 0, 0};
  const auto files = fixtures::CourseHoleFiles(generated);
  WriteFile(kCommonPackPath, fixtures::RoundCommonPack());
  ASSERT_TRUE(round_->LoadCommonPack());
  const fixtures::Bytes shadow = fixtures::CourseShadowData();
  const struct {
    const char* what;
    int course;  // the common pack has no pin of course 2
    bool hep;
    bool write;
    fixtures::Bytes bytes;
    const char* line;
  } cases[] = {
      {"sound", 0, true, true, shadow, nullptr},
      {"missing", 0, true, false, {}, "round: \"maingame/course/c01_h01_a/c01_h01_a.swd\" is missing\n"},
      {"damaged", 0, true, true, fixtures::Bytes(shadow.begin(), shadow.begin() + 100),
       "round: \"maingame/course/c01_h01_a/c01_h01_a.swd\" is damaged\n"},
      {"no description", 0, false, true, shadow, "course: \"maingame/hep/course01_01_a.hep\" is missing\n"},
      {"no pin", 2, true, true, shadow,
       "round: pin \"pin03.gom\" is missing from \"maingame/common/common.lza\"\n"},
  };
  for (const auto& c : cases) {
    AppLogRestartForTest();
    round_->m_bLoadFailed = false;
    state_->m_Round.m_ucCourse = static_cast<std::uint8_t>(c.course);
    const auto hole = fixtures::CourseHoleFilesAs(files, generated, c.course, 0, 0);
    for (const auto& [path, bytes] : hole) WriteFile(path, bytes);
    if (!c.hep) std::filesystem::remove(home_.root() + "/work/" + hole.front().first);
    char swd[96];
    GameMain_ShadowDataPath(swd, sizeof swd, c.course, 0, 0);
    std::filesystem::remove(home_.root() + "/work/" + swd);
    if (c.write) WriteFile(swd, c.bytes);
    RunList({LOAD_HOLE});
    ASSERT_NE(round_->m_pCourse, nullptr) << c.what;
    EXPECT_TRUE(round_->m_bHoleLoaded) << c.what;
    ASSERT_NE(round_->m_pPin, nullptr) << c.what;
    EXPECT_EQ(round_->m_pPin->m_Flag.m_Model.GetKindList(PLUG_SHAPE) != nullptr, c.course != 2) << c.what;
    EXPECT_NE(round_->m_pPin->m_Flag.m_pCollision, nullptr) << c.what;
    EXPECT_EQ(round_->m_bLoadFailed, c.line != nullptr) << c.what << Log();
    EXPECT_EQ(round_->m_SwdData.IsLoaded(), c.bytes == shadow) << c.what;
    EXPECT_EQ(TakeRoundNotLoaded(), c.line != nullptr) << c.what;
    if (c.line) {
      const std::string cannot = "round: hole 1 of course " + std::to_string(c.course + 1) +
                                 " (layout a) cannot be played; back to the club house\n";
      EXPECT_EQ(CountLines(c.line), 1) << c.what << Log();
      EXPECT_EQ(CountLines(cannot), 1) << c.what << Log();
      EXPECT_EQ(CountLines("round:") + CountLines("course:"), 2) << c.what << Log();
    } else {
      EXPECT_EQ(round_->m_SwdData.m_nSize, shadow.size());
      EXPECT_EQ(CountLines("round:"), 0) << Log();
    }
  }
  state_->m_Round.m_ucCourse = 0;
  round_->m_pCourse->Release();
  delete round_->m_pCourse;
  round_->m_pCourse = nullptr;
  delete round_->m_pPin;
  round_->m_pPin = nullptr;
  round_->m_SwdData.Free();
}

// A player change that finds the next player's files prefetched builds his golfer, club set and
// animations from them, without reading the files again.
TEST_F(RoundLoad, APlayerChangeBuildsTheNextGolferFromItsPrefetchedFiles) {
  MakeGolferRoom();
  state_->m_Round.m_ucPlayerCount = 2;
  for (auto& [path, bytes] : fixtures::GolferFiles(0)) WriteFile(path, bytes);
  const int code = MasterData::GetItemCode(state_->m_aPlayer[1].m_asItem[0]);
  char club[64];
  std::snprintf(club, sizeof club, "maingame/item/%03d_club.lza", code);
  WriteFile(club, fixtures::GolferClubSetPack(code));
  round_->ClearLoadList();
  for (int id : {LOAD_CHARA + 1, LOAD_CLUB + 1, LOAD_ANIME + 1, LOAD_EQUIP_EFFECTS + 1}) round_->AddLoad(id);
  round_->AddLoad(LOAD_END);
  round_->m_LoadJob.m_nState = JOB_PREFETCH;
  round_->JobExec();
  EXPECT_EQ(round_->m_LoadJob.m_nState, JOB_REACTION_VOICE);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(round_->m_LoadList.m_aEntry[i].m_bPrefetched, 1) << i;
  EXPECT_EQ(round_->m_LoadList.m_aEntry[3].m_bPrefetched, 0);

  std::filesystem::remove_all(home_.root() + "/work/maingame");
  round_->m_nPrefetchPlayer = 1;
  round_->m_nNextPlayer = 1;
  round_->StepPlayerLoad();
  EXPECT_FALSE(round_->m_bLoadFailed) << Log();
  EXPECT_EQ(CountLines("is missing"), 0) << Log();
  EXPECT_EQ(round_->m_nActivePlayer, 1);
  EXPECT_EQ(round_->m_nNextPlayer, -1);
  EXPECT_EQ(state_->m_Round.m_cCurPlayer, 1);
  ASSERT_NE(round_->m_pChara, nullptr);
  EXPECT_EQ(round_->m_pChara, round_->m_pCharas[1]);
  EXPECT_NE(round_->m_pChara->m_Model.GetKindList(PLUG_SHAPE), nullptr);
  ASSERT_NE(round_->m_pClubs[1], nullptr);
  EXPECT_EQ(round_->m_pClub, round_->m_pClubs[1]);
  EXPECT_NE(round_->m_pClubs[1]->m_apModel[CClub::KIND_WOOD]->m_Model.GetKindList(PLUG_SHAPE), nullptr);
  EXPECT_EQ(round_->m_pPackDir[CGameMain::PACK_CLUB], nullptr);
  EXPECT_NE(round_->m_pPackDir[CGameMain::PACK_CHARA_ANIME], nullptr);
  EXPECT_EQ(round_->m_nNextStep, STEP_AIM_SETUP);
  delete round_->m_pClubs[1];
}

// A watched replay's start comes from its save slot; values used as indexes or in file names are
// checked first, and a replay that fails them is not played.
TEST_F(RoundLoad, AReplaysStartIsReadFromItsSlotAndADamagedOneIsNotPlayed) {
  CRoundState& round = state_->m_Round;
  round.m_nPlayStyle = 0;
  round.m_nGameMode = GAMEMODE_REPLAY;
  round.m_nReplaySlot = 3;
  ReplayRecord& replay = *state_->m_SaveData.GetReplay(3);
  replay.m_ucCourse = 2;
  replay.m_ucHole = 5;
  replay.m_ucCharacter = 4;
  replay.m_aucByte924[0] = 1;  // layout variant
  replay.m_aucByte924[1] = 0;  // current player
  replay.m_ucByte927 = 2;      // colour variant
  replay.m_aucByte930[0] = 0;  // tee
  replay.m_aucByte930[1] = 2;  // pin
  replay.m_aucByte934[0] = 7;  // wind speed
  replay.m_aucByte934[1] = 1;  // weather
  const float windDir = 0.5f;
  std::memcpy(&replay.m_dwHeader, &windDir, sizeof windDir);
  const std::uint16_t items[4] = {3, 45, 71, 0};
  std::memcpy(replay.m_ausWord940, items, sizeof items);
  for (int s = 0; s < 10; ++s) replay.m_aShot[0].m_adwSwing[s] = 100u + static_cast<std::uint32_t>(s);
  replay.m_ucScoreClass = 6;
  replay.m_ucFlags = 1;
  round.m_nCentreImpacts = 5;  // left from an earlier round
  round_->InitRound();
  EXPECT_FALSE(round_->m_bLoadFailed);
  EXPECT_EQ(round.m_nCentreImpacts, 0);
  EXPECT_EQ(round_->m_nReplaySlot, 3);
  EXPECT_EQ(round.m_ucCourse, 2);
  EXPECT_EQ(round.m_ucHole, 5);
  EXPECT_EQ(round.m_ucCourseVariant, 1);
  const CPlayerState& player = state_->m_aPlayer[0];
  EXPECT_EQ(player.m_sCharaId, 4);
  EXPECT_EQ(player.m_sVariant, 2);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(player.m_asItem[k], items[k]) << k;
  EXPECT_EQ(round_->m_SavedItems[0], 1);
  EXPECT_EQ(round_->m_SavedItems[1], 40);
  for (int s = 0; s < kRandomSeedSlotCount; ++s) EXPECT_EQ(g_RandomSeedSlots[s], 100u + s) << s;
  const HoleInfo& hole = state_->m_aHole[5];
  EXPECT_EQ(hole.m_ucPin, 2);
  EXPECT_EQ(hole.m_ucWindSpeed, 7);
  EXPECT_EQ(hole.m_nWeather, 1);
  EXPECT_FLOAT_EQ(hole.m_fWindDir, 0.5f);
  EXPECT_EQ(round_->m_nReplayStrokes, MasterData::GetHolePar(2, 5));
  // Leaving gives the player back his own items; the replay's items keep the experience they had.
  state_->SetItemExp(4, 45, 9);
  round_->m_nExitScene = SCENE_MAIN_MENU;
  round_->m_nSubStep = 0;
  round_->StepExit();
  EXPECT_EQ(round_->m_nExitScene, -1);
  EXPECT_EQ(player.m_asItem[0], 1);
  EXPECT_EQ(player.m_asItem[1], 40);
  EXPECT_EQ(state_->GetItemExp(4, 45), round_->m_SavedItemExp[1]);

  const struct {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"golfer", [&] { replay.m_ucCharacter = 200; }}, {"colour variant", [&] { replay.m_ucByte927 = 9; }},
      {"hole", [&] { replay.m_ucHole = 18; }},         {"layout", [&] { replay.m_aucByte924[0] = 2; }},
      {"player", [&] { replay.m_aucByte924[1] = 4; }}, {"item", [&] { replay.m_ausWord940[2] = 300; }},
      {"slot", [&] { round.m_nReplaySlot = 54; }},
  };
  const ReplayRecord good = replay;
  for (const auto& c : cases) {
    AppLogRestartForTest();
    replay = good;
    round.m_nReplaySlot = 3;
    round.m_ucCourse = 0;
    round_->m_bLoadFailed = false;
    c.damage();
    round_->InitRound();
    EXPECT_TRUE(round_->m_bLoadFailed) << c.what;
    EXPECT_EQ(round.m_ucCourse, 0) << c.what;
    EXPECT_EQ(CountLines("is damaged and is not played\n"), 1) << c.what;
    // A replay that was not played leaves the player's items as they are when the round leaves.
    state_->m_aPlayer[0].m_asItem[0] = 5;
    round_->m_nExitScene = SCENE_MAIN_MENU;
    round_->m_nSubStep = 0;
    round_->StepExit();
    EXPECT_EQ(state_->m_aPlayer[0].m_asItem[0], 5) << c.what;
  }
}

}  // namespace
