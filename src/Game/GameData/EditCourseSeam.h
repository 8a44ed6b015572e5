#pragma once
// The edit courses belong to the hole editor, a layer above the game data, which only points at them
// (CGameState::m_pEditCourseSet). The par of an edit-course hole and a course's sky are read through
// the readers that the hole editor's holder of the edit courses registers when it is created.
#include <cstdint>

class EditCourseSet;

// The par of hole 0-17 of edit course slot 0 or 1.
using EditHoleParReader = std::int32_t (*)(const EditCourseSet& set, std::int32_t slot, std::int32_t hole);

void SetEditHoleParReader(EditHoleParReader reader);
EditHoleParReader GetEditHoleParReader();

// The sky index of edit course slot 0 or 1 as its header holds it.
using EditCourseSkyReader = std::int32_t (*)(const EditCourseSet& set, std::int32_t slot);

void SetEditCourseSkyReader(EditCourseSkyReader reader);
// The sky of the round's edit course (the round's layout variant is its slot), held within 0-3; 0
// without the edit courses or their reader.
std::int32_t GetEditCourseSky();
