// The page switch's factory of the editor's pages.
#include "HoleEdit/menu/HoleEditMenuCore.h"
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditPageName.h"
#include "Lib/Memory/GameNew.h"
#include "qmk/qmkBase/qmkDebug.h"

// Turns a page id into a newly allocated page object. The caller gets a raw pointer, or null after
// a log line when the id has no case, so the result must be tested; a new page needs its own case.
HoleEditMenuCore* HoleEditMenuCore::Create(std::int32_t id) {
  switch (id) {
    case HOLE_EDIT_PAGE_ENTRY:
      return GAME_NEW HoleEditPageEntry(false);
    case HOLE_EDIT_PAGE_HOLE_SELECT:
      return GAME_NEW HoleEditMenuHoleSelect;
    case HOLE_EDIT_PAGE_EDIT:
      return GAME_NEW HoleEditPageEdit;
    case HOLE_EDIT_PAGE_NAME:
      return GAME_NEW HoleEditPageName;
    default:
      AppLog("hole editor: page %d is not available; the switch is refused\n", id);
      return nullptr;
  }
}
