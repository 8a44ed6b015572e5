// The player and team set-up screens' pack in the menu archive; their prompts are printed in the
// club house's "SelectFont".
#include "DataSets.h"
#include "fixtures/PlayerSetupPack.h"

namespace demo {

std::vector<std::string> PlayerSetupTexts() {
  return {"参加人数、ＣＰＵの強さ、コントローラを\n方向キーを使って設定してください\n"};
}

void AddPlayerSetup(DemoFolder& folder) {
  folder.Archive("DIMG0/MENU0").File("menu/PlayerSelect2.lza", fixtures::PlayerSetupPackLza());
}

}  // namespace demo
