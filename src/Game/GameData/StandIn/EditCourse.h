#pragma once
// Stand-in for the hole editor's edit-course images, holding only what the game data reads: the
// saved header bytes, the two course pointers and each hole record's par. The hole editor replaces it.

#include <cstddef>
#include <cstdint>

struct HoleEditData {
  uint8_t m_aucHead[8];
  int32_t m_nPar;
  uint8_t m_aucRest[24800 - 12];
};
static_assert(sizeof(HoleEditData) == 24800);
static_assert(offsetof(HoleEditData, m_nPar) == 8);

struct EditCourse {
  uint8_t m_aucHeader[80];
  HoleEditData m_aHole[18];
};
static_assert(sizeof(EditCourse) == 446480);

struct EditCourseSet {
  uint8_t m_aucHeader[148];  // bytes 4..147: the saved header; 4 and 5 are the playable flags of A and B
  EditCourse* m_pCourseA = nullptr;
  EditCourse* m_pCourseB = nullptr;
};
