// "CharFont" of the font archive, shared by every screen that prints in it: the golfer editor's
// labels, values and save question, and the golfers' names of the course select, the survival
// ranking and the saved-golfer list. One data set writes it, so that no screen reads a font drawn
// for another screen's texts.
#include <stdexcept>
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/FontFile.h"

namespace demo {

std::vector<std::string> CharFontTexts() {
  std::vector<std::string> texts = {"名前", "性別", "体型", "声", "髪型", "帽子", "上着", "下", "靴", "決定",
                                    "男性", "女性", "ボイス", "なし", "はい", "いいえ",
                                    "本ゲームのシステムデータを\nセーブしてもよろしいですか？\n",
                                    // The digits of the voice and the variants, and the first kana and
                                    // letters of the name keyboard.
                                    "0123456789", "あいうえおかきくけこ", "ＡＢＣ"};
  for (int id = 0; id < 13; ++id)
    if (const char* name = MasterData::GetCharacterName(id)) texts.emplace_back(name);
  return texts;
}

void AddCharFont(DemoFolder& folder) {
  const std::vector<std::uint16_t> codes = fixtures::JisCodeSet(CharFontTexts());
  // The demo text font's one page holds 255 codes besides the space.
  if (codes.size() > 255) throw std::length_error("CharFont: more than 255 codes");
  folder.Archive("DIMG0/FONT")
      .File("menu/font/CharFont.lza", fixtures::TextFontPack("CharFont", codes, fixtures::TypefaceGlyphs()));
}

}  // namespace demo
