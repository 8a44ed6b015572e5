// The scenes that open a round: the versus introduction's emblem, background textures and name font,
// golfer 0's close-up model with its two poses, appearance textures and menu voice bank; the set-up
// text menu's font.
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/FontFile.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/PictureCanvas.h"
#include "fixtures/SoundBank.h"

namespace demo {

namespace {

// A picture of one colour with a lighter frame.
fixtures::Bytes Plain(int w, int h, std::uint32_t rgb, std::uint32_t frame) {
  fixtures::PictureCanvas c(w, h);
  c.Fill(0, 0, w, h, rgb);
  c.Frame(0, 0, w, h, 1, frame);
  return c.File();
}

void AddVersusScreen(DemoFolder& folder) {
  fixtures::PictureCanvas emblem(64, 16);
  emblem.Fill(0, 0, 64, 16, kVersusEmblemColour);
  emblem.Text("VS", 25, 1, 2, 0xFFFFFF);
  const std::vector<std::string> names = {MasterData::GetCharacterName(kDemoGolferModelId)};
  folder.Archive("DIMG0/VS")
      .File("VS/VS_VS.tm2", emblem.File())
      .File("VS/VSBack_Line.tm2", Plain(16, 16, 0xC0C0C0, 0xFFFFFF))
      .File("VS/VSBack_Cloud02.tm2", Plain(16, 16, 0x806040, 0xA08060))
      .File("VS/VSBack_Cloud01.tm2", Plain(16, 16, 0x604020, 0x806040))
      .File("VS/VSBack_Thunder.tm2", Plain(16, 16, 0xFFFFE0, 0xFFFFFF))
      .File("VS/VSFont.lza", fixtures::TextFontPack("VSFont", fixtures::JisCodeSet(names)));
}

void AddVersusGolfer(DemoFolder& folder) {
  const fixtures::GolferFigure figure = fixtures::HumanGolfer();
  const std::string texture = fixtures::GolferTextureName(kDemoGolferModelId);
  fixtures::PackDirBuilder& chara = folder.Archive("DIMG0/CHARA");
  chara.File("chara/c01/gom/c01.gom", fixtures::GolferModelFile(figure, texture));
  // The texture the model names, beside it; the appearance variants replace it.
  chara.File("chara/c01/gom/" + texture, fixtures::GolferTexture(0));
  // The poses: standing still, and a turn into the swing.
  chara.File("chara/c01/anm/c01_500_0.anm", fixtures::GolferMotionFile(figure, fixtures::GolferMotion(4, 0)));
  chara.File("chara/c01/anm/c01_501_0.anm", fixtures::GolferMotionFile(figure, fixtures::GolferMotion(4, 1)));
  for (int variant = 0; variant < 4; ++variant)
    chara.File("chara/c01/gom/0" + std::to_string(variant) + "/" + texture, fixtures::GolferTexture(variant));

  // Its two lines: the bell, and the bell with the tick.
  fixtures::WaveBankFiles wave;
  wave.Sound(kSystemSoundFiles[1]);
  wave.Sound(kSystemSoundFiles[0]);
  wave.Tone(0, 0, 0, {0, 90, 64, 12, 0});
  wave.Tone(0, 0, 1, {1, 70, 64, 0, 0});
  using Seq = fixtures::SeqBankFile;
  Seq seq;
  seq.Sequence(0, 0, Seq::Notes({Seq::Note(0, 0, 0)}));
  seq.Sequence(0, 1, Seq::Notes({Seq::Note(0, 0, 0), Seq::Note(0, 0, 1)}));
  const std::string bank = kVersusVoiceBank;
  folder.Archive("DIMG0/SE")
      .File(bank + ".sq", seq.Bytes())
      .File(bank + ".whd", wave.Whd())
      .File(bank + ".wbd", wave.Wbd());
}

void AddSetUpMenuFont(DemoFolder& folder) {
  std::vector<std::string> texts = {
      "[MODE][PLAYER][EXIT][COURSE][HOLE][TOURNO][NUM][CHARA0123]>",
      "NAME:SCORE:CLUB:BALL:ACCS01+-±0123456789", "エディットなし",
      "ストロークマッチプレイベストボールマッチ2ボールフォアサムサドンデス",
      "スキンズマッチモードトーナメントミッションサバイバルトレーニングVTR再生"};
  std::vector<std::uint16_t> codes = fixtures::JisCodeSet(texts);
  if (codes.size() > 255) codes.resize(255);
  folder.Archive("DIMG0/FONT").File("font/SelectFont.lza", fixtures::TextFontPack("SelectFont", codes));
}

}  // namespace

const char kVersusVoiceBank[] = "SE/menu/se_c01_menu/se_c01_menu";

void AddVersus(DemoFolder& folder) {
  AddVersusScreen(folder);
  AddVersusGolfer(folder);
  AddSetUpMenuFont(folder);
}

}  // namespace demo
