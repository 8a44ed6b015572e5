// The golfer select's data set: the screen's and the status panel's packs in the menu archive, and
// "EquipFont" for the items' names in the font archive, drawn for every character the game prints
// with it; its help texts and the golfers' names are printed in the club house's "SelectFont".
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/FontFile.h"
#include "fixtures/GolferSelectPacks.h"

namespace demo {

namespace {

// The demo text font holds at most 255 codes: the first ones of the texts in order.
std::vector<std::uint16_t> Codes(const std::vector<std::string>& texts) {
  std::vector<std::uint16_t> codes = fixtures::JisCodeSet(texts);
  if (codes.size() > 255) codes.resize(255);
  return codes;
}

}  // namespace

std::vector<std::string> GolferSelectTexts() {
  std::vector<std::string> texts = {"使用するゴルファーを\n選択してください",
                                    "使用するアイテムを\n選択してください"};
  for (int c = 0; c < 13; ++c) texts.emplace_back(MasterData::GetCharacterName(c));
  for (const std::string& t : ResumeSelectTexts()) texts.push_back(t);
  return texts;
}

void AddGolferSelect(DemoFolder& folder) {
  std::vector<std::string> equip = {"なし"};
  for (int i = 0; i < 39; ++i) equip.emplace_back(MasterData::GetClubSetName(i));
  for (int i = 0; i < 31; ++i) equip.emplace_back(MasterData::GetBallName(i));
  for (int i = 0; i < 29; ++i) equip.emplace_back(MasterData::GetAccessoryName(i));
  folder.Archive("DIMG0/MENU0")
      .File("menu/CharSelect.lza", fixtures::CharSelectPackLza())
      .File("menu/CharState.lza", fixtures::CharStatePackLza());
  // "SelectFont" is written with the club house's texts.
  folder.Archive("DIMG0/FONT")
      .File("menu/font/EquipFont.lza",
            fixtures::TextFontPack("EquipFont", Codes(equip), fixtures::TypefaceGlyphs()));
}

}  // namespace demo
