// The round's data set: the generated hole as holes 1-3 of course 0 (which a fresh save opens), each
// with its shadow data; the round's common pack; the lens flare's texture; golfer 0's packs and the
// packs of the club set and ball a fresh player record holds.
#include <cstdio>
#include <set>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/BallPack.h"
#include "fixtures/CourseHole.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/RoundPack.h"
#include "fixtures/ShadowData.h"

namespace demo {

void AddRound(DemoFolder& folder) {
  fixtures::PackDirBuilder& maingame = folder.Archive("DIMG0/MAINGAME0");
  const fixtures::Bytes shadow = fixtures::CourseShadowData();
  // The tree animation pack is shared by every hole and is in the archive already.
  std::set<std::string> added = {"maingame/tree/tree_anm.lza"};
  for (const int hole : kDemoCourse0Holes) {
    fixtures::CourseHoleDesc desc;
    desc.course = 0;
    desc.hole = hole;
    desc.lies = true;
    for (auto& [path, bytes] : fixtures::CourseHoleFiles(desc))
      if (added.insert(path).second) maingame.File(path, std::move(bytes));
    const std::string stem = fixtures::CourseHoleStem(0, hole, 0);
    maingame.File("maingame/course/" + stem + "/" + stem + ".swd", shadow);
  }
  maingame.File(kRoundCommonPack, fixtures::RoundCommonPack());
  folder.Archive("DIMG0/MENU0").File("menu/lensflare.tm2", fixtures::LensFlareTexture());
  fixtures::PackDirBuilder& chara = folder.Archive("DIMG0/CHARA");
  for (auto& [path, bytes] : fixtures::GolferFiles(kDemoGolferModelId)) chara.File(path, std::move(bytes));
  // The hole editor's test play is played by golfer 7.
  for (auto& [path, bytes] : fixtures::GolferFiles(kTestPlayGolferModelId)) chara.File(path, std::move(bytes));
  // Custom golfers are built from their parts and move with the motions of their body and gender
  // (model ids 13-16).
  for (int model = 13; model <= 16; ++model)
    chara.File(fixtures::GolferMotionPackPath(model),
               fixtures::GolferMotionPack(model + 1, fixtures::HumanGolfer()));

  fixtures::PackDirBuilder& item = folder.Archive("DIMG1/ITEM");
  char path[64];
  const int clubCode = MasterData::GetItemCode(kDemoClubSetItem);
  std::snprintf(path, sizeof path, "maingame/item/%03d_club.lza", clubCode);
  item.File(path, fixtures::GolferClubSetPack(clubCode));
  fixtures::BallItemFiles ball;
  ball.code = MasterData::GetItemCode(kDemoBallItem);
  std::snprintf(path, sizeof path, "maingame/item/%03d_ball.lza", ball.code);
  item.File(path, fixtures::BallItemPack(ball));
  // Training plays the stock ball's models in white, with the demo balls' own beside them.
  fixtures::BallItemFiles fire;
  fire.code = MasterData::GetItemCode(kDemoFireBallItem);
  item.File("maingame/item/training_ball.lza", fixtures::TrainingBallPack({ball, fire}));
}

}  // namespace demo
