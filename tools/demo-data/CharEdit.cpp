// The golfer editor's data set: its pack and text font, the club and its shadow, and the golfer files
// below "charaedit/". The mesh parts are left out: a golfer is whole with its core.
#include <cstring>
#include <string>
#include <vector>

#include "CharEditFiles.h"
#include "DataSets.h"
#include "Game/CharaModel/CharaModel.h"
#include "MainMenu/CharEdit/CharEditSelection.h"
#include "fixtures/CharEditPack.h"
#include "fixtures/FontFile.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"

namespace demo {

namespace {

// The demo text font holds at most 255 codes.
std::vector<std::uint16_t> Codes(const std::vector<std::string>& texts) {
  std::vector<std::uint16_t> codes = fixtures::JisCodeSet(texts);
  if (codes.size() > 255) codes.resize(255);
  return codes;
}

std::vector<std::string> CharEditTexts() {
  std::vector<std::string> texts = {"名前",
                                    "性別",
                                    "体型",
                                    "声",
                                    "髪型",
                                    "帽子",
                                    "上着",
                                    "下",
                                    "靴",
                                    "決定",
                                    "男性",
                                    "女性",
                                    "ボイス",
                                    "なし",
                                    "はい",
                                    "いいえ",
                                    "本ゲームのシステムデータを\nセーブしてもよろしいですか？\n",
                                    "0123456789",
                                    "あいうえおかきくけこ",
                                    "ＡＢＣ"};
  CharEditSelection sel;
  for (int sex = 0; sex < 2; ++sex)
    for (int row = CHAREDIT_ROW_BODY; row <= CHAREDIT_ROW_SHOES; ++row)
      for (int c = CharEdit_GetChoiceMin(sex, row); c <= CharEdit_GetChoiceMax(sex, row);
           c += (row >= 5 ? 10 : 1)) {
        CharEdit_InitSelection(&sel);
        sel.sex = sex;
        sel.choices[sex][row] = c;
        texts.emplace_back(CharEdit_GetChoiceName(sel, row));
      }
  return texts;
}

}  // namespace

void AddCharEdit(DemoFolder& folder) {
  folder.Archive("DIMG0/MENU0").File("menu/CharEdit.lza", fixtures::CharEditPackLza());
  folder.Archive("DIMG0/FONT")
      .File("menu/font/CharFont.lza", fixtures::TextFontPack("CharFont", Codes(CharEditTexts())));
  folder.File("data/charaedit/club/club.gom", fixtures::GolferClubModel(0));
  folder.File("data/charaedit/club/shadow.gom", fixtures::GolferClubModel(3));
  for (const auto& [path, data] : CharEditGolferFiles()) folder.File(path, data);
}

std::vector<std::pair<std::string, fixtures::Bytes>> CharEditGolferFiles() {
  std::vector<std::pair<std::string, fixtures::Bytes>> files;
  const fixtures::GolferFigure figure = fixtures::HumanGolfer();
  const fixtures::Bytes core = fixtures::GolferModelFile(figure, "shirt.tm2");
  const fixtures::Bytes motion = fixtures::GolferMotionFile(figure, fixtures::GolferMotion(4, 0));
  char path[kCharaPathSize], rel[kCharaPathSize];
  for (int sex = 0; sex < 2; ++sex) {
    for (int build = 0; build < 2; ++build) {
      CharaModel_CorePath(sex, build, path);
      files.emplace_back(path, core);
      CharaModel_AnimPath(sex, build, path);
      files.emplace_back(path, motion);
    }
    CharaLook look;
    std::memset(&look, 0xFF, sizeof look);
    look.sex = static_cast<std::uint16_t>(sex);
    look.build = 0;
    for (int slot = 0; slot < kCharaTextureSlots; ++slot)
      for (int c = 0; c < CharaModel_TextureChoices(sex, slot); ++c) {
        look.texture[slot] = static_cast<std::uint16_t>(c);
        if (!CharaModel_TexturePath(look, slot, rel)) continue;
        files.emplace_back(std::string(CharaModel_RootDir()) + rel,
                           fixtures::GolferTexture(slot == CHARA_TEX_SHIRT ? c % 4 : 0));
        look.texture[slot] = kCharaAbsent;
      }
  }
  return files;
}

}  // namespace demo
