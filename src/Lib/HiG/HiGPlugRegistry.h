#pragma once
// The plug registry the HiG context registers at start-up: one row per plug-in kind.
#include "Lib/HiG/HiGData.h"

constexpr int kHiGPlugTableRows = 12;
extern const HiGPlugTableEntry g_HiGPlugTable[kHiGPlugTableRows];
