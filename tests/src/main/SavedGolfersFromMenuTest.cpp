// The real program in a window under an X server on the demo folder, played by keys: a save holding
// one player-made golfer; the top menu's character entry opens the saved-character screen, whose
// slots show the golfer's picture in slot 1 and the empty picture in the others; the star score card
// opens over it for that golfer and closes again, and the screen leads back to the top menu.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Game/GameData/SaveData.h"
#include "KeyedRound.h"
#include "SaveFile.h"
#include "WindowPlay.h"
#include "fixtures/SavedGolferPacks.h"

namespace {

using namespace window_play;

// Slot k's picture, inside its 64 x 48 box at (17 + 62 k, 106), away from its letter.
bool SlotShows(const Image& image, int k, std::uint32_t rgb) {
  return Near(image, 17 + 62 * k + 6, 112, rgb, 40);
}
bool SlotsShown(const Image& image) {
  return SlotShows(image, 0, fixtures::kSavedOccupied) && SlotShows(image, 1, fixtures::kSavedEmpty) &&
         SlotShows(image, 3, fixtures::kSavedEmpty);
}
// The card's front-nine half, left of its first hole column.
bool CardShown(const Image& image) { return Near(image, 90, 236, fixtures::kStarCardBoard, 40); }

class SavedGolfersFromMenu : public WindowPlay {
 protected:
  bool ToRow(unsigned long window, int row) { return StepToRow(window, row, keyed_round::CursorRow); }
};

TEST_F(SavedGolfersFromMenu, TheSlotsShowTheSavedGolferAndItsStarCardOpens) {
  auto save = std::make_unique<CSaveData>();
  CustomCharacter& golfer = save->m_aCustom[0];
  golfer.m_ucInUse = 1;
  std::snprintf(golfer.m_szName, sizeof golfer.m_szName, "EDIT");
  golfer.m_usPoints = 12;
  golfer.m_aucAchieve[0][0][0][1] = 1;
  save_file::Write(home_.root(), *save);

  ASSERT_TRUE(display_.ok()) << display_.error();
  const std::unique_ptr<ChildProcess> game = StartGame(PELMO21T_PATH, PELMO_DEMO_DATAT);
  ASSERT_TRUE(game && game->started());
  ASSERT_TRUE(WaitForLog("menu: id 1\n", 0)) << Log() << game->ErrorText();
  const unsigned long window = GameWindow(display_);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(PressUntil(
      window, "Return", [&] { return Logged("title: start\n"); }, 90000))
      << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n")) << Log();

  // The character entry: the fifth of the first page.
  ASSERT_TRUE(ToRow(window, 4)) << Log();
  std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("saved characters: ready\n", from); }))
      << Log();
  EXPECT_TRUE(Logged("saved characters: slot 0 of 4 1\n", from)) << Log();
  Image slots;
  EXPECT_TRUE(CaptureUntil(SlotsShown, &slots, 30000))
      << Log() << std::hex << slots.At(23, kTop + 112) << " " << slots.At(85, kTop + 112);

  // The star card of the golfer in slot 1 (button 6 on H), then closed again (M).
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "h", [&] { return Logged("star score card: character 13\n", from); }))
      << Log();
  Image card;
  EXPECT_TRUE(CaptureUntil(CardShown, &card, 30000)) << std::hex << card.At(90, kTop + 236);
  ASSERT_TRUE(PressUntilShown(window, "m", [](const Image& i) { return !CardShown(i) && SlotsShown(i); }))
      << Log();

  // Back to the top menu.
  from = Log().size();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("saved characters: leaving for menu 2", from); }))
      << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n", from)) << Log();
  EXPECT_TRUE(game->Running()) << game->ErrorText();
}

}  // namespace
