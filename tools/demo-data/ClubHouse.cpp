// The club house's data set (in the archive's one "menu" folder, whose names are looked up without
// regard to case): the common menu pack with the guide bar's pictures, the club-house pack, the
// noise picture, the title's and the top menu's packs, all in the menu archive; the menus' font in
// the font archive; and the two background streams of the screens built so far (39 the title, 38
// the club house's other screens).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DataSets.h"
#include "MainMenu/Main/Option.h"
#include "MainMenu/OtherTask/MenuWarning.h"
#include "fixtures/MenuPacks.h"
#include "fixtures/WaveFile.h"

namespace demo {

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A soft arpeggio of four notes, half a second each, for a looping background stream.
fixtures::Bytes Arpeggio(const double (&hertz)[4]) {
  const auto noteFrames = std::uint32_t(0.5 * kRate);
  std::vector<std::int16_t> samples(4 * noteFrames);
  for (std::uint32_t i = 0; i < samples.size(); ++i) {
    const double t = double(i % noteFrames) / kRate;
    const double envelope = std::min(1.0, t / 0.01) * std::exp(-t * 3.0);
    samples[i] =
        std::int16_t(std::lround(32767 * 0.25 * envelope * std::sin(2 * kPi * hertz[i / noteFrames] * t)));
  }
  return fixtures::WaveFile(1, kRate, 16).Samples(samples).Bytes();
}

// The other screens' texts printed in "SelectFont".
std::vector<std::string> SelectFontTexts() {
  std::vector<std::string> texts = GolferSelectTexts();
  for (const std::string& t : PlayerSetupTexts()) texts.push_back(t);
  for (const auto& row : OptionCaption)
    for (const char* t : row)
      if (t) texts.emplace_back(t);
  for (const char* t : OptionListCaption) texts.emplace_back(t);
  for (const char* t : OptionQuestion) texts.emplace_back(t);
  for (const MenuWarningKind& k : MenuWarningKinds) texts.emplace_back(k.message);
  return texts;
}

}  // namespace

void AddClubHouse(DemoFolder& folder) {
  folder.Archive("DIMG0/MENU0")
      .File("menu/common.lza", fixtures::MenuCommonPackLza())
      .File("menu/model/club_house.lza", fixtures::ClubHousePackLza())
      .File("menu/00_051_noize.tm2", fixtures::MenuNoisePicture())
      .File("menu/Title.lza", fixtures::TitlePackLza())
      .File("menu/MenuTop.lza", fixtures::TopMenuPackLza());
  folder.Archive("DIMG0/FONT")
      .File("menu/font/SelectFont.lza", fixtures::SelectFontPackLza(SelectFontTexts()));
  folder.File("VAG/03/039.wav", Arpeggio({523.25, 659.25, 783.99, 1046.5}));
  folder.File("VAG/03/038.wav", Arpeggio({392.0, 493.88, 587.33, 783.99}));
}

}  // namespace demo
