// File names of a hole, the intro camera choice and the model-list line kinds.
#include "Game/Course/CourseFiles.h"

#include <cstdio>
#include <cstring>
#include <string>

// Turns a 0-based course, hole and layout into resource names and sorts the lines of a pack's
// model list. Course 0, hole 4, layout 1 gives the stem c01_h05_b, which names the hole's folder
// and the files in it. The list functions work on plain text, and nothing here keeps state between
// calls.
void Course_MakeFileNames(int course, int hole, int layout, CourseFileNames* out) {
  const int c = course + 1, h = hole + 1;
  const char l = static_cast<char>('a' + layout);
  std::snprintf(out->hep, sizeof out->hep, "maingame/hep/course%02d_%02d_%c.hep", c, h, l);
  std::snprintf(out->folder, sizeof out->folder, "maingame/course/c%02d_h%02d_%c/", c, h, l);
  char stem[32];
  std::snprintf(stem, sizeof stem, "c%02d_h%02d_%c", c, h, l);
  std::snprintf(out->pack, sizeof out->pack, "%s%s.lza", out->folder, stem);
  std::snprintf(out->textures, sizeof out->textures, "%s%s_tm2.lza", out->folder, stem);
  std::snprintf(out->placed, sizeof out->placed, "%s%s_pld.ala", out->folder, stem);
  std::snprintf(out->collision, sizeof out->collision, "%s%s.col", out->folder, stem);
  std::snprintf(out->objects, sizeof out->objects, "%s%s_obj.ala", out->folder, stem);
}

const char* Course_IntroCameraName(int course, int hole, int layout) {
  if (course != 6) return nullptr;
  if (layout == 1) {
    switch (hole + 1) {
      case 3:
      case 5:
      case 6:
      case 7:
      case 8:
      case 9:
      case 17:
        return "intro_1.cam";
      default:
        break;
    }
  }
  return "intro_0.cam";
}

// The order of the tests decides: "course.anm" is matched anywhere in the line before the pld
// prefix counts, and a pld line with ".gom" but no ".anm" ends up ignored.
CourseListKind Course_ClassifyListLine(const char* line) {
  if (std::strcmp(line, "course.gom") == 0) return COURSE_LIST_COURSE_MODEL;
  if (std::strstr(line, "course.anm")) return COURSE_LIST_COURSE_ANIME;
  const bool placed = std::strncmp(line, "pld", 3) == 0;
  if (std::strstr(line, ".gom") && !placed) return COURSE_LIST_MODEL;
  if (std::strstr(line, ".anm")) return placed ? COURSE_LIST_PLACED : COURSE_LIST_ANIME;
  return COURSE_LIST_IGNORED;
}

bool Course_ListHasAnimation(const char* listText, const char* modelName) {
  std::string anime = modelName;
  // With fewer than three characters, size() - 3 would wrap round and replace() would throw.
  if (anime.size() < 3) return false;
  anime.replace(anime.size() - 3, 3, "anm");
  return std::strstr(listText, anime.c_str()) != nullptr;
}
