// The head-up display's data: the round's loading-screen pictures, the five texture archives and the
// power gauge's stick model; the in-play menu's pack, item icons and training icon archive; the
// aiming panes' lie, tee, ball and target models and the golfer faces.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/BallPack.h"
#include "fixtures/InpanePictures.h"
#include "fixtures/PlayMenuPack.h"
#include "fixtures/ScoreBoardPictures.h"

namespace demo {

void AddInpaneData(DemoFolder& folder) {
  auto& inpane = folder.Archive("DIMG0/INPANE");
  inpane.File("inpane/loading00.lza", fixtures::LoadingBackgroundLza());
  inpane.File("inpane/logo00.lza", fixtures::LoadingLogoLza());
  inpane.File("inpane/LargeAlphabet.lza", fixtures::LargeAlphabetLza());
  inpane.File("inpane/sub.lza", fixtures::InpaneArchiveLza(0));
  inpane.File("inpane/training.lza", fixtures::InpaneArchiveLza(1));
  // The power gauge's stick: a lit square on the dial, with its texture beside it. It lies in the xz
  // plane, which the pane turns upright, and is sized in metres as the pane scales it (2.5) under the
  // display's camera, so that it stands within the dial.
  const char* stick = "inpane/model/stick/stick_gradation4/";
  inpane.File(std::string(stick) + "stick_gradation4.gom",
              fixtures::PaneModelFile("stick_gradation4.tm2", 0.06f, true));
  inpane.File(std::string(stick) + "stick_gradation4.anm", fixtures::BallModelAnimation(0.0f));
  inpane.File(std::string(stick) + "stick_gradation4.tm2", fixtures::BallSolidTexture(0x80C0C0C0u));
  // Under the one "inpane" folder: the archive's names are found whatever their case.
  inpane.File("inpane/PlayMenu.lza", fixtures::PlayMenuPackLza());
  // Every item's icon, so whatever the golfers carry shows on the equipment page.
  std::set<int> codes;
  for (int item = 0; item < 100; ++item) codes.insert(MasterData::GetItemCode(item));
  for (int code : codes) {
    char name[48];
    std::snprintf(name, sizeof name, "item/sprite/item%03d.tm2", code);
    inpane.File(name, fixtures::PlayMenuItemIcon(code));
  }
  inpane.File("inpane/itemarc.arc",
              fixtures::PlayMenuItemArchive(std::vector<int>(codes.begin(), codes.end())));
  // The lie pane's models: each ground kind a lit square in the ground's colour, the tee and the demo
  // balls small white squares. Sized in metres as the pane scales them (lie 5, tee 5, ball 12) under
  // the display's camera, so they fill the pane and no more; like the stick and the wind arrow they
  // draw before the node that restores the drawing offset, so they stand where the pane puts them.
  const char* lies[] = {"green_01",   "green_02",   "fairway_01", "fairway_02", "fairway_03",
                        "fairway_04", "fairway_05", "rough_01",   "rough_02",   "rough_03",
                        "rough_04",   "bunker_01",  "bunker_02",  "bunker_03",  "bunker_04",
                        "board_01",   "etc_01",     "etc_02",     "ice_01",     "snow_01"};
  for (const char* lie : lies)
    inpane.File(std::string("inpane/model/lai/") + lie + ".gom", fixtures::PaneModelFile("lai.tm2", 0.08f));
  inpane.File("inpane/model/lai/lai.tm2", fixtures::BallSolidTexture(0x8030A030u));
  inpane.File("inpane/model/tee/tee.gom", fixtures::PaneModelFile("tee.tm2", 0.02f));
  inpane.File("inpane/model/tee/tee.tm2", fixtures::BallSolidTexture(0x8000C0F0u));
  for (int item : {kDemoBallItems[0], kDemoBallItems[1], kDemoFireBallItem}) {
    char path[64];
    std::snprintf(path, sizeof path, "item/ball_lai/%03d_1500.gom", MasterData::GetItemCode(item));
    inpane.File(path, fixtures::PaneModelFile("ball_lai.tm2", 0.02f));
  }
  inpane.File("item/ball_lai/ball_lai.tm2", fixtures::BallSolidTexture(0x80F0F0F0u));
  // The golfer faces of the aiming screen in the stock golfers' other colour variants; the first
  // variant's faces, which also stand for empty slots, are the result screens' (ResultData.cpp).
  for (int c = 1; c <= 13; ++c)
    for (int v = 2; v <= 4; ++v) {
      char path[64];
      std::snprintf(path, sizeof path, "inpane/face/tm2/face_%02d_%02d.tm2", c, v);
      inpane.File(path, fixtures::Tim2File(fixtures::InpaneFacePicture(c, v)));
    }
  // The target marker: an orange square standing on the ground, blended by its alpha so that it can
  // show through a hill.
  inpane.File("inpane/model/target/target.gom", fixtures::BlendedModelFile("target.tm2", 1.0f));
  inpane.File("inpane/model/target/target.tm2", fixtures::BallSolidTexture(0x800060FFu));
  auto& result = folder.Archive("DIMG0/RESULT");
  // Archive 2, the score card's, comes with the result screens' data (ResultData.cpp).
  result.File("result/ResultRanking2.lza", fixtures::InpaneArchiveLza(3));
  result.File("result/ResultSkinsScore2.lza", fixtures::InpaneArchiveLza(4));
  // The player list's name font, with every stock golfer's name (the score font comes with ResultData.cpp).
  std::vector<std::string> names;
  for (int g = 0; g < 13; ++g)
    if (const char* name = MasterData::GetCharacterName(g)) names.emplace_back(name);
  inpane.File("inpane/NameFont.lza", fixtures::NameFontLza(names));
}

}  // namespace demo
