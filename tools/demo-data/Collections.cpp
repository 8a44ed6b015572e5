// The collection screens' data set: the item data viewer's pack and its three picture archives, the
// rival data screen's and the replay menu's packs in the menu archive, and the replay menu's font
// "VtrCharFont" (the golfers' short names and the score texts) in the font archive.
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/CollectionPacks.h"
#include "fixtures/FontFile.h"

namespace demo {

void AddCollections(DemoFolder& folder) {
  const std::vector<int> codes = ItemCodes();
  std::vector<std::string> texts = {"パーボギーダブルトリプルスコア＋０１２３４５６７８９"};
  for (int id = 0; id < 13; ++id)
    if (const char* name = MasterData::GetCharacterShortName(id)) texts.emplace_back(name);
  folder.Archive("DIMG0/MENU0")
      .File("menu/ItemData.lza", fixtures::ItemDataPackLza(codes))
      .File("menu/ItemDataClub.lza", fixtures::ItemDataPicturesLza(0))
      .File("menu/ItemDataBall.lza", fixtures::ItemDataPicturesLza(1))
      .File("menu/ItemDataAccess.lza", fixtures::ItemDataPicturesLza(2))
      .File("menu/RivalData.lza", fixtures::RivalDataPackLza())
      .File("menu/VTR.lza", fixtures::VtrPackLza());
  folder.Archive("DIMG0/FONT")
      .File("menu/font/VtrCharFont.lza",
            fixtures::TextFontPack("VtrCharFont", fixtures::JisCodeSet(texts), fixtures::TypefaceGlyphs()));
}

}  // namespace demo
