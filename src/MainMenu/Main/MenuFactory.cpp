// The factory table: the club house's screens by menu id.
#include "MainMenu/Main/MenuFactory.h"

#include <algorithm>
#include <iterator>

#include "Lib/Memory/GameNew.h"
#include "MainMenu/CharEdit/CharEdit.h"
#include "MainMenu/CharEdit/CharData.h"
#include "MainMenu/CharEdit/CharSetup.h"
#include "MainMenu/Main/CharSelect.h"
#include "MainMenu/Main/CourseRecord.h"
#include "MainMenu/Main/CourseSelect.h"
#include "MainMenu/Main/ItemData.h"
#include "MainMenu/Main/ItemSelect.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/MenuQuitConfirm.h"
#include "MainMenu/Main/Mission.h"
#include "MainMenu/Main/MultiCharSelect.h"
#include "MainMenu/Main/Option.h"
#include "MainMenu/Main/PlayerSelect.h"
#include "MainMenu/Main/RivalData.h"
#include "MainMenu/Main/ResumeSelect.h"
#include "MainMenu/Main/SurvivalRank.h"
#include "MainMenu/Main/TeamSelect.h"
#include "MainMenu/Main/Tournament.h"
#include "MainMenu/Main/Title.h"
#include "MainMenu/Main/TopMenu.h"
#include "MainMenu/Main/VTRMenu.h"
#include "MainMenu/Other/MenuMC.h"

namespace {

// Turns a menu id into a new screen object and tells which ids have one. The two answers come from
// separate lists: MenuHasScreenClass tests six ids directly and the rest through kOwnClassIds,
// while MenuNewScreen has a switch of its own, and both must name the same ids. MenuScreenExists,
// and through it the request for a screen's archive, relies on the first; the second makes the
// object. No state is kept here.
constexpr std::int32_t kMenuCharSelect = 13, kMenuTournament = 9, kMenuMission = 10;
// 13 and 14 read the same archive, as do 35 and 36, yet each has its own class, so the id and not
// the archive name decides what is made.
constexpr std::int32_t kMenuOption = 12, kMenuCourseRecord = 22, kMenuSurvivalRank = 25,
                       kMenuPlayerSelect = 35, kMenuTeamSelect = 36, kMenuMultiCharSelect = 14,
                       kMenuItemSelect = 17;
// The collection screens: rival data, item data, replays.
constexpr std::int32_t kMenuRivalData = 18, kMenuItemData = 20, kMenuReplay = 24;

// The custom golfers: the editor, the spending of their growth points, the saved golfers.
constexpr std::int32_t kMenuCharSetup = 6, kMenuCharData = 7;

// Ids past the title and top menu whose screens are built.
constexpr std::int32_t kOwnClassIds[] = {
    kMenuOption,     kMenuCourseRecord,    kMenuSurvivalRank, kMenuPlayerSelect,
    kMenuTeamSelect, kMenuMultiCharSelect, kMenuItemSelect,   MENU_RESUME,
    kMenuTournament, kMenuMission,         kMenuCharEdit,     kMenuCharSetup,
    kMenuCharData,   kMenuRivalData,       kMenuItemData,     kMenuReplay};

bool HasOwnClass(std::int32_t id) {
  return std::find(std::begin(kOwnClassIds), std::end(kOwnClassIds), id) != std::end(kOwnClassIds);
}

}  // namespace

// An id added to the switch of MenuNewScreen has to be added here too; without it MenuScreenExists
// answers true for the empty slot and StartMenu asks for no archive. An id listed here but not in
// the switch gets null from the factory, and a screen waiting on IsMenuReady for it keeps waiting.
bool MenuHasScreenClass(std::int32_t id) {
  return id == MENU_TITLE || id == MENU_TOP || id == MENU_QUIT_CONFIRM || id == MENU_MEMORY_CARD ||
         id == kMenuCharSelect || id == MENU_COURSE_SELECT || HasOwnClass(id);
}

// Each call makes a new object and keeps no pointer to it, so the caller has to store it. The
// slots are not looked at: a second call for 13 gives a second CCharSelect.
CMenuScreen* MenuNewScreen(std::int32_t id) {
  switch (id) {
    case MENU_TITLE:
      return GAME_NEW CTitle;
    case MENU_QUIT_CONFIRM:
      return GAME_NEW CMenuQuitConfirm;
    case MENU_TOP:
      return GAME_NEW CMenuTop;
    case MENU_MEMORY_CARD:
      return GAME_NEW CMenuMC;
    case kMenuCharSelect:
      return GAME_NEW CCharSelect;
    case MENU_COURSE_SELECT:
      return GAME_NEW CCourseSelect;
    case kMenuOption:
      return GAME_NEW COption;
    case kMenuCourseRecord:
      return GAME_NEW CCourseRecord;
    case kMenuSurvivalRank:
      return GAME_NEW CSurvivalRank;
    case kMenuPlayerSelect:
      return GAME_NEW CPlayerSelect;
    case kMenuTeamSelect:
      return GAME_NEW CTeamSelect;
    case kMenuMultiCharSelect:
      return GAME_NEW CMultiCharSelect;
    case kMenuItemSelect:
      return GAME_NEW CItemSelect;
    case MENU_RESUME:
      return GAME_NEW CResumeSelect;
    case kMenuTournament:
      return GAME_NEW CTournament;
    case kMenuMission:
      return GAME_NEW CMission;
    case kMenuCharSetup:
      return GAME_NEW CCharSetup;
    case kMenuCharData:
      return GAME_NEW CCharData;
    case kMenuRivalData:
      return GAME_NEW CRivalData;
    case kMenuItemData:
      return GAME_NEW CItemData;
    case kMenuReplay:
      return GAME_NEW CVTRMenu;
    case kMenuCharEdit:
      return GAME_NEW CCharEdit;
    default:
      // Ids that leave the menu, such as 27 or 34, end here, as do ids outside the table; the
      // caller has to expect null.
      return nullptr;
  }
}
