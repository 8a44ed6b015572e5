#pragma once
// A hole record for the tests: fixture bytes copied into the game's record, with a work grid
// expanded from it and attached (detached and freed at the end), and the cell accessors by grid or
// playable coordinates.
#include <cstring>
#include <memory>

#include "HoleEdit/HoleEditData.h"
#include "fixtures/EditCourse.h"

class EditedHole {
 public:
  explicit EditedHole(const fixtures::EditHole& bytes = fixtures::EditHole(), bool attach = true)
      : m_pHole(std::make_unique<HoleEditData>()), m_pGrid(NewWorkGrid()) {
    std::memcpy(static_cast<void*>(m_pHole.get()), bytes.Bytes().data(), sizeof(HoleEditData));
    m_pHole->Expand(m_pGrid);
    if (attach) m_pHole->AttachWork(m_pGrid);
  }
  ~EditedHole() {
    m_pHole->Detach();
    DeleteWorkGrid(m_pGrid);
  }
  EditedHole(const EditedHole&) = delete;
  EditedHole& operator=(const EditedHole&) = delete;

  HoleEditData& operator*() { return *m_pHole; }
  HoleEditData* operator->() { return m_pHole.get(); }
  WorkCell* Grid() { return m_pGrid; }
  // Grid coordinates.
  WorkCell& At(int c, int r) { return m_pGrid[c + GRID_COLUMNS * r]; }
  // Coordinates of the playable area (its first cell is grid cell (2, 2)).
  WorkCell& Playable(int c, int r) { return At(c + 2, r + 2); }

 private:
  std::unique_ptr<HoleEditData> m_pHole;
  WorkCell* m_pGrid;
};

// The centre of grid cell (c, r) in hole coordinates.
inline Vector4 CellCentre(int c, int r, float y = 0.0f) {
  return {4.0f * static_cast<float>(c - 31) + 2.0f, y, 4.0f * static_cast<float>(r - 80) + 2.0f, 1.0f};
}
// Grid point (c, r).
inline Vector4 GridPoint(int c, int r, float y = 0.0f) {
  return {4.0f * static_cast<float>(c - 31), y, 4.0f * static_cast<float>(r - 80), 1.0f};
}

#include <string>
#include <vector>

#include "LogTail.h"
#include "ScratchFolder.h"
#include "qmk/qmkBase/qmkDebug.h"

// The application log of one test, in a scratch per-user folder.
class TestLog {
 public:
  TestLog() : m_path((m_folder.UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt").string()), m_tail(m_path) {
    AppLogRestartForTest();
  }
  std::vector<std::string> Take() { return m_tail.Take(); }

 private:
  support::ScratchFolder m_folder;
  std::string m_path;
  LogTail m_tail;
};
