#pragma once
// An edit course: an 80-byte name header and 18 hole records, kept byte for byte in the course-edit
// save file.
#include <cstddef>
#include <cstdint>

#include "HoleEdit/HoleEditData.h"

constexpr std::int32_t EDIT_COURSE_HOLES = 18;

struct EditCourse {
  // The default course number: its name, its setting = number, sky 0 and 18 empty holes.
  explicit EditCourse(std::int32_t number);

  // The image as it is saved: a copy of all 446,480 bytes with every record's attachment words 0.
  void StoreImage(std::uint8_t* out) const;
  // After the image was read from a file: the name ends inside its field and a sky outside 0-3 is
  // sky 0, as the panels show it, so neither reaches the printing or the sky loading unbounded.
  void BoundHeader();

  char m_szName[64];              // Shift-JIS, NUL-terminated
  std::int32_t m_nCourseSetting;  // 0-9
  std::int32_t m_nSky;            // sky and colour variant 0-3
  std::uint8_t m_aucReserved[8];
  HoleEditData m_aHole[EDIT_COURSE_HOLES];
};
static_assert(sizeof(EditCourse) == 446480);
static_assert(offsetof(EditCourse, m_nCourseSetting) == 0x40);
static_assert(offsetof(EditCourse, m_nSky) == 0x44);
static_assert(offsetof(EditCourse, m_aHole) == 80);
