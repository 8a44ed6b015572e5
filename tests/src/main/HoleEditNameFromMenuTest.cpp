// The real program in a window under an X server on the demo folder, keyed into the hole editor: on
// the hole-select page the left lower shoulder (Z) opens the course name page, whose grid shows; a
// character is deleted (H, square) and one typed (Return, circle), cross (M) finishes, and the saved
// course-edit file holds the new name in its header as Shift-JIS. Each key waits for the line or the
// picture that shows its screen ready.
#include <gtest/gtest.h>

#include <string>

#include "KeyedRound.h"
#include "MemoryCardEx/SaveImage.h"
#include "fixtures/HoleEditPacks.h"

namespace {

using namespace keyed_round;

class HoleEditNameFromMenu : public KeyedRound {};

// Course A's name in the saved header, after the complete bytes and the two settings.
constexpr std::size_t kHeaderNameAt = 12;

// The hiragana grid of the name page, tinted 229 of 255, a few texels inside its corner.
std::uint32_t GridColour() {
  const std::uint32_t rgb = fixtures::HoleEditCardColour("05/05_062_name_03");
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) out |= ((rgb >> shift & 0xFF) * 229 / 255) << shift;
  return out;
}
bool GridShows(const Image& i) { return Near(i, 320 - 128 + 4, 224 - 122 + 4, GridColour(), 0x20); }

TEST_F(HoleEditNameFromMenu, L2OpensTheNamePageAndTheTypedNameIsSavedInTheHeader) {
  ASSERT_NO_FATAL_FAILURE(KeyIntoHoleEditor(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;
  Image image;

  // L2 opens the name page of course A: its grid stands in the middle.
  const std::size_t browsing = Log().size();
  ASSERT_TRUE(PressUntil(window, "z", [&] { return Logged("name page: course A\n", browsing); })) << Log();
  ASSERT_TRUE(Sees(GridShows, 30000)) << Log();

  // "エディットコース１" (18 bytes): square cuts its last character, circle on あ adds one.
  ASSERT_TRUE(PressUntil(window, "h", [&] { return Logged("name page: 16 bytes\n", browsing); })) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("name page: 18 bytes\n", browsing); }))
      << Log();
  ASSERT_TRUE(PressUntil(window, "m", [&] { return Logged("name page: finished\n", browsing); })) << Log();
  ASSERT_TRUE(Sees([](const Image& i) { return !GridShows(i) && Near(i, 320, 60, 0x6FA7A5); }, 30000))
      << Log();

  // Start and yes save the course-edit file.
  ASSERT_NO_FATAL_FAILURE(SaveCourseEdit());
  std::string edit;
  ASSERT_NO_FATAL_FAILURE(ReadCourseEdit(&edit, COURSE_EDIT_SAVE_SIZE));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(edit.data());
  EXPECT_TRUE(IsCourseEditHeaderIntact(bytes));
  const std::string name(edit.c_str() + COURSE_EDIT_HEADER_AT + kHeaderNameAt);
  EXPECT_EQ(name, "エディットコースあ");
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
