// The real program on the demo folder with a course-edit file whose course A is complete and under
// sky 2: stroke play keyed from the top menu, the edit course chosen on the course select and its
// round started; the overhead aiming view is lit by sky 2's background colour and fogged by its
// distances, as the log names them and the picture shows round the hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "KeyedRound.h"
#include "SaveFile.h"
#include "fixtures/CourseSelectPack.h"
#include "fixtures/EditCourse.h"
#include "fixtures/SaveFile.h"

namespace {

using namespace keyed_round;

class EditCourseRoundFromMenu : public KeyedRound {};

// Sky 2's background colours by weather class.
constexpr std::uint32_t kSky2[4] = {0xFFD988, 0xAA9B8C, 0xAAA096, 0xAAA5A0};

// The percentage of pixels (every second one) right of the hole in the overhead view, beside the
// remaining-distance text, whose red leads green and green leads blue: sky 2's background in every
// weather, where every other sky's is led by green or is grey or cyan.
int WarmRight(const Image& image) {
  int n = 0, all = 0;
  for (int y = kTop + 80; y < kTop + 320; y += 2)
    for (int x = 500; x < 640; x += 2, ++all) {
      const std::uint32_t p = image.At(x, y);
      n += R(p) > G(p) && G(p) > B(p) && R(p) - B(p) >= 8;
    }
  return 100 * n / all;
}

TEST_F(EditCourseRoundFromMenu, TheEditCoursesRoundIsLitAndFoggedByItsSky) {
  auto save = std::make_unique<CSaveData>();
  save->SetDefaults();
  save_file::Write(home_.root(), *save);
  const fixtures::EditCourseImage courseA =
      fixtures::EditCourseImage(0).AllHoles(fixtures::EditHole::Varied()).Sky(2);
  const fixtures::EditCourseImage courseB(1);
  save_file::WriteCourseEdit(home_.root(),
                             fixtures::CourseEditSaveFile(fixtures::EditCourseHeader(courseA, courseB),
                                                          courseA.Bytes(), courseB.Bytes()));

  ASSERT_NO_FATAL_FAILURE(StartAtTopMenu(PELMO21T_PATH, PELMO_DEMO_DATAT));
  const unsigned long window = window_;
  ASSERT_NO_FATAL_FAILURE(OpenPlayEntry(0, kStrokeEntry));
  ASSERT_TRUE(WaitForLog("golfer select: ready\n")) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Logged("golfer select: mode "); })) << Log();
  ASSERT_TRUE(WaitForLog("menu: id 21\n")) << Log();

  // Course 0's picture, then left past the last course to the edit course's picture.
  ASSERT_TRUE(
      Sees([](const Image& i) { return Near(i, 60, 280, fixtures::CoursePictureColour(0), 0x30); }, 60000))
      << Log();
  ASSERT_TRUE(PressUntil(window, "Left", [&] {
    return Sees([](const Image& i) { return Near(i, 60, 280, fixtures::CoursePictureColour(7), 0x30); },
                3000);
  })) << Log();
  // Course A, its only variant, its holes: confirmed, the course-edit file is read for the round.
  const std::size_t from = Log().size();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(VariantGlows, 3000); })) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] { return Sees(HoleRowGlows, 3000); })) << Log();
  ASSERT_TRUE(PressUntil(window, "Return", [&] {
    return Logged("course select: loading edit course A\n", from);
  })) << Log();
  ASSERT_TRUE(WaitForLog("course select: edit course loaded\n", from)) << Log();
  ASSERT_TRUE(WaitForLog("scene 3: round of game mode 0, course 7, hole 0, 1 player(s)\n", from)) << Log();
  const std::size_t round = Log().find("scene 3: round of game mode 0, course 7");
  ASSERT_TRUE(WaitForLog("round: step 10\n", round, 180000)) << Log();

  // The overhead view (L2) lights the course for the view without its sky.
  const std::size_t aiming = Log().size();
  ASSERT_TRUE(PressUntil(
      window, "z", [&] { return Logged("round: lit with background ", aiming); }, 30000, 100))
      << Log();
  const std::string lit = LastLine(Log(), "round: lit with background ", aiming);
  int r = 0, g = 0, b = 0;
  float far0 = 0, far1 = 0;
  ASSERT_EQ(std::sscanf(lit.c_str(), "round: lit with background %d,%d,%d, fog to %f and %f", &r, &g, &b,
                        &far0, &far1),
            5)
      << lit;
  const std::uint32_t colour = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
  EXPECT_NE(std::find(std::begin(kSky2), std::end(kSky2), colour), std::end(kSky2)) << lit;
  EXPECT_EQ(far0, 15000.0f) << lit;
  EXPECT_EQ(far1, 4000.0f) << lit;
  Image image;
  int warm = 0;
  EXPECT_TRUE(CaptureUntil(
      [&](const Image& i) {
        warm = WarmRight(i);
        return warm > 60;
      },
      &image, 20000))
      << lit << ": " << warm << "% warm";
  Dump(image, "edit-course-overhead");
  EXPECT_TRUE(game_->Running()) << game_->ErrorText();
}

}  // namespace
