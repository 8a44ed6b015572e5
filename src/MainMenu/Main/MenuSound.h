#pragma once
// The club house's sound effects: effects played over the game system's sequencer while the save
// data's sound-effect option is on, the message bank the scene holds while it runs, and the banks
// its screens may have loaded, given back when it ends.
#include <cstdint>

constexpr int kMenuMessageSeBank = 8;
constexpr char kMenuMessageSeFile[] = "SE/se_message1/se_message1";
constexpr int kMenuScreenSeBankFirst = 4;
constexpr int kMenuScreenSeBankLast = 7;

// Stops (bank, id) and plays it afresh, only while sound effects are on.
void MenuPlaySe(int bank, int id);
void MenuStopSe(int bank, int id);
// Reads the message bank into bank 8 and binds it.
void MenuLoadMessageSe();
// Unbinds and frees bank 8.
void MenuReleaseMessageSe();
// Unbinds and frees banks 4-7.
void MenuReleaseSeBanks();
