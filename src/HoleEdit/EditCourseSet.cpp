// The holder of the edit courses: creation, the saved header, loading and storing a hole.
#include "HoleEdit/EditCourseSet.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "Game/GameData/EditCourseSeam.h"
#include "Game/GameData/GameState.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "HoleEdit/EditorParts.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/GameNew.h"
#include "qmk/console/ConsoleClock.h"

namespace {

// Slot 0 reads course 0 and every other value course 1, so the index stays in range. Without a
// course image, or with a hole outside the course, the answer is 4, the par a new hole record
// starts with.
std::int32_t ReadHolePar(const EditCourseSet& set, std::int32_t slot, std::int32_t hole) {
  const EditCourse* course = set.m_pCourse[slot == 0 ? 0 : 1];
  if (!course || hole < 0 || hole >= EDIT_COURSE_HOLES) return 4;
  return course->m_aHole[hole].m_nPar;
}

std::int32_t ReadSky(const EditCourseSet& set, std::int32_t slot) {
  const EditCourse* course = set.m_pCourse[slot == 0 ? 0 : 1];
  return course ? course->m_nSky : 0;
}

// Copied bytewise because the target is a place inside a byte array, with no promise of int32
// alignment.
void PutI32(std::uint8_t* at, std::int32_t value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

EditCourseSet::EditCourseSet()
    : m_uCompleteMask(0),
      m_aucHeader{},
      m_pCourse{nullptr, nullptr},
      m_bUnsaved(0),
      m_nCourse(0),
      m_nHole(0),
      m_anGenerate{1, 1, 1, 0},
      m_nObjectCount(0),
      m_pWork(nullptr),
      m_pUndo(nullptr) {
  // The game data reaches the pars and skies of the edit courses through these readers.
  SetEditHoleParReader(&ReadHolePar);
  SetEditCourseSkyReader(&ReadSky);
}

EditCourseSet::~EditCourseSet() {
  ClearObjects();
  for (EditCourse*& course : m_pCourse) {
    // Attachments are kept in a table keyed by record address. They go before the delete, so no
    // entry outlives its record and turns up for a later one at the same address.
    if (course)
      for (HoleEditData& hole : course->m_aHole) hole.Detach();
    delete course;
    course = nullptr;
  }
  // The grids are freed last, once the records of both courses no longer refer to them.
  DeleteWorkGrid(m_pWork);
  DeleteWorkGrid(m_pUndo);
}

EditCourseSet* EditCourseSet::Get() { return g_pGameState ? g_pGameState->m_pEditCourseSet : nullptr; }

// Fills only the empty slots, so a repeated call keeps courses that already exist.
void EditCourseSet::CreateCourses() {
  for (std::int32_t k = 0; k < 2; ++k)
    if (!m_pCourse[k]) m_pCourse[k] = GAME_NEW EditCourse(k);
}

HoleEditData* EditCourseSet::GetHole(std::int32_t course, std::int32_t hole) {
  if (course < 0 || course > 1 || hole < 0 || hole >= EDIT_COURSE_HOLES || !m_pCourse[course]) return nullptr;
  return &m_pCourse[course]->m_aHole[hole];
}

HoleEditData* EditCourseSet::GetCurrentHole() { return GetHole(m_nCourse, m_nHole); }

void EditCourseSet::LoadHole() {
  // Done before the early return below, so the previous hole's objects are gone even when there is
  // no current hole.
  ClearObjects();
  HoleEditParts::DetachTerrainModels();
  HoleEditData* hole = GetCurrentHole();
  if (!hole) return;
  // A record that breaks the format (a damaged file) is edited as a new empty hole.
  if (!hole->CheckRecord()) *hole = HoleEditData();
  if (hole->m_bCreated) {
    HoleEditParts::SetReattachPending();
    HoleEditParts::DetachObjectModels();
    for (std::int32_t i = 0; i < hole->m_nObjectCount; ++i) {
      const HoleEditObject& record = hole->m_Object[i];
      // CheckRecord has bounded the count to 75 and the kinds to 0-25, so the index stays inside
      // m_Object. Without a scene the model is null, which AddObject accepts.
      AddObject(HoleEditParts::GetObjectModel(record.m_nKind), record.m_nKind, &record);
    }
  } else {
    std::fill(std::begin(hole->m_usCell), std::end(hole->m_usCell), HOLE_DEFAULT_CELL);
  }
  // StoreHole skips a record without this mark, so a hole that is loaded but not edited keeps its
  // old date and validity.
  hole->m_bModified = 0;
  // The record leaves here without grids; they have to be attached again before queries or undo
  // can work on a grid.
  hole->Detach();
  hole->m_pWork = hole->m_pUndo = 0;
  hole->m_bUndo = 0;
}

// The objects and the work grid come from the editor's current state, whatever the arguments say,
// so course and hole must name the hole that was loaded. The modified mark stays set, and a later
// call stores again.
void EditCourseSet::StoreHole(std::int32_t course, std::int32_t hole) {
  HoleEditData* record = GetHole(course, hole);
  if (!record || !record->m_bModified) return;
  if (record->m_bCreated) {
    std::int32_t n = 0;
    // The list is cut at the 75 places of the record; objects beyond them are not stored.
    for (CLinkNode* node = m_Objects.GetHead(); node && n < HOLE_MAX_OBJECTS; node = node->next)
      record->m_Object[n++] = static_cast<HoleEditPlacedObject*>(node)->m_Object;
    record->m_nObjectCount = n;
    // Runs after the object list and its count are written, so the validation has the new objects
    // before it.
    record->m_bValid = record->Validate() == 0 ? 1 : 0;
  } else {
    record->m_bValid = 0;
  }
  if (m_pWork) record->Pack(m_pWork);
  std::uint8_t clock[8];
  ConsoleClockRead(clock);
  // The clock bytes are taken from 7 down to 5, which puts the date in the record's order of year,
  // month, day.
  record->m_ucDate[0] = clock[7];
  record->m_ucDate[1] = clock[6];
  record->m_ucDate[2] = clock[5];
  m_bUnsaved = 1;
}

void EditCourseSet::BuildHeader() {
  m_uCompleteMask = 0;
  // Clearing first leaves zeros for a missing course. It also resets the area-guide switch at
  // offset 140, which nothing below fills in again.
  std::memset(m_aucHeader, 0, sizeof m_aucHeader);
  for (std::int32_t k = 0; k < 2; ++k) {
    const EditCourse* course = m_pCourse[k];
    if (!course) continue;
    // One hole that is not created or not valid makes the whole course incomplete. The valid flag
    // dates from the hole's last store, so holes are stored before the header is built.
    const bool complete = std::all_of(std::begin(course->m_aHole), std::end(course->m_aHole),
                                      [](const HoleEditData& h) { return h.m_bCreated && h.m_bValid; });
    if (complete) m_uCompleteMask |= 1u << k;
    m_aucHeader[EDIT_HEADER_COMPLETE + k] = complete ? 1 : 0;
    // The settings land at offsets 4 and 8 and the names at 12 and 76, so the second name ends
    // exactly at 140.
    PutI32(m_aucHeader + EDIT_HEADER_SETTING + 4 * k, course->m_nCourseSetting);
    std::memcpy(m_aucHeader + EDIT_HEADER_NAME + 64 * k, course->m_szName, 64);
  }
}

void EditCourseSet::ClearAttachments() {
  for (EditCourse* course : m_pCourse) {
    if (!course) continue;
    for (HoleEditData& hole : course->m_aHole) {
      hole.Detach();
      hole.m_pWork = hole.m_pUndo = 0;
    }
  }
}

// The hole records themselves are not checked here: LoadHole and Expand do that through
// CheckRecord when a hole is used.
void EditCourseSet::TakeReadCourses() {
  ClearAttachments();
  for (EditCourse* course : m_pCourse)
    if (course) course->BoundHeader();
}

bool EditCourseSet::TakeDefaultCourses(const std::uint8_t* archive, std::size_t size) {
  // Both images must exist already, so CreateCourses comes first; nothing is allocated for a
  // missing course.
  bool ok = archive && m_pCourse[0] && m_pCourse[1];
  // The exact size is required because each block later overwrites one whole course image.
  for (int k = 0; ok && k < 2; ++k) ok = SlzData::GetSize(archive, size, k) == kCourseImageBytes;
  if (!ok) return false;
  // Both blocks are unpacked aside first, so that a damaged second block leaves both courses as they were.
  std::unique_ptr<std::uint8_t[]> images(new std::uint8_t[2 * kCourseImageBytes]);
  for (int k = 0; ok && k < 2; ++k)
    ok = SlzData::Decode(archive, size, images.get() + k * kCourseImageBytes, kCourseImageBytes, k);
  if (!ok) return false;
  // From here nothing can fail. The copy replaces the records, attachment words included, which is
  // why TakeReadCourses follows. Placed objects and grids still show the old hole until LoadHole
  // runs.
  for (int k = 0; k < 2; ++k)
    std::memcpy(static_cast<void*>(m_pCourse[k]), images.get() + k * kCourseImageBytes, kCourseImageBytes);
  TakeReadCourses();
  return true;
}
