// The result screens' data: the archives of the acquired-items, survival, mission, tournament,
// growth and head-to-head screens, the trophies with their camera paths, the result fonts and the stock
// golfers' faces. The icons of what the demo can win are among every item's icons of the head-up display's
// data set.
#include <cstdio>
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/ResultPacks.h"
#include "fixtures/SavedGolferPacks.h"
#include "fixtures/Tim2File.h"

namespace demo {

namespace {

// Rewards of survival, of the course scores, of the mission stages and of dead-centre impacts.
constexpr int kWinnable[] = {15, 58, 74, 28, 65, 27, 62, 93, 13, 47, 78, 88, 98,
                             23, 29, 85, 32, 20, 36, 99, 16, 60, 51, 49, 39, 70};
constexpr int kStockGolfers = 13;
constexpr int kCourses = 7;
constexpr int kTrophies = 34;

const char* ItemName(int id) {
  return id < 40   ? MasterData::GetClubSetName(id - 1)
         : id < 71 ? MasterData::GetBallName(id - 40)
                   : MasterData::GetAccessoryName(id - 71);
}

void Keep(std::vector<std::string>& texts, const char* text) {
  if (text) texts.emplace_back(text);
}

}  // namespace

void AddResultData(DemoFolder& folder) {
  auto& result = folder.Archive("DIMG0/RESULT");
  for (const char* name : {"Get", "Survival", "Mission", "Ranking", "Winner", "Record"})
    result.File(std::string("result/Result") + name + ".lza", fixtures::ResultScreenLza(name));
  for (const std::string& name : fixtures::ResultMultiPlayScreens())
    result.File("result/Result" + name + ".lza", fixtures::ResultScreenLza(name));
  result.File("result/ResultCharSetup.lza", fixtures::ResultCharSetupLza());
  std::vector<std::string> texts = {"を", "が", "入手しました。", "使用可能になりました。",
                                    "－＋±0123456789Pts."};
  for (int g = 0; g < kStockGolfers; ++g) {
    Keep(texts, MasterData::GetCharacterName(g));
    Keep(texts, MasterData::GetCharacterShortName(g));
  }
  for (int c = 0; c < kCourses; ++c) Keep(texts, MasterData::GetCourseName(c));
  // The tournament screens name the tournaments, the field and the prizes.
  texts.emplace_back("なし");
  for (int t = 0; t < MasterData::GetTournamentCount(); ++t) {
    Keep(texts, MasterData::GetTournamentName(t));
    const int reward = MasterData::GetTournamentByte(t)->m_sReward1;
    if (reward > 0 && reward < 100) Keep(texts, ItemName(reward));
  }
  for (int o = 0; o < MASTER_OPPONENTS; ++o) Keep(texts, MasterData::GetOpponentName(o));
  for (int item : kWinnable) Keep(texts, ItemName(item));
  // The growth screen names a custom golfer's equipment, whatever it is, and asks yes or no.
  for (int item = 1; item < 100; ++item) Keep(texts, ItemName(item));
  texts.emplace_back("はいいえ");
  for (char c = ' '; c < 127; ++c) texts.emplace_back(1, c);
  char path[64];
  result.File("result/ResultFont.lza", fixtures::ResultFontLza(texts));
  result.File("result/ResultFontScore.lza", fixtures::ResultFontScoreLza(texts));
  // Every trophy stands on its platform with the camera path that circles it.
  for (int trophy = 1; trophy <= kTrophies; ++trophy) {
    std::snprintf(path, sizeof path, "result/platform/t_%02d/t_%02d", trophy, trophy);
    result.File(std::string(path) + ".gom", fixtures::ResultTrophyModel());
    result.File(std::string(path) + ".cam", fixtures::GolferCirclingCamera(0.0f));
    std::snprintf(path, sizeof path, "result/platform/t_%02d/t_01.tm2", trophy);
    result.File(path, fixtures::ResultTrophyTexture());
  }
  auto& inpane = folder.Archive("DIMG0/INPANE");
  for (int g = 0; g < kStockGolfers; ++g) {
    std::snprintf(path, sizeof path, "inpane/face/tm2/face_%02d_01.tm2", g + 1);
    inpane.File(path, fixtures::Tim2File(fixtures::ResultFacePicture(g)));
  }
  for (int c = 0; c < kCourses; ++c) {
    std::snprintf(path, sizeof path, "inpane/course/get_course_mark%02d.tm2", c + 1);
    inpane.File(path, fixtures::Tim2File(fixtures::ResultCourseMark(c)));
  }
}

}  // namespace demo
