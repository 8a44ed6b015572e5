#pragma once
// The console pad of port 0, emulated from CInput's keyboard, mouse and mapped game pad: the pad
// source CInput::Init registers with the console pad calls.
#include "qmk/console/Pad.h"

// Registers it; CInput::Init does this first, so tests that read the pad without devices call it.
void PadEmulationRegister();
