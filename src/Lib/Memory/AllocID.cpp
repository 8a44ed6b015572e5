/*
 * Holds the allocation tag in force in one variable and turns tag numbers into fixed-width names
 * for reports. GameAlloc reads the tag for every main heap block it makes.
 */
#include "Lib/Memory/AllocID.h"

namespace {

std::int32_t g_allocId = ID_NONE;

// Padded to one width so that the report's columns line up.
constexpr const char* kNames[ID_COUNT] = {
    "ID_SYSTEM            ", "ID_GAME_MAIN         ", "ID_GAME_CAMERA       ", "ID_GAME_INPANE       ",
    "ID_GAME_COURSE       ", "ID_GAME_CHARA        ", "ID_GAME_CLUB         ", "ID_GAME_BALL         ",
    "ID_GAME_EFFECT       ", "ID_GAME_SOUND        ", "ID_COLLISIONCOMPONENT", "ID_HOLEEDITMAIN      ",
    "ID_HOLEEDITINFO      ", "ID_MAIN_MENU_FORM    ", "ID_SCENARIO_FORM     ", "ID_TM2_FORM          ",
    "ID_MOVIE_FORM        ", "ID_VIEWER_FORM       ", "ID_EFFECT_FORM       ", "ID_DEBUG_FORM        ",
};

// Runs at compile time; 21 is the length of ID_COLLISIONCOMPONENT, the longest name. A tag without
// a name leaves a null entry, and reading through it also stops the build.
constexpr bool AllNamesPadded() {
  for (const char* name : kNames) {
    int n = 0;
    while (name[n]) ++n;
    if (n != 21) return false;
  }
  return true;
}
static_assert(AllNamesPadded());

}  // namespace

std::int32_t SetAllocID(std::int32_t id) {
  const std::int32_t previous = g_allocId;
  g_allocId = id;
  return previous;
}

std::int32_t GetAllocID() { return g_allocId; }

const char* GetAllocIDName(std::int32_t id) {
  if (id < 0 || id >= ID_COUNT) return "";
  return kNames[id];
}
