// An edit course image: defaults and the saved image.
#include "HoleEdit/EditCourse.h"

#include <cstring>

// Any number but 0 takes the second name. Clearing the name field first keeps stray bytes behind
// the terminator out of the saved image.
EditCourse::EditCourse(std::int32_t number) : m_nCourseSetting(number), m_nSky(0), m_aucReserved{} {
  std::memset(m_szName, 0, sizeof m_szName);
  std::strcpy(m_szName, number == 0 ? "エディットコース１" : "エディットコース２");
}

void EditCourse::BoundHeader() {
  m_szName[sizeof m_szName - 1] = '\0';
  if (m_nSky < 0 || m_nSky > 3) m_nSky = 0;
}

void EditCourse::StoreImage(std::uint8_t* out) const {
  std::memcpy(out, static_cast<const void*>(this), sizeof *this);
  for (std::int32_t h = 0; h < EDIT_COURSE_HOLES; ++h) {
    // Only the copy's attachment words are cleared; the live course keeps its own. The caller's
    // buffer must hold a whole EditCourse.
    std::uint8_t* record = out + offsetof(EditCourse, m_aHole) + sizeof(HoleEditData) * h;
    std::memset(record + offsetof(HoleEditData, m_pWork), 0, sizeof(std::uint32_t));
    std::memset(record + offsetof(HoleEditData, m_pUndo), 0, sizeof(std::uint32_t));
  }
}
