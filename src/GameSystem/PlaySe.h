#pragma once
// Sound effects of the menus and the hole editor: played through the game system's sequencer while
// the save data's sound-effect option is on.
#include <cstdint>

void PlaySe(int bank, int id);

// Set while the title screen shows.
extern std::uint8_t TitleScreenFlag;
