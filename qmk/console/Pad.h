#pragma once
// The console's pad interface. Port 0 is answered by the pad source the input class registers; the
// other ports, and port 0 while no source is registered, are always empty.
#include <cstdint>

// The answers of port 0, slot 0. CInput::Init registers them and CInput::Term clears them.
struct PadSource {
  // 0 = no data, 32 keyboard report, 8 combined keyboard and game-pad report.
  int (*read)(std::uint8_t* report);
  // Mode id for term 1: 4 digital (keyboard), 7 analog (game pad); else 0.
  int (*mode)();
  // Connection state: 0 none, 2 still searching, 6 stable.
  int (*state)();
  int (*setActuator)(const std::uint8_t* actuator);
  void (*setKeyMode)(int mode);
};
// Null clears the source.
void PadSetSource(const PadSource* source);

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
