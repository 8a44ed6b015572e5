// The command base and the commands that only call on the record: undo and region update.
#include "HoleEdit/command/HoleEditCommand.h"

#include "HoleEdit/EditCourseSet.h"

HoleEditCommand::HoleEditCommand() : m_nHole(0), m_nCourse(0) {
  if (const EditCourseSet* set = EditCourseSet::Get()) {
    m_nHole = set->m_nHole;
    m_nCourse = set->m_nCourse;
  }
}

void HoleEditCommandUndo::Exec(HoleEditData& hole) {
  hole.Undo();
  if (m_bClear) hole.m_bUndo = 0;
}

void HoleEditCommandUpdateRegion::Exec(HoleEditData& hole) {
  if (hole.GetWork()) hole.AnalyseRegions();
}
