// The round's data set: the generated hole as every hole of the round courses in both layouts (course 0
// a fresh save opens, course 4 survival draws too), each with its shadow data and, in layout 0, ground
// under the missions' start points that lie off its field; the round's common pack;
// the lens flare's texture; the packs of golfer 0 and the golfers a first survival match meets; the
// packs of the club set and ball a fresh player record holds and of those the survival rivals play
// with, and the balls' textures of training.
#include <cstdio>
#include <array>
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
  // The tree animation pack is shared by every hole and is in the archive already.
  std::set<std::string> added = {"maingame/tree/tree_anm.lza"};
  for (int course : kDemoRoundCourses)
    for (int layout = 0; layout < 2; ++layout)
      for (int hole = 0; hole < 18; ++hole) {
        fixtures::CourseHoleDesc desc;
        desc.course = course;
        desc.hole = hole;
        desc.layout = layout;
        desc.lies = true;
        if (layout == 0) desc.standPoints = MissionStandPoints(course, hole);
        for (auto& [path, bytes] : fixtures::CourseHoleFiles(desc))
          if (added.insert(path).second) maingame.File(path, std::move(bytes));
        const std::string stem = fixtures::CourseHoleStem(course, hole, layout);
        maingame.File("maingame/course/" + stem + "/" + stem + ".swd", shadow);
      }
  maingame.File(kRoundCommonPack, fixtures::RoundCommonPack());
  folder.Archive("DIMG0/MENU0").File("menu/lensflare.tm2", fixtures::LensFlareTexture());
  fixtures::PackDirBuilder& chara = folder.Archive("DIMG0/CHARA");
  for (auto& [path, bytes] : fixtures::GolferFiles(kDemoGolferModelId)) chara.File(path, std::move(bytes));
  // The hole editor's test play is played by golfer 7; a first survival match meets golfer 7 or 8.
  for (int golfer : {kTestPlayGolferModelId, kVersusGolfers[2]})
    for (auto& [path, bytes] : fixtures::GolferFiles(golfer)) chara.File(path, std::move(bytes));
  // Custom golfers are built from their parts and move with the motions of their body and gender
  // (model ids 13-16).
  for (int model = 13; model <= 16; ++model)
    chara.File(fixtures::GolferMotionPackPath(model),
               fixtures::GolferMotionPack(model + 1, fixtures::HumanGolfer()));

  fixtures::PackDirBuilder& item = folder.Archive("DIMG1/ITEM");
  char path[64];
  // The fresh record's club set and ball, and those the first survival match's rivals play with.
  std::set<int> clubSets = {kDemoClubSetItem}, balls = {kDemoBallItem};
  for (int golfer : kVersusGolfers) {
    clubSets.insert(MasterData::GetRivalClubSet(golfer));
    balls.insert(MasterData::GetRivalBall(golfer));
  }
  for (int clubSet : clubSets) {
    const int clubCode = MasterData::GetItemCode(clubSet);
    std::snprintf(path, sizeof path, "maingame/item/%03d_club.lza", clubCode);
    item.File(path, fixtures::GolferClubSetPack(clubCode));
  }
  fixtures::BallItemFiles ball;
  for (int b : balls) {
    fixtures::BallItemFiles files;
    files.code = MasterData::GetItemCode(b);
    std::snprintf(path, sizeof path, "maingame/item/%03d_ball.lza", files.code);
    item.File(path, fixtures::BallItemPack(files));
    if (b == kDemoBallItem) ball = files;
  }
  // Training plays the stock ball's models in white, with the demo balls' own beside them.
  fixtures::BallItemFiles fire;
  fire.code = MasterData::GetItemCode(kDemoFireBallItem);
  item.File("maingame/item/training_ball.lza", fixtures::TrainingBallPack({ball, fire}));
  // There the stock models wear each ball's own textures, read by name beside the packs.
  for (const fixtures::BallItemFiles& b : {ball, fire})
    for (auto [suffix, texel] : {std::pair{"", b.nearTexel}, std::pair{"_500", b.farTexel}}) {
      std::snprintf(path, sizeof path, "item/ball/%03d%s.tm2", b.code, suffix);
      item.File(path, fixtures::BallSolidTexture(texel));
    }
}

}  // namespace demo
