// The real program keyed as a new user plays it: a stay in the hole editor with a test play of its
// hole; a golfer made from the golfer select's first custom cell and saved; then the saved-character
// screen: the first slot's golfer is only looked at (its rows, the voice among them, show no value),
// and the second slot, the cursor moved onto it, opens the editor on a new golfer there, whose voice is
// chosen and which is saved. Looked at again, button 4 leads to its set-up screen, whose icons show
// its curve and height. Then the editor opens and closes again and again over stored and new golfers,
// view-only and editable (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Game/CharaModel/CharaModel.h"
#include "Game/GameData/SaveData.h"
#include "GolferEditorKeys.h"
#include "PlayMenuPictures.h"
#include "SaveFile.h"
#include "fixtures/SavedGolferPacks.h"

namespace {

using namespace keyed_round;
using namespace play_menu_pictures;

// The value of list row r (the sex's and the voice's are texts).
int RowValueInk(const Image& image, int row) {
  const int y = 96 + 29 * row;
  return TextInk(image, 116, y - 1, 200, y + 19);
}

// Pixels of a set-up icon's own fill in the 2D box [x0, x1) x [y0, y1).
int IconFill(const Image& image, int icon, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 460; x < 502; ++x) n += Near(image, x, y, fixtures::kCharSetupIconFill[icon], 12);
  return n;
}

class CustomGolferFromMenu : public GolferEditorKeys {
 protected:
  // From the hole-select page: hole 1 on the edit page, its test play up to aiming, back to the
  // editor through the in-play menu, the hole stored and the editor left for the top menu. The caller
  // checks HasFatalFailure().
  void TestPlayAndLeave() {
    ASSERT_TRUE(PressUntil(window_, "Return", [&] {
      return Logged("hole editor: editing course A hole 1\n");
    })) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    // Left turns the main wheel from its tools (entry 0) to test play (entry 3), each turn seen in the
    // log before the next press.
    ASSERT_TRUE(StepTo("Left", "hole editor: main wheel on entry ", 0, 3)) << Log();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] {
      return Logged("hole editor: test play checked, errors 0x00\n");
    })) << Log();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("hole editor: test play requested\n"); }))
        << Log();
    const std::size_t round = Log().size();
    ASSERT_TRUE(WaitForLog("round: step 10\n", round, 120000)) << Log();
    Image image;
    ASSERT_TRUE(OpenPlayMenu()) << Log();
    ASSERT_TRUE(CaptureUntil(TopPageShown, &image, 20000)) << Log();
    ASSERT_TRUE(PlayMenuToRow(3)) << Log();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Sees(QuestionShown, 3000); })) << Log();
    ASSERT_TRUE(PressUntilShown(window_, "Left", YesChosen)) << Log();
    const std::size_t asked = Log().size();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("round: step 41\n", asked); })) << Log();
    ASSERT_TRUE(WaitForLog("hole editor: editing course A hole 1\n", asked)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    ASSERT_TRUE(PressUntil(window_, "m", [&] {
      return Logged("hole editor: course A hole 1 stored, back to the hole select\n", asked);
    })) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    // The unsaved course asks whether to save; its answer is given (no leaves at once, yes saves
    // first) and the top menu follows.
    const std::size_t stored = Log().size();
    ASSERT_TRUE(PressUntil(window_, "m", [&] { return Logged("hole select: question 4\n", stored); }))
        << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(PressUntil(window_, "Return", [&] {
      return Logged("hole select: question 4 answered", stored);
    })) << Log();
    ASSERT_TRUE(WaitForLog("top menu: ready\n", stored)) << Log();
  }
  // A view-only editor's list on the picture: the sex row shows its value, the voice row none (as
  // the other choice rows); the picture kept under the name.
  testing::AssertionResult VoiceRowEmpty(const std::string& name) {
    Image image;
    int sex = 0, voice = 0;
    const bool seen = CaptureUntil(
        [&](const Image& i) {
          sex = RowValueInk(i, 1);
          voice = RowValueInk(i, 3);
          return sex > 20 && voice == 0;
        },
        &image, 30000);
    Dump(image, name);
    if (seen) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "sex " << sex << ", voice " << voice;
  }
  // The saved-character screen's cursor one slot right, from the slot before.
  bool NextSlot(int slot) { return StepTo("Right", "saved characters: cursor ", (slot + 3) % 4, slot); }
  // Confirm on the saved-character screen: the editor opens on that slot, view-only or editable,
  // and stands ready. The caller checks HasFatalFailure().
  void OpenEditor(int slot, bool stored) {
    const std::size_t from = Log().size();
    ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("golfer editor: slot ", from); })) << Log();
    const std::string opened =
        "golfer editor: slot " + std::to_string(slot + 13) + (stored ? " view" : " edit");
    ASSERT_TRUE(Logged(opened, from)) << opened << "\n" << Log();
    ASSERT_TRUE(WaitForLog("golfer editor: ready\n", from)) << Log();
  }
  // Cross opens the save dialog, left turns its answer to save (pressed until the last answer reads
  // so) and confirm saves through the memory-card screen.
  void SaveFromEditor(int id) {
    const std::size_t from = Log().size();
    ASSERT_NO_FATAL_FAILURE(SaveThroughDialog(from));
    ASSERT_TRUE(WaitForLog("golfer editor: slot " + std::to_string(id) + " written, in use 1\n", from))
        << Log();
    ASSERT_TRUE(WaitForLog("menu: memory card done (loaded 0, written 1)\n", from)) << Log();
  }
  // Back (cross) from the editor without saving: a stored golfer leaves at once, a new one through
  // the save dialog's "いいえ"; the saved-character screen stands again.
  void CloseEditor(bool stored) {
    const std::size_t from = Log().size();
    if (!stored) {
      ASSERT_TRUE(PressUntil(window_, "m", [&] { return Logged("golfer editor: save dialog\n", from); }))
          << Log();
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    ASSERT_TRUE(PressUntil(window_, stored ? "m" : "Return", [&] {
      return Logged("golfer editor: leaving (mode -1)\n", from);
    })) << Log();
    ASSERT_TRUE(WaitForLog("saved characters: ready\n", from)) << Log();
  }
};

TEST_F(CustomGolferFromMenu, ASecondSlotsGolferIsMadeLookedAtAndSetUpAndTheEditorOpensAndClosesCleanly) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoHoleEditor(PELMO21T_PATH, PELMO_DEMO_DATAT));
  ASSERT_NO_FATAL_FAILURE(TestPlayAndLeave());

  // Stroke play's golfer select: its first custom cell opens the editor on slot 13, whose new golfer
  // is saved; the golfer select returns and stands it in its picture; back to the top menu.
  ASSERT_TRUE(CursorToRow(0)) << Log();
  ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, 1));
  std::size_t from = Log().size();
  ASSERT_TRUE(WaitForLog("golfer select: ready\n", from)) << Log();
  ASSERT_TRUE(StepTo("Left", "golfer select: cursor ", 5, 0)) << Log();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] {
    return Logged("golfer select: mode 3, next menu id 5\n", from);
  })) << Log();
  ASSERT_TRUE(WaitForLog("golfer editor: slot 13 edit\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("golfer editor: ready\n", from)) << Log();
  ASSERT_NO_FATAL_FAILURE(SaveFromEditor(13));
  ASSERT_TRUE(WaitForLog("golfer select: ready\n", Log().rfind("golfer editor: slot 13 written"))) << Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "m", [&] { return Logged("golfer select: mode ", from); })) << Log();
  ASSERT_TRUE(WaitForLog("top menu: ready\n", from)) << Log();
  const std::unique_ptr<CSaveData> first = save_file::Read(home_.root());
  ASSERT_TRUE(first);
  ASSERT_EQ(first->GetCustomCharacter(0)->m_ucInUse, 1);
  CharaLook kept;
  std::memcpy(&kept, first->GetCustomCharacter(0)->m_aucLook, sizeof kept);

  // The saved-character screen (the first page's fifth entry) opens on the first slot.
  Image image;
  if (CaptureUntil(ModePage, &image, 3000)) {
    ASSERT_TRUE(PressUntil(window_, "m", [&] {
      return Sees([](const Image& i) { return !ModePage(i); }, 2000);
    })) << Log();
  }
  ASSERT_TRUE(CursorToRow(4)) << Log();
  from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("saved characters: ready\n", from); }))
      << Log();
  // Its golfer only looked at: the sex row shows its value, the voice row none (as the other choice
  // rows).
  ASSERT_NO_FATAL_FAILURE(OpenEditor(0, true));
  EXPECT_TRUE(VoiceRowEmpty("custom-golfer-first"));
  ASSERT_NO_FATAL_FAILURE(CloseEditor(true));

  // The second slot, chosen by the cursor, opens a new golfer there; its voice becomes the second.
  ASSERT_TRUE(NextSlot(1)) << Log();
  ASSERT_NO_FATAL_FAILURE(OpenEditor(1, false));
  ASSERT_TRUE(ToRow("Down", 0, 3)) << Log();
  // A new golfer's voice is drawn at random: right turns it until it reads the second.
  ASSERT_TRUE(StepTo("Right", "golfer editor: row 3 choice ", -1, 1)) << Log();
  // Saved, the saved-character screen returns on the slot.
  ASSERT_NO_FATAL_FAILURE(SaveFromEditor(14));
  ASSERT_TRUE(WaitForLog("saved characters: ready\n", Log().rfind("golfer editor: slot 14 written")))
      << Log();
  const std::unique_ptr<CSaveData> saved = save_file::Read(home_.root());
  ASSERT_TRUE(saved);
  const CustomCharacter& made = *saved->GetCustomCharacter(1);
  EXPECT_EQ(made.m_ucInUse, 1);
  CharaLook look;
  std::memcpy(&look, made.m_aucLook, sizeof look);
  EXPECT_EQ(look.voice, 1);

  // Opened again it is only looked at, its voice row empty as the first golfer's.
  ASSERT_NO_FATAL_FAILURE(OpenEditor(1, true));
  EXPECT_TRUE(VoiceRowEmpty("custom-golfer-view"));
  // Button 4 (U): its set-up screen, a new golfer's ten points; its own curve and height: straight
  // and mid.
  from = Log().size();
  ASSERT_TRUE(PressUntil(window_, "u", [&] { return Logged("character set-up: ready\n", from); })) << Log();
  EXPECT_TRUE(Logged("character set-up: golfer 14, 10 points available\n", from)) << Log();
  int dir = 0, height = 0;
  EXPECT_TRUE(CaptureUntil(
      [&](const Image& i) {
        dir = IconFill(i, 1, 324, 346);
        height = IconFill(i, 4, 351, 366);
        return dir > 300 && height > 200;
      },
      &image, 30000))
      << "straight " << dir << ", mid " << height;
  Dump(image, "custom-golfer-setup");
  // Cross asks, circle answers "いいえ": the editor, view-only again, then back to the slots.
  ASSERT_TRUE(PressUntil(window_, "m", [&] { return Logged("character set-up: prompt open\n", from); }))
      << Log();
  ASSERT_TRUE(PressUntil(window_, "Return", [&] { return Logged("character set-up: discarded", from); }))
      << Log();
  ASSERT_TRUE(WaitForLog("golfer editor: slot 14 view\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("golfer editor: ready\n", from)) << Log();
  ASSERT_NO_FATAL_FAILURE(CloseEditor(true));

  // The editor opens and closes over every slot twice: stored golfers view-only, new ones editable.
  for (int cycle = 0; cycle < 8; ++cycle) {
    const int slot = (2 + cycle) % 4;
    const bool stored = slot < 2;
    ASSERT_TRUE(NextSlot(slot)) << Log();
    ASSERT_NO_FATAL_FAILURE(OpenEditor(slot, stored));
    if (cycle % 3 == 0) {
      ASSERT_TRUE(WaitForLog("golfer editor: preview 0 shown\n", Log().rfind("golfer editor: slot ")))
          << Log();
    }
    ASSERT_NO_FATAL_FAILURE(CloseEditor(stored));
  }
  // The stored golfers are as they were.
  const std::unique_ptr<CSaveData> after = save_file::Read(home_.root());
  ASSERT_TRUE(after);
  EXPECT_EQ(std::memcmp(after->GetCustomCharacter(0)->m_aucLook, &kept, sizeof kept), 0);
  EXPECT_EQ(std::memcmp(after->GetCustomCharacter(1)->m_aucLook, &look, sizeof look), 0);
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
