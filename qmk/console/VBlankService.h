#pragma once
// The vertical-blank service switch of the game system: while it is on, the vertical-blank handler
// wakes the game thread waiting for the frame; the GS memory manager turns it off while it changes
// its lists.
#include <cstdint>

void SetVBlankServiceEnabled(std::uint8_t on);
std::uint8_t IsVBlankServiceEnabled();
