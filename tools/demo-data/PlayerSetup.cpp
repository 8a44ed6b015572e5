// The player and team set-up screens' pack and the item selection's pack in the menu archive; the
// set-up prompts are printed in the club house's "SelectFont".
#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/ItemEquipPack.h"
#include "fixtures/PlayerSetupPack.h"

namespace demo {

std::vector<int> ItemCodes() {
  std::vector<int> codes;
  for (int id = 1; id <= 99; ++id) codes.push_back(MasterData::GetItemCode(id));
  return codes;
}

std::vector<std::string> PlayerSetupTexts() {
  return {"参加人数、ＣＰＵの強さ、コントローラを\n方向キーを使って設定してください\n"};
}

void AddPlayerSetup(DemoFolder& folder) {
  folder.Archive("DIMG0/MENU0")
      .File("menu/PlayerSelect2.lza", fixtures::PlayerSetupPackLza())
      .File("menu/ItemEquip.lza", fixtures::ItemEquipPackLza(ItemCodes()));
}

}  // namespace demo
