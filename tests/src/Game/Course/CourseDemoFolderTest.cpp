// The demo data folder's holes, as the game reads them: from the main game archive it mounts; and
// every hole a fresh save offers a round on is there, and every golfer survival draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CourseRoundStub.h"
#include "CourseTestEnv.h"
#include "DataSets.h"
#include "Game/Character/CharacterModelId.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Sound/RoundSoundRules.h"
#include "GameRand.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/VsPose.h"
#include "Lib/File/File.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "MainMenu/Other/ItemTable.h"
#include "WriteDemoFolder.h"

namespace {

using Hole = std::tuple<int, int, int>;  // course, hole, layout (0-based)

// The holes a fresh save offers rounds on, read from the game's own tables as the start-up leaves
// them: the tournaments it opens, from their first hole for their holes; its open missions and those
// its won missions lead on to (layout a); and every hole in both layouts of the courses it opens (stroke,
// match, training, versus and multi-play rounds choose course, layout and first hole, and a round plays on
// round the course) and of the stock courses survival draws from, up to its last draw.
std::set<Hole> HolesAFreshSaveOffers(CGameState& state) {
  g_pGameState = &state;
  ResetPlayData();
  std::set<Hole> holes;
  std::set<int> courses;
  for (int t = 0; t < MasterData::GetTournamentCount(); ++t) {
    if (!CSaveData::GetTournamentFlag(t)) continue;
    const TournamentRecord& r = *MasterData::GetTournamentByte(t);
    for (int h = 0; h < r.m_ucHoles; ++h) holes.emplace(r.m_ucCourse, (r.m_ucB3 + h) % 18, r.m_ucB2);
  }
  // A won mission leads on to the next one in the same round: from the first open mission to the last.
  bool open = false;
  for (int m = 0; m < 100; ++m) {
    open = open || state.m_SaveData.TestBit(450 + m);
    if (open) holes.emplace(MasterData::GetMissionCourse(m), MasterData::GetMissionHole(m), 0);
  }
  for (int c = 0; c < MASTER_STOCK_COURSES; ++c)
    if (CSaveData::IsCourseOpen(c)) courses.insert(c);
  for (int i = 0; i < 7; ++i)
    if (MasterData::GetSurvivalCourse(i) < MASTER_STOCK_COURSES)
      courses.insert(MasterData::GetSurvivalCourse(i));
  for (int c : courses)
    for (int layout = 0; layout < 2; ++layout)
      for (int h = 0; h < 18; ++h) holes.emplace(c, h, layout);
  return holes;
}

class CourseDemoFolder : public CourseTestEnv {
 protected:
  // Writes the demo folder and mounts the main game archive; the round's main pack.
  std::vector<std::uint8_t> EnterDemoFolder() {
    std::string error;
    EXPECT_TRUE(demo::WriteDemoFolder(Dir() / "datat", error)) << error;
    Dir().EnterAsWorkingFolder("datat");
    EXPECT_GE(g_FileDevice.MountArc("DIMG0/MAINGAME0"), 0);
    // The out-of-bounds pile comes from the round's common pack.
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t[]> common = ReadWholeFile(demo::kRoundCommonPack, &size);
    if (!common) return {};
    std::vector<std::uint8_t> main(SlzData::GetSize(common.get(), size, 0));
    EXPECT_TRUE(SlzData::Decode(common.get(), size, main.data(), main.size(), 0));
    return main;
  }
};

TEST_F(CourseDemoFolder, TheFirstHoleLoadsFromTheMountedArchive) {
  const std::vector<std::uint8_t> main = EnterDemoFolder();
  ASSERT_FALSE(main.empty());
  CGameState state;
  g_pGameState = &state;
  {
    CourseRoundStub round(main);
    Course course;
    course.m_nCourse = 6;
    EXPECT_TRUE(course.Load());
    EXPECT_EQ(course.GetLoadProgress(), 95);
    EXPECT_EQ(course.m_nTreeCount, 1);
    EXPECT_EQ(course.m_pOBPileCollision->m_partCount, 3);
    // Its piles are clones of the pile model, which stands in the scene to draw them.
    ASSERT_GT(course.m_nOBPileCount, 0);
    auto* pile = static_cast<COBPileNode*>(course.m_pOBPiles[0].GetHead());
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->m_pModel->m_Model.GetCloneBase(), &course.m_pOBPileModel->m_Model);
    EXPECT_EQ(course.m_pOBPileModel->GetParent(), round.m_camera[0].get());
    EXPECT_TRUE(round.m_intro->HasPlugCamera());
  }
  g_pGameState = nullptr;
}

// A round of any of them loads its hole (description, packs, collision, trees) and its shadow data.
TEST_F(CourseDemoFolder, EveryHoleAFreshSaveOffersLoads) {
  const std::vector<std::uint8_t> main = EnterDemoFolder();
  ASSERT_FALSE(main.empty());
  CGameState state;
  const std::set<Hole> holes = HolesAFreshSaveOffers(state);
  // The third tournament is on a course of its own.
  EXPECT_TRUE(holes.count({MasterData::GetTournamentByte(2)->m_ucCourse, 0, 0}));
  // Each course's pin stands in the round's common pack, its music beside the archives.
  CPackDir common;
  ASSERT_TRUE(common.Attach(main.data(), main.size()));
  for (const auto& [c, h, layout] : holes) {
    char pin[16];
    GameMain_PinModelName(pin, sizeof pin, c + 1);
    common.SetDir("/");
    EXPECT_NE(common.GetData(pin), nullptr) << pin;
    round_sound::CourseTrackInput music;
    music.course = c;
    music.variant = layout;
    const int track = round_sound::CourseTrack(music);
    char wav[32];
    std::snprintf(wav, sizeof wav, "VAG/%02d/%03d.wav", track / 10, track);
    EXPECT_TRUE(std::filesystem::is_regular_file(wav)) << wav;
  }
  for (const auto& [c, h, layout] : holes) {
    SCOPED_TRACE(testing::Message() << "course " << c << " hole " << h << " layout " << layout);
    {
      CourseRoundStub round(main);
      Course course;
      course.m_nCourse = c;
      course.m_nHole = h;
      course.m_nLayout = layout;
      EXPECT_TRUE(course.Load());
      course.Release();
    }
    char path[96];
    GameMain_ShadowDataPath(path, sizeof path, c, h, layout);
    CFile shadow;
    EXPECT_TRUE(shadow.Open(path, 0)) << path;
  }
  g_pGameState = nullptr;
}

// The equipment screen offers every club set and ball a fresh save owns for any of those rounds: each
// has its pack, the ball also the textures training dresses the stock ball in and its lie-pane model.
TEST_F(CourseDemoFolder, EveryClubSetAndBallAFreshSaveOwnsHasItsPacks) {
  ASSERT_FALSE(EnterDemoFolder().empty());
  for (const char* archive : {"DIMG1/ITEM", "DIMG0/INPANE"})
    ASSERT_GE(g_FileDevice.MountArc(archive), 0) << archive;
  CGameState state;
  g_pGameState = &state;
  ResetPlayData();
  int clubSets = 0, balls = 0;
  for (int item = kMenuFirstClub; item < kMenuFirstBall + MenuItemCount_Ball; ++item) {
    if (!CSaveData::IsItemOwned(item)) continue;
    const int code = MasterData::GetItemCode(item);
    const bool club = item < kMenuFirstClub + MenuItemCount_Club;
    (club ? clubSets : balls) += 1;
    std::vector<std::string> paths;
    char path[64];
    std::snprintf(path, sizeof path, "maingame/item/%03d_%s.lza", code, club ? "club" : "ball");
    paths.emplace_back(path);
    if (!club)
      for (const char* form :
           {"item/ball/%03d.tm2", "item/ball/%03d_500.tm2", "item/ball_lai/%03d_1500.gom"}) {
        std::snprintf(path, sizeof path, form, code);
        paths.emplace_back(path);
      }
    for (const std::string& p : paths) {
      CFile file;
      EXPECT_TRUE(file.Open(p.c_str(), 0)) << p;
    }
  }
  EXPECT_EQ(clubSets, 2);
  EXPECT_EQ(balls, 2);
  g_pGameState = nullptr;
}

// Survival draws its opponents by strength, more of them as it goes on: each golfer it can draw has its
// round packs, its close-up and menu voices for the introduction, its round voices, club set and ball.
TEST_F(CourseDemoFolder, EveryGolferSurvivalDrawsHasItsPacks) {
  ASSERT_FALSE(EnterDemoFolder().empty());
  for (const char* archive : {"DIMG0/CHARA", "DIMG0/SE", "DIMG1/ITEM"})
    ASSERT_GE(g_FileDevice.MountArc(archive), 0) << archive;
  // Draws from consecutive numbers reach every choice of each match's field.
  static int next = 0;
  const GameRandSource previous = GameRandSetSource([] { return next++; });
  std::set<int> drawn;
  for (int beaten = 0; beaten < 100; ++beaten)
    for (int k = 0; k < 13; ++k) {
      int golfer = -1, level = 0;
      GameMain_SurvivalOpponent(beaten, -1, &golfer, &level);
      drawn.insert(golfer);
    }
  GameRandSetSource(previous);
  EXPECT_EQ(drawn.size(), 13u);
  for (int golfer : drawn) {
    SCOPED_TRACE(testing::Message() << "golfer " << golfer);
    std::vector<std::string> paths;
    char path[128];
    const int fileNo = GetCharacterFileNo(golfer);
    GameMain_CharaModelPath(path, sizeof path, fileNo);
    paths.emplace_back(path);
    for (int variant = 0; variant < 4; ++variant) {
      GameMain_CharaTexturePath(path, sizeof path, fileNo, variant);
      paths.emplace_back(path);
    }
    GameMain_CharaAnimePath(path, sizeof path, fileNo);
    paths.emplace_back(path);
    const int closeUp = VsPose_FileNo(golfer, nullptr);
    VsPose_ModelPath(closeUp, path, sizeof path);
    paths.emplace_back(path);
    for (const char* pose : {"500_0", "501_0"}) {
      VsPose_AnimPath(closeUp, pose, path, sizeof path);
      paths.emplace_back(path);
    }
    VsPose_VoiceBankPath(VsPose_VoiceBankNo(golfer, nullptr), path, sizeof path);
    paths.emplace_back(std::string(path) + ".sq");
    for (int slot : {6, 10}) {
      ASSERT_TRUE(GameSe_MakeBankPath(path, sizeof path, slot, golfer));
      paths.emplace_back(std::string(path) + ".sq");
    }
    ASSERT_TRUE(GameSe_MakeReactionPath(path, sizeof path, GameSe_GetVoiceIndex(golfer) + 1, 0));
    paths.emplace_back(std::string(path) + ".sq");
    std::snprintf(path, sizeof path, "maingame/item/%03d_club.lza",
                  MasterData::GetItemCode(MasterData::GetRivalClubSet(golfer)));
    paths.emplace_back(path);
    std::snprintf(path, sizeof path, "maingame/item/%03d_ball.lza",
                  MasterData::GetItemCode(MasterData::GetRivalBall(golfer)));
    paths.emplace_back(path);
    for (const std::string& p : paths) {
      CFile file;
      EXPECT_TRUE(file.Open(p.c_str(), 0)) << p;
    }
  }
}

}  // namespace
