// Save images and their check values.
#include "MemoryCardEx/SaveImage.h"

#include <cstring>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/Crc32.h"

// Builds the byte images of the two save files and tests loaded images against their stored check
// values. A builder fills the payload first, then computes the CRC over it and stores it in the 8
// bytes just before that range; the test functions recompute the same range and compare. The
// system image is the live save block itself, while the course-edit image is a new buffer with
// separate check values for its header and body.
const char kSystemSaveDir[] = "/DOZIDI-61094";
const char kSystemSaveName[] = "DOZIDI-61094";
const char kCourseEditSaveDir[] = "/DOZIDI-61094ce";
const char kCourseEditSaveName[] = "DOZIDI-61094ce";

SaveCheckValue ComputeSaveCheckValue(const void* bytes, std::uint32_t length) {
  CCrc32 crc;
  return crc.Calc(bytes, static_cast<std::int32_t>(length));
}

// Writing byte by byte fixes the order whatever the host's own and needs no alignment: 0x12345678
// is stored as 78 56 34 12 00 00 00 00.
void StoreSaveCheckValue(void* at, SaveCheckValue value) {
  auto* out = static_cast<std::uint8_t*>(at);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Starts at the highest byte, so that each shift makes room for the next lower one; the exact
// inverse of StoreSaveCheckValue.
SaveCheckValue ReadSaveCheckValue(const void* at) {
  const auto* in = static_cast<const std::uint8_t*>(at);
  SaveCheckValue value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

// Nothing is copied: data points into the game state, so the caller must not free it, and a later
// change to the save block makes the stored check value stale until this runs again.
void BuildSystemSaveImage(std::uint32_t* size, std::uint8_t** data) {
  auto* image = reinterpret_cast<std::uint8_t*>(&g_pGameState->m_SaveData);
  *size = SYSTEM_SAVE_SIZE;
  *data = image;
  StoreSaveCheckValue(image, ComputeSaveCheckValue(image + 8, SYSTEM_SAVE_SIZE - 8));
}

void BuildCourseEditImage(std::uint32_t* size, std::uint8_t** buffer, std::uint8_t** data) {
  auto* image = static_cast<std::uint8_t*>(MemAlloc(COURSE_EDIT_SAVE_SIZE, __FILE__, __LINE__, 16));
  // Gives the unused bytes, and the place of a missing set or course, a defined value before the
  // check values are computed. The header copy ends at 152, so bytes 152 to 1023 stay zero.
  std::memset(image, 0, COURSE_EDIT_SAVE_SIZE);
  const EditCourseSet* set = g_pGameState->m_pEditCourseSet;
  if (set) {
    std::memcpy(image + COURSE_EDIT_HEADER_AT, set->m_aucHeader, COURSE_EDIT_HEADER_BYTES);
    for (int k = 0; k < 2; ++k)
      if (set->m_pCourse[k])
        set->m_pCourse[k]->StoreImage(image + COURSE_EDIT_BODY_AT + k * COURSE_EDIT_COURSE_SIZE);
  }
  // Both check values come after the copying, since they cover what was copied: the first bytes 8
  // to 1023, the second the body from 1032 up to 893,992.
  StoreSaveCheckValue(image, ComputeSaveCheckValue(image + 8, COURSE_EDIT_HEADER_SIZE - 8));
  StoreSaveCheckValue(image + COURSE_EDIT_BODY_CHECK_AT,
                      ComputeSaveCheckValue(image + COURSE_EDIT_BODY_AT, COURSE_EDIT_BODY_SIZE));
  *size = COURSE_EDIT_SAVE_SIZE;
  *buffer = image;
  *data = image;
}

bool IsSystemImageIntact(const std::uint8_t* image) {
  std::uint32_t sizeField;
  // Copied out rather than read through a cast pointer, so the image needs no particular
  // alignment.
  std::memcpy(&sizeField, image + 8, sizeof sizeField);
  return ReadSaveCheckValue(image) == ComputeSaveCheckValue(image + 8, SYSTEM_SAVE_SIZE - 8) &&
         sizeField == SYSTEM_SAVE_SIZE;
}

bool IsCourseEditHeaderIntact(const std::uint8_t* image) {
  return ReadSaveCheckValue(image) == ComputeSaveCheckValue(image + 8, COURSE_EDIT_HEADER_SIZE - 8);
}

bool IsCourseEditBodyIntact(const std::uint8_t* image) {
  return ReadSaveCheckValue(image + COURSE_EDIT_BODY_CHECK_AT) ==
         ComputeSaveCheckValue(image + COURSE_EDIT_BODY_AT, COURSE_EDIT_BODY_SIZE);
}
