// The work and undo grids attached to hole records. They live beside the records, keyed by the
// record's address, so the record's own 32-bit attachment words never hold an address (a stale value
// in a loaded file means nothing). Only one thread at a time works on the edit courses (the baton of
// the emulated threads), so the table needs no lock.
#include <algorithm>
#include <vector>

#include "HoleEdit/HoleEditData.h"

namespace {

struct Attachment {
  const HoleEditData* hole;
  WorkCell* work;
  WorkCell* undo;
};

// A few entries at most: the edited hole, a hole being built.
std::vector<Attachment>& Table() {
  static std::vector<Attachment> table;
  return table;
}

Attachment* Find(const HoleEditData* hole) {
  for (Attachment& a : Table())
    if (a.hole == hole) return &a;
  return nullptr;
}

Attachment& FindOrAdd(const HoleEditData* hole) {
  if (Attachment* a = Find(hole)) return *a;
  Table().push_back({hole, nullptr, nullptr});
  return Table().back();
}

void DropEmpty() {
  auto& table = Table();
  table.erase(
      std::remove_if(table.begin(), table.end(), [](const Attachment& a) { return !a.work && !a.undo; }),
      table.end());
}

}  // namespace

void HoleEditData::AttachWork(WorkCell* grid) {
  FindOrAdd(this).work = grid;
  DropEmpty();
}

void HoleEditData::AttachUndo(WorkCell* grid) {
  FindOrAdd(this).undo = grid;
  DropEmpty();
}

void HoleEditData::Detach() {
  if (Attachment* a = Find(this)) {
    a->work = a->undo = nullptr;
    DropEmpty();
  }
}

WorkCell* HoleEditData::GetWork() const {
  const Attachment* a = Find(this);
  return a ? a->work : nullptr;
}

WorkCell* HoleEditData::GetUndo() const {
  const Attachment* a = Find(this);
  return a ? a->undo : nullptr;
}
