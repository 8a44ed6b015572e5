// The scenes that open a round: the versus introduction's emblem, background textures and name font,
// the close-ups of every stock golfer, whom survival meets (two poses each, appearance textures and
// menu voice banks); the set-up text menu's font.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/VsPose.h"
#include "fixtures/FontFile.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/PictureCanvas.h"
#include "fixtures/SoundBank.h"
#include "fixtures/WaveFile.h"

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
  std::vector<std::string> names;
  for (int golfer : kVersusGolfers) names.emplace_back(MasterData::GetCharacterName(golfer));
  folder.Archive("DIMG0/VS")
      .File("VS/VS_VS.tm2", emblem.File())
      .File("VS/VSBack_Line.tm2", Plain(16, 16, 0xC0C0C0, 0xFFFFFF))
      .File("VS/VSBack_Cloud02.tm2", Plain(16, 16, 0x806040, 0xA08060))
      .File("VS/VSBack_Cloud01.tm2", Plain(16, 16, 0x604020, 0x806040))
      .File("VS/VSBack_Thunder.tm2", Plain(16, 16, 0xFFFFE0, 0xFFFFFF))
      .File("VS/VSFont.lza",
            fixtures::TextFontPack("VSFont", fixtures::JisCodeSet(names), fixtures::TypefaceGlyphs()));
}

// A golfer's close-up: its model with the texture it names beside it, the two poses, the appearance
// textures and its menu voice bank, under the names the introduction reads them by.
void AddVersusGolfer(DemoFolder& folder, int golfer) {
  const fixtures::GolferFigure figure = fixtures::HumanGolfer();
  const std::string texture = fixtures::GolferTextureName(golfer);
  const int fileNo = VsPose_FileNo(golfer, nullptr);
  char path[64];
  fixtures::PackDirBuilder& chara = folder.Archive("DIMG0/CHARA");
  VsPose_ModelPath(fileNo, path, sizeof path);
  const std::string model = path;
  chara.File(model, fixtures::GolferModelFile(figure, texture));
  chara.File(model.substr(0, model.rfind('/') + 1) + texture, fixtures::GolferTexture(0));
  // The poses: standing still, and its other idle.
  for (int pose = 0; pose < 2; ++pose) {
    VsPose_AnimPath(fileNo, pose == 0 ? "500_0" : "501_0", path, sizeof path);
    chara.File(path, fixtures::GolferMotionFile(figure, fixtures::GolferMotion(4, pose)));
  }
  for (int variant = 0; variant < 4; ++variant) {
    VsPose_TexturePath(fileNo, variant, texture.c_str(), path, sizeof path);
    chara.File(path, fixtures::GolferTexture(variant));
  }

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
  VsPose_VoiceBankPath(VsPose_VoiceBankNo(golfer, nullptr), path, sizeof path);
  const std::string bank = path;
  folder.Archive("DIMG0/SE")
      .File(bank + ".sq", seq.Bytes())
      .File(bank + ".whd", wave.Whd())
      .File(bank + ".wbd", wave.Wbd());
}

// The announcer's call before a match or a survival round (voice 40): a rising pair of notes.
fixtures::Bytes AnnouncerCall() {
  constexpr int kRate = 22050;
  std::vector<std::int16_t> samples(kRate / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hertz = i < samples.size() / 2 ? 392.0 : 523.25;
    samples[i] =
        static_cast<std::int16_t>(std::lround(32767 * 0.3 * std::sin(2 * 3.14159265358979 * hertz * t)));
  }
  return fixtures::WaveFile(1, kRate, 16).Samples(samples).Bytes();
}

void AddSetUpMenuFont(DemoFolder& folder) {
  std::vector<std::string> texts = {
      "[MODE][PLAYER][EXIT][COURSE][HOLE][TOURNO][NUM][CHARA0123]>",
      "NAME:SCORE:CLUB:BALL:ACCS01+-±0123456789", "エディットなし",
      "ストロークマッチプレイベストボールマッチ2ボールフォアサムサドンデス",
      "スキンズマッチモードトーナメントミッションサバイバルトレーニングVTR再生"};
  std::vector<std::uint16_t> codes = fixtures::JisCodeSet(texts);
  if (codes.size() > 255) codes.resize(255);
  folder.Archive("DIMG0/FONT")
      .File("font/SelectFont.lza", fixtures::TextFontPack("SelectFont", codes, fixtures::TypefaceGlyphs()));
}

}  // namespace

void AddVersus(DemoFolder& folder) {
  AddVersusScreen(folder);
  for (int golfer : kVersusGolfers) AddVersusGolfer(folder, golfer);
  folder.File("VAG/04/040.wav", AnnouncerCall());
  AddSetUpMenuFont(folder);
}

}  // namespace demo
