#pragma once
// The hole editor's builders of the edit course (HoleEdit::BuildHoleHep and
// HoleEdit::BuildHoleModels): the hole editor registers them; until it does, an edit course cannot
// be loaded and its load fails with one log line.
#include <cstdint>

class CHep;

struct CourseEditBuilders {
  // The hep of an edit slot's hole, built in memory (owned by the caller), or null.
  CHep* (*buildHoleHep)(int slot, int hole);
  // The terrain model, water model and water animation images and the collision data of the hole
  // (each a heap block the course takes over) and the byte sizes of the three images (the model
  // object refuses an image without its size); false when the hole cannot be built.
  bool (*buildHoleModels)(void** terrain, void** water, void** waterAnime, void** collision,
                          std::uint32_t imageSizes[3], int slot, int hole);
};

const CourseEditBuilders* GetCourseEditBuilders();
void SetCourseEditBuilders(const CourseEditBuilders* builders);
