// The round's data set: the generated hole as every hole of the round courses in both layouts, each with
// its shadow data, the same bytes under every name (the archive keeps one copy) but for the holes whose
// missions start off the field, which have ground under those points in layout 0; the round's common
// pack; the lens flare's texture; the packs of every stock golfer (survival meets each of them); the
// packs of the club sets and balls a fresh save owns and of those the survival rivals play with,
// and the balls' textures of training.
#include <array>
#include <cstdio>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/BallPack.h"
#include "fixtures/CourseHole.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/RoundPack.h"
#include "fixtures/ShadowData.h"

namespace demo {

namespace {

// The missions' own start points on a hole (they are played in layout 0) that lie off the generated
// hole's field: the ground they start on.
std::vector<std::array<float, 3>> MissionStandPoints(int course, int hole) {
  using L = fixtures::CourseHoleLayout;
  std::vector<std::array<float, 3>> points;
  for (int m = 0; m < MASTER_MISSIONS; ++m) {
    if (MasterData::GetMissionCourse(m) != course || MasterData::GetMissionHole(m) != hole ||
        MasterData::GetMissionParam(m, MasterData::MISSION_TEE) >= 0)
      continue;
    const Vector4 s = MasterData::GetMissionStartPos(m);
    if (s.x < L::kGroundMinX || s.x > L::kGroundMaxX || s.z < L::kGroundMinZ || s.z > L::kGroundMaxZ)
      points.push_back({s.x, s.y, s.z});
  }
  return points;
}

}  // namespace

void AddRound(DemoFolder& folder) {
  fixtures::PackDirBuilder& maingame = folder.Archive("DIMG0/MAINGAME0");
  const fixtures::Bytes shadow = fixtures::CourseShadowData();
  fixtures::CourseHoleDesc generated;
  generated.lies = true;
  const auto files = fixtures::CourseHoleFiles(generated);
  // The tree animation pack is one file that every hole shares.
  std::set<std::string> added;
  for (int course : kDemoRoundCourses)
    for (int layout = 0; layout < 2; ++layout)
      for (int hole = 0; hole < 18; ++hole) {
        fixtures::CourseHoleDesc desc = generated;
        desc.course = course;
        desc.hole = hole;
        desc.layout = layout;
        if (layout == 0) desc.standPoints = MissionStandPoints(course, hole);
        const auto own = desc.standPoints.empty()
                             ? fixtures::CourseHoleFilesAs(files, generated, course, hole, layout)
                             : fixtures::CourseHoleFiles(desc);
        for (auto& [path, bytes] : own)
          if (added.insert(path).second) maingame.File(path, bytes);
        const std::string stem = fixtures::CourseHoleStem(course, hole, layout);
        maingame.File("maingame/course/" + stem + "/" + stem + ".swd", shadow);
      }
  std::vector<int> pins;
  for (int course : kDemoRoundCourses) pins.push_back(course + 1);
  maingame.File(kRoundCommonPack, fixtures::RoundCommonPack(pins));
  folder.Archive("DIMG0/MENU0").File("menu/lensflare.tm2", fixtures::LensFlareTexture());
  fixtures::PackDirBuilder& chara = folder.Archive("DIMG0/CHARA");
  // The demo rounds' golfer 0, the hole editor's test player 7 and survival's every opponent.
  for (int golfer : kVersusGolfers)
    for (auto& [path, bytes] : fixtures::GolferFiles(golfer)) chara.File(path, std::move(bytes));
  // Custom golfers are built from their parts and move with the motions of their body and gender
  // (model ids 13-16).
  for (int model = 13; model <= 16; ++model)
    chara.File(fixtures::GolferMotionPackPath(model),
               fixtures::GolferMotionPack(model + 1, fixtures::HumanGolfer()));

  fixtures::PackDirBuilder& item = folder.Archive("DIMG1/ITEM");
  char path[64];
  // The club sets and balls a fresh save owns, and those the survival rivals play with.
  std::set<int> clubSets(std::begin(kDemoClubSetItems), std::end(kDemoClubSetItems));
  std::set<int> rivalBalls;
  for (int golfer : kVersusGolfers) {
    clubSets.insert(MasterData::GetRivalClubSet(golfer));
    rivalBalls.insert(MasterData::GetRivalBall(golfer));
  }
  for (int clubSet : clubSets) {
    const int clubCode = MasterData::GetItemCode(clubSet);
    std::snprintf(path, sizeof path, "maingame/item/%03d_club.lza", clubCode);
    item.File(path, fixtures::GolferClubSetPack(clubCode));
  }
  std::vector<fixtures::BallItemFiles> balls;
  for (int ballItem : kDemoBallItems) {
    fixtures::BallItemFiles ball;
    ball.code = MasterData::GetItemCode(ballItem);
    std::snprintf(path, sizeof path, "maingame/item/%03d_ball.lza", ball.code);
    item.File(path, fixtures::BallItemPack(ball));
    balls.push_back(ball);
    rivalBalls.erase(ballItem);
  }
  for (int ballItem : rivalBalls) {
    fixtures::BallItemFiles ball;
    ball.code = MasterData::GetItemCode(ballItem);
    std::snprintf(path, sizeof path, "maingame/item/%03d_ball.lza", ball.code);
    item.File(path, fixtures::BallItemPack(ball));
  }
  // Training plays the stock ball's models in white, with the demo balls' own beside them.
  fixtures::BallItemFiles fire;
  fire.code = MasterData::GetItemCode(kDemoFireBallItem);
  balls.push_back(fire);
  item.File("maingame/item/training_ball.lza", fixtures::TrainingBallPack(balls));
  // There the stock models wear each ball's own textures, read by name beside the packs.
  for (const fixtures::BallItemFiles& b : balls)
    for (auto [suffix, texel] : {std::pair{"", b.nearTexel}, std::pair{"_500", b.farTexel}}) {
      std::snprintf(path, sizeof path, "item/ball/%03d%s.tm2", b.code, suffix);
      item.File(path, fixtures::BallSolidTexture(texel));
    }
}

}  // namespace demo
