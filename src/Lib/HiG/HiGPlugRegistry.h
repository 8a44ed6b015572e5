#pragma once
// The plug registry: the rows the plug-ins register at start-up (type words, process function and
// the operations of their kind). The HiG context makes it the active plug table in its start-up.
#include "Lib/HiG/HiGData.h"

constexpr int kHiGPlugRegistryRows = 16;

// Adds the row, or replaces the row registered for the same kind and variant, and makes the
// registry the active plug table. False (nothing changed) when the registry is full.
bool HiGRegisterPlug(const HiGPlugTableEntry& row);
// The registered rows in registration order.
const HiGPlugTableEntry* HiGRegisteredPlugs();
int HiGRegisteredPlugCount();
// An empty registry (a new run in the same process, as in tests).
void HiGPlugRegistry_ResetForTest();
