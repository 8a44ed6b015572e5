// The real program in a window under an X server on the demo folder, played by keys, with a save
// holding three owned clubs, seven golfers met and one replay in slot 0: the data group's item data
// shows the owned clubs' icons and the marks of the others, the rival data the faces of the golfers
// met and marks for the rest, and the replay menu locks slot 0 and plays it: the menu leaves for the
// round's scene with replay slot 0 and comes back to the replay menu on the same page and cell. Each
// screen leaves back to the top menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "Game/GameData/SaveData.h"
#include "KeyedRound.h"
#include "Lib/Utillty/Crc32.h"
#include "WindowPlay.h"
#include "fixtures/CollectionPacks.h"

namespace {

using namespace window_play;
using keyed_round::B;
using keyed_round::G;
using keyed_round::R;

constexpr int kOwnedClubs[3] = {1, 3, 5};

// A cell shows an item's icon (the clubs' warm colours) or the grey cover with its cross.
bool IconAt(const Image& i, int x, int y) {
  const std::uint32_t p = i.At(x, kTop + y);
  return R(p) > 150 && R(p) > B(p) + 60;
}
bool GreyAt(const Image& i, int x, int y) {
  const std::uint32_t p = i.At(x, kTop + y);
  const int lo = std::min({R(p), G(p), B(p)}), hi = std::max({R(p), G(p), B(p)});
  return hi < 130 && lo > 30 && hi - lo < 24;
}
bool FaceAt(const Image& i, int x, int y) {
  const std::uint32_t p = i.At(x, kTop + y);
  return R(p) > 200 && G(p) > 90 && G(p) < 200 && B(p) < 100;
}
bool YellowAt(const Image& i, int x, int y) {
  const std::uint32_t p = i.At(x, kTop + y);
  return R(p) > 200 && G(p) > 180 && B(p) < 100;
}
bool GreenAt(const Image& i, int x, int y) {
  const std::uint32_t p = i.At(x, kTop + y);
  return G(p) > R(p) + 30 && G(p) > B(p) + 10;
}

// The item grid's cells 0-19 on clubs' first page: the owned ones show icons, the others marks.
bool ItemGridShown(const Image& i) {
  for (int c = 0; c < 20; ++c) {
    const int x = 24 + 50 * (c % 7) + 44, y = 190 + 43 * (c / 7) + 8;
    bool owned = false;
    for (int id : kOwnedClubs) owned = owned || id == c + 1;
    if (owned ? !IconAt(i, x, y) : !GreyAt(i, x, y)) return false;
  }
  return true;
}

// The rival grid: 7 faces and 6 marks over the 13 cells.
bool RivalGridShown(const Image& i) {
  int faces = 0, marks = 0;
  for (int c = 0; c < 13; ++c) {
    const int column = c <= 6 ? c : c - 6, row = c <= 6 ? 0 : 1;
    const int x = 272 + 50 * column + 40, y = 60 + 43 * row + 4;
    faces += FaceAt(i, x, y);
    marks += GreyAt(i, x, y);
  }
  return faces == 7 && marks == 6;
}

class CollectionsFromMenu : public WindowPlay {
 protected:
  void WriteSave() {
    auto save = std::make_unique<CSaveData>();
    for (int id = 1; id <= 99; ++id) save->SetBit(170 + id, 0);
    for (int id : kOwnedClubs) save->SetBit(170 + id, 1);
    for (int g = 0; g < 13; ++g) save->SetBit(g, g < 7);
    ReplayRecord& r = save->m_aReplay[0];
    r.m_ucFlags = 1;
    r.m_ucCourse = 0;
    r.m_ucHole = 0;
    r.m_ucScoreClass = 6;
    r.m_fRank = 150.0f;
    r.m_aucDate[7] = 0x26;
    r.m_aucDate[6] = 0x05;
    r.m_aucDate[5] = 0x09;
    // The record names no items: the round starts the replay, finds no item packs for it and hands
    // back to the menu at once.
    CCrc32 crc;
    const std::uint64_t check = crc.Calc(&save->m_dwSize, static_cast<std::int32_t>(SAVE_DATA_SIZE - 8));
    std::memcpy(save->m_aucCheck, &check, 8);
    const std::string dir = home_.root() + "/data/QUELLMARK/Pelmo21t/DOZIDI-61094";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/DOZIDI-61094", std::ios::binary)
        .write(reinterpret_cast<const char*>(save.get()), SAVE_DATA_SIZE);
  }
  // From the top menu's first page or its data page to the data group's entry, confirmed.
  bool ToDataEntry(unsigned long window, int entry) {
    Image image;
    const auto capture = [&] { return display_.CaptureTopWindow(&image) && image.width == 640; };
    if (!WaitUntil([&] { return capture() && keyed_round::CursorRow(image) != -1; }, 20000)) return false;
    if (!keyed_round::ModePage(image)) {
      // The first page's data row (the third), then its page.
      if (!StepToRow(window, 2, keyed_round::CursorRow)) return false;
      if (!PressUntil(window, "Return", [&] { return capture() && keyed_round::ModePage(image); }))
        return false;
    }
    if (!StepToRow(window, entry, keyed_round::CursorRow)) return false;
    const std::string line = "top menu: page 1, group 2, entry " + std::to_string(entry);
    const std::size_t from = Log().size();
    return PressUntil(window, "Return", [&] { return Logged(line, from); });
  }
};

TEST_F(CollectionsFromMenu, ItemDataRivalDataAndTheReplayMenuShowTheSaveAndLeadBack) {
  ASSERT_TRUE(display_.ok()) << display_.error();
  WriteSave();
  const std::unique_ptr<ChildProcess> started = StartGame(PELMO21T_PATH, PELMO_DEMO_DATAT);
  ASSERT_TRUE(started && started->started());
  ChildProcess& game = *started;
  ASSERT_TRUE(WaitForLog("menu: id 1\n", 0)) << Log() << game.ErrorText();
  const unsigned long window = GameWindow(display_);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(PressUntil(
      window, "Return", [&] { return Logged("title: start\n"); }, 90000))
      << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n")) << Log();

  // Item data: the clubs' first page under the category list.
  std::size_t from = Log().size();
  ASSERT_TRUE(ToDataEntry(window, 1)) << Log();
  ASSERT_TRUE(WaitForLog("item data: ready\n", from)) << Log();
  Image image;
  EXPECT_TRUE(CaptureUntil(ItemGridShown, &image)) << "item grid";
  Dump(image, "item-data");
  // The three picture archives load behind the screen.
  EXPECT_TRUE(WaitForLog("item data: pictures loaded\n", from)) << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("top menu: ready\n", from); })) << Log();

  // Rival data: seven faces, six marks.
  from = Log().size();
  ASSERT_TRUE(ToDataEntry(window, 2)) << Log();
  ASSERT_TRUE(WaitForLog("rival data: ready, 7 golfers met\n", from)) << Log();
  EXPECT_TRUE(CaptureUntil(RivalGridShown, &image)) << "rival grid";
  Dump(image, "rival-data");
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("top menu: ready\n", from); })) << Log();

  // The replay menu: slot 0 in course 0's colour; triangle locks it, confirm plays it.
  from = Log().size();
  ASSERT_TRUE(ToDataEntry(window, 3)) << Log();
  ASSERT_TRUE(WaitForLog("replay menu: ready, page 0, cell 0\n", from)) << Log();
  EXPECT_TRUE(CaptureUntil([](const Image& i) { return GreenAt(i, 40, 140); }, &image)) << "slot 0";
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "u", [&] { return Logged("replay menu: slot 0 locked\n", from); })) << Log();
  EXPECT_TRUE(CaptureUntil([](const Image& i) { return YellowAt(i, 104, 84); }, &image)) << "lock";
  Dump(image, "replay-menu");
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("replay menu: replay slot 0 -> round\n", from);
  })) << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 10, course 0, hole 0", from)) << Log();
  // Back from the replay: the replay menu on the same page and cell.
  ASSERT_TRUE(WaitForLog("replay menu: ready, page 0, cell 0\n", from, 300000)) << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("top menu: ready\n", from); })) << Log();
  EXPECT_TRUE(game.Running()) << game.ErrorText();
}

}  // namespace
