/*
 * Checks the naming and sorting rules used for a hole's files: paths built from three indices, the
 * intro camera's name, the kind of a model list line, and whether a list animates a model. The
 * tests pass literal values to free functions and compare the results, so they need no heap, file
 * or shared setup.
 */
#include <gtest/gtest.h>

#include <string>

#include "Game/Course/CourseFiles.h"

namespace {

// Indices count from zero and the names from one, padded to two digits: course 6, hole 16, layout
// 1 gives "course07_17_b".
TEST(CourseFiles, NamesFollowCourseHoleAndLayout) {
  struct Row {
    int course, hole, layout;
    const char *hep, *pack, *textures, *placed, *collision, *objects;
  } rows[] = {
      {0, 0, 0, "maingame/hep/course01_01_a.hep", "maingame/course/c01_h01_a/c01_h01_a.lza",
       "maingame/course/c01_h01_a/c01_h01_a_tm2.lza", "maingame/course/c01_h01_a/c01_h01_a_pld.ala",
       "maingame/course/c01_h01_a/c01_h01_a.col", "maingame/course/c01_h01_a/c01_h01_a_obj.ala"},
      {6, 16, 1, "maingame/hep/course07_17_b.hep", "maingame/course/c07_h17_b/c07_h17_b.lza",
       "maingame/course/c07_h17_b/c07_h17_b_tm2.lza", "maingame/course/c07_h17_b/c07_h17_b_pld.ala",
       "maingame/course/c07_h17_b/c07_h17_b.col", "maingame/course/c07_h17_b/c07_h17_b_obj.ala"},
  };
  for (const Row& r : rows) {
    CourseFileNames names;
    Course_MakeFileNames(r.course, r.hole, r.layout, &names);
    EXPECT_STREQ(names.hep, r.hep);
    EXPECT_STREQ(names.pack, r.pack);
    EXPECT_STREQ(names.textures, r.textures);
    EXPECT_STREQ(names.placed, r.placed);
    EXPECT_STREQ(names.collision, r.collision);
    EXPECT_STREQ(names.objects, r.objects);
  }
}

TEST(CourseFiles, IntroCameraOnCourseSixOnly) {
  for (int hole = 0; hole < 18; ++hole) {
    const int h = hole + 1;
    const bool second = h == 3 || h == 5 || h == 6 || h == 7 || h == 8 || h == 9 || h == 17;
    EXPECT_STREQ(Course_IntroCameraName(6, hole, 1), second ? "intro_1.cam" : "intro_0.cam") << h;
    EXPECT_STREQ(Course_IntroCameraName(6, hole, 0), "intro_0.cam") << h;
    // Other courses get a null pointer rather than an empty name.
    for (int course : {0, 5, 7}) EXPECT_EQ(Course_IntroCameraName(course, hole, 1), nullptr);
  }
}

TEST(CourseFiles, ModelListLinesByKind) {
  // Near misses mark the limits: "xcourse.gom" is an ordinary model, yet "water_course.anm" still
  // counts as the course's animation.
  struct Row {
    const char* line;
    CourseListKind kind;
  } rows[] = {
      {"course.gom", COURSE_LIST_COURSE_MODEL},
      {"xcourse.gom", COURSE_LIST_MODEL},
      {"course.anm", COURSE_LIST_COURSE_ANIME},
      {"water_course.anm", COURSE_LIST_COURSE_ANIME},
      {"tree.gom", COURSE_LIST_MODEL},
      {"OverHead01.gom", COURSE_LIST_MODEL},
      {"pld1_205_2_path.anm", COURSE_LIST_PLACED},
      {"pld1_205_2.gom", COURSE_LIST_IGNORED},
      {"water.anm", COURSE_LIST_ANIME},
      {"readme.txt", COURSE_LIST_IGNORED},
      {"", COURSE_LIST_IGNORED},
  };
  for (const Row& r : rows) EXPECT_EQ(Course_ClassifyListLine(r.line), r.kind) << r.line;
}

TEST(CourseFiles, AModelIsAnimatedWhenTheListNamesItsAnm) {
  const char* list = "course.gom\r\nwater.gom\r\nwater.anm\r\nflag.gom\r\n";
  EXPECT_TRUE(Course_ListHasAnimation(list, "water.gom"));
  EXPECT_FALSE(Course_ListHasAnimation(list, "flag.gom"));
  EXPECT_FALSE(Course_ListHasAnimation(list, "course.gom"));
  // A name too short to hold an extension must give false.
  EXPECT_FALSE(Course_ListHasAnimation(list, "ab"));
}

}  // namespace
