#pragma once
// The holder of the two edit courses, owned by the game state: the complete mask and the 144-byte
// saved header (course-edit file bytes 8-151) that the memory-card screen and the menus read, the two
// course images, the current course and hole that commands, rebuilds and queries work on, the
// generation options, the placed objects of the current hole, and its work and undo grids.
#include <cstddef>
#include <cstdint>

#include "HoleEdit/EditCourse.h"
#include "Lib/Utillty/LinkList.h"
#include "qmk/console/VuMath.h"

class CModelNode;
class HoleEditPlacedObject;

// Saved header offsets.
constexpr std::int32_t EDIT_HEADER_SIZE = 144;
constexpr std::int32_t EDIT_HEADER_COMPLETE = 0;      // two bytes: course 0 and 1 complete
constexpr std::int32_t EDIT_HEADER_SETTING = 4;       // two i32: m_nCourseSetting of course 0 and 1
constexpr std::int32_t EDIT_HEADER_NAME = 12;         // two 64-byte names
constexpr std::int32_t EDIT_HEADER_AREA_GUIDE = 140;  // in memory only: the edit page's area-guide switch

class EditCourseSet {
 public:
  // All fields zero, no course images, the generation options 1, 1, 1, 0.
  EditCourseSet();
  // Frees the placed objects, the course images and the grids.
  ~EditCourseSet();
  EditCourseSet(const EditCourseSet&) = delete;
  EditCourseSet& operator=(const EditCourseSet&) = delete;

  // The game state's holder, or null.
  static EditCourseSet* Get();

  // Makes the missing course images, each with its default name, setting and 18 empty holes.
  void CreateCourses();
  // The current hole's record; null without the current course's image.
  HoleEditData* GetCurrentHole();
  HoleEditData* GetHole(std::int32_t course, std::int32_t hole);

  // Makes the current hole the edited one: its placed objects become instances, an empty (or refused)
  // hole gets the default terrain, and its attachments and undo state are cleared.
  void LoadHole();
  // Writes the editor's state back into a modified record: objects, validity, cells, date.
  void StoreHole(std::int32_t course, std::int32_t hole);
  // The complete mask and the saved header from both courses.
  void BuildHeader();
  // Clears the attachments of all 36 records (after courses were loaded or replaced).
  void ClearAttachments();
  // Both courses were just read from a file: attachments cleared, header fields bounded.
  void TakeReadCourses();
  // Both courses from the default-course archive: two blocks of exactly one course image each. A
  // damaged or short block leaves both courses as they were (false).
  bool TakeDefaultCourses(const std::uint8_t* archive, std::size_t size);
  static constexpr std::size_t kCourseImageBytes = sizeof(EditCourse);

  // A new placed object of the current hole, its model cloned from model (may be null), its record
  // copied from record or made new for the kind.
  HoleEditPlacedObject* AddObject(CModelNode* model, std::int32_t kind, const HoleEditObject* record);
  // The record of a new object of a kind at the origin: a tree's yaw (-180..180 degrees) comes from
  // yawDraw (a random value 0..32767, read for trees only), a marker faces 180 degrees.
  static HoleEditObject NewObjectRecord(std::int32_t kind, std::int32_t yawDraw);
  void RemoveObject(HoleEditPlacedObject* object);
  void ClearObjects();
  // The placed object or marker nearest to the cursor by horizontal distance; null when none.
  HoleEditPlacedObject* PickObject(const Vector4& cursor, const HoleEditData& hole);
  // Objects of a created current hole follow the built ground.
  void DropObjects();

  std::uint32_t m_uCompleteMask;  // bit k: course k complete (not saved)
  std::uint8_t m_aucHeader[EDIT_HEADER_SIZE];
  EditCourse* m_pCourse[2];
  std::uint8_t m_bUnsaved;       // set when a hole is stored, cleared by a save
  std::int32_t m_nCourse;        // 0 or 1
  std::int32_t m_nHole;          // 0-17
  std::int32_t m_anGenerate[4];  // relief, pond, spread (0-2), aim camera (0/1)
  std::int32_t m_nObjectCount;
  CLinkList m_Objects;  // HoleEditPlacedObject
  WorkCell* m_pWork;    // work grid of the current hole
  WorkCell* m_pUndo;    // its undo grid
};
