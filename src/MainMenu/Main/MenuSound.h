#pragma once
// The club house's sequencer banks: the message bank the scene holds while it runs, and the banks
// its screens may have loaded, given back when it ends.
#include <cstdint>

constexpr int kMenuMessageSeBank = 8;
constexpr char kMenuMessageSeFile[] = "SE/se_message1/se_message1";
constexpr int kMenuScreenSeBankFirst = 4;
constexpr int kMenuScreenSeBankLast = 7;

// Reads the message bank into bank 8 and binds it.
void MenuLoadMessageSe();
// Unbinds and frees bank 8.
void MenuReleaseMessageSe();
// Unbinds and frees banks 4-7.
void MenuReleaseSeBanks();
