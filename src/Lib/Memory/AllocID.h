#pragma once
// Allocation tags: every block of the main heap records the tag in force when it was allocated, so
// that the memory report can show which part of the game holds it.
#include <cstdint>

enum AllocID : std::int32_t {
  ID_NONE = -1,
  ID_SYSTEM = 0,
  ID_GAME_MAIN,
  ID_GAME_CAMERA,
  ID_GAME_INPANE,
  ID_GAME_COURSE,
  ID_GAME_CHARA,
  ID_GAME_CLUB,
  ID_GAME_BALL,
  ID_GAME_EFFECT,
  ID_GAME_SOUND,
  ID_COLLISIONCOMPONENT,
  ID_HOLEEDITMAIN,
  ID_HOLEEDITINFO,
  ID_MAIN_MENU_FORM,
  ID_SCENARIO_FORM,
  ID_TM2_FORM,
  ID_MOVIE_FORM,
  ID_VIEWER_FORM,
  ID_EFFECT_FORM,
  ID_DEBUG_FORM,
  ID_COUNT
};

// Sets the current tag; returns the previous one so that the caller can restore it.
std::int32_t SetAllocID(std::int32_t id);
// The current tag (-1 until a scene sets one).
std::int32_t GetAllocID();
// The tag's name padded with blanks to 21 characters; "" for -1 and for values outside the table.
const char* GetAllocIDName(std::int32_t id);
