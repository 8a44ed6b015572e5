#pragma once
// The files of a hole by (course id, hole, layout), the intro camera of course 6, and the kinds of
// the lines of a course pack's model list.
#include <cstddef>

struct CourseFileNames {
  char hep[64];        // "maingame/hep/course%02d_%02d_%c.hep"
  char folder[64];     // "maingame/course/c%02d_h%02d_%c/"
  char pack[96];       // the course pack ".lza"
  char textures[96];   // "_tm2.lza"
  char placed[96];     // "_pld.ala"
  char collision[96];  // ".col"
  char objects[96];    // "_obj.ala"
};

// Course id and hole 0-based; the layout letter is 'a' + layout.
void Course_MakeFileNames(int course, int hole, int layout, CourseFileNames* out);

constexpr const char kCourseTreeAnimePack[] = "maingame/tree/tree_anm.lza";
constexpr const char kCourseEditTextures[] = "maingame/course/c08_h00_e/c08_h00_e_tm2.lza";
constexpr const char kCourseEditObjects[] = "maingame/course/c08_h00_e/c08_h00_e_obj.lza";

// Course 6 only: "intro_1.cam" for layout 1 on holes (1-based) 3, 5, 6, 7, 8, 9 and 17, else
// "intro_0.cam"; null for the other courses.
const char* Course_IntroCameraName(int course, int hole, int layout);

enum CourseListKind {
  COURSE_LIST_COURSE_MODEL,  // exactly "course.gom"
  COURSE_LIST_COURSE_ANIME,  // contains "course.anm"
  COURSE_LIST_MODEL,         // another ".gom", not beginning with "pld"
  COURSE_LIST_PLACED,        // ".anm" beginning with "pld"
  COURSE_LIST_ANIME,         // another ".anm": onto the last model
  COURSE_LIST_IGNORED,
};
CourseListKind Course_ClassifyListLine(const char* line);
// Whether the list text names the model's animation (the model name with its last three characters
// replaced by "anm").
bool Course_ListHasAnimation(const char* listText, const char* modelName);
