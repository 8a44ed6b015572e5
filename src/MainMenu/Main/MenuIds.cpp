// The table of menu ids.
#include "MainMenu/Main/MenuIds.h"

#include <cstdio>

#include "MainMenu/Main/MenuFactory.h"

// Holds the id that selects the current screen, the slots of the screen objects and a fixed table
// with each id's archive and stream. A screen about to leave passes the next id to StartMenu,
// which asks MenuScreenExists whether the slot is filled and MenuGetArchiveName which file to
// load; later the screen writes the id to MenuCurrentId. The lookups check the range first, so an
// id outside 0-41 has no archive, changes no stream and counts as existing.
std::int32_t MenuCurrentId = 0;
CMenuScreen* MenuScreenSlots[MENU_ID_COUNT] = {};
// All zero at the start, so MenuPad_IsActive refuses a controller until its byte is set.
std::uint8_t MenuPadEnable[8] = {};

namespace {

// Rows are matched to ids by position alone. A row left off at the end would be zero-filled: no
// archive, but stream 0 instead of kMenuNoStream.
struct MenuIdRow {
  const char* archive;  // null: none
  std::int32_t stream;
};

// Indexed by id; ids 0 and those that leave the menu have neither.
const MenuIdRow kRows[MENU_ID_COUNT] = {
    {nullptr, kMenuNoStream},              // 0
    {"Title.lza", 39},                     // 1 title
    {"MenuTop.lza", 38},                   // 2 top menu
    {nullptr, kMenuNoStream},              // 3
    {nullptr, kMenuNoStream},              // 4
    {"CharEdit.lza", 36},                  // 5 character editor
    {"CharSetup.lza", 36},                 // 6 character set-up
    {"CharData.lza", 36},                  // 7 saved characters
    {nullptr, kMenuNoStream},              // 8
    {"Tournament.lza", kMenuNoStream},     // 9
    {"Mission.lza", kMenuNoStream},        // 10
    {nullptr, kMenuNoStream},              // 11
    {"Option.lza", 38},                    // 12
    {"CharSelect.lza", 38},                // 13 golfer select
    {"CharSelect.lza", 38},                // 14 golfer select, several players
    {nullptr, kMenuNoStream},              // 15
    {nullptr, kMenuNoStream},              // 16
    {"ItemEquip.lza", 38},                 // 17
    {"RivalData.lza", 38},                 // 18
    {nullptr, kMenuNoStream},              // 19
    {"ItemData.lza", 38},                  // 20
    {"CourseSelect.lza", 38},              // 21
    {"CourseRecord.lza", 38},              // 22
    {nullptr, kMenuNoStream},              // 23
    {"VTR.lza", 38},                       // 24
    {"SurvivalRank.lza", 38},              // 25
    {nullptr, kMenuNoStream},              // 26
    {nullptr, kMenuNoStream},              // 27 round
    {nullptr, kMenuNoStream},              // 28
    {nullptr, kMenuNoStream},              // 29 hole editor
    {nullptr, kMenuNoStream},              // 30
    {nullptr, kMenuNoStream},              // 31 versus
    {nullptr, kMenuNoStream},              // 32 movie
    {nullptr, 38},                         // 33 quit confirmation: created directly
    {nullptr, kMenuNoStream},              // 34 quit
    {"PlayerSelect2.lza", kMenuNoStream},  // 35
    {"PlayerSelect2.lza", kMenuNoStream},  // 36
    {"ResumeSelect.lza", 38},              // 37
    {nullptr, kMenuNoStream},              // 38
    {"MenuMC.lza", kMenuNoStream},         // 39 memory card
    {nullptr, kMenuNoStream},              // 40 fade-out
    {nullptr, kMenuNoStream},              // 41
};

bool InTable(std::int32_t id) { return id >= 0 && id < MENU_ID_COUNT; }

}  // namespace

const char* MenuGetDataPath() { return "Menu/"; }

// Id 13 gives "Menu/CharSelect.lza". The size counts the closing zero; a longer path is cut short
// and the answer is still true.
bool MenuGetArchiveName(std::int32_t id, char* out, int size) {
  if (!InTable(id) || !kRows[id].archive) return false;
  std::snprintf(out, static_cast<std::size_t>(size), "%s%s", MenuGetDataPath(), kRows[id].archive);
  return true;
}

std::int32_t MenuGetStream(std::int32_t id) { return InTable(id) ? kRows[id].stream : kMenuNoStream; }

// The class is tested before the slot: id 27 has no class, so a wait for its slot would not end.
// Id 13 answers false until its screen is in the slot.
bool MenuScreenExists(std::int32_t id) {
  if (!InTable(id) || !MenuHasScreenClass(id)) return true;
  return MenuScreenSlots[id] != nullptr;
}
