#pragma once
// The club house's menu ids: the current id screens write to switch, each id's archive and stream,
// and the slots of the screen objects that exist.
#include <cstdint>

class CMenuScreen;

enum MenuId : std::int32_t {
  MENU_TITLE = 1,
  MENU_TOP = 2,
  MENU_COURSE_SELECT = 21,
  MENU_ROUND = 27,
  MENU_HOLE_EDIT = 29,
  MENU_VERSUS = 31,
  MENU_MOVIE = 32,
  MENU_QUIT_CONFIRM = 33,
  MENU_QUIT = 34,
  MENU_RESUME = 37,
  MENU_MEMORY_CARD = 39,
  MENU_FADE_OUT = 40,
  MENU_NO_SCENE = 41,
  MENU_ID_COUNT = 42,
};

constexpr std::int32_t kMenuNoStream = -1;  // the stream stays as it is

// The current menu id; writing an id switches screens (or leaves the menu) at the end of the frame.
extern std::int32_t MenuCurrentId;
// One screen per id that has a screen class, null while it does not exist.
extern CMenuScreen* MenuScreenSlots[MENU_ID_COUNT];
// One byte per controller port: a screen ignores a controller whose byte is 0.
extern std::uint8_t MenuPadEnable[8];

const char* MenuGetDataPath();
// "Menu/" + the id's archive into out; false (out untouched) for an id without archive.
bool MenuGetArchiveName(std::int32_t id, char* out, int size);
// The id's background stream, kMenuNoStream when it keeps the current one.
std::int32_t MenuGetStream(std::int32_t id);
// True when the id has a screen class in this program's factory.
bool MenuHasScreenClass(std::int32_t id);
// The slot of the id is filled; ids without a screen class answer true.
bool MenuScreenExists(std::int32_t id);
