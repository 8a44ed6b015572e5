// The saved golfers' data set: the saved-character and set-up screens' packs in the menu archive and
// the set-up screen's text font (item names, answers, course names) in the font archive. The star
// score card's pictures travel in the common menu pack.
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/FontFile.h"
#include "fixtures/SavedGolferPacks.h"

namespace demo {

void AddSavedGolfers(DemoFolder& folder) {
  folder.Archive("DIMG0/MENU0")
      .File("menu/CharData.lza", fixtures::CharDataPackLza())
      .File("menu/CharSetup.lza", fixtures::CharSetupPackLza());
  std::vector<std::string> texts = {"はい", "いいえ", "なし", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"};
  for (int i = 0; i < 39; ++i)
    if (const char* n = MasterData::GetClubSetName(i)) texts.emplace_back(n);
  std::vector<std::uint16_t> codes = fixtures::JisCodeSet(texts);
  if (codes.size() > 255) codes.resize(255);
  folder.Archive("DIMG0/FONT")
      .File("menu/font/ResultFont.lza",
            fixtures::TextFontPack("ResultFont", codes, fixtures::TypefaceGlyphs()));
}

}  // namespace demo
