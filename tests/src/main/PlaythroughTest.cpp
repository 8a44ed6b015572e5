// The whole game as a new player meets it, played by a scripted pad only: the title, the top menu,
// stroke play, golfer 0, course 0 over three holes, every shot swung on the stick until the hole
// ends, its score card, the round's end, the club house and its title again and out through the quit
// question. Two runs start from the same state in their own processes and must agree shot for shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Game/GameData/SaveData.h"
#include "fixtures/InpanePictures.h"
#include "fixtures/McPanelPack.h"
#include "fixtures/MenuPacks.h"
#include "Playthrough.h"
#include "SaveFile.h"
#include "SavedFrame.h"
#include "ScratchHome.h"
#include "ScreenText.h"

namespace {

using namespace playthrough;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each stroke's line of the log, in order.
std::vector<std::string> Strokes(const std::string& log) {
  std::vector<std::string> out;
  const std::regex line("round: player \\d+, hole \\d+, stroke \\d+ rests at [^\\n]*");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// Pixels of the picture whose colour passes the test, inside the rectangle.
template <class Test>
int Count(const Picture& image, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(image.R(x, y), image.G(x, y), image.B(x, y));
  return n;
}

class Playthrough : public testing::Test {
 protected:
  // Starts a run in its own process, from a fresh copy of the demo folder.
  pid_t Start(RunFolder& run, int index) {
    run = PrepareRun(home_.root() + "/run" + std::to_string(index), PELMO_DEMO_DATAT);
    return StartRun(run);
  }
  ScratchHome home_;
};

TEST_F(Playthrough, APadPlaysTheDemoRoundFromTheTitleToTheQuitAndTwoRunsAgree) {
  RunFolder runs[2];
  const pid_t first = Start(runs[0], 0);
  ASSERT_GT(first, 0);
  const pid_t second = Start(runs[1], 1);
  ASSERT_GT(second, 0);
  const int status0 = FinishRun(first, 900000);
  const int status1 = FinishRun(second, 60000);
  for (const RunFolder& run : runs) ASSERT_EQ(Read(run.Outcome()), "finished\n") << Read(run.Log());
  EXPECT_EQ(status0, 0);
  EXPECT_EQ(status1, 0);

  const std::string log = Read(runs[0].Log());
  // The scenes in their order: the title, the top menu, the selects, the round with its shots and
  // the hole's end and score card, the club house again, the quit question and the exit scene.
  std::size_t at = 0;
  for (const char* line :
       {"menu: id 1\n", "title: start\n", "top menu: ready\n", "golfer select: ready\n", "menu: id 21\n",
        "scene 3: round of game mode 0, course 0, hole 0, 1 player(s)\n", "round: step 10\n",
        "round: step 13\n", "round: step 19\n", "round: step 22\n", "scene 2: the club house\n",
        "top menu: ready\n", "menu: id 33\n", "menu: leaving for scene 9\n"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  // Nothing the round needed was missing.
  for (const char* complaint : {"is missing", "is damaged", "[ERROR]", "none in this program"})
    EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << "\n" << log;

  // The first hole ended with its ball in, and the two runs agree stroke for stroke.
  const std::vector<std::string> strokes = Strokes(log);
  ASSERT_FALSE(strokes.empty()) << log;
  EXPECT_NE(strokes.back().find(", holed"), std::string::npos) << strokes.back();
  EXPECT_EQ(strokes, Strokes(Read(runs[1].Log())));

  // The save file under a valid check value.
  const std::string saved = Read(runs[0].Save());
  ASSERT_EQ(saved.size(), sizeof(CSaveData));
  EXPECT_TRUE(save_file::CheckValueHolds(saved));

  // The frames at each screen: the title; the top menu over the club house, before and after the
  // round; the address with golfer 0 in its red shirt over the ball lit red on its tee; the ball
  // far out in flight (its far model green); the putt's address.
  Picture title, clubhouse, back, address, flight, putt;
  ASSERT_TRUE(ReadPicture(runs[0].Frame("title"), title));
  EXPECT_TRUE(title.Near(10, 256, fixtures::kTitleBand) && title.Near(138, 36, fixtures::kTitleSky) &&
              title.Near(600, 336, fixtures::kTitleLawn));
  for (const char* name : {"clubhouse", "back"}) {
    Picture menu;
    ASSERT_TRUE(ReadPicture(runs[0].Frame(name), menu)) << name;
    EXPECT_TRUE(menu.Near(320, 26, 0x262626, 12) && menu.Near(320, 56, 0xD9B23E) &&
                menu.Near(320, 63, 0x6FA7A5))
        << name;
  }
  auto shirt = [](int r, int g, int b) { return r > 180 && r < 235 && g > 25 && g < 60 && b > 25 && b < 60; };
  auto nearBall = [](int r, int g, int b) { return r > 150 && g < 20 && b < 20; };
  auto farBall = [](int r, int g, int b) { return g > 200 && r < 40 && b < 40; };
  for (const char* name : {"address", "putt"}) {
    Picture shot;
    ASSERT_TRUE(ReadPicture(runs[0].Frame(name), shot)) << name;
    EXPECT_GT(Count(shot, 0, 0, 640, 480, shirt), 2000) << name;
    EXPECT_GE(Count(shot, 0, 0, 640, 480, nearBall), 10) << name;
  }
  ASSERT_TRUE(ReadPicture(runs[0].Frame("flight8"), flight));
  EXPECT_GE(Count(flight, 200, 60, 440, 300, farBall), 4);

  // What a player reads at each screen, read off the frames by the OCR engine: a few words the demo
  // folder wrote for that screen, in its fonts and on its pictures.
  using screen_text::Area;
  using screen_text::Letters;
  const auto read = [&](const std::string& frame, Area area, Letters letters) {
    Picture picture;
    if (!ReadPicture(runs[0].Frame(frame), picture)) return std::string();
    const auto pixels = [&](int x, int y) {
      return static_cast<std::uint32_t>(picture.R(x, y)) << 16 |
             static_cast<std::uint32_t>(picture.G(x, y)) << 8 | static_cast<std::uint32_t>(picture.B(x, y));
    };
    return screen_text::Read(pixels, area, letters, frame);
  };
  // The memory-card screen's message, in the first frame kept with its panel open.
  int panel = 0;
  for (Picture p; panel < 12 && !(ReadPicture(runs[0].Frame("memorycard" + std::to_string(panel)), p) &&
                                  p.Near(320, 240, fixtures::kMcGround, 12));)
    ++panel;
  const struct {
    std::string frame;
    Area area;
    Letters letters;
    std::vector<std::string> phrases;
  } screens[] = {
      {"memorycard" + std::to_string(panel),
       {70, 200, 570, 240},
       Letters::kLight,
       {"システムデータを作成しました"}},
      // The title's lettered pictures.
      {"title", {0, 16, 640, 464}, Letters::kLight, {"CLUB", "HOUSE"}},
      {"title", {200, 420, 450, 460}, Letters::kDark, {"PUBLISHER"}},
      // The top menu's entries and the description of the one under the cursor.
      {"clubhouse", {16, 130, 190, 330}, Letters::kLight, {"SINGLE", "MULTI", "OPTIONS"}},
      {"clubhouse", {160, 170, 400, 310}, Letters::kLight, {"1人プレイ専用モードです"}},
      // The course select's description of course 0.
      {"courseselect",
       {335, 115, 640, 245},
       Letters::kDark,
       {"利用して作られた", "ラウンド前半は", "プレイヤー"}},
      // The head-up display at the first address: the club and its reach, the distance to the pin.
      {"address", {16, 425, 136, 456}, Letters::kLight, {"4W199y"}},
      {"address", {40, 340, 140, 380}, Letters::kLight, {"196.9y"}},
      // The hole's score card.
      {"scorecard", {20, 80, 612, 390}, Letters::kLight, {"HOLE", "PAR", "BIRDIE", "HDCP", "OUT"}},
  };
  for (const auto& screen : screens) {
    const std::string text = read(screen.frame, screen.area, screen.letters);
    for (const std::string& phrase : screen.phrases)
      EXPECT_TRUE(screen_text::Holds(text, phrase)) << screen.frame << ": \"" << win32::Cp932ToUtf8(phrase)
                                                    << "\" not in \"" << win32::Cp932ToUtf8(text) << "\"";
  }
  // The box of the ball's lie and its distance after the first drive, where its frame stands.
  Picture remain;
  ASSERT_TRUE(ReadPicture(runs[0].Frame("remain"), remain));
  Area box{640, 480, 0, 0};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (remain.Near(x, y, fixtures::kInpaneRemainFrame, 16))
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
  ASSERT_LT(box.x0, box.x1);
  // The header and the lie's name stand above the frame pictures.
  const std::string lie = read("remain", {box.x0, std::max(0, box.y0 - 60), box.x1, box.y1}, Letters::kLight);
  const auto& names = fixtures::InpaneLieNames();
  EXPECT_TRUE(screen_text::Holds(lie, fixtures::kInpaneLieHeader) &&
              std::any_of(names.begin(), names.end(),
                          [&](const std::string& n) { return screen_text::Holds(lie, n); }) &&
              std::regex_search(lie, std::regex("[0-9]+\\.[0-9][myf]")))
      << win32::Cp932ToUtf8(lie);
}

}  // namespace
