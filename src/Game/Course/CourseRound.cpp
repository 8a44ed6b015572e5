// The registered round and hole-editor builders of the course.
#include "Game/Course/CourseEditSeam.h"
#include "Game/Course/CourseRound.h"

namespace {
// Holds one registered pointer for the round and one for the editor builders. Both are null until
// set, and a setter replaces the pointer without deleting the old object.
ICourseRound* g_pCourseRound = nullptr;
const CourseEditBuilders* g_pCourseEditBuilders = nullptr;
}  // namespace

ICourseRound* GetCourseRound() { return g_pCourseRound; }
void SetCourseRound(ICourseRound* round) { g_pCourseRound = round; }
const CourseEditBuilders* GetCourseEditBuilders() { return g_pCourseEditBuilders; }
void SetCourseEditBuilders(const CourseEditBuilders* builders) { g_pCourseEditBuilders = builders; }
