#pragma once
// The console's pad interface, answered for port 0 from the keyboard, the mouse and the mapped game
// pad of CInput. Other ports are always empty.
#include <cstdint>

// Fills the report (at least 8 bytes; the caller's buffer is 32): 0 = no data, 32 keyboard report,
// 8 combined keyboard and game-pad report.
int PadRead(int port, int slot, std::uint8_t* report);
// Mode id for term 1: 4 digital (keyboard), 7 analog (game pad); else 0.
int PadInfoMode(int port, int slot, int term, int offset = 0);
// Connection state: 0 none, 2 still searching, 6 stable.
int PadGetState(int port, int slot);
int PadSetActuator(int port, int slot, const std::uint8_t* actuator);
void SetKeyboardPadMode(int mode);
int PadPortOpen(int port, int slot, void* buffer);
// Calls that need no work here: refused, none, or complete (0).
int PadInfoAct(int port, int slot, int actuator, int term);
int PadSetActAlign(int port, int slot, const std::uint8_t* align);
